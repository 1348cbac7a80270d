#pragma once

// Test helpers for anything that draws through the backend.
//
//   kiln::test::useRecordingDevice(64, 64);          // no pixels: read the calls back
//   ... draw ...
//   const platform::metal::Recording& calls = kiln::test::recording();
//
//   ASSERT_TRUE(kiln::test::useOpenGLDevice(64, 64)); // headless OpenGL on Mesa: real pixels
//   ... draw, then read the frame back ...
//   kiln::test::writePng("/tmp/frame.png", pixels);  // to look at it
//
// Both replace the backend device (Device::destroyInstance) and register a new drawing layer with a
// drawable of the given size. releaseDevice() undoes it. A test binary uses one kind of OpenGL context:
// headless here, or a window (see platform/metal/Window.h).

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <png.h>

#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Types.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "engine/renderer/backend/metal/UtilsMTL.h"
#include "platform/metal/Metal.h"
#include "platform/metal/Recording.h"

namespace kiln::test
{

// Replaces the backend device with one over `device`; false when there is none.
inline bool useDevice(std::shared_ptr<platform::metal::Device> device, std::size_t width, std::size_t height)
{
    backend::Device::destroyInstance();
    if (!device)
        return false;
    auto layer = platform::metal::MetalLayer::create();
    layer->setDevice(std::move(device));
    layer->setDrawableSize({width, height});
    backend::DeviceMTL::setCAMetalLayer(layer);
    return backend::Device::getInstance() != nullptr;
}

inline platform::metal::Recording& useRecordingDevice(std::size_t width = 64, std::size_t height = 64)
{
    useDevice(platform::metal::createRecordingDevice(), width, height);
    return *backend::DeviceMTL::getCAMetalLayer()->device()->recording();
}

// Headless OpenGL; false when no context can be made.
inline bool useOpenGLDevice(std::size_t width, std::size_t height)
{
    return useDevice(platform::metal::createOpenGLDevice(), width, height);
}

// The recording of the current device (a recording device must be in use).
inline platform::metal::Recording& recording()
{
    return *backend::DeviceMTL::getCAMetalLayer()->device()->recording();
}

inline void releaseDevice()
{
    backend::Device::destroyInstance();
    backend::DeviceMTL::setCAMetalLayer(nullptr);
}

// Writes RGBA8 pixels (rows top first) as a PNG file.
inline bool writePng(const std::string& path, const unsigned char* rgba, int width, int height)
{
    if (rgba == nullptr || width <= 0 || height <= 0)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0)
    {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        std::vector<png_bytep> rows(static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            rows[static_cast<std::size_t>(y)] =
                const_cast<png_bytep>(rgba + static_cast<std::size_t>(y) * width * 4);
        png_set_rows(png, info, rows.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    std::fclose(file);
    return ok;
}

inline bool writePng(const std::string& path, const backend::PixelBuffer& pixels)
{
    return writePng(path, pixels.data.getBytes(), pixels.width, pixels.height);
}

} // namespace kiln::test
