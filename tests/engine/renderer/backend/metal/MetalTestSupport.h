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
#include <memory>
#include <string>

#include "engine/platform/PngWriter.h"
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
    return kiln::writePng(path, rgba, width, height);
}

inline bool writePng(const std::string& path, const backend::PixelBuffer& pixels)
{
    return kiln::writePng(path, pixels.data, pixels.width, pixels.height);
}

} // namespace kiln::test
