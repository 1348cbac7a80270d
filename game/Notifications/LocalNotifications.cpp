/*
 * Plans the game's local notifications when the application pauses and tidies up when it resumes.
 * Pausing reads what the last opened play-through left through the setters, works out a moment for
 * each notification, moves night-time challenges and deposits to the morning, hands everything to
 * the scheduler and then raises the pause count in the application state. Resuming clears what was
 * delivered and sets that count back to 0 once the day has changed. Replies from the platform's
 * notification centre go through a queue on the engine's scheduler, which the constructor installs
 * and the destructor takes away.
 */
#include "game/Notifications/LocalNotifications.h"

#include <cmath>
#include <list>
#include <string>
#include <utility>

#include "engine/base/Log.h"

#include "framework/System/Calendar.h"
#include "game/Application/ApplicationContext.h"
#include "game/DailyBonus/Bonus.h"
#include "game/DailyBonus/Context.h"
#include "game/DailyChallenge/Context.h"
#include "game/DepositScene/Deposits.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/Install.h"
#include "game/Game/IBusinessManager.h"
#include "game/Notifications/ios/Scheduler.h"
#include "game/Quantities/Coins.h"
#include "game/Utils/Timer.h"
#include "platform/usernotifications/UserNotifications.h"

namespace Velmora::FullVersion
{

namespace
{
constexpr long long kHourSeconds = 3600;
// One bit per calendar field: Reset with this mask gives the start of the day, to which the
// callers add hours.
constexpr int kDayMask =
    (1 << QethGames::System::Day) | (1 << QethGames::System::Month) | (1 << QethGames::System::Year);
// Hours 0 to 7 are the night.
bool AtNight(const QethGames::System::DateTime& dateTime)
{
    // 07:59 is still night and 08:00 is not, so the hour 8 passed to OutOfTheNight lands just
    // outside it.
    return dateTime.Get(QethGames::System::Hour) <= 7;
}

// The centre's replies on the engine scheduler's next turn; a task's timer is dropped after it ran.
class SchedulerQueue final : public platform::usernotifications::MainQueue
{
public:
    explicit SchedulerQueue(std::shared_ptr<QethGames::System::IScheduler> scheduler)
        : scheduler_(std::move(scheduler))
    {
    }

    void Post(std::function<void()> task) override
    {
        std::erase_if(tasks_, [](const Task& pending) { return pending.done; });
        // A list keeps its elements in place as others come and go, so the reference the callback
        // holds stays good until its own entry is erased.
        Task& pending = tasks_.emplace_back();
        pending.timer = scheduler_->Defer(
            [&pending, task = std::move(task)](float)
            {
                pending.done = true;
                task();
            });
    }

private:
    struct Task
    {
        std::unique_ptr<QethGames::System::ITimer> timer;
        bool done = false;
    };

