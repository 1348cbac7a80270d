#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/DeviceInfo.h"
#include "engine/renderer/backend/Types.h"

namespace kiln::backend
{

class Buffer;
class CommandBuffer;
class DepthStencilState;
class Program;
class RenderPipeline;
class RenderTarget;
class ShaderCache;
class ShaderModule;
class TextureBackend;

// The graphics device, one per process. Every creating operation returns one reference for the caller
// (null when the device cannot make the object). Main thread only.
class Device : public Ref
{
public:
    // Creates the device on first use (the Metal device; null when no GPU is available).
    static Device* getInstance();
    // Destroys the program manager, then the device and its information.
    static void destroyInstance();

    virtual CommandBuffer* newCommandBuffer() = 0;
    virtual Buffer* newBuffer(std::size_t size, BufferType type, BufferUsage usage) = 0;
    // A 2D texture for TEXTURE_2D, a cube texture for TEXTURE_CUBE, null for any other type.
    virtual TextureBackend* newTexture(const TextureDescriptor& descriptor) = 0;
    virtual RenderTarget* newDefaultRenderTarget(TargetBufferFlags flags) = 0;
    // Draws into the textures (colour attachment 0, level 0 each); any of them may be null.
    virtual RenderTarget* newRenderTarget(TargetBufferFlags flags, TextureBackend* colorAttachment,
                                          TextureBackend* depthAttachment,
                                          TextureBackend* stencilAttachment) = 0;
    virtual DepthStencilState* newDepthStencilState() = 0;
    virtual RenderPipeline* newRenderPipeline() = 0;
    virtual void setFrameBufferOnly(bool frameBufferOnly) = 0;
    virtual Program* newProgram(const std::string& vertexShader, const std::string& fragmentShader) = 0;

    DeviceInfo* getDeviceInfo() const { return _deviceInfo.get(); }

protected:
    friend class ShaderCache;
    // Only the shader-module cache makes modules.
    virtual ShaderModule* newShaderModule(ShaderStage stage, const std::string& source) = 0;

    Device() = default;

    std::unique_ptr<DeviceInfo> _deviceInfo;
};

} // namespace kiln::backend
