// The skeleton node: its bone registry and draw order, the visit that draws every bone's skins in bone
// order, its own marker and the batch of all bone markers (one command, buffers grown with the batch).

#include "extensions/kilnstudio/bone/SkeletonNode.h"

#include <algorithm>
#include <new>

#include "engine/base/Director.h"
#include "engine/math/AffineTransform.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kilnstudio::timeline
{

using kiln::Node;
using kiln::RefPtr;

namespace
{

// Two triangles for each of the skeleton marker's diamonds: corners 0 to 3 form the upright one
// and 4 to 7 the one along x, in the order updateMarkerVertices fills them.
constexpr std::uint16_t kSkeletonMarkerIndices[12] = {0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6};

} // namespace

SkeletonNode* SkeletonNode::create()
{
    auto* skeleton = new (std::nothrow) SkeletonNode();
    if (skeleton == nullptr || !skeleton->init())
    {
        // Deleted outright because it has not yet been handed to the autorelease pool.
        delete skeleton;
        return nullptr;
    }
    skeleton->autorelease();
    return skeleton;
}

SkeletonNode::SkeletonNode()
{
    // Being its own root lets code that goes through _rootSkeleton treat the skeleton like its
    // bones.
    _rootSkeleton = this;
    _bonesByName.max_load_factor(0.5f);
}

SkeletonNode::~SkeletonNode()
{
    // Every bone that names this skeleton forgets it, registered or not, so none outlives it holding it.
    for (const RefPtr<BoneNode>& bone : subtreeBones(this))
    {
        // A bone may name another skeleton by now, and that link must stay.
        if (bone->_rootSkeleton == this)
        {
            bone->_rootSkeleton = nullptr;
        }
    }
    for (auto& [name, bone] : _bonesByName)
    {
        if (bone->_rootSkeleton == this)
        {
            bone->_rootSkeleton = nullptr;
        }
    }
    // The BoneNode destructor runs next, when the registry and draw list are already destroyed; a
    // null root keeps it from reaching them through this pointer.
    _rootSkeleton = nullptr;
}

// Sets its own marker size, 20 by 20 instead of a bone's 50 by 20. prepareMarkerProgram has to
// come before the batch command is given _programState.
bool SkeletonNode::init()
{
    _markerLength = 20.0f;
    _markerWidth = 20.0f;
    updateMarkerVertices();
    prepareMarkerProgram();
    _markerCommand.createVertexBuffer(sizeof(MarkerVertex), _skeletonVertexData.size(),
                                      kiln::backend::BufferUsage::DYNAMIC);
    _markerCommand.createIndexBuffer(kiln::backend::IndexFormat::U_SHORT, std::size(kSkeletonMarkerIndices),
                                     kiln::backend::BufferUsage::STATIC);
    _markerCommand.updateIndexBuffer(kSkeletonMarkerIndices, sizeof(kSkeletonMarkerIndices));
    _batchCommand.getPipelineDescriptor().programState = _programState.get();
    return true;
}

// Lays two thin crossed diamonds around the anchor point. With length and width 20, h and w are
// 10: the upright one reaches 10 up and down and 2.5 to each side, the other 10 to each side and
// 2.5 up and down.
void SkeletonNode::updateMarkerVertices()
{
    const kiln::Vec2& anchor = _anchorPointInPoints;
    const float h = _markerLength / 2.0f;
    const float w = _markerWidth / 2.0f;
    _skeletonCorners[0] = kiln::Vec2(anchor.x, anchor.y - w);
    _skeletonCorners[1] = kiln::Vec2(anchor.x + h / 4.0f, anchor.y);
    _skeletonCorners[2] = kiln::Vec2(anchor.x - h / 4.0f, anchor.y);
    _skeletonCorners[3] = kiln::Vec2(anchor.x, anchor.y + w);
    _skeletonCorners[4] = kiln::Vec2(anchor.x, anchor.y - w / 4.0f);
    _skeletonCorners[5] = kiln::Vec2(anchor.x - h, anchor.y);
    _skeletonCorners[6] = kiln::Vec2(anchor.x + h, anchor.y);
    _skeletonCorners[7] = kiln::Vec2(anchor.x, anchor.y + w / 4.0f);
    markTransformDirty();
}

void SkeletonNode::updateColor()
{
    for (MarkerVertex& vertex : _skeletonVertexData)
    {
        vertex.color = _markerColor;
    }
    markTransformDirty();
}

void SkeletonNode::draw(kiln::Renderer* renderer, const kiln::Mat4&, std::uint32_t)
{
    queueMarker(renderer, _skeletonCorners.data(), _skeletonVertexData.data(), _skeletonVertexData.size());
}

// Queues the children first, then the bones' skins in draw order, then the skeleton's marker and
// the bone markers last. An invisible skeleton returns before the matrix push, so push and pop
// stay paired.
void SkeletonNode::visit(kiln::Renderer* renderer, const kiln::Mat4& parentTransform,
                         std::uint32_t parentFlags)
{
    if (!_visible)
    {
        return;
    }
    const std::uint32_t flags = processParentFlags(parentTransform, parentFlags);
    _director->pushMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    // Must follow processParentFlags, which brings _modelViewTransform up to date.
    _director->loadMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    // Every child, the skeleton's own skins included: the skeleton draws nothing between them.
    if (!_children.empty())
    {
        sortAllChildren();
        for (Node* child : _children)
        {
            child->visit(renderer, _modelViewTransform, flags);
        }
    }

    updateDrawOrder();
    for (BoneNode* bone : _drawOrderedBones)
    {
        visitBoneSkins(renderer, bone);
    }

    if (_markerShown && isVisitableByVisitingCamera())
    {
        draw(renderer, _modelViewTransform, flags);
        batchDrawAllSubBones(renderer);
    }

    _director->popMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

// A rebuild leaves the list in tree-walk order and only the second flag sorts it, so whoever sets
// _bonesDirty must set _boneOrderDirty too. A changed Z order alone re-sorts the existing list.
void SkeletonNode::updateDrawOrder()
{
    if (_bonesDirty)
    {
        rebuildDrawOrderedBones();
        _bonesDirty = false;
    }
    if (_boneOrderDirty)
    {
        // Arrival makes every key unique: no stable sort needed.
        std::sort(_drawOrderedBones.begin(), _drawOrderedBones.end(),
                  [](const BoneNode* a, const BoneNode* b) { return a->getSortKey() < b->getSortKey(); });
        _boneOrderDirty = false;
    }
}

void SkeletonNode::rebuildDrawOrderedBones()
{
    _drawOrderedBones.clear();
    for (const RefPtr<BoneNode>& bone : subtreeBones(this, true))
    {
        _drawOrderedBones.pushBack(bone.get());
    }
}

void SkeletonNode::batchDrawAllSubBones(kiln::Renderer* renderer)
{
    // Costs two flag tests when nothing changed since visit called it; otherwise it takes in
    // changes made while the skins were visited.
    updateDrawOrder();
    _batchVertexCount = 0;
    for (BoneNode* bone : _drawOrderedBones)
    {
        batchBoneMarker(bone);
    }
    const auto count = static_cast<std::size_t>(_batchVertexCount);
    if (count == 0 || !_programState)
    {
        return;
    }
    // The buffers follow the batch array: they grow with it and are rewritten in place otherwise.
    if (_batchCapacity < count)
    {
        // Sized by the whole batch array, not by count, so later growth within that array needs no
        // new buffers.
        _batchCapacity = _batchVertices.size();
        _batchCommand.createVertexBuffer(sizeof(MarkerVertex), _batchCapacity,
                                         kiln::backend::BufferUsage::DYNAMIC);
        const std::size_t quads = _batchCapacity / 4;
        std::vector<std::uint16_t> indices;
        indices.reserve(quads * 6);
        for (std::size_t k = 0; k < quads * 4; k += 4)
        {
            for (const std::size_t offset : {0, 1, 2, 0, 2, 3})
            {
                // Each bone's four vertices become two triangles sharing a diagonal: k = 4 gives
                // 4, 5, 6 and 4, 6, 7.
                indices.push_back(static_cast<std::uint16_t>(k + offset));
            }
        }
        _batchCommand.createIndexBuffer(kiln::backend::IndexFormat::U_SHORT, indices.size(),
                                        kiln::backend::BufferUsage::STATIC);
        _batchCommand.updateIndexBuffer(indices.data(), indices.size() * sizeof(std::uint16_t));
    }
    _batchCommand.updateVertexBuffer(_batchVertices.data(), count * sizeof(MarkerVertex));
    _batchCommand.setVertexDrawInfo(0, count);
    // Six indices for every four vertices: three bones give 12 vertices and 18 indices. Whatever
    // the buffers hold beyond that is not drawn.
    _batchCommand.setIndexDrawInfo(0, count / 4 * 6);
    _batchCommand.getPipelineDescriptor().programState = _programState.get();
    _batchCommand.initWithBlendFunc(_globalZOrder, _blendFunc);
    renderer->addCommand(&_batchCommand);
}

// Gathers the box in the skeleton's own space and maps it to the parent's at the end. Unlike the
// draw list, the walk does not leave out invisible bones.
kiln::Rect SkeletonNode::getBoundingBox() const
{
    kiln::Rect box = getShownSkinsBounds();
    bool empty = box.equals(kiln::Rect::ZERO);
    for (const RefPtr<BoneNode>& bone : subtreeBones(this))
    {
        const kiln::Rect shown = bone->getShownSkinsBounds();
        // A bone with nothing shown adds nothing, wherever it sits.
        if (shown.equals(kiln::Rect::ZERO))
        {
            continue;
        }
        const kiln::Rect mapped =
            kiln::RectApplyAffineTransform(shown, bone->getNodeToParentAffineTransform(this));
        // The first box found replaces the zero rectangle, since a union with it would stretch the
        // result to the origin: a box at (100, 100) sized 20 by 20 would become 120 by 120 from
        // (0, 0).
        box = empty ? mapped : unionOf(box, mapped);
        empty = false;
    }
    return kiln::RectApplyAffineTransform(box, getNodeToParentAffineTransform());
}

} // namespace kilnstudio::timeline
