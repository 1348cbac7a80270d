#pragma once

// The device of a benchmark, with a drawable of the phone's 1242 x 2688: the recording device (buffers
// are made, no pixels drawn) or Mesa headless, whose frames are waited for.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "platform/metal/Metal.h"
#include "platform/metal/Recording.h"

namespace velmora::bench
{

constexpr std::size_t kPhoneWidth = 1242;
constexpr std::size_t kPhoneHeight = 2688;

// Replaces the engine's device by one over `device`; false when there is none (no headless OpenGL).
inline bool useDevice(std::shared_ptr<platform::metal::Device> device, std::size_t width = kPhoneWidth,
                      std::size_t height = kPhoneHeight)
{
    kiln::backend::Device::destroyInstance();
    if (!device)
        return false;
    auto layer = platform::metal::MetalLayer::create();
    layer->setDevice(std::move(device));
    layer->setDrawableSize({width, height});
    kiln::backend::DeviceMTL::setCAMetalLayer(layer);
    return kiln::backend::Device::getInstance() != nullptr;
}

// Returns once the device has finished every frame committed so far.
inline void waitForTheDevice()
{
    auto* device = static_cast<kiln::backend::DeviceMTL*>(kiln::backend::Device::getInstance());
    std::shared_ptr<platform::metal::CommandBuffer> empty = device->getMTLCommandQueue()->commandBuffer();
    empty->commit();
    empty->waitUntilCompleted();
}

// Forgets what the recording device recorded (call after each frame on it).
inline void clearRecording()
{
    kiln::backend::DeviceMTL::getCAMetalLayer()->device()->recording()->clear();
}

// The machine and the software renderer's thread count, for a Mesa benchmark's label.
inline std::string softwareRendererLabel(std::size_t width = kPhoneWidth, std::size_t height = kPhoneHeight)
{
    const char* threads = std::getenv("LP_NUM_THREADS");
    return "cores=" + std::to_string(std::thread::hardware_concurrency()) +
           " LP_NUM_THREADS=" + (threads != nullptr ? threads : "default") + ", " + std::to_string(width) +
           "x" + std::to_string(height);
}

} // namespace velmora::bench
