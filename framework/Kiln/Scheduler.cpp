/*
 * Hands out one-shot, repeating and per-frame timers built on the engine scheduler. Each starting
 * method makes a Timer through CreateTimer, starts it and returns it, so destroying the returned
 * pointer cancels the callback. A timer registers under its owner as target and its own address as
 * key, which keeps the timers of one Scheduler apart. Starting a timer first stops its previous
 * schedule, and scheduled_ tells Stop whether there is an entry to remove.
 */
#include "framework/Kiln/Scheduler.h"

#include <cstdint>
#include <utility>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace QethGames::Kiln
{

namespace
{
// Must stay above zero: Once runs the callback synchronously for a delay of 0, and Defer needs it
// to run later.
constexpr float kDeferDelay = 0.01f;
} // namespace

// ---- Scheduler ------------------------------------------------------------------------------------------

Scheduler::Scheduler(kiln::Scheduler* scheduler)
    : scheduler_(scheduler != nullptr ? scheduler : kiln::Director::getInstance()->getScheduler())
{
}

std::unique_ptr<System::ITimer> Scheduler::CreateTimer()
{
    return std::make_unique<Timer>(scheduler_, this);
}

// A throwing call destroys the new timer on the way out, which unschedules it.
std::unique_ptr<System::ITimer> Scheduler::Defer(System::ITimer::Callback callback)
{
    auto timer = CreateTimer();
    timer->Defer(std::move(callback));
    return timer;
}

// With a delay of 0 or less the callback has already run when the caller receives the timer.
std::unique_ptr<System::ITimer> Scheduler::Once(float delay, System::ITimer::Callback callback)
{
    auto timer = CreateTimer();
    timer->Once(delay, std::move(callback));
    return timer;
}

std::unique_ptr<System::ITimer> Scheduler::Repeat(float interval, System::ITimer::Callback callback)
{
    auto timer = CreateTimer();
    timer->Repeat(interval, std::move(callback));
    return timer;
}

std::unique_ptr<System::ITimer> Scheduler::EveryFrame(System::ITimer::Callback callback)
{
    auto timer = CreateTimer();
    timer->EveryFrame(std::move(callback));
    return timer;
}

// ---- Timer ----------------------------------------------------------------------------------------------

Scheduler::Timer::Timer(kiln::Scheduler* scheduler, Scheduler* owner)
    : scheduler_(scheduler), owner_(owner), key_(std::to_string(reinterpret_cast<std::uintptr_t>(this)))
{
}

Scheduler::Timer::~Timer()
{
    Stop();
}

void Scheduler::Timer::Defer(Callback callback)
{
    Once(kDeferDelay, std::move(callback));
}

void Scheduler::Timer::Once(float delay, Callback callback)
{
    Stop();
    // The negated test sends NaN down the immediate path too; the timer is then not marked as
    // scheduled.
    if (!(delay > 0.0f))
    {
        callback(0.0f);
        return;
    }
    scheduled_ = true;
    // The flag is cleared before the callback, so the callback may schedule this timer again.
    scheduler_->schedule(
        [this, callback = std::move(callback)](float elapsed)
        {
            scheduled_ = false;
            callback(elapsed);
        },
        owner_, 0.0f, 0, delay, false, key_);
}

void Scheduler::Timer::Repeat(float interval, Callback callback)
{
    Stop();
    scheduled_ = true;
    // Needs no wrapper as in Once: a repeating schedule ends through Stop, so scheduled_ stays
    // true between calls.
    scheduler_->schedule(std::move(callback), owner_, interval, false, key_);
}

void Scheduler::Timer::EveryFrame(Callback callback)
{
    Repeat(0.0f, std::move(callback));
}

void Scheduler::Timer::Stop()
{
    if (!scheduled_)
        return;
    scheduler_->unschedule(key_, owner_);
    scheduled_ = false;
}

} // namespace QethGames::Kiln