    std::shared_ptr<QethGames::System::IScheduler> scheduler_;
    std::list<Task> tasks_;
};

} // namespace

// calendar_ is declared before registration_, so Require has tested the services before
// registration_ reads the application from them.
NotificationsApplicationContext::NotificationsApplicationContext(
    std::shared_ptr<ApplicationState> state, const std::shared_ptr<Velmora::ApplicationContext>& services,
    std::shared_ptr<DailyChallenge::Context> dailyChallenge,
    std::shared_ptr<Notifications::IScheduler> scheduler)
    : state_(std::move(state)), dailyChallenge_(std::move(dailyChallenge)),
      calendar_(Require(services, "Notifications", "application services").calendar),
      registration_(services->application, this)
{
    platform::usernotifications::NotificationCenter& center =
        platform::usernotifications::NotificationCenter::current();
    center.setLog([](const std::string& line) { kiln::log(kiln::LogLevel::warning, line); });
    if (services->scheduler != nullptr)
        center.setMainQueue(std::make_shared<SchedulerQueue>(services->scheduler));
    scheduler_ = scheduler != nullptr
                     ? std::move(scheduler)
                     : std::make_shared<Notifications::iOS::Scheduler>(std::string(kSound), calendar_);
    scheduler_->RemoveAllDelivered();
    if (state_ != nullptr)
        state_->SetPushNotificationState(0, 0.0);
}

NotificationsApplicationContext::~NotificationsApplicationContext()
{
    // Replies still queued would outlive the scheduler they wait on.
    platform::usernotifications::NotificationCenter::current().setMainQueue(nullptr);
}

void NotificationsApplicationContext::SetDailyBonus(const std::shared_ptr<DailyBonus::Context>& bonus)
{
    if (bonus == nullptr || bonus->GetBonus() == nullptr)
        return;
    const DailyBonus::Bonus& ladder = *bonus->GetBonus();
    // With 7 rewards the counters up to 6 take the timer and 7 does not. The cast keeps the
    // comparison signed, as a negative counter would otherwise turn into a huge number.
    if (ladder.GetDayCounter() < static_cast<int>(ladder.GetRewards().size()))
        bonusTimer_ = bonus->GetTimer();
}

void NotificationsApplicationContext::Schedule(const PushNotification& notification, double time)
{
    scheduler_->ScheduleAt(notification.identifier, notification.title, notification.body, time);
}

double NotificationsApplicationContext::OutOfTheNight(long long moment, int hour) const
{
    // A moment at 03:20 local time becomes 00:00 of that day plus 8 hours, 08:00; one at 21:00 is
    // returned as it is. calendar_ must not be null here, which OnPauseApplication checks before
    // it calls.
    const QethGames::System::DateTime local = calendar_->GetLocalTime(moment);
    if (!AtNight(local))
        return static_cast<double>(moment);
    return static_cast<double>(SaturatingAdd(calendar_->Reset(local, kDayMask).seconds, hour * kHourSeconds));
}

void NotificationsApplicationContext::OnPauseApplication()
{
    // Planned ahead of the calendar check, so it needs no calendar: 12 times 3600 is 43200 seconds
    // after midnight, which is noon.
    scheduler_->ScheduleDailyAt(kReminderNotification.identifier, kReminderNotification.title,
                                kReminderNotification.body, 12.0 * kHourSeconds);
    if (calendar_ == nullptr)
        return;

    // An infinite or NaN due time cannot be cut to whole seconds, so it plans nothing.
    if (bonusTimer_ != nullptr && std::isfinite(bonusTimer_->GetDueTime()))
    {
        const long long due = TruncateToInt64(bonusTimer_->GetDueTime());
        const QethGames::System::DateTime universal = calendar_->GetUniversalTime(due);
        double time = static_cast<double>(due);
        if (AtNight(universal))
            time = static_cast<double>(
                SaturatingAdd(calendar_->Reset(universal, kDayMask).seconds, 10 * kHourSeconds));
        Schedule(kDailyBonusNotification, time);
    }

    if (dailyChallenge_ != nullptr &&
        dailyChallenge_->GetChallengeStateValue().Get() != DailyChallenge::ChallengeState::Disabled)
    {
        // Only time still left is planned, and the upper bound keeps absurd values away from the
        // conversion. With now at 1000 and 500.7 left, the moment is 1500 before the night check.
        const double remaining = dailyChallenge_->GetChallengeRemaining();
        if (std::isfinite(remaining) && remaining > 0.0 && remaining < 1e12)
            Schedule(kDailyChallengeNotification,
                     OutOfTheNight(
                         SaturatingAdd(dailyChallenge_->GetChallengeNow(), TruncateToInt64(remaining)), 8));
    }

    if (deposits_ != nullptr)
        for (int slot = 0; slot < DepositScene::kDepositCount; ++slot)
        {
            const std::shared_ptr<const DepositScene::Deposit> deposit = deposits_->GetDeposit(slot);
            if (deposit == nullptr || !std::isfinite(deposit->endTime) || deposit->endTime <= 0.0)
                continue;
            // One identifier: the last running slot is the one left pending.
            Schedule(kDepositNotification, OutOfTheNight(TruncateToInt64(deposit->endTime), 8));
        }

    const long long now = calendar_->Now();
    const int count = state_ != nullptr ? state_->pushNotificationCount : 0;
    // The count is the one before this pause: 0 and 1 plan the reminder, 2 and up do not, until a
    // resume on a later day clears it.
    if (businesses_ != nullptr && businesses_->GetLastBoughtId() >= 0 && count <= 1)
    {
        // Saturated: a tester's clock offset can put now at the end of time.
        long long time = SaturatingAdd(now, kHourSeconds);
        if (AtNight(calendar_->GetLocalTime(SaturatingAdd(time, kHourSeconds))))
            time = SaturatingAdd(calendar_->Reset(calendar_->GetLocalTime(time), kDayMask).seconds,
                                 9 * kHourSeconds);
        Schedule(kBusinessNotification, static_cast<double>(time));
    }
    // Written after the business check, so this pause counts for the next one; the stored time
    // lets a resume tell whether the day has changed.
    if (state_ != nullptr)
        state_->SetPushNotificationState(count + 1, static_cast<double>(now));
}

void NotificationsApplicationContext::OnResumeApplication()
{
    scheduler_->RemoveAllDelivered();
    if (calendar_ == nullptr || state_ == nullptr)
        return;
    const long long now = calendar_->Now();
    const long long today = calendar_->Reset(calendar_->GetLocalTime(now), kDayMask).seconds;
    // Both moments are cut to the start of their local day, so only the date matters: a pause at
    // 23:50 and a resume at 00:10 clear the count, a pause at 09:00 and a resume at 22:00 the same
    // day keep it.
    const long long stored =
        calendar_->Reset(calendar_->GetLocalTime(TruncateToInt64(state_->pushNotificationTime)), kDayMask)
            .seconds;
    // A stored day later than today, as after the clock is set back, keeps the count.
    if (stored < today)
        state_->SetPushNotificationState(0, static_cast<double>(now));
}

void NotificationsApplicationContext::ScheduleTest()
{
    if (calendar_ == nullptr)
        return;
    const QethGames::System::DateTime inAMinute =
        calendar_->Add(calendar_->GetLocalTime(calendar_->Now()), QethGames::System::MakeDuration(1, 1));
    Schedule(kTestNotification, static_cast<double>(inAMinute.seconds));
}

} // namespace Velmora::FullVersion
