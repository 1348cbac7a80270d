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
    const std::vector<unsigned char> zeros(static_cast<std::size_t>(width) *
                                           static_cast<std::size_t>(height) * 4);
    auto image = RefPtr<Image>::adopt(new Image());
    if (!image->initWithRawData(zeros.data(), static_cast<long long>(zeros.size()), width, height, 8))
        return nullptr;
    return cache->addImageForKey(image.get(), key, format);
}

// Writes a PNG of one colour: RGB when `channels` is 3, RGBA when 4. False when it cannot be written.
inline bool writeSolidPng(const std::string& path, int width, int height, std::vector<unsigned char> colour)
{
    const int channels = static_cast<int>(colour.size());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || (channels != 3 && channels != 4))
    {
        if (file != nullptr)
            std::fclose(file);
        return false;
    }
    std::vector<unsigned char> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), colour.begin(), colour.end());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    volatile bool ok = false; // set after setjmp
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, row.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    std::fclose(file);
    return ok;
}

} // namespace kiln::test
