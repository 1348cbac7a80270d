/*
 * Drives timers from a virtual clock, so code that takes an IScheduler can be tested without real
 * time passing. Timers enter themselves in the scheduler's list when built and leave it when
 * destroyed, while callers own them through the returned unique_ptr. A turn walks that list, and
 * callbacks run inside the call to Turn. The scheduler must outlive its timers, because their
 * destructor uses it.
 */
#pragma once

// A scheduler whose time moves only when the test says: Turn(dt) fires every timer due by then.

#include "framework/System/IScheduler.h"
#include "framework/System/ITimer.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Velmora::TriggerTutorial::Testing
{

class ManualScheduler : public QethGames::System::IScheduler
{
public:
    class Timer : public QethGames::System::ITimer
    {
    public:
        explicit Timer(ManualScheduler& owner) : owner_(owner) { owner_.timers_.push_back(this); }
        ~Timer() override { std::erase(owner_.timers_, this); }
        bool IsScheduled() const override { return scheduled_; }
        // Short enough for one default frame to fire it, as 0.01 - 1/60 is below zero; with
        // Turn(0.004f) it takes three turns.
        void Defer(Callback callback) override { Once(0.01f, std::move(callback)); }
        void Once(float delay, Callback callback) override
        {
            // Zero, a negative delay and NaN all end up here, and the callback runs before Once
            // returns.
            if (!(delay > 0.0f))
            {
                scheduled_ = false;
                callback(0.0f);
                return;
            }
            Set(delay, false, std::move(callback));
        }
        void Repeat(float interval, Callback callback) override { Set(interval, true, std::move(callback)); }
        // A zero interval is due on every turn, as remaining_ starts at zero and Advance resets it
        // to zero.
        void EveryFrame(Callback callback) override { Repeat(0.0f, std::move(callback)); }
        void Stop() override { scheduled_ = false; }

        void Advance(float dt)
        {
            if (!scheduled_)
                return;
            remaining_ -= dt;
            if (remaining_ > 0.0f)
                return;
            // Cleared first, so the callback may schedule the timer again.
            scheduled_ = repeat_;
            // Restarts from the full interval and drops any overshoot: with an interval of 1,
            // Turn(2.5f) fires once and the next firing is again a full second away.
            remaining_ = interval_;
            // Called through a copy, because the callback may schedule this timer again, which
            // overwrites callback_, or destroy the timer.
            const Callback callback = callback_;
            callback(dt);
        }

    private:
        void Set(float interval, bool repeat, Callback callback)
        {
            interval_ = interval;
            remaining_ = interval;
            repeat_ = repeat;
            callback_ = std::move(callback);
            scheduled_ = true;
        }

        ManualScheduler& owner_;
        Callback callback_;
        float interval_ = 0.0f;
        float remaining_ = 0.0f;
        bool repeat_ = false;
        bool scheduled_ = false;
    };

    std::unique_ptr<QethGames::System::ITimer> CreateTimer() override
    {
        return std::make_unique<Timer>(*this);
    }
    std::unique_ptr<QethGames::System::ITimer> Defer(QethGames::System::ITimer::Callback callback) override
    {
        auto timer = CreateTimer();
        timer->Defer(std::move(callback));
        return timer;
    }
    std::unique_ptr<QethGames::System::ITimer> Once(float delay,
                                                    QethGames::System::ITimer::Callback callback) override
    {
        auto timer = CreateTimer();
        timer->Once(delay, std::move(callback));
        return timer;
    }
    std::unique_ptr<QethGames::System::ITimer> Repeat(float interval,
                                                      QethGames::System::ITimer::Callback callback) override
    {
        auto timer = CreateTimer();
        timer->Repeat(interval, std::move(callback));
        return timer;
    }
    std::unique_ptr<QethGames::System::ITimer>
    EveryFrame(QethGames::System::ITimer::Callback callback) override
    {
        return Repeat(0.0f, std::move(callback));
    }

    // One frame of dt seconds.
    void Turn(float dt = 1.0f / 60.0f)
    {
        // Walks a copy, as callbacks may create or destroy timers. New ones wait for the next
        // turn, and the lookup below skips those destroyed earlier in this one.
        const std::vector<Timer*> due = timers_;
        for (Timer* timer : due)
            if (std::find(timers_.begin(), timers_.end(), timer) != timers_.end())
                timer->Advance(dt);
    }

private:
    std::vector<Timer*> timers_;
};

} // namespace Velmora::TriggerTutorial::Testing
