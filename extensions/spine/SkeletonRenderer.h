#pragma once

// The node that draws one skeleton: the region and mesh attachments of its slots become textured
// triangles in the frame batches, with the node's, skeleton's, slot's and attachment's colours, the slot
// blend modes and clipping attachments. The skeleton data is shared (owned only when asked); the node owns
// its skeleton and clipper. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/2d/DrawNode.h"
#include "engine/2d/Node.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/base/RefPtr.h"
#include "platform/spine/spine.h"

namespace spine
{

class SkeletonRenderer : public kiln::Node, public kiln::BlendProtocol
{
public:
    // Autoreleased.
    [[nodiscard]] static SkeletonRenderer* createWithData(SkeletonData* skeletonData,
                                                          bool ownsSkeletonData = false);

    // A skeleton of the data (the data deleted with the node when owned), then `initialize`.
    void setSkeletonData(SkeletonData* skeletonData, bool ownsSkeletonData);
    // The clipper, the blend function (one, one minus source alpha), premultiplied alpha on, two-colour
    // tint off, the setup pose and its world transforms.
    virtual void initialize();

    // The data's skin of that name; no skin for null, "" or a name the data lacks.
    void setSkin(const char* skinName);
    Skeleton* getSkeleton() const { return _skeleton.get(); }
    SkeletonData* getSkeletonData() const { return _skeleton ? _skeleton->getData() : nullptr; }
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Options the layouts never set.
    void setTwoColorTint(bool enabled) { _twoColorTint = enabled; }
    bool isTwoColorTint() const { return _twoColorTint; }
    void setDebugSlotsEnabled(bool enabled) { _debugSlots = enabled; }
    void setDebugBonesEnabled(bool enabled) { _debugBones = enabled; }
    void setDebugMeshesEnabled(bool enabled) { _debugMeshes = enabled; }
    void setDebugBoundingRectEnabled(bool enabled) { _debugBoundingRect = enabled; }
    // Only slots whose data index lies in [start, end] are drawn and measured.
    void setSlotsRange(int startSlotIndex, int endSlotIndex);

    // ---- Node ---------------------------------------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    void update(float delta) override;
    void draw(kiln::Renderer* renderer, const kiln::Mat4& transform, std::uint32_t flags) override;
    using kiln::Node::draw;
    // The world vertices of every drawable slot, in the skeleton's coordinates; zero when none.
    kiln::Rect getBoundingBox() const override;
    void setOpacityModifyRGB(bool value) override { _premultipliedAlpha = value; }
    bool isOpacityModifyRGB() const override { return _premultipliedAlpha; }

    // Stored only; drawing chooses each slot's function from its blend mode (and keeps the last here).
    void setBlendFunc(const kiln::BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const kiln::BlendFunc& getBlendFunc() const override { return _blendFunc; }

    // Bounding rectangle (green), region outlines (blue), bones (red lines, origins as points) and mesh
    // triangles (yellow), as the four debug flags choose.
    virtual void drawDebug(kiln::Renderer* renderer, const kiln::Mat4& transform, std::uint32_t flags);

    // The world vertices of the last draw or measure (a buffer kept and reused by the node).
    const std::vector<float>& getWorldVertices() const { return _worldVertices; }

protected:
    SkeletonRenderer();
    ~SkeletonRenderer() override;

    // Whether the slot is neither drawn nor measured.
    bool isSlotSkipped(Slot& slot) const;
    // The world vertices of every region and mesh that is not skipped, in draw order; their count.
    std::size_t computeWorldVertices() const;

private:
    bool _ownsSkeletonData = false;
    // The data when owned (deleted after the skeleton).
    Owned<SkeletonData> _skeletonDataOwned;
    kiln::BlendFunc _blendFunc{kiln::backend::BlendFactor::ONE,
                               kiln::backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    bool _premultipliedAlpha = true;
    Owned<Skeleton> _skeleton;
    float _timeScale = 1.0f;
    bool _debugSlots = false;
    bool _debugBones = false;
    bool _debugMeshes = false;
    bool _debugBoundingRect = false;
    Owned<SkeletonClipping> _clipper;
    int _startSlotIndex = 0;
    int _endSlotIndex = INT32_MAX;
    bool _twoColorTint = false;
    // Heap scratch sized by the skeleton, reused from frame to frame.
    mutable std::vector<float> _worldVertices;
    kiln::RefPtr<kiln::DrawNode> _debugDrawNode;
};

} // namespace spine
