/*
 * Receives accelerometer samples from the platform's motion manager and sends them to the engine's
 * event dispatcher as acceleration events. One shared instance is made on demand and delivers
 * nothing until it is enabled. A single Acceleration object is overwritten by each sample, with x
 * and y adjusted to the interface orientation.
 */
#include "engine/platform/AccelerometerDispatcher.h"

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "platform/coremotion/MotionManager.h"
#include "platform/uiscreen/Screen.h"

namespace kiln
{

namespace
{
KLAccelerometerDispatcher* s_shared = nullptr;
}

KLAccelerometerDispatcher* KLAccelerometerDispatcher::sharedAccelerometerDispatcher()
{
    if (s_shared == nullptr)
        s_shared = new KLAccelerometerDispatcher();
    return s_shared;
}

void KLAccelerometerDispatcher::destroyInstance()
{
    // The destructor clears the shared pointer, so a later request builds a new instance, disabled
    // and back at the default interval.
    delete s_shared;
}

KLAccelerometerDispatcher::KLAccelerometerDispatcher()
    : _acceleration(new Acceleration()),
      _motionManager(std::make_unique<platform::coremotion::MotionManager>())
{
    // 0.02 s asks for 50 samples a second until setAccelerometerInterval changes it.
    _motionManager->setAccelerometerUpdateInterval(0.02);
}

KLAccelerometerDispatcher::~KLAccelerometerDispatcher()
{
    if (s_shared == this)
        s_shared = nullptr;
    // Updates stop before the release because the handler captures this and writes through
    // _acceleration.
    _motionManager->stopAccelerometerUpdates();
    _acceleration->release();
}

void KLAccelerometerDispatcher::setAccelerometerEnabled(bool enabled)
{
    if (enabled)
        _motionManager->startAccelerometerUpdates(
            [this](const platform::coremotion::AccelerometerData& sample) { accelerometer(sample); });
    else
        _motionManager->stopAccelerometerUpdates();
}

void KLAccelerometerDispatcher::setAccelerometerInterval(float seconds)
{
    _motionManager->setAccelerometerUpdateInterval(seconds);
}

void KLAccelerometerDispatcher::accelerometer(const platform::coremotion::AccelerometerData& sample)
{
    using platform::uiscreen::Orientation;
    _acceleration->x = sample.x;
    _acceleration->y = sample.y;
    _acceleration->z = sample.z;
    _acceleration->timestamp = sample.timestamp;
    // Copies are needed because the cases below overwrite x before they use its old value for y.
    const double x = _acceleration->x, y = _acceleration->y;
    switch (platform::uiscreen::interfaceOrientation())
    {
    case Orientation::PortraitUpsideDown:
        _acceleration->x = -y;
        _acceleration->y = -x;
        break;
    case Orientation::LandscapeRight:
        // A quarter turn: a sample of (0.6, 0.8) becomes (-0.8, 0.6) here, and (0.8, -0.6) in the
        // opposite landscape.
        _acceleration->x = -y;
        _acceleration->y = x;
        break;
    case Orientation::LandscapeLeft:
        _acceleration->x = y;
        _acceleration->y = -x;
        break;
    case Orientation::Unknown:
        // Not yet known: the device's own axes, as in portrait.
    case Orientation::Portrait:
        break;
    }
    EventAcceleration event(*_acceleration);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

} // namespace kiln
