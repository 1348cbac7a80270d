#pragma once

// The local notifications the game leaves behind when the player leaves the application: whenever it is
// paused, the daily reminder and the open play-through's daily bonus, daily challenge, deposits and
// business are planned
// again (each identifier's new request replaces its pending one); whenever it becomes active, the
// delivered ones and the badge are cleared. The business reminder comes on the first two pauses of a day,
// counted in the application state. Lives as long as the application; main thread only.

#include <memory>
#include <string_view>

#include "base/HandlerRegistration.h"
#include "framework/System/Application.h"

namespace QethGames::System
{
class ICalendar;
}
namespace Velmora
{
class ApplicationContext;
}
namespace Velmora::DailyBonus
{
class Context;
}
namespace Velmora::DailyChallenge
{
class Context;
}
namespace Velmora::DepositScene
{
class Context;
}
namespace Velmora::Game
{
class IBusinessManager;
}
namespace Velmora::Notifications
{
class IScheduler;
}
namespace Velmora::Utils
{
class Timer;
}

namespace Velmora::FullVersion
{

class ApplicationState;

struct PushNotification
{
    std::string_view identifier;
    std::string_view title;
    std::string_view body;
};

inline constexpr PushNotification kReminderNotification{"Reminder", "PushNotification.Reminder.Title",
                                                        "PushNotification.Reminder.Details"};
inline constexpr PushNotification kDailyBonusNotification{"DailyBonus", "PushNotification.DailyBonus.Title",
                                                          "PushNotification.DailyBonus.Details"};
// The daily challenge has no texts of its own: it says what the deposit's reminder says.
inline constexpr PushNotification kDailyChallengeNotification{
    "DailyChallenge", "PushNotification.Deposit.Title", "PushNotification.Deposit.Details"};
inline constexpr PushNotification kDepositNotification{"DepositContext", "PushNotification.Deposit.Title",
                                                       "PushNotification.Deposit.Details"};
inline constexpr PushNotification kBusinessNotification{"BusinessContext", "PushNotification.Business.Title",
                                                        "PushNotification.Business.Details"};
inline constexpr PushNotification kTestNotification{"Test", "PushNotification.Test.Title",
                                                    "PushNotification.Test.Details"};

class NotificationsApplicationContext : public QethGames::System::IApplicationHandler
{
public:
    static constexpr std::string_view kSound = "Sounds/Item.wav";

    // Registers with the services' application, clears what was delivered and starts the pause count at
    // 0. The services are required (MissingService when null). The daily challenge is the open play-through's
    // as the application holds it (none when empty). The scheduler is the platform's unless one is given.
    NotificationsApplicationContext(std::shared_ptr<ApplicationState> state,
                                    const std::shared_ptr<Velmora::ApplicationContext>& services,
                                    std::shared_ptr<DailyChallenge::Context> dailyChallenge,
                                    std::shared_ptr<Notifications::IScheduler> scheduler = nullptr);
    ~NotificationsApplicationContext() override;
    NotificationsApplicationContext(const NotificationsApplicationContext&) = delete;
    NotificationsApplicationContext& operator=(const NotificationsApplicationContext&) = delete;

    // The play-through opened last: its bonus timer (only while the ladder has a reward left), its
    // deposits and its businesses. Kept until another play-through replaces them.
    void SetDailyBonus(const std::shared_ptr<DailyBonus::Context>& bonus);
    void SetDeposits(std::shared_ptr<DepositScene::Context> deposits) { deposits_ = std::move(deposits); }
    void SetBusinessManager(std::shared_ptr<Game::IBusinessManager> businesses)
    {
        businesses_ = std::move(businesses);
    }

    void OnResumeApplication() override;
    void OnPauseApplication() override;
    // The tester's notification, a minute from now.
    void ScheduleTest();

private:
    void Schedule(const PushNotification& notification, double time);
    // The moment itself, or the start of its local day plus `hour` hours when it falls at night.
    double OutOfTheNight(long long moment, int hour) const;

    std::shared_ptr<Utils::Timer> bonusTimer_;
    std::shared_ptr<ApplicationState> state_;
    std::shared_ptr<Notifications::IScheduler> scheduler_;
    std::shared_ptr<DailyChallenge::Context> dailyChallenge_;
    std::shared_ptr<DepositScene::Context> deposits_;
    std::shared_ptr<Game::IBusinessManager> businesses_;
    std::shared_ptr<QethGames::System::ICalendar> calendar_;
    QethGames::System::ApplicationSubscription registration_;
};

} // namespace Velmora::FullVersion
