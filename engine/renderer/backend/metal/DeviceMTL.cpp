/*
 * Keeps one device for the process and a registered drawing layer that outlives it, and builds the
 * backend's Metal objects from them. The device, the layer and the current drawable each sit in a
 * function-local static reached by reference, so the static functions work with no DeviceMTL
 * alive. Device::getInstance settles the layer first and then wraps that layer's graphics device.
 * The factory methods mostly pass this graphics device on to the new object, while render targets
 * find the frame's drawable through getCurrentDrawable.
 */
#include "engine/renderer/backend/metal/DeviceMTL.h"

#include "engine/base/Log.h"
#include "engine/base/PlatformLogs.h"
#include "engine/renderer/backend/ProgramManager.h"
#include "engine/renderer/backend/ShaderModule.h"
#include "engine/renderer/backend/metal/BufferMTL.h"
#include "engine/renderer/backend/metal/CommandBufferMTL.h"
#include "engine/renderer/backend/metal/DepthStencilStateMTL.h"
#include "engine/renderer/backend/metal/DeviceInfoMTL.h"
#include "engine/renderer/backend/metal/ProgramMTL.h"
#include "engine/renderer/backend/metal/RenderPipelineMTL.h"
#include "engine/renderer/backend/metal/RenderTargetMTL.h"
#include "engine/renderer/backend/metal/ShaderModuleMTL.h"
#include "engine/renderer/backend/metal/TextureMTL.h"
#include "engine/renderer/backend/metal/UtilsMTL.h"
#include "platform/filesystem/Bundle.h"

namespace
{
constexpr kiln::Logger logger{"METAL"};
} // namespace

