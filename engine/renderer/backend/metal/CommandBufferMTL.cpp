/*
 * Records one frame's draw calls into a Metal command buffer. Viewport, culling, winding, scissor,
 * vertex buffer and pipeline state go straight to the open encoder and are dropped without one,
 * while the program state, index buffer, depth-stencil state and the boxes and pieces wait in
 * members until a draw uses them. Both draw methods pass through prepareDrawing, which checks what
 * the draw needs and binds what was held back. Read requests queue up in capture and are answered
 * inside endFrame, which then blocks until the device is done. Calls are expected in the order
 * beginFrame, beginRenderPass, state, draws, endRenderPass, endFrame.
 */
#include "engine/renderer/backend/metal/CommandBufferMTL.h"

// One frame: beginFrame (wait for a free frame slot, take a layer command buffer), render passes with
// their draws, endFrame (present, commit, serve read requests). The frame slot is given back by the
// commit's completion handler, which runs on the main thread once the device finished the frame.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/base/Log.h"
#include "engine/renderer/backend/metal/BufferMTL.h"
#include "engine/renderer/backend/metal/DepthStencilStateMTL.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "engine/renderer/backend/metal/RenderPipelineMTL.h"
#include "engine/renderer/backend/metal/RenderTargetMTL.h"
#include "engine/renderer/backend/metal/UtilsMTL.h"

namespace
{
constexpr kiln::Logger logger{"METAL"};
} // namespace

namespace kiln::backend
{

namespace
{

mtl::PrimitiveType toPrimitiveType(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::POINT:
        return mtl::PrimitiveType::Point;
    case PrimitiveType::LINE:
        return mtl::PrimitiveType::Line;
    case PrimitiveType::LINE_STRIP:
        return mtl::PrimitiveType::LineStrip;
    case PrimitiveType::TRIANGLE_STRIP:
        return mtl::PrimitiveType::TriangleStrip;
    default: // TRIANGLE, LINE_LOOP and any other value
        return mtl::PrimitiveType::Triangle;
    }
}

// A float in [0, limit], truncated; NaN gives 0.
std::size_t clampToSize(float value, std::size_t limit)
{
    if (!(value > 0.0f))
        return 0;
    const float truncated = std::trunc(value);
    // The limit is tested before the cast because converting a float too large for size_t,
    // infinity included, is undefined behaviour.
    return truncated >= static_cast<float>(limit) ? limit : static_cast<std::size_t>(truncated);
}

// Zero means the format cannot be read back: readPixels then leaves its buffer empty. A format
// added here also has to suit UtilsMTL::swizzleImage, which gets the bytes next.
std::size_t bitsPerPixel(mtl::PixelFormat format)
{
    switch (format)
    {
    case mtl::PixelFormat::A8Unorm:
    case mtl::PixelFormat::R8Unorm:
        return 8;
    case mtl::PixelFormat::B5G6R5Unorm:
    case mtl::PixelFormat::A1BGR5Unorm:
    case mtl::PixelFormat::ABGR4Unorm:
    case mtl::PixelFormat::BGR5A1Unorm:
        return 16;
    case mtl::PixelFormat::RGBA8Unorm:
    case mtl::PixelFormat::BGRA8Unorm:
    case mtl::PixelFormat::Depth32Float:
        return 32;
    case mtl::PixelFormat::Depth32Float_Stencil8:
        return 64;
    default:
        return 0;
    }
}

} // namespace

// The device must not be null; only its Metal device and queue are kept. The three frame slots
// match the three copies a dynamic BufferMTL cycles through: with more slots than copies, the CPU
// could write a copy that a frame in flight still reads.
CommandBufferMTL::CommandBufferMTL(DeviceMTL* device)
    : _mtlDevice(device->getMTLDevice()), _mtlCommandQueue(device->getMTLCommandQueue()),
      _frameBoundarySemaphore(std::make_shared<mtl::Semaphore>(3))
{
}

CommandBufferMTL::~CommandBufferMTL()
{
    // A frame begun but not ended is finished first, so its slot is given back and its read
    // requests get their callbacks.
    if (_mtlCommandBuffer)
        endFrame();
    // Drains the device: the empty buffer completes after every frame before it.
    std::shared_ptr<mtl::CommandBuffer> drain = _mtlCommandQueue->commandBuffer();
    drain->commit();
    drain->waitUntilCompleted();
    _frameBoundarySemaphore->signal();
    // Requests still queued here, such as those made after the last endFrame, are dropped without
    // a call to their callbacks.
    _readRequests.clear();
}

