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
#include "engine/platform/PngWriter.h"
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
    const std::vector<unsigned char> zeros(static_cast<std::size_t>(width) *
                                           static_cast<std::size_t>(height) * 4);
    auto image = RefPtr<Image>::adopt(new Image());
    if (!image->initWithRawData(zeros.data(), static_cast<long long>(zeros.size()), width, height, 8))
        return nullptr;
    return cache->addImageForKey(image.get(), key, format);
}

// Writes a PNG of one colour: RGB when `colour` has 3 values, RGBA when 4. False when it cannot be written.
inline bool writeSolidPng(const std::string& path, int width, int height, std::vector<unsigned char> colour)
{
    const int channels = static_cast<int>(colour.size());
    if ((channels != 3 && channels != 4) || width <= 0 || height <= 0)
        return false;
    std::vector<unsigned char> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * colour.size());
    for (long long i = 0; i < static_cast<long long>(width) * height; ++i)
        pixels.insert(pixels.end(), colour.begin(), colour.end());
    return kiln::writePng(path, pixels.data(), width, height, channels);
}

} // namespace kiln::test
