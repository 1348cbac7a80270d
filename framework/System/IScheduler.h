#pragma once

#include "framework/System/ITimer.h"

#include <memory>

namespace QethGames::System
{

// Hands out timers owned by the caller. The operations other than CreateTimer return a timer on
// which the operation of the same name has already been called.
class IScheduler
{
public:
    virtual ~IScheduler() = default;

    virtual std::unique_ptr<ITimer> CreateTimer() = 0;
    virtual std::unique_ptr<ITimer> Defer(ITimer::Callback callback) = 0;
    virtual std::unique_ptr<ITimer> Once(float delay, ITimer::Callback callback) = 0;
    virtual std::unique_ptr<ITimer> Repeat(float interval, ITimer::Callback callback) = 0;
    virtual std::unique_ptr<ITimer> EveryFrame(ITimer::Callback callback) = 0;
};

} // namespace QethGames::System
