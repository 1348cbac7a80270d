#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <tsl/robin_map.h>

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/renderer/CustomCommand.h"
#include "extensions/kilnstudio/bone/BoneNode.h"

namespace kilnstudio::timeline
{

// The root of a bone hierarchy: a bone that is its own skeleton. It registers the bones below it by name
// (the first bone of a name that arrives is registered; the registry retains it), draws the skins of all
// its bones in bone order (local Z order, then arrival, wherever the bones sit in the tree) with each
// bone's transform, and, with its marker shown, draws its own marker (two crossed diamonds, transparent
// until setMarkerColor) and one batched draw of every visible bone's marker.
//
// The bone list and its order are rebuilt on the next visit after bones join, leave, turn visible or
// invisible or change their local Z order. On destruction every bone below it forgets it. Main thread
// only.
class SkeletonNode : public BoneNode
{
public:
    using BoneMap = tsl::robin_map<std::string, kiln::RefPtr<BoneNode>>;

    // Autoreleased; null when init fails.
    [[nodiscard]] static SkeletonNode* create();

    bool init() override;
    void updateColor() override;
    void draw(kiln::Renderer* renderer, const kiln::Mat4& transform, std::uint32_t flags) override;
    void visit(kiln::Renderer* renderer, const kiln::Mat4& parentTransform,
               std::uint32_t parentFlags) override;
    using BoneNode::draw;
    using BoneNode::visit;
    // The shown skins of the skeleton and of every bone below it, in the parent's space.
    kiln::Rect getBoundingBox() const override;

    // The registered bones by name.
    const BoneMap& getBonesByName() const { return _bonesByName; }
    // The bones whose skins are drawn, in draw order, as of the last visit.
    const kiln::Vector<BoneNode*>& getDrawOrderedBones() const { return _drawOrderedBones; }
    bool isBonesDirty() const { return _bonesDirty; }
    bool isBoneOrderDirty() const { return _boneOrderDirty; }

    const std::array<MarkerVertex, 8>& getSkeletonMarkerVertices() const { return _skeletonVertexData; }
    // The batched bone markers of the last visit: four vertices per bone.
    const std::vector<MarkerVertex>& getBatchVertices() const { return _batchVertices; }
    std::int32_t getBatchVertexCount() const { return _batchVertexCount; }
    kiln::CustomCommand& getBatchCommand() { return _batchCommand; }

protected:
    SkeletonNode();
    ~SkeletonNode() override;

    void updateMarkerVertices() override;

private:
    // Rebuilds and sorts the draw list when flagged.
    void updateDrawOrder();
    void rebuildDrawOrderedBones();
    void batchDrawAllSubBones(kiln::Renderer* renderer);

    BoneMap _bonesByName;
    std::array<kiln::Vec2, 8> _skeletonCorners;
    std::array<MarkerVertex, 8> _skeletonVertexData{};
    kiln::Vector<BoneNode*> _drawOrderedBones;
    bool _bonesDirty = true;
    bool _boneOrderDirty = true;
    std::vector<MarkerVertex> _batchVertices;
    std::int32_t _batchVertexCount = 0;
    // Vertices the batch command's buffers hold; they grow with the batch and are reused otherwise.
    std::size_t _batchCapacity = 0;
    kiln::CustomCommand _batchCommand;

    friend class BoneNode;
};

} // namespace kilnstudio::timeline
