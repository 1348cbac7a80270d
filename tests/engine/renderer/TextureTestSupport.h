#pragma once

// Textures for tests that need one of a given size and format but no pixels of their own:
//
//   RefPtr<Texture2D> texture = kiln::test::blankTexture(256, 256);
//
// Without a device chosen by the test, the recording device is used.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/PixelFormat.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace kiln::test
{

// A zero-filled texture (one reference held by the result); null when it could not be uploaded.
inline RefPtr<Texture2D> blankTexture(int width, int height,
                                      backend::PixelFormat format = backend::PixelFormat::RGBA8)
{
    if (backend::DeviceMTL::getCAMetalLayer() == nullptr)
        useRecordingDevice();
    const std::size_t bits = backend::getPixelFormatInfo(format).bitsPerPixel;
    const std::vector<unsigned char> zeros((static_cast<std::size_t>(width) * bits + 7) / 8 *
                                           static_cast<std::size_t>(height));
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D());
    if (!texture->initWithData(zeros.data(), zeros.size(), format, format, width, height, false))
        return nullptr;
    return texture;
}

// A zero-filled texture made from an RGBA8 image and cached under the key (the cache holds the only
// reference); null when the cache refused it.
inline Texture2D* cacheBlankTexture(TextureCache* cache, const std::string& key, int width, int height,
                                    backend::PixelFormat format = backend::PixelFormat::RGBA8)
{
    if (backend::DeviceMTL::getCAMetalLayer() == nullptr)
        useRecordingDevice();
    const std::vector<unsigned char> zeros(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    auto image = RefPtr<Image>::adopt(new Image());
    if (!image->initWithRawData(zeros.data(), static_cast<long long>(zeros.size()), width, height, 8))
        return nullptr;
    return cache->addImageForKey(image.get(), key, format);
}

} // namespace kiln::test
