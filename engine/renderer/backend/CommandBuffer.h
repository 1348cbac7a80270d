#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/Types.h"

namespace kiln::backend
{

class Buffer;
class DepthStencilState;
class ProgramState;
class RenderPipeline;
class RenderTarget;

// Records one frame of passes and draws and submits it. One per device; the renderer owns it. Main thread
// only. Viewport and scissor are in target pixels with the origin at the bottom left.
class CommandBuffer : public Ref
{
public:
    virtual void setDepthStencilState(DepthStencilState* depthStencilState) = 0;
    virtual void setRenderPipeline(RenderPipeline* renderPipeline) = 0;
    // Waits until fewer than three frames are in flight; false when no frame can be started.
    virtual bool beginFrame() = 0;
    virtual void beginRenderPass(const RenderTarget* renderTarget,
                                 const RenderPassDescriptor& descriptor) = 0;
    virtual void updateDepthStencilState(const DepthStencilDescriptor& descriptor) = 0;
    virtual void updatePipelineState(const RenderTarget* renderTarget,
                                     const PipelineDescriptor& descriptor) = 0;
    virtual void setViewport(int x, int y, unsigned int width, unsigned int height) = 0;
    virtual void setCullMode(CullMode mode) = 0;
    virtual void setWinding(Winding winding) = 0;
    virtual void setVertexBuffer(Buffer* buffer) = 0;
    // Retained until the pass ends.
    virtual void setProgramState(ProgramState* programState) = 0;
    virtual void setIndexBuffer(Buffer* buffer) = 0;
    virtual void drawArrays(PrimitiveType primitiveType, std::size_t start, std::size_t count,
                            bool wireframe = false) = 0;
    virtual void drawElements(PrimitiveType primitiveType, IndexFormat indexType, std::size_t count,
                              std::size_t offset, bool wireframe = false) = 0;
    // Whether the screen draws only what changed, and so wants each draw's pieces told (addDrawnPiece).
    virtual bool drawsDamageOnly() const { return false; }
    // What the next draw puts on the screen, one piece at a time: the box of the piece's vertices in clip
    // space after the divide (left, bottom, right, top) and a digest of its vertices and indices.
    virtual void addDrawnPiece(const std::array<float, 4>& box, std::uint64_t digest)
    {
        (void)box, (void)digest;
    }
    // The box (as a piece's) the next draw's vertices lie in, for a draw told of no pieces.
    virtual void setDrawnBox(const std::array<float, 4>& box) { (void)box; }
    // The box (as a piece's) every pixel of which the next draw writes whatever lay under it: opaque, with
    // blending off, its triangles tiling the box.
    virtual void setCoveredBox(const std::array<float, 4>& box) { (void)box; }
    // Releases the pass's index buffer and program state.
    virtual void endRenderPass() = 0;
    // Presents the screen and submits the frame.
    virtual void endFrame() = 0;
    virtual void setLineWidth(float lineWidth) = 0;
    virtual void setScissorRect(bool enabled, float x, float y, float width, float height) = 0;
    // After the frame is submitted and finished, reads back the colour texture of the target (the screen's
    // last drawable for the default target or null) and hands the pixels to the callback.
    virtual void capture(RenderTarget* renderTarget, CaptureCallback callback) = 0;

    void setStencilReferenceValue(std::uint32_t value)
    {
        _stencilReferenceValueFront = value;
        _stencilReferenceValueBack = value;
    }
    void setStencilReferenceValue(std::uint32_t front, std::uint32_t back)
    {
        _stencilReferenceValueFront = front;
        _stencilReferenceValueBack = back;
    }
    std::uint32_t getStencilReferenceValueFront() const { return _stencilReferenceValueFront; }
    std::uint32_t getStencilReferenceValueBack() const { return _stencilReferenceValueBack; }

protected:
    CommandBuffer() = default;

    std::uint32_t _stencilReferenceValueFront = 0;
    std::uint32_t _stencilReferenceValueBack = 0;
};

} // namespace kiln::backend