void CommandBufferMTL::setDepthStencilState(DepthStencilState* depthStencilState)
{
    // The static_cast relies on the object coming from this backend, and only the pointer is kept,
    // so the object has to outlive the draws that use it. Null is allowed: draws then set no
    // depth-stencil state. The same cast and lifetime rule hold for the render pipeline, but a
    // null pipeline makes draws skip.
    _depthStencilStateMTL = static_cast<DepthStencilStateMTL*>(depthStencilState);
}

void CommandBufferMTL::setRenderPipeline(RenderPipeline* renderPipeline)
{
    _renderPipelineMTL = static_cast<RenderPipelineMTL*>(renderPipeline);
}

bool CommandBufferMTL::beginFrame()
{
    // Slots come back through completion handlers, so finished frames are polled before the wait
    // asks for a slot.
    mtl::pollCompletedCommandBuffers();
    KILN_CHECK_RETURN(_frameBoundarySemaphore->wait(), false, logger,
                      "no frame slot is free and no frame is in flight");
    _mtlCommandBuffer = _mtlCommandQueue->commandBuffer();
    // This comes after the wait on purpose: once a slot is free, the oldest of the three frames is
    // finished and the copy that dynamic buffers move to next is no longer read.
    BufferMTL::resetUpdateFlags();
    return true;
}

void CommandBufferMTL::beginRenderPass(const RenderTarget* renderTarget,
                                       const RenderPassDescriptor& descriptor)
{
    KILN_CHECK_RETURN(_mtlCommandBuffer && renderTarget != nullptr, , logger,
                      "render pass refused: no frame begun or no render target");
    // An unchanged pass goes on in the open encoder, which keeps its state. The flags are compared
    // with a saved value because the same target object can have its flags changed between passes,
    // which the pointer alone would not show.
    if (_mtlRenderEncoder && descriptor == _prevRenderPassDescriptor &&
        renderTarget == _currentRenderTarget && renderTarget->getTargetFlags() == _currentRenderTargetFlags &&
        !renderTarget->isDirty())
        return;

    _currentRenderTarget = renderTarget;
    _prevRenderPassDescriptor = descriptor;
    _currentRenderTargetFlags = renderTarget->getTargetFlags();
    if (_mtlRenderEncoder)
    {
        // Metal allows one open encoder per command buffer, so the old one is ended before the
        // next is made. Encoder state does not carry over: pipeline state, viewport, culling,
        // winding, scissor and vertex buffer must be set again after this.
        _mtlRenderEncoder->endEncoding();
        _mtlRenderEncoder.reset();
    }

    mtl::RenderPassDescriptor pass;
    static_cast<const RenderTargetMTL*>(renderTarget)->applyRenderPassAttachments(descriptor, pass);
    // The size comes from the first attachment present, in the order colour 0, depth, stencil, and
    // is 0 by 0 when there is none. setViewport and setScissorRect need it to flip y, so they have
    // to follow beginRenderPass.
    const std::shared_ptr<mtl::Texture>* sized = &pass.colorAttachments[0].texture;
    if (!*sized)
        sized =
            pass.depthAttachment.texture ? &pass.depthAttachment.texture : &pass.stencilAttachment.texture;
    _renderTargetWidth = *sized ? static_cast<unsigned int>((*sized)->width()) : 0;
    _renderTargetHeight = *sized ? static_cast<unsigned int>((*sized)->height()) : 0;
    _mtlRenderEncoder = _mtlCommandBuffer->renderCommandEncoder(pass);
}

void CommandBufferMTL::updateDepthStencilState(const DepthStencilDescriptor& descriptor)
{
    if (_depthStencilStateMTL != nullptr)
        _depthStencilStateMTL->update(descriptor);
}

void CommandBufferMTL::updatePipelineState(const RenderTarget* renderTarget,
                                           const PipelineDescriptor& descriptor)
{
    if (_renderPipelineMTL == nullptr)
        return;
    _renderPipelineMTL->update(renderTarget, descriptor);
    // This is where the encoder receives the pipeline state; prepareDrawing only checks that one
    // exists. Called before the pass has its encoder, this method updates the pipeline object but
    // binds nothing.
    if (_mtlRenderEncoder)
        _mtlRenderEncoder->setRenderPipelineState(_renderPipelineMTL->getMTLRenderPipelineState());
}

