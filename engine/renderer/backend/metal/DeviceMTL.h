#pragma once

#include <memory>

#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/metal/ShaderTranslationCache.h"
#include "platform/metal/Metal.h"

namespace kiln::backend
{

// The Metal device of the backend: takes the graphics device from the drawing layer the view registered,
// owns one command queue and the device information, and makes every backend object.
//
// Tests pick the device by the layer they register before the first Device::getInstance():
//   auto layer = platform::metal::MetalLayer::create();
//   layer->setDevice(platform::metal::createRecordingDevice());   // or createOpenGLDevice()
//   layer->setDrawableSize({64, 64});
//   DeviceMTL::setCAMetalLayer(layer);
// Without a registered layer, getInstance makes one over createSystemDefaultDevice() with the drawable
// size kDefaultDrawableSize. Device::destroyInstance() forgets the device (not the layer).
class DeviceMTL : public Device
{
public:
    static constexpr platform::metal::Size kDefaultDrawableSize{1242, 2688};

    // The layer the backend draws into; set before the device is made.
    static void setCAMetalLayer(std::shared_ptr<platform::metal::MetalLayer> layer);
    static const std::shared_ptr<platform::metal::MetalLayer>& getCAMetalLayer();
    // The layer's drawable of this frame: fetched on first request, forgotten at the frame's end.
    static std::shared_ptr<platform::metal::Drawable> getCurrentDrawable();
    static void resetCurrentDrawable();

    explicit DeviceMTL(std::shared_ptr<platform::metal::Device> device);
    ~DeviceMTL() override;

    CommandBuffer* newCommandBuffer() override;
    Buffer* newBuffer(std::size_t size, BufferType type, BufferUsage usage) override;
    TextureBackend* newTexture(const TextureDescriptor& descriptor) override;
    RenderTarget* newDefaultRenderTarget(TargetBufferFlags flags) override;
    RenderTarget* newRenderTarget(TargetBufferFlags flags, TextureBackend* colorAttachment,
                                  TextureBackend* depthAttachment,
                                  TextureBackend* stencilAttachment) override;
    DepthStencilState* newDepthStencilState() override;
    RenderPipeline* newRenderPipeline() override;
    void setFrameBufferOnly(bool frameBufferOnly) override;
    Program* newProgram(const std::string& vertexShader, const std::string& fragmentShader) override;

    const std::shared_ptr<platform::metal::Device>& getMTLDevice() const { return _mtlDevice; }
    // Where translated shader stages are kept between runs: "shaders" in the caches folder.
    const ShaderTranslationCache& getShaderTranslationCache() const { return _shaderTranslationCache; }
    const std::shared_ptr<platform::metal::CommandQueue>& getMTLCommandQueue() const
    {
        return _mtlCommandQueue;
    }

protected:
    ShaderModule* newShaderModule(ShaderStage stage, const std::string& source) override;

private:
    std::shared_ptr<platform::metal::Device> _mtlDevice;
    std::shared_ptr<platform::metal::CommandQueue> _mtlCommandQueue;
    ShaderTranslationCache _shaderTranslationCache;
};

} // namespace kiln::backend
