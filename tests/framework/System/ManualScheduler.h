/*
 * Drives timers from a clock that moves only in Advance, so timer code can be tested without
 * waiting. Callers own the timers; the scheduler keeps plain pointers, which a timer adds in its
 * constructor and removes in its destructor. Advance repeatedly asks FindDue for the next due
 * timer, moves the clock to its due time and calls Fire, which updates the timer's state before
 * running the callback. A scheduler destroyed first clears the timers' back pointers, after which
 * they can't be armed. Nothing is locked, so scheduler and timers belong on one thread.
 */
#pragma once

#include "framework/System/IScheduler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace QethGames::System::Testing
{

// A scheduler whose clock tests move by hand. Advance(dt) is one scheduler update: one-shot and
// interval timers fire in due-time order (an interval timer once per whole interval elapsed) with the
// clock set to each firing's due time, then every-frame timers fire once with dt. Callbacks may
// schedule, stop or destroy any timer, their own included.
class ManualScheduler final : public IScheduler
{
public:
    class Timer;

    ManualScheduler() = default;
    ManualScheduler(const ManualScheduler&) = delete;
    ManualScheduler& operator=(const ManualScheduler&) = delete;
    ~ManualScheduler() override;

    // The returned pointer is the sole owner: letting it go destroys the timer and cancels its
    // callback.
    std::unique_ptr<ITimer> CreateTimer() override;
    std::unique_ptr<ITimer> Defer(ITimer::Callback callback) override;
    std::unique_ptr<ITimer> Once(float delay, ITimer::Callback callback) override;
    std::unique_ptr<ITimer> Repeat(float interval, ITimer::Callback callback) override;
    std::unique_ptr<ITimer> EveryFrame(ITimer::Callback callback) override;

    void Advance(double seconds);
    double Now() const { return now_; }
    // Timers alive, scheduled or not.
    std::size_t CountTimers() const { return timers_.size(); }
    // Timers alive and scheduled.
    std::size_t CountScheduled() const;
    // The earliest due time among scheduled one-shot and interval timers, or infinity.
    double NextDueTime() const;

private:
    friend class Timer;
    void Attach(Timer* timer) { timers_.push_back(timer); }
    void Detach(Timer* timer) { std::erase(timers_, timer); }
    Timer* FindDue(double limit) const;

    // Kept in creation order, which decides who fires first when due times are equal.
    std::vector<Timer*> timers_;
    double now_ = 0.0;
};

// Holds one callback at a time, so arming it again replaces whatever was pending.
class ManualScheduler::Timer final : public ITimer
{
public:
    explicit Timer(ManualScheduler* scheduler) : scheduler_(scheduler) { scheduler_->Attach(this); }
    ~Timer() override
    {
        if (scheduler_ != nullptr)
            scheduler_->Detach(this);
    }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    bool IsScheduled() const override { return scheduled_; }
    // The small positive delay keeps the callback from running inside this call.
    void Defer(Callback callback) override { Once(0.01f, std::move(callback)); }
    void Once(float delay, Callback callback) override
    {
        Stop();
        // Written as a negation so that NaN also takes this branch. The callback then runs before
        // Once returns, and nothing is armed for it.
        if (!(delay > 0.0f))
        {
            callback(0.0f);
            return;
        }
        Arm(Mode::Once, delay, std::move(callback));
    }
    void Repeat(float interval, Callback callback) override
    {
        Stop();
        Arm(interval > 0.0f ? Mode::Interval : Mode::EveryFrame, interval, std::move(callback));
    }
    void EveryFrame(Callback callback) override { Repeat(0.0f, std::move(callback)); }
    void Stop() override
    {
        scheduled_ = false;
        callback_ = nullptr;
    }

    float GetDelay() const { return seconds_; }
    double GetDueTime() const { return due_; }

private:
    friend class ManualScheduler;
    enum class Mode
    {
        Once,
        Interval,
        EveryFrame
    };

    void Arm(Mode mode, float seconds, Callback callback)
    {
        if (scheduler_ == nullptr)
            return;
        mode_ = mode;
        seconds_ = seconds;
        // Counted from the current clock, which stands at the due time while a timed callback
        // runs. A callback fired at 2.0 that asks for 2 more seconds is thus due at 4.0, however
        // far Advance goes.
        due_ = scheduler_->now_ + seconds;
        callback_ = std::move(callback);
        scheduled_ = true;
    }

    // Runs one firing on a copy of the callback, which survives the timer being rescheduled or
    // destroyed from inside it.
    void Fire(float argument)
    {
        Callback callback = callback_;
        // The state changes before the callback runs, so a one-shot can arm itself again without
        // being stopped afterwards. Intervals step from the previous due time, which avoids drift,
        // and nextafter makes the due time grow even if the interval is too small to change it;
        // otherwise Advance could loop forever.
        if (mode_ == Mode::Once)
            Stop();
        else if (mode_ == Mode::Interval)
            due_ = std::max(due_ + seconds_, std::nextafter(due_, std::numeric_limits<double>::infinity()));
        // Must stay last: the callback may destroy this timer, so no member can be touched after
        // it.
        if (callback)
            callback(argument);
    }

    ManualScheduler* scheduler_;
    Mode mode_ = Mode::Once;
    float seconds_ = 0.0f;
    double due_ = 0.0;
    Callback callback_;
    bool scheduled_ = false;
};

inline ManualScheduler::~ManualScheduler()
{
    // Otherwise a surviving timer's destructor would call Detach on a destroyed scheduler.
    for (Timer* timer : timers_)
        timer->scheduler_ = nullptr;
}

inline std::unique_ptr<ITimer> ManualScheduler::CreateTimer()
{
    return std::make_unique<Timer>(this);
}

inline std::unique_ptr<ITimer> ManualScheduler::Defer(ITimer::Callback callback)
{
    auto timer = CreateTimer();
    timer->Defer(std::move(callback));
    return timer;
}

inline std::unique_ptr<ITimer> ManualScheduler::Once(float delay, ITimer::Callback callback)
{
    auto timer = CreateTimer();
    // Without a positive delay the callback runs here, before the caller has received the timer.
    timer->Once(delay, std::move(callback));
    return timer;
}

inline std::unique_ptr<ITimer> ManualScheduler::Repeat(float interval, ITimer::Callback callback)
{
    auto timer = CreateTimer();
    timer->Repeat(interval, std::move(callback));
    return timer;
}

inline std::unique_ptr<ITimer> ManualScheduler::EveryFrame(ITimer::Callback callback)
{
    auto timer = CreateTimer();
    timer->EveryFrame(std::move(callback));
    return timer;
}

inline ManualScheduler::Timer* ManualScheduler::FindDue(double limit) const
{
    Timer* best = nullptr;
    for (Timer* timer : timers_)
    {
        if (!timer->scheduled_ || timer->mode_ == Timer::Mode::EveryFrame || timer->due_ > limit)
            continue;
        if (best == nullptr || timer->due_ < best->due_)
            best = timer;
    }
    return best;
}

inline void ManualScheduler::Advance(double seconds)
{
    // A negative or NaN step counts as 0, so the clock can't run backwards.
    const double end = now_ + std::max(0.0, seconds);
    // Searched afresh after each firing, because callbacks may change the list. A timer armed by a
    // callback still fires in this call if it is due by end.
    while (Timer* timer = FindDue(end))
    {
        now_ = std::max(now_, timer->due_);
        timer->Fire(timer->seconds_);
    }
    now_ = end;
    // Every-frame timers present at the start of this pass; the list may change while they run.
    std::vector<Timer*> frame;
    for (Timer* timer : timers_)
        if (timer->scheduled_ && timer->mode_ == Timer::Mode::EveryFrame)
            frame.push_back(timer);
    for (Timer* timer : frame)
    {
        // Compares addresses only, since an earlier callback may have destroyed the timer; it is
        // dereferenced once it has been found in the list.
        if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end())
            continue;
        if (timer->scheduled_ && timer->mode_ == Timer::Mode::EveryFrame)
            timer->Fire(static_cast<float>(seconds));
    }
}

inline std::size_t ManualScheduler::CountScheduled() const
{
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const Timer* timer) { return timer->scheduled_; }));
}

inline double ManualScheduler::NextDueTime() const
{
    const Timer* timer = FindDue(std::numeric_limits<double>::infinity());
    return timer != nullptr ? timer->due_ : std::numeric_limits<double>::infinity();
}

} // namespace QethGames::System::Testing
