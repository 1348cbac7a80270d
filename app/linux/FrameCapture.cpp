/*
 * Counts the frames the director draws and, when armed, asks the command buffer for the pixels of
 * one of them. Arm sets the flag, the after-draw listener clears it, and the captured pixels
 * arrive through a callback.
 */
#include "app/linux/FrameCapture.h"

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/Device.h"

FrameCapture::FrameCapture()
{
    kiln::Director* director = kiln::Director::getInstance();
    listener_ = director->getEventDispatcher()->addCustomEventListener(
        kiln::Director::EVENT_AFTER_DRAW,
        [this, director](kiln::EventCustom*)
        {
            ++framesDrawn_;
            if (!armed_)
                return;
            // Cleared before the request, so one Arm reads one frame.
            armed_ = false;
            director->getRenderer()->getCommandBuffer()->capture(
                nullptr, [this](const kiln::backend::PixelBuffer& captured) { pixels_ = captured; });
        });
}

FrameCapture::~FrameCapture()
{
    // Asks first, so that a director already gone is not called for.
    if (kiln::Director::hasInstance() && listener_ != nullptr)
        kiln::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
}

void FrameCapture::Arm()
{
    // The drawable the frame takes must be readable.
    if (kiln::backend::Device* device = kiln::backend::Device::getInstance())
        device->setFrameBufferOnly(false);
    pixels_ = {};
    armed_ = true;
}
