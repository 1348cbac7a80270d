#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture.h"
#include "platform/metal/Metal.h"

namespace kiln::backend
{

class DeviceMTL;
class DepthStencilStateMTL;
class RenderPipelineMTL;

// Turns the renderer's calls into one layer command buffer per frame, at most three frames in flight:
// one render encoder per pass (kept while the pass does not change), uniforms and textures bound at each
// draw, the drawable presented at the frame's end, and read-backs of render targets and the screen.
// Draws without an encoder, a pipeline state, a vertex buffer the layout reads or an index buffer are
// skipped (logged). Main thread only.
class CommandBufferMTL : public CommandBuffer
{
public:
    explicit CommandBufferMTL(DeviceMTL* device);
    // Commits a pending frame (serving its read requests), then waits for the device to finish.
    ~CommandBufferMTL() override;

    void setDepthStencilState(DepthStencilState* depthStencilState) override;
    void setRenderPipeline(RenderPipeline* renderPipeline) override;
    bool beginFrame() override;
    void beginRenderPass(const RenderTarget* renderTarget, const RenderPassDescriptor& descriptor) override;
    void updateDepthStencilState(const DepthStencilDescriptor& descriptor) override;
    void updatePipelineState(const RenderTarget* renderTarget, const PipelineDescriptor& descriptor) override;
    void setViewport(int x, int y, unsigned int width, unsigned int height) override;
    void setCullMode(CullMode mode) override;
    void setWinding(Winding winding) override;
    void setVertexBuffer(Buffer* buffer) override;
    void setProgramState(ProgramState* programState) override;
    void setIndexBuffer(Buffer* buffer) override;
    void drawArrays(PrimitiveType primitiveType, std::size_t start, std::size_t count,
                    bool wireframe = false) override;
    void drawElements(PrimitiveType primitiveType, IndexFormat indexType, std::size_t count,
                      std::size_t offset, bool wireframe = false) override;
    void endRenderPass() override;
    void endFrame() override;
    bool drawsDamageOnly() const override;
    void addDrawnPiece(const std::array<float, 4>& box, std::uint64_t digest) override;
    void setDrawnBox(const std::array<float, 4>& box) override;
    void setCoveredBox(const std::array<float, 4>& box) override;
    void setLineWidth(float lineWidth) override { (void)lineWidth; }
    void setScissorRect(bool enabled, float x, float y, float width, float height) override;
    void capture(RenderTarget* renderTarget, CaptureCallback callback) override;

    // Reads a region of the texture back, rows top first (BGRA8 swapped to RGBA8). Synchronous. The buffer
    // stays empty when the texture cannot be read.
    void readPixels(const std::shared_ptr<platform::metal::Texture>& texture, std::size_t x, std::size_t y,
                    std::size_t width, std::size_t height, PixelBuffer& pixels);

    unsigned int getRenderTargetWidth() const { return _renderTargetWidth; }
    unsigned int getRenderTargetHeight() const { return _renderTargetHeight; }

private:
    struct ReadRequest
    {
        RefPtr<TextureBackend> texture; // null: the screen
        CaptureCallback callback;
    };

    // Whether the draw can go ahead; binds uniforms, textures and depth-stencil state when it can.
    bool prepareDrawing(const char* call, bool indexed);
    void bindTextures(const std::unordered_map<int, TextureInfo>& textures, bool vertexStage);
    void skip(const char* call, const char* reason);
    void serveReadRequests();

    std::shared_ptr<platform::metal::Device> _mtlDevice;
    std::shared_ptr<platform::metal::CommandQueue> _mtlCommandQueue;
    std::shared_ptr<platform::metal::CommandBuffer> _mtlCommandBuffer;
    std::shared_ptr<platform::metal::RenderCommandEncoder> _mtlRenderEncoder;
    std::shared_ptr<platform::metal::Buffer> _mtlIndexBuffer;
    bool _hasVertexBuffer = false;
    std::shared_ptr<platform::metal::Texture> _drawableTexture;
    DepthStencilStateMTL* _depthStencilStateMTL = nullptr; // not retained
    RenderPipelineMTL* _renderPipelineMTL = nullptr;       // not retained
    RefPtr<ProgramState> _programState;
    unsigned int _renderTargetWidth = 0;
    unsigned int _renderTargetHeight = 0;
    // Shared with the completion handlers of the frames in flight.
    std::shared_ptr<platform::metal::Semaphore> _frameBoundarySemaphore;
    const RenderTarget* _currentRenderTarget = nullptr; // not retained
    RenderPassDescriptor _prevRenderPassDescriptor;
    TargetBufferFlags _currentRenderTargetFlags = TargetBufferFlags::NONE;
    std::vector<ReadRequest> _readRequests;
    // The last skipped draw's reason and pipeline, so a repeated skip is logged once.
    const char* _lastSkipReason = nullptr;
    const void* _lastSkipPipeline = nullptr;
    std::vector<std::pair<std::array<float, 4>, std::uint64_t>> _drawnPieces; // for the next draw
    std::optional<std::array<float, 4>> _drawnBox;                            // for the next draw
    std::optional<std::array<float, 4>> _coveredBox;                          // for the next draw
};

} // namespace kiln::backend
