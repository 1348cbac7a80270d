#pragma once

#include "engine/base/Event.h"

#include <memory>

namespace platform::coremotion
{
class MotionManager;
struct AccelerometerData;
} // namespace platform::coremotion

namespace kiln
{

// Turns accelerometer samples into acceleration events for the director's event dispatcher, with x and y
// remapped to the current interface orientation.
class KLAccelerometerDispatcher
{
public:
    static KLAccelerometerDispatcher* sharedAccelerometerDispatcher();
    // Releases the shared instance (the next call makes a new one).
    static void destroyInstance();

    void setAccelerometerEnabled(bool enabled);
    void setAccelerometerInterval(float seconds);
    // The sample handler.
    void accelerometer(const platform::coremotion::AccelerometerData& sample);

    platform::coremotion::MotionManager* motionManager() const { return _motionManager.get(); }

    ~KLAccelerometerDispatcher();

private:
    KLAccelerometerDispatcher();

    Acceleration* _acceleration;
    std::unique_ptr<platform::coremotion::MotionManager> _motionManager;
};

} // namespace kiln
