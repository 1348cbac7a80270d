#pragma once

#include <functional>

// A settable accelerometer: updates run between start and stop at the update interval; tests (or a
// device bridge) deliver samples with deliverSample, which reaches the handler on the calling thread.
namespace platform::coremotion
{

struct AccelerometerData
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class MotionManager
{
public:
    using Handler = std::function<void(const AccelerometerData&)>;

    void setAccelerometerUpdateInterval(double seconds) { _interval = seconds; }
    double accelerometerUpdateInterval() const { return _interval; }
    void startAccelerometerUpdates(Handler handler);
    void stopAccelerometerUpdates();
    bool isAccelerometerActive() const { return static_cast<bool>(_handler); }

    // Delivers one sample when updates are running; false otherwise.
    bool deliverSample(const AccelerometerData& sample);

    // The most recently constructed manager still alive, for tests to drive.
    static MotionManager* latest();

    MotionManager();
    ~MotionManager();
    MotionManager(const MotionManager&) = delete;
    MotionManager& operator=(const MotionManager&) = delete;

private:
    double _interval = 0.01;
    Handler _handler;
};

} // namespace platform::coremotion