void CommandBufferMTL::setViewport(int x, int y, unsigned int width, unsigned int height)
{
    if (!_mtlRenderEncoder)
        return;
    // The caller measures y from the bottom, Metal from the top. In a target 600 high, y 50 and
    // height 200 give 600 - 50 - 200 = 350. The sum is done in doubles because a viewport reaching
    // above the target gives a negative origin, which unsigned arithmetic would wrap.
    const double originY =
        static_cast<double>(_renderTargetHeight) - static_cast<double>(y) - static_cast<double>(height);
    _mtlRenderEncoder->setViewport(
        {static_cast<double>(x), originY, static_cast<double>(width), static_cast<double>(height), 0.0, 1.0});
}

void CommandBufferMTL::setCullMode(CullMode mode)
{
    if (!_mtlRenderEncoder)
        return;
    mtl::CullMode cull = mtl::CullMode::None;
    if (mode == CullMode::BACK)
        cull = mtl::CullMode::Back;
    else if (mode == CullMode::FRONT)
        cull = mtl::CullMode::Front;
    _mtlRenderEncoder->setCullMode(cull);
}

void CommandBufferMTL::setWinding(Winding winding)
{
    if (_mtlRenderEncoder)
    {
        _mtlRenderEncoder->setFrontFacingWinding(
            winding == Winding::CLOCK_WISE ? mtl::Winding::Clockwise : mtl::Winding::CounterClockwise);
    }
}

void CommandBufferMTL::setVertexBuffer(Buffer* buffer)
{
    if (!_mtlRenderEncoder)
        return;
    const auto* metalBuffer = static_cast<BufferMTL*>(buffer);
    // A dynamic buffer may move to another copy on its first write of a frame, so it has to be
    // written before it is bound; bound earlier, the draw would read the copy of a previous frame.
    // setIndexBuffer takes the current copy in the same way.
    std::shared_ptr<mtl::Buffer> bound = metalBuffer != nullptr ? metalBuffer->getMTLBuffer() : nullptr;
    _hasVertexBuffer = bound != nullptr;
    // Slot 0 holds the vertices; prepareDrawing puts the uniforms in slot 1.
    _mtlRenderEncoder->setVertexBuffer(bound, 0, 0);
}

void CommandBufferMTL::setProgramState(ProgramState* programState)
{
    _programState.reset(programState);
}

// A null buffer leaves no index buffer: the indexed draws that follow are skipped.
void CommandBufferMTL::setIndexBuffer(Buffer* buffer)
{
    const auto* metalBuffer = static_cast<BufferMTL*>(buffer);
    // Metal takes the index buffer as an argument of the draw and not as encoder state, so it is
    // kept here, needs no open encoder and lasts until endRenderPass.
    _mtlIndexBuffer = metalBuffer != nullptr ? metalBuffer->getMTLBuffer() : nullptr;
}

void CommandBufferMTL::skip(const char* call, const char* reason)
{
    const void* pipeline =
        _renderPipelineMTL != nullptr ? _renderPipelineMTL->getMTLRenderPipelineState().get() : nullptr;
    // Reasons are compared by address, so callers must pass string literals and not text built on
    // the fly. The call name is not compared: drawArrays and drawElements skipped in turn for the
    // same reason and pipeline log one line, while two alternating reasons log each time.
    if (reason == _lastSkipReason && pipeline == _lastSkipPipeline)
        return;
    _lastSkipReason = reason;
    _lastSkipPipeline = pipeline;
    logger.warning("{} skipped: {}", call, reason);
}

