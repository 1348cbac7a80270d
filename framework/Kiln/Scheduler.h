#pragma once

#include <memory>
#include <string>

#include "framework/System/IScheduler.h"
#include "framework/System/ITimer.h"

namespace kiln
{
class Scheduler;
}

namespace QethGames::Kiln
{

// Timers on the engine scheduler that the director updates every frame. The scheduler keeps no list of
// its timers: each timer is owned by whoever asked for it and uses the Scheduler object only as the
// engine's timer target. Main thread only.
class Scheduler : public System::IScheduler
{
public:
    class Timer;

    // With null, the director's scheduler. The engine scheduler is not owned and must outlive the timers.
    explicit Scheduler(kiln::Scheduler* scheduler = nullptr);

    std::unique_ptr<System::ITimer> CreateTimer() override;
    std::unique_ptr<System::ITimer> Defer(System::ITimer::Callback callback) override;
    std::unique_ptr<System::ITimer> Once(float delay, System::ITimer::Callback callback) override;
    std::unique_ptr<System::ITimer> Repeat(float interval, System::ITimer::Callback callback) override;
    std::unique_ptr<System::ITimer> EveryFrame(System::ITimer::Callback callback) override;

private:
    kiln::Scheduler* scheduler_;
};

// One engine timer under the owning Scheduler as target and the timer's address (decimal) as key.
class Scheduler::Timer : public System::ITimer
{
public:
    Timer(kiln::Scheduler* scheduler, Scheduler* owner);
    // Removes the engine schedule, so the callback never runs after the timer is gone.
    ~Timer() override;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    bool IsScheduled() const override { return scheduled_; }
    void Defer(Callback callback) override;
    void Once(float delay, Callback callback) override;
    void Repeat(float interval, Callback callback) override;
    void EveryFrame(Callback callback) override;
    void Stop() override;

private:
    kiln::Scheduler* scheduler_;
    Scheduler* owner_;
    std::string key_;
    bool scheduled_ = false;
};

} // namespace QethGames::Kiln
