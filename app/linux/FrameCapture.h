#pragma once

#include <utility>

#include "engine/renderer/backend/Types.h"

namespace kiln
{
class EventListenerCustom;
}

// Reads back frames the director draws (a view with pixels: headless or a window), RGBA8 rows top first.
// Armed, the next frame drawn is read back as it leaves for the view. Lives from construction to
// destruction as a listener of the director's after-draw event. Main thread only.
class FrameCapture
{
public:
    FrameCapture();
    ~FrameCapture();
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    // Forgets the frame read before.
    void Arm();
    bool IsArmed() const { return armed_; }
    // The frame read last; empty before.
    const kiln::backend::PixelBuffer& GetPixels() const { return pixels_; }
    // The frame read last, which the capture then no longer holds.
    kiln::backend::PixelBuffer TakePixels()
    {
        kiln::backend::PixelBuffer pixels = std::move(pixels_);
        pixels_ = {};
        return pixels;
    }
    // Frames drawn since construction.
    int GetFramesDrawn() const { return framesDrawn_; }

private:
    kiln::EventListenerCustom* listener_ = nullptr;
    kiln::backend::PixelBuffer pixels_;
    bool armed_ = false;
    int framesDrawn_ = 0;
};
