#pragma once

#include <functional>

namespace QethGames::System
{

// One job at a time: a callback once after a delay, at a fixed interval, or every frame. Callbacks
// receive the seconds the scheduler passes for that firing. Destroying a timer unschedules it.
class ITimer
{
public:
    using Callback = std::function<void(float)>;

    virtual ~ITimer() = default;

    // True from scheduling until a one-shot firing or Stop.
    virtual bool IsScheduled() const = 0;
    // Once with a short delay (0.01 s): never runs the callback synchronously.
    virtual void Defer(Callback callback) = 0;
    // Replaces any schedule. A delay of 0 or less calls the callback with 0 before returning and
    // leaves the timer unscheduled.
    virtual void Once(float delay, Callback callback) = 0;
    // Replaces any schedule; fires every interval until stopped.
    virtual void Repeat(float interval, Callback callback) = 0;
    // Repeat with interval 0: fires on every scheduler update with the time since the previous one.
    virtual void EveryFrame(Callback callback) = 0;
    // Removes the schedule; nothing happens when none is set.
    virtual void Stop() = 0;
};

} // namespace QethGames::System
