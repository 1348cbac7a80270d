/*
 * Keeps two start times and derives both windows from them: what is left is the start plus the
 * length minus the calendar's now. Timers only announce the end of a window; stopping them on
 * pause changes no window, and Check arms them again from the start times. Starting a challenge,
 * starting a cooldown and resetting all work by moving the start times.
 */
#include "game/DailyChallenge/Scheduler.h"

#include <utility>

namespace Velmora::DailyChallenge
{
namespace
{
using QethGames::System::DateTime;
using QethGames::System::Duration;

Duration Negated(const Duration& duration)
{
    Duration result = duration;
    for (auto& [unit, amount] : result)
        amount = -amount;
    return result;
}
} // namespace

Scheduler::Scheduler(std::shared_ptr<QethGames::System::IApplication> application,
                     std::shared_ptr<QethGames::System::IScheduler> timers,
                     std::shared_ptr<QethGames::System::ICalendar> calendar, Duration challenge,
                     Duration cooldown, DateTime challengeStart, DateTime cooldownStart)
    : calendar_(std::move(calendar)), cooldown_(cooldown), challenge_(challenge),
      challengeStart_(std::move(challengeStart)), cooldownStart_(std::move(cooldownStart)),
      timers_(std::move(timers)), challengeTimer_(timers_->CreateTimer()),
      cooldownTicker_(timers_->CreateTimer()), subscription_(std::move(application), this)
{
    Check();
}

Scheduler::~Scheduler()
{
    challengeTimer_->Stop();
    cooldownTicker_->Stop();
}

void Scheduler::SetChallengeMinutes(int minutes)
{
    challenge_ = QethGames::System::MakeDuration(QethGames::System::Minute, minutes);
}

DateTime Scheduler::Now() const
{
    return calendar_->GetDateTime(calendar_->Now(), true);
}

double Scheduler::RemainingUntil(const DateTime& start, const Duration& duration) const
{
    const long long end = calendar_->Add(start, duration).seconds;
    const double remaining = static_cast<double>(end - calendar_->Now());
    // Under a second counts as over, so callers can test against 0: a start at 1000 with 960
    // seconds leaves 60 at 1900 and 0 from 1960 on.
    return remaining < 1.0 ? 0.0 : remaining;
}

double Scheduler::GetChallengeRemaining() const
{
    return RemainingUntil(challengeStart_, challenge_);
}

double Scheduler::GetCooldownRemaining() const
{
    return RemainingUntil(cooldownStart_, cooldown_);
}

double Scheduler::GetChallengeDuration() const
{
    const DateTime now = Now();
    return static_cast<double>(calendar_->Add(now, challenge_).seconds - now.seconds);
}

void Scheduler::ArmChallengeTimer()
{
    // The delay is what is left now, not the full length, so a resumed game waits only for the
    // rest.
    challengeTimer_->Once(static_cast<float>(GetChallengeRemaining()), [this](float) { FireTimer(); });
}

void Scheduler::ArmCooldownTicker()
{
    // Asks the calendar each second instead of counting down, so a changed device clock is noticed
    // at the next tick.
    cooldownTicker_->Repeat(1.0f,
                            [this](float)
                            {
                                if (GetCooldownRemaining() <= 0.0)
                                    FinishCooldown();
                            });
}

void Scheduler::Check()
{
    if (GetChallengeRemaining() > 0.0)
        ArmChallengeTimer();
    if (GetCooldownRemaining() > 0.0)
        ArmCooldownTicker();
}

void Scheduler::StartChallenge()
{
    challengeStart_ = Now();
    // A challenge that runs out while the game is closed is followed by a cooldown from its planned end.
    cooldownStart_ = calendar_->Add(challengeStart_, challenge_);
    ArmChallengeTimer();
}

void Scheduler::StartCooldown()
{
    cooldownStart_ = Now();
    // A day back is longer than the longest level, 50 minutes, so the challenge window is closed
    // at once.
    challengeStart_ =
        calendar_->Add(cooldownStart_, QethGames::System::MakeDuration(QethGames::System::Day, -1));
    challengeTimer_->Stop();
    ArmCooldownTicker();
}

void Scheduler::FireTimer()
{
    handlers_.Notify(&ISchedulerHandler::OnChallengeTimer);
    // Stopped after the handlers have run, so a handler must not arm this timer again from the
    // callback.
    challengeTimer_->Stop();
}

void Scheduler::FinishCooldown()
{
    handlers_.Notify(&ISchedulerHandler::OnCooldownFinished);
    cooldownTicker_->Stop();
}

void Scheduler::Reset()
{
    const DateTime now = Now();
    // Start plus length is then exactly now, which leaves 0 in both windows.
    cooldownStart_ = calendar_->Add(now, Negated(cooldown_));
    challengeStart_ = calendar_->Add(now, Negated(challenge_));
    cooldownTicker_->Stop();
}

void Scheduler::OnPauseApplication()
{
    challengeTimer_->Stop();
    cooldownTicker_->Stop();
}

} // namespace Velmora::DailyChallenge