// All checks come before the first binding, so a refused draw runs no uniform callback and leaves
// the encoder as it was.
bool CommandBufferMTL::prepareDrawing(const char* call, bool indexed)
{
    if (!_mtlRenderEncoder)
    {
        skip(call, "no render pass");
        return false;
    }
    if (_renderPipelineMTL == nullptr || !_renderPipelineMTL->getMTLRenderPipelineState())
    {
        skip(call, "no render pipeline state");
        return false;
    }
    const VertexLayout* layout = _programState ? _programState->getVertexLayout() : nullptr;
    // A layout with stride 0 reads no vertex data, so such a draw goes ahead without a vertex
    // buffer, as does one without a program state or layout.
    if (layout != nullptr && layout->getStride() != 0 && !_hasVertexBuffer)
    {
        skip(call, "no vertex buffer");
        return false;
    }
    if (indexed && !_mtlIndexBuffer)
    {
        skip(call, "no index buffer");
        return false;
    }

    if (_programState)
    {
        // The callbacks run before the uniform buffers are fetched, so that values they write into
        // the program state reach this very draw.
        for (const auto& [location, callback] : _programState->getCallbackUniforms())
            callback(_programState.get(), location);
        const auto [vertexBytes, vertexSize] = _programState->getVertexUniformBuffer();
        // The uniforms are handed over again at each draw, so two draws can share a program state
        // whose values change in between. An empty block is not bound.
        if (vertexSize > 0)
            _mtlRenderEncoder->setVertexBytes(vertexBytes, vertexSize, 1);
        const auto [fragmentBytes, fragmentSize] = _programState->getFragmentUniformBuffer();
        if (fragmentSize > 0)
            _mtlRenderEncoder->setFragmentBytes(fragmentBytes, fragmentSize, 1);
        bindTextures(_programState->getVertexTextureInfos(), true);
        bindTextures(_programState->getFragmentTextureInfos(), false);
    }
    if (_depthStencilStateMTL != nullptr && _depthStencilStateMTL->getMTLDepthStencilState())
    {
        _mtlRenderEncoder->setDepthStencilState(_depthStencilStateMTL->getMTLDepthStencilState());
        // The reference values are not part of the depth-stencil state or its cache key, so they
        // are set on the encoder beside it.
        _mtlRenderEncoder->setStencilReferenceValues(_stencilReferenceValueFront, _stencilReferenceValueBack);
    }
    return true;
}

void CommandBufferMTL::bindTextures(const std::unordered_map<int, TextureInfo>& textures, bool vertexStage)
{
    for (const auto& [location, info] : textures)
    {
        // Locations below zero are passed over, as the cast below would turn them into huge
        // indexes. Of several textures at one location the first is bound, with its sampler at the
        // same index.
        if (location < 0 || info.textures.empty() || info.indexes.empty())
            continue;
        const auto index = static_cast<std::size_t>(location);
        const TextureBackend* texture = info.textures.front().get();
        std::shared_ptr<mtl::Texture> mtlTexture = UtilsMTL::getMTLTexture(texture, info.indexes.front());
        std::shared_ptr<mtl::SamplerState> sampler = UtilsMTL::getMTLSamplerState(texture);
        if (vertexStage)
        {
            _mtlRenderEncoder->setVertexTexture(mtlTexture, index);
            _mtlRenderEncoder->setVertexSamplerState(sampler, index);
        }
        else
        {
            _mtlRenderEncoder->setFragmentTexture(mtlTexture, index);
            _mtlRenderEncoder->setFragmentSamplerState(sampler, index);
        }
    }
}

void CommandBufferMTL::drawArrays(PrimitiveType primitiveType, std::size_t start, std::size_t count,
                                  bool wireframe)
{
    (void)wireframe;
    // The boxes are taken out before the checks, so a skipped draw cannot pass its box on to the
    // next one. A covered box is dropped here, since only drawElements hands it to the encoder.
    const std::optional<std::array<float, 4>> box = std::exchange(_drawnBox, std::nullopt);
    _coveredBox.reset();
    if (!prepareDrawing("drawArrays", false))
        return;
    if (box)
        _mtlRenderEncoder->addDrawnBox(*box);
    _mtlRenderEncoder->drawPrimitives(toPrimitiveType(primitiveType), start, count);
}

void CommandBufferMTL::drawElements(PrimitiveType primitiveType, IndexFormat indexType, std::size_t count,
                                    std::size_t offset, bool wireframe)
{
    (void)wireframe;
    const std::optional<std::array<float, 4>> drawnBox = std::exchange(_drawnBox, std::nullopt);
    const std::optional<std::array<float, 4>> coveredBox = std::exchange(_coveredBox, std::nullopt);
    const bool prepared = prepareDrawing("drawElements", true);
    // The pieces told of go with this draw only (their storage is kept for the next).
    if (prepared)
        for (const auto& [box, digest] : _drawnPieces)
            _mtlRenderEncoder->addDrawnPiece(box, digest);
    _drawnPieces.clear();
    if (!prepared)
        return;
    if (drawnBox)
        _mtlRenderEncoder->addDrawnBox(*drawnBox);
    if (coveredBox)
        _mtlRenderEncoder->addCoveredBox(*coveredBox);
    // Any index format other than U_SHORT is read as 32-bit indices.
    _mtlRenderEncoder->drawIndexedPrimitives(toPrimitiveType(primitiveType), count,
                                             indexType == IndexFormat::U_SHORT ? mtl::IndexType::UInt16
                                                                               : mtl::IndexType::UInt32,
                                             _mtlIndexBuffer, offset);
}

