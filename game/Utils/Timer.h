#pragma once

#include "framework/System/Application.h"
#include "framework/System/IScheduler.h"
#include "framework/System/ITimer.h"
#include "framework/System/Time.h"

#include <functional>
#include <memory>

namespace Velmora::Utils
{

// Calls a function at fixed wall-clock intervals, also across pauses of the application: the
// callback receives the number of further intervals that were missed (0 when on time). A one-shot
// wake-up is armed for the next due time; pausing stops it and resuming checks again.
class Timer : public QethGames::System::IApplicationHandler
{
public:
    using Callback = std::function<void(int)>;

    // The interval must be a positive number of seconds (std::invalid_argument otherwise). A first due
    // time that is not a finite number counts as due now.
    Timer(std::shared_ptr<QethGames::System::IApplication> application,
          QethGames::System::IScheduler& scheduler, std::shared_ptr<QethGames::System::ITime> time,
          Callback callback, double firstDueTime, double interval);
    ~Timer() override = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Fires the callback when due and arms the wake-up for the next due time.
    void Check();

    double GetDueTime() const { return dueTime_; }

    void OnResumeApplication() override { Check(); }
    void OnPauseApplication() override;

private:
    std::shared_ptr<QethGames::System::ITime> time_;
    double dueTime_;
    double interval_;
    Callback callback_;
    QethGames::System::ApplicationSubscription subscription_;
    std::unique_ptr<QethGames::System::ITimer> wakeUp_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

} // namespace Velmora::Utils
