#pragma once

#include <memory>

#include "base/HandlerList.h"
#include "framework/System/Application.h"
#include "framework/System/Calendar.h"
#include "framework/System/IScheduler.h"
#include "framework/System/ITimer.h"

namespace Velmora::DailyChallenge
{

class ISchedulerHandler
{
public:
    virtual ~ISchedulerHandler() = default;
    // The challenge time is up.
    virtual void OnChallengeTimer() {}
    virtual void OnCooldownFinished() {}
};

// The challenge window and the cooldown window after it, measured on the device calendar from two
// saved start times, so they run on while the game is closed. Timers run only in the foreground.
class Scheduler : public QethGames::System::IApplicationHandler
{
public:
    Scheduler(std::shared_ptr<QethGames::System::IApplication> application,
              std::shared_ptr<QethGames::System::IScheduler> timers,
              std::shared_ptr<QethGames::System::ICalendar> calendar, QethGames::System::Duration challenge,
              QethGames::System::Duration cooldown, QethGames::System::DateTime challengeStart,
              QethGames::System::DateTime cooldownStart);
    ~Scheduler() override;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Later starts use the new length; a running timer keeps its delay.
    void SetChallengeMinutes(int minutes);
    double GetChallengeRemaining() const;
    double GetCooldownRemaining() const;
    bool IsChallengeRunning() const { return GetChallengeRemaining() > 0.0; }
    double GetChallengeDuration() const;

    // Arms the timers of the windows that still run.
    void Check();
    void StartChallenge();
    // The challenge ended (completed or out of time): the cooldown starts now.
    void StartCooldown();
    void FireTimer();
    void FinishCooldown();
    // Ends both windows at once.
    void Reset();

    const QethGames::System::DateTime& GetChallengeStart() const { return challengeStart_; }
    const QethGames::System::DateTime& GetCooldownStart() const { return cooldownStart_; }

    void AddHandler(ISchedulerHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(ISchedulerHandler* handler) { handlers_.Remove(handler); }

    void OnResumeApplication() override { Check(); }
    void OnPauseApplication() override;

    // The calendar's now, in local time.
    QethGames::System::DateTime Now() const;

private:
    double RemainingUntil(const QethGames::System::DateTime& start,
                          const QethGames::System::Duration& duration) const;
    void ArmChallengeTimer();
    void ArmCooldownTicker();

    std::shared_ptr<QethGames::System::ICalendar> calendar_;
    QethGames::System::Duration cooldown_;
    QethGames::System::Duration challenge_;
    QethGames::System::DateTime challengeStart_;
    QethGames::System::DateTime cooldownStart_;
    std::shared_ptr<QethGames::System::IScheduler> timers_;
    std::unique_ptr<QethGames::System::ITimer> challengeTimer_;
    std::unique_ptr<QethGames::System::ITimer> cooldownTicker_;
    HandlerList<ISchedulerHandler> handlers_;
    QethGames::System::ApplicationSubscription subscription_;
};

} // namespace Velmora::DailyChallenge
