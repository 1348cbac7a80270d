/*
 * Maps backend pixel formats to Metal ones, keeps the depth-stencil texture that goes with the
 * layer's drawable, and unwraps backend textures into native textures and samplers. Two
 * function-local statics hold the shared state: the format D32FS8 maps to, and the cached
 * depth-stencil texture. Setting the format affects later lookups, while a cached texture keeps
 * the format it was made with until it is dropped. Resizing goes through the same getter as
 * ordinary use, so there is one creation path.
 */
#include "engine/renderer/backend/metal/UtilsMTL.h"

#include <utility>

#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "engine/renderer/backend/metal/TextureMTL.h"

namespace kiln::backend
{

namespace
{

mtl::PixelFormat& depthStencilFormat()
{
    static mtl::PixelFormat format = mtl::PixelFormat::Depth24Unorm_Stencil8;
    return format;
}

std::shared_ptr<mtl::Texture>& defaultDepthStencilTexture()
{
    static std::shared_ptr<mtl::Texture> texture;
    return texture;
}

} // namespace

mtl::PixelFormat UtilsMTL::toMTLPixelFormat(PixelFormat format)
{
    switch (format)
    {
    case PixelFormat::PVRTC4:
        return mtl::PixelFormat::PVRTC_RGB_4BPP;
    case PixelFormat::PVRTC4A:
        return mtl::PixelFormat::PVRTC_RGBA_4BPP;
    case PixelFormat::PVRTC2:
        return mtl::PixelFormat::PVRTC_RGB_2BPP;
    case PixelFormat::PVRTC2A:
        return mtl::PixelFormat::PVRTC_RGBA_2BPP;
    // ETC1 data is valid ETC2 RGB8 data, so both share one Metal format.
    case PixelFormat::ETC1:
    case PixelFormat::ETC2:
        return mtl::PixelFormat::ETC2_RGB8;
    case PixelFormat::ETC2A:
        return mtl::PixelFormat::EAC_RGBA8;
    case PixelFormat::BC1:
        return mtl::PixelFormat::BC1_RGBA;
    case PixelFormat::BC2:
        return mtl::PixelFormat::BC2_RGBA;
    case PixelFormat::BC3:
        return mtl::PixelFormat::BC3_RGBA;
    case PixelFormat::ASTC4x4:
        return mtl::PixelFormat::ASTC_4x4_LDR;
    case PixelFormat::ASTC5x5:
        return mtl::PixelFormat::ASTC_5x5_LDR;
    case PixelFormat::ASTC6x6:
        return mtl::PixelFormat::ASTC_6x6_LDR;
    case PixelFormat::ASTC8x5:
        return mtl::PixelFormat::ASTC_8x5_LDR;
    case PixelFormat::ASTC8x6:
        return mtl::PixelFormat::ASTC_8x6_LDR;
    case PixelFormat::ASTC8x8:
        return mtl::PixelFormat::ASTC_8x8_LDR;
    case PixelFormat::ASTC10x5:
        return mtl::PixelFormat::ASTC_10x5_LDR;
    case PixelFormat::RGBA8:
        return mtl::PixelFormat::RGBA8Unorm;
    case PixelFormat::BGRA8:
        return mtl::PixelFormat::BGRA8Unorm;
    // Metal names packed formats from the low bits up, so B5G6R5 has red in the top five bits; the
    // next two cases are reversed the same way.
    case PixelFormat::R5G6B5:
        return mtl::PixelFormat::B5G6R5Unorm;
    case PixelFormat::RGBA4:
        return mtl::PixelFormat::ABGR4Unorm;
    case PixelFormat::RGB5A1:
        return mtl::PixelFormat::A1BGR5Unorm;
    case PixelFormat::A8:
        return mtl::PixelFormat::A8Unorm;
    // Sampling R8Unorm gives the value in red, with green and blue 0, so a shader must spread red
    // to get grey.
    case PixelFormat::L8:
        return mtl::PixelFormat::R8Unorm;
    case PixelFormat::RG8:
        return mtl::PixelFormat::RG8Unorm;
    case PixelFormat::RGBA32F:
        return mtl::PixelFormat::RGBA32Float;
    // The one case whose answer can change at run time: it reads the static that
    // setDefaultDepthStencilFormat writes.
    case PixelFormat::D32FS8:
        return depthStencilFormat();
    default: // ATC family, RGB8, LA8, NONE and unknown values
        return mtl::PixelFormat::Invalid;
    }
}

void UtilsMTL::setDefaultDepthStencilFormat(mtl::PixelFormat format)
{
    depthStencilFormat() = format;
}

void UtilsMTL::generateMipmaps(const std::shared_ptr<mtl::Device>& device,
                               const std::shared_ptr<mtl::Texture>& texture)
{
    if (!device || !texture)
        return;
    std::shared_ptr<mtl::CommandBuffer> commandBuffer = device->newCommandQueue()->commandBuffer();
    if (std::shared_ptr<mtl::BlitCommandEncoder> blit = commandBuffer->blitCommandEncoder())
    {
        blit->generateMipmaps(texture);
        // Metal needs the encoder ended before its command buffer is committed.
        blit->endEncoding();
    }
    commandBuffer->commit();
}

void UtilsMTL::swizzleImage(std::uint8_t* data, std::size_t width, std::size_t height,
                            mtl::PixelFormat format)
{
    if (data == nullptr || format != mtl::PixelFormat::BGRA8Unorm)
        return;
    // Rows are taken as tightly packed. A 2 x 1 image has 8 bytes, so i is 0 and then 4, swapping
    // bytes 0 with 2 and 4 with 6; a second call restores the data.
    const std::size_t bytes = width * height * 4;
    for (std::size_t i = 0; i < bytes; i += 4)
        std::swap(data[i], data[i + 2]);
}

const std::shared_ptr<mtl::Texture>& UtilsMTL::getDefaultDepthStencilTexture()
{
    std::shared_ptr<mtl::Texture>& texture = defaultDepthStencilTexture();
    const std::shared_ptr<mtl::MetalLayer>& layer = DeviceMTL::getCAMetalLayer();
    if (!layer || !layer->device())
    {
        texture.reset();
        return texture;
    }
    const mtl::Size size = layer->drawableSize();
    if (texture && texture->width() == size.width && texture->height() == size.height)
        return texture;
    // Dropped before the size check, so a drawable of zero size yields null and not the texture of
    // the former size.
    texture.reset();
    if (size.width == 0 || size.height == 0)
        return texture;
    mtl::TextureDescriptor descriptor = mtl::TextureDescriptor::texture2DDescriptor(
        toMTLPixelFormat(PixelFormat::D32FS8), size.width, size.height, false);
    descriptor.resourceOptions = mtl::ResourceStorageModePrivate;
    descriptor.usage = mtl::TextureUsageRenderTarget;
    texture = layer->device()->newTexture(descriptor);
    return texture;
}

void UtilsMTL::resizeDefaultAttachmentTexture(std::size_t width, std::size_t height)
{
    const std::shared_ptr<mtl::MetalLayer>& layer = DeviceMTL::getCAMetalLayer();
    if (!layer)
        return;
    // The size must reach the layer first, because the getter below reads it back from there. The
    // reset forces a new texture even when the size is unchanged.
    layer->setDrawableSize({width, height});
    defaultDepthStencilTexture().reset();
    getDefaultDepthStencilTexture();
}

void UtilsMTL::releaseDefaultAttachmentTexture()
{
    defaultDepthStencilTexture().reset();
}

std::shared_ptr<mtl::Texture> UtilsMTL::getMTLTexture(const TextureBackend* texture, int index)
{
    // dynamic_cast of a null pointer gives null, so a null texture falls through to the final
    // return.
    if (const auto* texture2D = dynamic_cast<const TextureMTL*>(texture))
        return texture2D->getMTLTexture(index);
    if (const auto* cube = dynamic_cast<const TextureCubeMTL*>(texture))
        return cube->getMTLTexture(index);
    return nullptr;
}

std::shared_ptr<mtl::SamplerState> UtilsMTL::getMTLSamplerState(const TextureBackend* texture)
{
    if (const auto* texture2D = dynamic_cast<const TextureMTL*>(texture))
        return texture2D->getMTLSamplerState();
    if (const auto* cube = dynamic_cast<const TextureCubeMTL*>(texture))
        return cube->getMTLSamplerState();
    return nullptr;
}

} // namespace kiln::backend
