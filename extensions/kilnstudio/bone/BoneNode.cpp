// The bone node: its two child lists, the skeleton registry upkeep as bones join and leave, skins and
// their blend function and cascades, the marker geometry and its draw, and the visit that leaves the
// skins of a skeleton's bones to the skeleton.
//
// Bones and skins are retained by their lists (and by the node's children); the root skeleton is a plain
// pointer that the skeleton clears for every bone below it when it goes.

#include "extensions/kilnstudio/bone/BoneNode.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/base/Director.h"
#include "engine/math/AffineTransform.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramManager.h"
#include "engine/renderer/backend/ProgramState.h"
#include "extensions/kilnstudio/bone/SkeletonNode.h"

namespace kilnstudio::timeline
{

using kiln::Node;
using kiln::RefPtr;

namespace
{

constexpr std::uint16_t kMarkerIndices[6] = {0, 1, 2, 0, 2, 3};

void sortBySortKey(auto& nodes)
{
    std::sort(nodes.begin(), nodes.end(),
              [](const Node* a, const Node* b) { return a->getSortKey() < b->getSortKey(); });
}

} // namespace

kiln::Rect BoneNode::unionOf(const kiln::Rect& a, const kiln::Rect& b)
{
    const float minX = std::min(a.getMinX(), b.getMinX());
    const float minY = std::min(a.getMinY(), b.getMinY());
    const float maxX = std::max(a.getMaxX(), b.getMaxX());
    const float maxY = std::max(a.getMaxY(), b.getMaxY());
    return kiln::Rect(minX, minY, maxX - minX, maxY - minY);
}

BoneNode* BoneNode::create()
{
    auto* bone = new (std::nothrow) BoneNode();
    if (bone == nullptr || !bone->init())
    {
        delete bone;
        return nullptr;
    }
    bone->autorelease();
    return bone;
}

BoneNode::BoneNode() = default;

BoneNode::~BoneNode() = default;

bool BoneNode::init()
{
    _markerLength = 50.0f;
    _markerWidth = 20.0f;
    updateMarkerVertices();
    updateColor();
    prepareMarkerProgram();
    _markerCommand.createVertexBuffer(sizeof(MarkerVertex), _markerVertexData.size(),
                                      kiln::backend::BufferUsage::DYNAMIC);
    _markerCommand.createIndexBuffer(kiln::backend::IndexFormat::U_SHORT, std::size(kMarkerIndices),
                                     kiln::backend::BufferUsage::STATIC);
    _markerCommand.updateIndexBuffer(kMarkerIndices, sizeof(kMarkerIndices));
    return true;
}

void BoneNode::prepareMarkerProgram()
{
    using namespace kiln::backend;
    Program* program = ProgramManager::getInstance()->getBuiltinProgram(ProgramType::POSITION_COLOR);
    if (program == nullptr)
    {
        return;
    }
    (void)setProgramState(new ProgramState(program), false);
    _mvpLocation = _programState->getUniformLocation("u_MVPMatrix");
    _markerCommand.getPipelineDescriptor().programState = _programState.get();
}

bool BoneNode::isSkeleton() const
{
    return dynamic_cast<const SkeletonNode*>(this) != nullptr;
}

void BoneNode::markSkeletonDirty()
{
    if (_rootSkeleton != nullptr)
    {
        _rootSkeleton->_bonesDirty = true;
        _rootSkeleton->_boneOrderDirty = true;
    }
}

// ---- Node -----------------------------------------------------------------------------------------------

void BoneNode::setLocalZOrder(int localZOrder)
{
    Node::setLocalZOrder(localZOrder);
    if (_rootSkeleton != nullptr)
    {
        _rootSkeleton->_boneOrderDirty = true;
    }
}

void BoneNode::setVisible(bool visible)
{
    if (visible == _visible)
    {
        return;
    }
    Node::setVisible(visible);
    markSkeletonDirty();
}

void BoneNode::setAnchorPoint(const kiln::Vec2& anchorPoint)
{
    Node::setAnchorPoint(anchorPoint);
    updateMarkerVertices();
}

void BoneNode::setContentSize(const kiln::Size& contentSize)
{
    Node::setContentSize(contentSize);
    updateMarkerVertices();
}

void BoneNode::addChild(Node* child)
{
    if (canAddChild(child))
    {
        registerChild(child);
        Node::addChild(child);
    }
}

void BoneNode::addChild(Node* child, int localZOrder)
{
    if (canAddChild(child))
    {
        registerChild(child);
        Node::addChild(child, localZOrder);
    }
}

void BoneNode::addChild(Node* child, int localZOrder, int tag)
{
    if (canAddChild(child))
    {
        registerChild(child);
        Node::addChild(child, localZOrder, tag);
    }
}

void BoneNode::addChild(Node* child, int localZOrder, std::string_view name)
{
    if (canAddChild(child))
    {
        registerChild(child);
        Node::addChild(child, localZOrder, name);
    }
}

void BoneNode::removeChild(Node* child, bool cleanup)
{
    if (child == nullptr || child->getParent() != this)
    {
        return;
    }
    // The lists may hold the last reference but the node's children.
    RefPtr<Node> keep(child);
    unregisterChild(child);
    Node::removeChild(child, cleanup);
}

void BoneNode::removeAllChildrenWithCleanup(bool cleanup)
{
    // A copy: unregistering changes the lists, not the children.
    const kiln::Vector<Node*> children = _children;
    for (Node* child : children)
    {
        unregisterChild(child);
    }
    Node::removeAllChildrenWithCleanup(cleanup);
}

void BoneNode::sortAllChildren()
{
    if (_reorderChildDirty)
    {
        sortBySortKey(_childBones);
        sortBySortKey(_skins);
    }
    Node::sortAllChildren();
}

void BoneNode::setName(std::string_view name)
{
    const std::string oldName = getName();
    Node::setName(name);
    if (_rootSkeleton == nullptr || oldName == getName())
    {
        return;
    }
    SkeletonNode::BoneMap& bones = _rootSkeleton->_bonesByName;
    const auto entry = bones.find(oldName);
    // Only this bone's own entry moves; another bone's entry under the old name stays its own.
    if (entry == bones.end() || entry->second.get() != this || bones.contains(getName()))
    {
        return;
    }
    RefPtr<BoneNode> self = std::move(entry.value());
    bones.erase(entry);
    bones.emplace(getName(), std::move(self));
}

kiln::Rect BoneNode::getBoundingBox() const
{
    return kiln::RectApplyAffineTransform(getShownSkinsBounds(), getNodeToParentAffineTransform());
}

void BoneNode::updateDisplayedOpacity(std::uint8_t)
{
    if (_cascadeOpacityEnabled)
    {
        for (Node* skin : _skins)
        {
            skin->updateDisplayedOpacity(_displayedOpacity);
        }
    }
}

void BoneNode::updateDisplayedColor(const kiln::Color3B&)
{
    if (_cascadeColorEnabled)
    {
        for (Node* skin : _skins)
        {
            skin->updateDisplayedColor(_displayedColor);
        }
    }
}

void BoneNode::disableCascadeOpacity()
{
    for (Node* skin : _skins)
    {
        skin->updateDisplayedOpacity(255);
    }
}

void BoneNode::disableCascadeColor()
{
    for (Node* skin : _skins)
    {
        skin->updateDisplayedColor(kiln::Color3B::WHITE);
    }
}

void BoneNode::updateColor()
{
    for (MarkerVertex& vertex : _markerVertexData)
    {
        vertex.color = _markerColor;
    }
    markTransformDirty();
}

// ---- Drawing --------------------------------------------------------------------------------------------

void BoneNode::queueMarker(kiln::Renderer* renderer, const kiln::Vec2* corners, MarkerVertex* vertices,
                           std::size_t count)
{
    if (!_programState)
    {
        return;
    }
    _markerCommand.getPipelineDescriptor().programState = _programState.get();
    _markerCommand.initWithBlendFunc(_globalZOrder, _blendFunc);
    renderer->addCommand(&_markerCommand);
    for (std::size_t i = 0; i < count; ++i)
    {
        kiln::Vec4 corner(corners[i].x, corners[i].y, _positionZ, 1.0f);
        _modelViewTransform.transformVector(&corner);
        vertices[i].position = kiln::Vec3(corner.x / corner.w, corner.y / corner.w, corner.z / corner.w);
    }
    _markerCommand.updateVertexBuffer(vertices, count * sizeof(MarkerVertex));
    // The vertices are in view space already: only the projection is left to apply.
    const kiln::Mat4& projection = _director->getMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    _programState->setUniform(_mvpLocation, projection.m, sizeof(projection.m));
}

void BoneNode::draw(kiln::Renderer* renderer, const kiln::Mat4&, std::uint32_t)
{
    queueMarker(renderer, _markerCorners.data(), _markerVertexData.data(), _markerVertexData.size());
}

void BoneNode::visit(kiln::Renderer* renderer, const kiln::Mat4& parentTransform, std::uint32_t parentFlags)
{
    if (!_visible)
    {
        return;
    }
    const std::uint32_t flags = processParentFlags(parentTransform, parentFlags);
    _director->pushMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    _director->loadMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    const bool drawMarker = isVisitableByVisitingCamera() && _markerShown && _rootSkeleton == nullptr;
    // Under a skeleton the skeleton draws the skins.
    const bool skipSkins = _rootSkeleton != nullptr;
    if (!_children.empty())
    {
        sortAllChildren();
        std::size_t i = 0;
        for (; i < _children.size(); ++i)
        {
            Node* child = _children[i];
            if (skipSkins && _skins.contains(child))
            {
                continue;
            }
            if (child->getLocalZOrder() >= 0)
            {
                break;
            }
            child->visit(renderer, _modelViewTransform, flags);
        }
        if (drawMarker)
        {
            draw(renderer, _modelViewTransform, flags);
        }
        for (; i < _children.size(); ++i)
        {
            Node* child = _children[i];
            if (!(skipSkins && _skins.contains(child)))
            {
                child->visit(renderer, _modelViewTransform, flags);
            }
        }
    }
    else if (drawMarker)
    {
        draw(renderer, _modelViewTransform, flags);
    }

    _director->popMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

// ---- Skins ----------------------------------------------------------------------------------------------

void BoneNode::addSkin(Node* skin, bool display)
{
    addSkin(skin, display, false);
}

void BoneNode::addSkin(Node* skin, bool display, bool hideOthers)
{
    if (skin == nullptr)
    {
        return;
    }
    if (hideOthers)
    {
        for (Node* other : _skins)
        {
            other->setVisible(false);
        }
    }
    addChild(skin);
    skin->setVisible(display);
}

void BoneNode::showSkin(Node* skin, bool hideOthers)
{
    for (Node* each : _skins)
    {
        if (each == skin)
        {
            each->setVisible(true);
        }
        else if (hideOthers)
        {
            each->setVisible(false);
        }
    }
}

void BoneNode::showSkin(std::string_view name, bool hideOthers)
{
    for (Node* each : _skins)
    {
        if (each->getName() == name)
        {
            each->setVisible(true);
        }
        else if (hideOthers)
        {
            each->setVisible(false);
        }
    }
}

kiln::Vector<Node*> BoneNode::getShownSkins() const
{
    kiln::Vector<Node*> shown;
    for (Node* skin : _skins)
    {
        if (skin->isVisible())
        {
            shown.pushBack(skin);
        }
    }
    return shown;
}

void BoneNode::setBlendFunc(const kiln::BlendFunc& blendFunc)
{
    if (blendFunc == _blendFunc)
    {
        return;
    }
    _blendFunc = blendFunc;
    for (Node* skin : _skins)
    {
        if (auto* blending = dynamic_cast<kiln::BlendProtocol*>(skin))
        {
            blending->setBlendFunc(_blendFunc);
        }
    }
}

kiln::Rect BoneNode::getShownSkinsBounds() const
{
    kiln::Rect extents;
    bool empty = true;
    if (_markerShown && _rootSkeleton != nullptr && _rootSkeleton->isMarkerShown())
    {
        extents = kiln::Rect(0.0f, 0.0f, _markerLength, _markerWidth);
        empty = false;
    }
    bool counted = false;
    for (const Node* skin : _skins)
    {
        if (!skin->isVisible())
        {
            continue;
        }
        const kiln::Rect box = skin->getBoundingBox();
        if (box.equals(kiln::Rect::ZERO))
        {
            continue;
        }
        extents = empty ? box : unionOf(extents, box);
        empty = false;
        counted = true;
    }
    return counted ? extents : kiln::Rect::ZERO;
}

// ---- Marker ---------------------------------------------------------------------------------------------

void BoneNode::setMarkerLength(float length)
{
    _markerLength = length;
    updateMarkerVertices();
}

void BoneNode::setMarkerWidth(float width)
{
    _markerWidth = width;
    updateMarkerVertices();
}

void BoneNode::setMarkerColor(const kiln::Color4F& color)
{
    _markerColor = color;
    updateColor();
}

void BoneNode::updateMarkerVertices()
{
    const kiln::Vec2& anchor = _anchorPointInPoints;
    const float length = _markerLength;
    const float halfWidth = _markerWidth / 2.0f;
    _markerCorners[0] = kiln::Vec2(anchor.x + 0.1f * length, anchor.y - halfWidth);
    _markerCorners[1] = anchor;
    _markerCorners[2] = kiln::Vec2(anchor.x + 0.1f * length, anchor.y + halfWidth);
    _markerCorners[3] = kiln::Vec2(anchor.x + length, anchor.y);
    markTransformDirty();
}

// ---- Children and the skeleton registry ----------------------------------------------------------------

void BoneNode::registerChild(Node* child)
{
    if (child == nullptr)
    {
        return;
    }
    if (auto* bone = dynamic_cast<BoneNode*>(child))
    {
        addChildBone(bone);
    }
    else
    {
        addSkinToList(child);
    }
}

void BoneNode::unregisterChild(Node* child)
{
    if (child == nullptr)
    {
        return;
    }
    if (auto* bone = dynamic_cast<BoneNode*>(child))
    {
        removeChildBone(bone);
    }
    else
    {
        removeSkinFromList(child);
    }
}

std::vector<RefPtr<BoneNode>> BoneNode::subtreeBones(const BoneNode* bone, bool visibleOnly)
{
    std::vector<RefPtr<BoneNode>> bones;
    std::vector<BoneNode*> stack;
    const auto pushChildren = [&stack, visibleOnly](const BoneNode* parent)
    {
        for (BoneNode* child : parent->_childBones)
        {
            if (!child->isSkeleton() && (!visibleOnly || child->isVisible()))
            {
                stack.push_back(child);
            }
        }
    };
    pushChildren(bone);
    while (!stack.empty())
    {
        BoneNode* top = stack.back();
        stack.pop_back();
        bones.emplace_back(top);
        pushChildren(top);
    }
    return bones;
}

void BoneNode::addChildBone(BoneNode* bone)
{
    if (_childBones.contains(bone))
    {
        return;
    }
    _childBones.pushBack(bone);
    SkeletonNode* skeleton = _rootSkeleton;
    if (skeleton == nullptr)
    {
        return;
    }
    // Every join changes the skeleton's bones, registered or not.
    markSkeletonDirty();
    if (bone->isSkeleton() || bone->_rootSkeleton != nullptr)
    {
        return;
    }
    std::vector<RefPtr<BoneNode>> joining = subtreeBones(bone);
    joining.emplace_back(bone);
    for (const RefPtr<BoneNode>& each : joining)
    {
        each->_rootSkeleton = skeleton;
        // The first bone of a name is registered; later ones are drawn but not registered.
        if (!skeleton->_bonesByName.contains(each->getName()))
        {
            skeleton->_bonesByName.emplace(each->getName(), each);
        }
    }
}

void BoneNode::removeChildBone(BoneNode* bone)
{
    if (!_childBones.contains(bone))
    {
        return;
    }
    // Kept alive until the registry and the list are done with it.
    RefPtr<BoneNode> keep(bone);
    if (_rootSkeleton != nullptr)
    {
        markSkeletonDirty();
        if (!bone->isSkeleton())
        {
            std::vector<RefPtr<BoneNode>> leaving = subtreeBones(bone);
            leaving.emplace_back(bone);
            for (const RefPtr<BoneNode>& each : leaving)
            {
                SkeletonNode* skeleton = std::exchange(each->_rootSkeleton, nullptr);
                if (skeleton == nullptr)
                {
                    continue;
                }
                // Only the leaving bone's own entry goes; another bone registered under its name stays.
                const auto entry = skeleton->_bonesByName.find(each->getName());
                if (entry != skeleton->_bonesByName.end() && entry->second == each)
                {
                    skeleton->_bonesByName.erase(entry);
                }
                skeleton->_bonesDirty = true;
                skeleton->_boneOrderDirty = true;
            }
        }
    }
    _childBones.eraseObject(bone);
}

void BoneNode::addSkinToList(Node* skin)
{
    if (_skins.contains(skin))
    {
        return;
    }
    _skins.pushBack(skin);
    if (auto* blending = dynamic_cast<kiln::BlendProtocol*>(skin))
    {
        if (!(blending->getBlendFunc() == _blendFunc))
        {
            blending->setBlendFunc(_blendFunc);
        }
    }
}

void BoneNode::removeSkinFromList(Node* skin)
{
    _skins.eraseObject(skin);
}

// ---- Skeleton drawing of bones --------------------------------------------------------------------------

void BoneNode::visitBoneSkins(kiln::Renderer* renderer, BoneNode* bone)
{
    if (!bone->isVisible())
    {
        return;
    }
    _director->pushMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    _director->loadMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, bone->_modelViewTransform);
    if (!bone->_skins.empty())
    {
        bone->sortAllChildren();
        for (Node* skin : bone->_skins)
        {
            skin->visit(renderer, bone->_modelViewTransform, FLAGS_TRANSFORM_DIRTY);
        }
    }
    _director->popMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void BoneNode::batchBoneMarker(BoneNode* bone)
{
    SkeletonNode* skeleton = bone->_rootSkeleton;
    if (skeleton == nullptr || !bone->isVisitableByVisitingCamera())
    {
        return;
    }
    std::vector<MarkerVertex>& batch = skeleton->_batchVertices;
    const auto count = static_cast<std::size_t>(skeleton->_batchVertexCount);
    if (batch.size() < count + 8)
    {
        batch.resize(count + 100);
    }
    for (std::size_t i = 0; i < 4; ++i)
    {
        kiln::Vec4 corner(bone->_markerCorners[i].x, bone->_markerCorners[i].y, bone->_positionZ, 1.0f);
        bone->_modelViewTransform.transformVector(&corner);
        MarkerVertex& vertex = batch[count + i];
        vertex.position = kiln::Vec3(corner.x / corner.w, corner.y / corner.w, corner.z / corner.w);
        vertex.color = bone->_markerVertexData[i].color;
    }
    skeleton->_batchVertexCount += 4;
}

} // namespace kilnstudio::timeline
