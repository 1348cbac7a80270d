#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/renderer/backend/Texture.h"
#include "engine/renderer/backend/Types.h"
#include "platform/metal/Metal.h"

namespace kiln::backend
{

namespace mtl = platform::metal;

// Helpers the Metal backend shares. Main thread only.
class UtilsMTL
{
public:
    // The graphics layer's format of a backend format; Invalid for formats without one and for values
    // above 31. D32FS8 maps to Depth24Unorm_Stencil8 until the device information sets its real format.
    static mtl::PixelFormat toMTLPixelFormat(PixelFormat format);
    static void setDefaultDepthStencilFormat(mtl::PixelFormat format);

    // Fills the texture's mip levels on a new command buffer of the device, committed without waiting.
    static void generateMipmaps(const std::shared_ptr<mtl::Device>& device,
                                const std::shared_ptr<mtl::Texture>& texture);
    // Swaps bytes 0 and 2 of every 4-byte pixel when the format is BGRA8Unorm and there is data.
    static void swizzleImage(std::uint8_t* data, std::size_t width, std::size_t height,
                             mtl::PixelFormat format);

    // The depth-stencil texture of the default render target, the drawable's size; made on first use and
    // again when the drawable size changed. Null without a layer or with a zero drawable size.
    static const std::shared_ptr<mtl::Texture>& getDefaultDepthStencilTexture();
    // Sets the layer's drawable size and makes a new default depth-stencil texture of that size.
    static void resizeDefaultAttachmentTexture(std::size_t width, std::size_t height);
    static void releaseDefaultAttachmentTexture();

    // The layer texture of a backend texture's sub-texture, and its sampler (null when absent).
    static std::shared_ptr<mtl::Texture> getMTLTexture(const TextureBackend* texture, int index);
    static std::shared_ptr<mtl::SamplerState> getMTLSamplerState(const TextureBackend* texture);
};

} // namespace kiln::backend
