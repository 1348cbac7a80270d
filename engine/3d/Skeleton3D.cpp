/*
 * Keeps a bone tree and turns the animation values written during a frame into world matrices.
 * Writers leave weighted states in a bone; the first world matrix request on a dirty bone blends
 * them into the local matrix, multiplies by the parent's world matrix and caches the product.
 * Writing a state or resetting the pose does not mark a bone dirty, so new values show only after
 * setWorldMatDirty or the skeleton's updateBoneMatrix. The skeleton builds the tree from node
 * records and holds its bones in a flat list for lookups.
 */
#include "engine/3d/Skeleton3D.h"

#include <algorithm>

namespace kiln
{

// ---- Bones ------------------------------------------------------------------------------------------------

Bone3D* Bone3D::create(const std::string& name)
{
    auto* bone = new Bone3D(name);
    bone->autorelease();
    return bone;
}

void Bone3D::setAnimationValue(const Vec3* translation, const Quaternion* rotation, const Vec3* scale,
                               const void* tag, float weight)
{
    BoneBlendState* state = nullptr;
    // One state per tag: a second write by the same writer replaces its values and weight instead
    // of counting twice in the blend.
    for (BoneBlendState& existing : _blendStates)
    {
        if (existing.tag == tag)
        {
            state = &existing;
            break;
        }
    }
    if (state == nullptr)
    {
        _blendStates.emplace_back();
        state = &_blendStates.back();
        state->tag = tag;
    }
    if (translation != nullptr)
        state->translation = *translation;
    if (rotation != nullptr)
        state->rotation = *rotation;
    if (scale != nullptr)
        state->scale = *scale;
    state->weight = weight;
}

void Bone3D::updateLocalMat()
{
    // Without new states the local matrix stays as it is, which is how a reset pose or the last
    // animated pose persists.
    if (_blendStates.empty())
        return;
    float total = 0.0f;
    for (const BoneBlendState& state : _blendStates)
        total += state.weight;
    // Weights that sum to zero say nothing: the last local matrix stays.
    if (total == 0.0f)
    {
        _blendStates.clear();
        return;
    }

    Vec3 translation, scale;
    Quaternion rotation;
    if (_blendStates.size() == 1)
    {
        // A lone state is taken as it is, whatever its nonzero weight: 0.3 alone acts like 1.
        translation = _blendStates.front().translation;
        rotation = _blendStates.front().rotation;
        scale = _blendStates.front().scale;
    }
    else
    {
        rotation = Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
        // Two states compare the first with the running sum; more compare each state with the running sum,
        // so every rotation joins the hemisphere of what is blended so far.
        const bool twoStates = _blendStates.size() == 2;
        for (const BoneBlendState& state : _blendStates)
        {
            // Shares add up to one: weights 1 and 3 become 0.25 and 0.75.
            const float w = state.weight / total;
            translation += state.translation * w;
            scale += state.scale * w;
            const Quaternion& probe = twoStates ? _blendStates.front().rotation : state.rotation;
            const bool started =
                rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f || rotation.w != 0.0f;
            const float dot =
                probe.x * rotation.x + probe.y * rotation.y + probe.z * rotation.z + probe.w * rotation.w;
            // A quaternion and its negation are the same rotation, so with three or more states
            // one that points away from the sum is subtracted; added as it is, it would partly
            // cancel the others.
            const float signedWeight = started && dot < 0.0f ? -w : w;
            rotation.x += state.rotation.x * signedWeight;
            rotation.y += state.rotation.y * signedWeight;
            rotation.z += state.rotation.z * signedWeight;
            rotation.w += state.rotation.w * signedWeight;
        }
        // A weighted sum of unit quaternions is usually shorter than one: two with a dot product
        // of 0, at half weight each, give a length of about 0.71.
        rotation.normalize();
    }

    Mat4::createTranslation(translation, &_local);
    _local.rotate(rotation);
    _local.scale(scale);
    // Without this, a writer that has stopped would keep pulling on later blends.
    _blendStates.clear();
}

const Mat4& Bone3D::getWorldMat()
{
    if (_worldDirty)
    {
        updateLocalMat();
        // Asking the parent through getWorldMat refreshes dirty ancestors first, so a single bone
        // can be queried without updating the whole tree.
        if (_parent != nullptr)
            Mat4::multiply(_parent->getWorldMat(), _local, &_world);
        else
            _world = _local;
        _worldDirty = false;
    }
    return _world;
}

void Bone3D::setWorldMatDirty(bool dirty)
{
    _worldDirty = dirty;
    // A child's world matrix contains its parent's, so the whole subtree goes stale together.
    for (const RefPtr<Bone3D>& child : _children)
        child->setWorldMatDirty(dirty);
}

void Bone3D::updateWorldMat()
{
    getWorldMat();
    for (const RefPtr<Bone3D>& child : _children)
        child->updateWorldMat();
}

void Bone3D::resetPose()
{
    _local = _initialPose;
    for (const RefPtr<Bone3D>& child : _children)
        child->resetPose();
}

void Bone3D::addChildBone(Bone3D* child)
{
    const auto found = std::find_if(_children.begin(), _children.end(),
                                    [child](const RefPtr<Bone3D>& c) { return c.get() == child; });
    // Adding the same child again keeps one entry, so tree walks visit it once.
    if (found == _children.end())
        _children.emplace_back(child);
    child->_parent = this;
}

// ---- Skeleton ---------------------------------------------------------------------------------------------

namespace
{
// Deeper hierarchies are cut: the node records nest at most this deep anyway.
constexpr int MAX_BONE_DEPTH = 128;
} // namespace

Skeleton3D* Skeleton3D::create(const std::vector<std::unique_ptr<NodeData>>& skeletonData)
{
    auto* skeleton = new Skeleton3D();
    for (const std::unique_ptr<NodeData>& root : skeletonData)
    {
        if (root == nullptr)
            continue;
        Bone3D* bone = skeleton->createBoneFromNodeData(*root, 0);
        // Building the tree sets only the initial poses; this copies them into the local matrices
        // once the whole subtree exists.
        bone->resetPose();
        skeleton->_rootBones.emplace_back(bone);
    }
    skeleton->autorelease();
    return skeleton;
}

Bone3D* Skeleton3D::createBoneFromNodeData(const NodeData& data, int depth)
{
    Bone3D* bone = Bone3D::create(data.id);
    // A bone at the limit is still created, but its children are dropped.
    if (depth < MAX_BONE_DEPTH)
    {
        for (const std::unique_ptr<NodeData>& child : data.children)
        {
            if (child != nullptr)
                bone->addChildBone(createBoneFromNodeData(*child, depth + 1));
        }
    }
    // Added after the recursion, which gives the post-order: a root with children A and B is
    // listed as A, B, root. The list also holds the autoreleased bone.
    _bones.emplace_back(bone);
    bone->setInitialPose(data.transform);
    return bone;
}

Bone3D* Skeleton3D::getBoneByName(std::string_view name) const
{
    // With duplicate names the post-order decides: a descendant wins over its ancestor.
    for (const RefPtr<Bone3D>& bone : _bones)
    {
        if (bone->getName() == name)
            return bone.get();
    }
    return nullptr;
}

int Skeleton3D::getBoneIndex(const Bone3D* bone) const
{
    for (std::size_t i = 0; i < _bones.size(); ++i)
    {
        if (_bones[i].get() == bone)
            return static_cast<int>(i);
    }
    return -1;
}

void Skeleton3D::updateBoneMatrix()
{
    for (const RefPtr<Bone3D>& root : _rootBones)
    {
        // The whole tree is marked before any of it is refreshed; a bone left clean would return
        // its cached matrix and ignore its new states.
        root->setWorldMatDirty(true);
        root->updateWorldMat();
    }
}

} // namespace kiln