void CommandBufferMTL::endRenderPass()
{
    // The encoder stays open on purpose, so that beginRenderPass can go on with it if the next
    // pass is the same; a different pass or endFrame ends it. The index buffer and program state
    // are let go and must be set again for the next pass.
    _mtlIndexBuffer.reset();
    _programState.reset();
}

void CommandBufferMTL::setScissorRect(bool enabled, float x, float y, float width, float height)
{
    if (!_mtlRenderEncoder)
        return;
    mtl::ScissorRect rect{0, 0, _renderTargetWidth, _renderTargetHeight};
    if (enabled)
    {
        // The flip puts the top edge at target height - height - y. In an 800 by 600 target, x
        // -10, y 50, width 100 and height 200 give a top of 350, then edges 0 to 90 and 350 to
        // 550, so the rectangle is {0, 350, 90, 200}. Clamping the edges and not the size is what
        // takes the 10 columns left of the target off the width.
        const float flippedY = static_cast<float>(_renderTargetHeight) - height - y;
        const std::size_t minX = clampToSize(x, _renderTargetWidth);
        const std::size_t minY = clampToSize(flippedY, _renderTargetHeight);
        const std::size_t maxX = clampToSize(x + width, _renderTargetWidth);
        const std::size_t maxY = clampToSize(flippedY + height, _renderTargetHeight);
        std::size_t sizeX = maxX > minX ? maxX - minX : 0;
        std::size_t sizeY = maxY > minY ? maxY - minY : 0;
        // A rectangle empty in one direction becomes empty in both.
        if (sizeX == 0 || sizeY == 0)
            sizeX = sizeY = 0;
        rect = {minX, minY, sizeX, sizeY};
    }
    _mtlRenderEncoder->setScissorRect(rect);
}

// False when there is no layer.
bool CommandBufferMTL::drawsDamageOnly() const
{
    const std::shared_ptr<mtl::MetalLayer>& layer = DeviceMTL::getCAMetalLayer();
    return layer && layer->drawsDamageOnly();
}

void CommandBufferMTL::addDrawnPiece(const std::array<float, 4>& box, std::uint64_t digest)
{
    _drawnPieces.emplace_back(box, digest);
}

void CommandBufferMTL::setDrawnBox(const std::array<float, 4>& box)
{
    _drawnBox = box;
}

void CommandBufferMTL::setCoveredBox(const std::array<float, 4>& box)
{
    _coveredBox = box;
}

void CommandBufferMTL::endFrame()
{
    // Makes the call harmless after a failed beginFrame or a second time in a row.
    if (!_mtlCommandBuffer)
        return;
    if (_mtlRenderEncoder)
    {
        _mtlRenderEncoder->endEncoding();
        _mtlRenderEncoder.reset();
    }
    if (std::shared_ptr<mtl::Drawable> drawable = DeviceMTL::getCurrentDrawable())
    {
        // Presenting has to be scheduled before the commit. The texture is kept because
        // serveReadRequests reads the screen from it after the commit; without a drawable the
        // frame is committed but not presented.
        _mtlCommandBuffer->presentDrawable(drawable);
        _drawableTexture = drawable->texture();
    }
    // A frame read back is drawn even when it equals the one on screen.
    if (!_readRequests.empty())
        _mtlCommandBuffer->setSkippable(false);
    // The handler holds the semaphore weakly, so one that runs after this object is gone does
    // nothing. It must be added before the commit, or the slot would not come back.
    std::weak_ptr<mtl::Semaphore> semaphore = _frameBoundarySemaphore;
    _mtlCommandBuffer->addCompletedHandler(
        [semaphore](mtl::CommandBuffer&)
        {
            if (auto frames = semaphore.lock())
                frames->signal();
        });
    _mtlCommandBuffer->commit();
    // Served after the commit, because it waits for this command buffer, and before the reset,
    // because it still needs the pointer.
    serveReadRequests();
    _mtlCommandBuffer.reset();
    _currentRenderTarget = nullptr;
    DeviceMTL::resetCurrentDrawable();
}

// ---- Read-back ---------------------------------------------------------------------------------------

