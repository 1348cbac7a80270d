#pragma once

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "framework/System/Application.h"
#include "framework/System/IScheduler.h"
#include "framework/System/ITimer.h"
#include "game/Remote/RemoteTimerTask.h"

#include <cmath>
#include <limits>
#include <memory>

namespace Velmora
{

class IRemoteSchedulerHandler
{
public:
    virtual ~IRemoteSchedulerHandler() = default;
    virtual void OnSynchronized(bool synchronized) = 0;
};

// A clock the player cannot move: the last server time received, counted forward once a second while
// synchronised. Built with the application, a scheduler and the time task, it asks the server at start
// and whenever the application becomes active again. Built without them, the owner hands each answer to
// OnTimeReceived and calls OnSecond once a second.
class RemoteCalendar : public QethGames::System::IApplicationHandler
{
public:
    RemoteCalendar() = default;
    RemoteCalendar(std::shared_ptr<QethGames::System::IApplication> application,
                   const std::shared_ptr<QethGames::System::IScheduler>& scheduler,
                   std::shared_ptr<RemoteTimerTask> task)
        : task_(std::move(task)), connection_(std::move(application), this, 0)
    {
        if (scheduler != nullptr)
            timer_ = scheduler->Repeat(1.0f, [this](float) { OnSecond(); });
        OnResumeApplication();
    }
    ~RemoteCalendar() override
    {
        timer_.reset();
        connection_.Release();
    }
    RemoteCalendar(const RemoteCalendar&) = delete;
    RemoteCalendar& operator=(const RemoteCalendar&) = delete;

    // Whole seconds, the tester shift included; 0 before the first answer and for negative or non-finite
    // times.
    unsigned long long GetTime() const
    {
        if (!(time_ > 0.0))
            return 0;
        const double shifted = time_ + shift_;
        if (!(shifted > 0.0))
            return 0;
        if (shifted >= 18446744073709551615.0)
            return std::numeric_limits<unsigned long long>::max();
        return static_cast<unsigned long long>(shifted);
    }

    // The testers' move of the clock, in seconds (a non-finite value counts as none).
    void SetTesterShift(double seconds) { shift_ = std::isfinite(seconds) ? seconds : 0.0; }
    double GetTesterShift() const { return shift_; }

    // A new request is on its way: not synchronised until it is answered.
    void OnResumeApplication() override
    {
        synchronized = false;
        handlers_.Notify([](IRemoteSchedulerHandler* handler) { handler->OnSynchronized(false); });
        if (task_ == nullptr)
            return;
        // An answer that arrives after the calendar is gone is dropped.
        task_->Load(
            [alive = std::weak_ptr<bool>(alive_), this](double seconds)
            {
                if (alive.lock())
                    OnTimeReceived(seconds);
            });
    }

    // The answer of the time server in seconds; 0 or less means failure.
    void OnTimeReceived(double seconds)
    {
        const bool ok = seconds > 0.0 && std::isfinite(seconds);
        synchronized = ok;
        handlers_.Notify([ok](IRemoteSchedulerHandler* handler) { handler->OnSynchronized(ok); });
        time_ = std::isfinite(seconds) ? seconds : 0.0;
    }

    // One second of real time passed.
    void OnSecond()
    {
        if (synchronized)
            time_ += 1.0;
    }

    void AddHandler(IRemoteSchedulerHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IRemoteSchedulerHandler* handler) { handlers_.Remove(handler); }

    bool synchronized = false;

private:
    HandlerList<IRemoteSchedulerHandler> handlers_;
    std::unique_ptr<QethGames::System::ITimer> timer_;
    std::shared_ptr<RemoteTimerTask> task_;
    double time_ = -1.0;
    double shift_ = 0.0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    HandlerRegistration<QethGames::System::IApplication, QethGames::System::IApplicationHandler> connection_;
};

} // namespace Velmora
