/*
 * Stands in for the real scheduler so that a test decides when time passes. Each timer enters
 * itself in the scheduler's list when it is created and leaves it when destroyed, and FireAll
 * walks that list to run the callbacks. The list holds plain pointers: the callers own the timers,
 * and the scheduler must outlive them.
 */
#pragma once

#include "framework/System/IScheduler.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Velmora::Testing
{
// A scheduler whose repeating timers fire only when the test says so.
class FakeScheduler : public QethGames::System::IScheduler
{
public:
    // A timer counts as scheduled as long as it holds a callback. How it was set makes no
    // difference to FireAll, so one set by Once or Defer stays scheduled after it fires, until it
    // is stopped or destroyed.
    class Timer : public QethGames::System::ITimer
    {
    public:
        explicit Timer(FakeScheduler& owner_) : owner(owner_) { owner.timers.push_back(this); }
        ~Timer() override { std::erase(owner.timers, this); }
        bool IsScheduled() const override { return static_cast<bool>(callback); }
        // The small interval is what the callback receives as elapsed time; nothing waits for it.
        void Defer(Callback c) override { Set(0.01f, std::move(c)); }
        void Once(float delay, Callback c) override { Set(delay, std::move(c)); }
        void Repeat(float every, Callback c) override { Set(every, std::move(c)); }
        void EveryFrame(Callback c) override { Set(0.0f, std::move(c)); }
        void Stop() override { callback = nullptr; }

        // Setting a timer again replaces its earlier callback and interval, so it holds one task
        // at most.
        void Set(float every, Callback c)
        {
            interval = every;
            callback = std::move(c);
        }
        FakeScheduler& owner;
        float interval = 0.0f;
        Callback callback;
    };

    // The new timer is already listed but has no callback, so FireAll passes over it until it is
    // set.
    std::unique_ptr<QethGames::System::ITimer> CreateTimer() override
    {
        return std::make_unique<Timer>(*this);
    }
    std::unique_ptr<QethGames::System::ITimer> Defer(QethGames::System::ITimer::Callback c) override
    {
        auto timer = std::make_unique<Timer>(*this);
        timer->Defer(std::move(c));
        return timer;
    }
    std::unique_ptr<QethGames::System::ITimer> Once(float delay,
                                                    QethGames::System::ITimer::Callback c) override
    {
        auto timer = std::make_unique<Timer>(*this);
        timer->Once(delay, std::move(c));
        return timer;
    }
    std::unique_ptr<QethGames::System::ITimer> Repeat(float every,
                                                      QethGames::System::ITimer::Callback c) override
    {
        auto timer = std::make_unique<Timer>(*this);
        timer->Repeat(every, std::move(c));
        return timer;
    }
    std::unique_ptr<QethGames::System::ITimer> EveryFrame(QethGames::System::ITimer::Callback c) override
    {
        auto timer = std::make_unique<Timer>(*this);
        timer->EveryFrame(std::move(c));
        return timer;
    }

    // Fires every scheduled timer once with its nominal interval.
    void FireAll()
    {
        // Works on a copy, because a callback may create or destroy timers and so change the list
        // during the loop. Timers created meanwhile wait for the next call.
        const std::vector<Timer*> current = timers;
        for (Timer* timer : current)
        {
            // An earlier callback may have destroyed this timer, so its address is looked up in
            // the live list before it is dereferenced. The callback test then skips a timer that
            // was stopped.
            if (std::find(timers.begin(), timers.end(), timer) != timers.end() && timer->callback)
                timer->callback(timer->interval);
        }
    }

    std::vector<Timer*> timers;
};

} // namespace Velmora::Testing