void CommandBufferMTL::capture(RenderTarget* renderTarget, CaptureCallback callback)
{
    KILN_CHECK_RETURN(callback != nullptr, , logger, "capture refused: no callback");
    // A null render target asks for the screen. The request holds a reference to the texture, so
    // the target may go away before endFrame answers.
    TextureBackend* texture =
        renderTarget != nullptr ? renderTarget->getColorAttachment(0).texture.get() : nullptr;
    _readRequests.push_back({RefPtr<TextureBackend>(texture), std::move(callback)});
}

void CommandBufferMTL::serveReadRequests()
{
    if (_readRequests.empty())
        return;
    _mtlCommandBuffer->waitUntilCompleted();
    // The list is moved out first, so a callback may call capture again: the new request waits for
    // the next frame and does not disturb this loop.
    std::vector<ReadRequest> requests = std::move(_readRequests);
    _readRequests.clear();
    // The frame's screen read, shared by its screen requests and gone with them.
    PixelBuffer screenPixels;
    for (ReadRequest& request : requests)
    {
        if (request.texture)
        {
            PixelBuffer pixels;
            std::shared_ptr<mtl::Texture> texture = UtilsMTL::getMTLTexture(request.texture.get(), 0);
            if (texture)
                readPixels(texture, 0, 0, texture->width(), texture->height(), pixels);
            request.texture = nullptr;
            // The callback is called even when the read failed, and then gets an empty buffer.
            request.callback(pixels);
            continue;
        }
        // The first screen request does the read and later ones reuse its pixels. A read that
        // failed leaves the data null, so the next request tries again.
        if (screenPixels.data.isNull() && _drawableTexture)
        {
            readPixels(_drawableTexture, 0, 0, _drawableTexture->width(), _drawableTexture->height(),
                       screenPixels);
            if (const auto& layer = DeviceMTL::getCAMetalLayer())
                layer->setFramebufferOnly(true);
        }
        request.callback(screenPixels);
    }
}

void CommandBufferMTL::readPixels(const std::shared_ptr<mtl::Texture>& texture, std::size_t x, std::size_t y,
                                  std::size_t width, std::size_t height, PixelBuffer& pixels)
{
    if (!texture)
        return;
    KILN_CHECK_RETURN(!texture->isFramebufferOnly(), , logger,
                      "read-back of a framebuffer-only drawable refused (setFrameBufferOnly(false) first)");
    const mtl::TextureDescriptor descriptor = mtl::TextureDescriptor::texture2DDescriptor(
        texture->pixelFormat(), texture->width(), texture->height(), false);
    // The whole texture is copied on the device, and the handler then takes the asked region out
    // of the copy.
    std::shared_ptr<mtl::Texture> copy = _mtlDevice->newTexture(descriptor);
    if (!copy)
        return;
    std::shared_ptr<mtl::CommandBuffer> commandBuffer = _mtlCommandQueue->commandBuffer();
    if (std::shared_ptr<mtl::BlitCommandEncoder> blit = commandBuffer->blitCommandEncoder())
    {
        blit->copyFromTexture(texture, 0, 0, {0, 0}, {texture->width(), texture->height()}, copy, 0, 0,
                              {0, 0});
        blit->endEncoding();
    }
    commandBuffer->addCompletedHandler(
        [&pixels, copy, x, y, width, height](mtl::CommandBuffer&)
        {
            // With 32 bits per pixel, a region 100 wide and 50 high has rows of 100 * 32 / 8 = 400
            // bytes and needs 20000 bytes in all.
            const std::size_t bits = bitsPerPixel(copy->pixelFormat());
            const std::size_t rowBytes = width * bits / 8;
            if (bits == 0 || rowBytes == 0 || height == 0)
                return;
            std::uint8_t* bytes = pixels.data.resize(static_cast<long long>(rowBytes * height));
            if (bytes == nullptr || !copy->getBytes(bytes, rowBytes, {x, y, width, height}, 0))
            {
                // Null data is how callers tell a failed read, so a half-filled buffer is not left
                // behind.
                pixels.data.clear();
                return;
            }
            UtilsMTL::swizzleImage(bytes, width, height, copy->pixelFormat());
            pixels.width = static_cast<int>(width);
            pixels.height = static_cast<int>(height);
        });
    commandBuffer->commit();
    // The handler writes through a reference to the caller's buffer, so this wait must stay:
    // without it the handler could run after that buffer is gone.
    commandBuffer->waitUntilCompleted();
}

} // namespace kiln::backend