namespace kiln::backend
{

namespace
{

// The reference lets getInstance and destroyInstance assign the pointer as well as read it.
Device*& instance()
{
    static Device* device = nullptr;
    return device;
}

std::shared_ptr<mtl::MetalLayer>& registeredLayer()
{
    static std::shared_ptr<mtl::MetalLayer> layer;
    return layer;
}

std::shared_ptr<mtl::Drawable>& currentDrawable()
{
    static std::shared_ptr<mtl::Drawable> drawable;
    return drawable;
}

} // namespace

// ---- The process-wide device --------------------------------------------------------------------------

Device* Device::getInstance()
{
    if (instance() != nullptr)
        return instance();
    // A failed attempt stores no device, so the next call runs from here again.
    connectPlatformLogs();
    if (!registeredLayer())
    {
        auto layer = mtl::MetalLayer::create();
        layer->setDevice(mtl::createSystemDefaultDevice());
        layer->setDrawableSize(DeviceMTL::kDefaultDrawableSize);
        // The layer is registered only after its device and size are set, and it then stays
        // registered for later devices.
        registeredLayer() = std::move(layer);
    }
    // The check comes before construction because the DeviceMTL constructor calls newCommandQueue
    // on this pointer at once.
    KILN_CHECK_RETURN(registeredLayer()->device() != nullptr, nullptr, logger,
                      "no graphics device for the layer");
    instance() = new DeviceMTL(registeredLayer()->device());
    return instance();
}

void Device::destroyInstance()
{
    Device* device = instance();
    // The pointer is cleared before the release, so the holder never names a device that has
    // already been released.
    instance() = nullptr;
    safeRelease(device);
}

// ---- Class-level state --------------------------------------------------------------------------------

void DeviceMTL::setCAMetalLayer(std::shared_ptr<mtl::MetalLayer> layer)
{
    registeredLayer() = std::move(layer);
    // The drawable belongs to the previous layer, so it is dropped here and the next
    // getCurrentDrawable asks the new one.
    currentDrawable().reset();
    UtilsMTL::releaseDefaultAttachmentTexture();
}

const std::shared_ptr<mtl::MetalLayer>& DeviceMTL::getCAMetalLayer()
{
    return registeredLayer();
}

std::shared_ptr<mtl::Drawable> DeviceMTL::getCurrentDrawable()
{
    // A null drawable is not remembered as an answer: the next call asks the layer again. With no
    // layer the result is null.
    if (!currentDrawable() && registeredLayer())
        currentDrawable() = registeredLayer()->nextDrawable();
    return currentDrawable();
}

void DeviceMTL::resetCurrentDrawable()
{
    currentDrawable().reset();
}

// ---- The device ---------------------------------------------------------------------------------------

DeviceMTL::DeviceMTL(std::shared_ptr<mtl::Device> device)
    : _mtlDevice(std::move(device)), _mtlCommandQueue(_mtlDevice->newCommandQueue()),
      _shaderTranslationCache(platform::filesystem::cachesDirectory() + "/shaders")
{
    // The information is kept only when init succeeds; otherwise _deviceInfo is left unset. The
    // command queue above depends on _mtlDevice being declared before it, since members are
    // initialized in declaration order.
    auto info = std::make_unique<DeviceInfoMTL>(_mtlDevice);
    if (info->init())
        _deviceInfo = std::move(info);
}

// The program manager goes first (its programs hold modules of this device), then the cached modules,
// the default depth-stencil texture and the drawable, then the device information.
DeviceMTL::~DeviceMTL()
{
    // These steps run in the destructor body, before the members go, so the graphics device, the
    // queue and the translation cache still exist while programs and modules are dropped.
    ProgramManager::destroyInstance();
    ShaderCache::removeAllShaders();
    UtilsMTL::releaseDefaultAttachmentTexture();
    resetCurrentDrawable();
    _deviceInfo.reset();
}

CommandBuffer* DeviceMTL::newCommandBuffer()
{
    return new CommandBufferMTL(this);
}

Buffer* DeviceMTL::newBuffer(std::size_t size, BufferType type, BufferUsage usage)
{
    return new BufferMTL(_mtlDevice, size, type, usage);
}

TextureBackend* DeviceMTL::newTexture(const TextureDescriptor& descriptor)
{
    // A texture type outside the two cases gives null.
    switch (descriptor.textureType)
    {
    case TextureType::TEXTURE_2D:
        return new TextureMTL(_mtlDevice, descriptor);
    case TextureType::TEXTURE_CUBE:
        return new TextureCubeMTL(_mtlDevice, descriptor);
    }
    return nullptr;
}

RenderTarget* DeviceMTL::newDefaultRenderTarget(TargetBufferFlags flags)
{
    return new RenderTargetMTL(true, flags);
}

RenderTarget* DeviceMTL::newRenderTarget(TargetBufferFlags flags, TextureBackend* colorAttachment,
                                         TextureBackend* depthAttachment, TextureBackend* stencilAttachment)
{
    auto* target = new RenderTargetMTL(false, flags);
    // Only color slot 0 is filled, and all three attachments use mip level 0.
    target->setColorAttachment(0, colorAttachment, 0);
    target->setDepthAttachment(depthAttachment, 0);
    target->setStencilAttachment(stencilAttachment, 0);
    return target;
}

DepthStencilState* DeviceMTL::newDepthStencilState()
{
    return new DepthStencilStateMTL(_mtlDevice);
}

RenderPipeline* DeviceMTL::newRenderPipeline()
{
    return new RenderPipelineMTL(_mtlDevice);
}

void DeviceMTL::setFrameBufferOnly(bool frameBufferOnly)
{
    if (registeredLayer())
        registeredLayer()->setFramebufferOnly(frameBufferOnly);
}

Program* DeviceMTL::newProgram(const std::string& vertexShader, const std::string& fragmentShader)
{
    auto* program = new ProgramMTL(vertexShader, fragmentShader);
    // A program lacking either module is released here, so callers get a complete program or null.
    if (!program->isValid())
    {
        program->release();
        return nullptr;
    }
    return program;
}

ShaderModule* DeviceMTL::newShaderModule(ShaderStage stage, const std::string& source)
{
    // The module gets the address of the device's own translation cache, so all modules made here
    // share one cache.
    return new ShaderModuleMTL(_mtlDevice, stage, source, &_shaderTranslationCache);
}

} // namespace kiln::backend
