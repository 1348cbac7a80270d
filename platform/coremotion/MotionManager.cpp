/*
 * Keeps one accelerometer handler and passes samples to it on the caller's thread, with a
 * file-level pointer to the newest manager.
 */
#include "platform/coremotion/MotionManager.h"

#include <utility>

namespace platform::coremotion
{

namespace
{
MotionManager* s_latest = nullptr;
}

MotionManager::MotionManager()
{
    s_latest = this;
}

MotionManager::~MotionManager()
{
    if (s_latest == this)
        s_latest = nullptr;
}

MotionManager* MotionManager::latest()
{
    return s_latest;
}

void MotionManager::startAccelerometerUpdates(Handler handler)
{
    _handler = std::move(handler);
}

void MotionManager::stopAccelerometerUpdates()
{
    _handler = nullptr;
}

bool MotionManager::deliverSample(const AccelerometerData& sample)
{
    if (!_handler)
        return false;
    // Runs a copy, so a handler that stops or restarts updates does not destroy the function being
    // executed.
    Handler handler = _handler;
    handler(sample);
    return true;
}

} // namespace platform::coremotion
