// What the game leaves behind when the player leaves: the reminder, the daily bonus, the daily challenge,
// the deposits and the business planned at every pause with their night rules, the per-day count of
// pauses, and the delivered notifications cleared on return.
#include "game/Notifications/LocalNotifications.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/System/Calendar.h"
#include "game/Application/ApplicationContext.h"
#include "game/DailyBonus/Context.h"
#include "game/DailyChallenge/Context.h"
#include "game/DailyChallenge/DailyChallengeDecorator.h"
#include "game/DepositScene/Deposits.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/Install.h"
#include "game/Game/Business.h"
#include "game/Game/IBusinessManager.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Settings/SettingsContext.h"
#include "platform/foundation/TimeZone.h"
#include "platform/usernotifications/UserNotifications.h"
#include "tests/framework/System/ManualScheduler.h"
#include "tests/game/TestApplication.h"

namespace Velmora::FullVersion
{
namespace
{

using platform::usernotifications::DateComponents;
using platform::usernotifications::NotificationCenter;

// 2024-03-05 00:00:00 UTC.
constexpr long long kMarch5 = 1709596800;
// Moments in these tests are whole seconds since the epoch, so a day offset reads as hours past
// midnight of March 5: 27 * kHour is 03:00 on March 6 and 64 * kHour is 16:00 on March 7.
constexpr long long kHour = 3600;

// The calendar reads this clock through a shared pointer, so a test moves time by writing the
// field. Nothing here advances by itself, which lets the tests compare planned moments exactly.
class SettableClock : public platform::foundation::WallClock
{
public:
    long long seconds() const override { return now; }
    long long microseconds() const override { return now * 1000000; }
    // Noon, so that an hour added to the default moment stays clear of the night rules.
    long long now = kMarch5 + 12 * kHour;
};

// Time for the daily bonus on the same clock as the calendar. One unit is one second, so the
// conversions only change the type.
class ClockTime : public QethGames::System::ITime
{
public:
    explicit ClockTime(const SettableClock& clock) : clock_(clock) {}
    double ToSeconds(unsigned long long units) override { return static_cast<double>(units); }
    unsigned long long FromSeconds(double seconds) override
    {
        // NaN and negative seconds fail the comparison and become 0; converting NaN, or -1 and
        // below, to an unsigned type would be undefined.
        return seconds > 0.0 ? static_cast<unsigned long long>(seconds) : 0;
    }
    double Now() override { return static_cast<double>(clock_.seconds()); }

private:
    // Held by reference: the fixture's clock has to outlive this object.
    const SettableClock& clock_;
};

// A manager with exactly one business, whose bought flag decides whether a pause has anything to
// plan. The advertising and reward methods do nothing.
class Businesses : public Game::IBusinessManager
{
public:
    explicit Businesses(bool bought) : IBusinessManager({Game::Business{}})
    {
        businesses_[0].isBought = bought;
    }
    unsigned long long GetAdsTime() const override { return 0; }
    unsigned long long GetAdsTimeToSave() const override { return 0; }
    void DecreaseAdsTime(int) override {}
    void ConsumeReward(int) override {}
};

// The notification centre is reached through a static accessor and outlives a single test, so it
// is reset both before and after each one. The other members are built anew for every test; their
// initialisers run before the constructor body, which then wires them together.
struct PlanningTest : ::testing::Test
{
    PlanningTest()
    {
        center.reset();
        // The schedule file is named after the running test, so tests do not share one.
        const std::string path = ::testing::TempDir() + "/planning-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A file left by an earlier run goes before the centre gets the path. When there is none
        // the call fails, and its result is ignored on purpose.
        std::remove(path.c_str());
        center.setSchedulePath(path);
        services->application = application;
        // With a zone offset of zero local time equals UTC, so kMarch5 + 9 * kHour is 09:00 local.
        services->calendar = std::make_shared<QethGames::System::DefaultCalendar>(
            platform::foundation::fixedOffsetTimeZone(0), clock);
        // A count other than 0, so that the first test can tell a start that resets it from one
        // that leaves it alone.
        state->SetPushNotificationState(5, 123.0);
    }
    ~PlanningTest() override { center.reset(); }

    // The pending request of the identifier; null when none is.
    const platform::usernotifications::Request* Pending(const std::string& identifier) const
    {
        // The result points into the centre's own list. Tests therefore ask again after each pause
        // rather than keep the pointer.
        for (const auto& request : center.pending())
            if (request.identifier == identifier)
                return &request;
        return nullptr;
    }
    // The local components of a moment, as the scheduler plans it.
    DateComponents At(long long moment) const
    {
        // All six components are filled, so a comparison with a planned request is exact to the
        // second: kMarch5 + 13 * kHour gives 2024, 3, 5, 13, 0, 0.
        const QethGames::System::DateTime local = services->calendar->GetLocalTime(moment);
        return DateComponents{local.Get(QethGames::System::Year),   local.Get(QethGames::System::Month),
                              local.Get(QethGames::System::Day),    local.Get(QethGames::System::Hour),
                              local.Get(QethGames::System::Minute), local.Get(QethGames::System::Second)};
    }
    void Pause() { application->DispatchPause(); }

    NotificationCenter& center = NotificationCenter::current();
    std::shared_ptr<SettableClock> clock = std::make_shared<SettableClock>();
    std::shared_ptr<Testing::TestApplication> application = std::make_shared<Testing::TestApplication>();
    std::shared_ptr<Velmora::ApplicationContext> services =
        std::make_shared<Velmora::ApplicationContext>(std::make_shared<SettingsContext>(), nullptr);
    // Shared by the contexts a test builds one after another, so what one start leaves in it is
    // seen by the next.
    std::shared_ptr<ApplicationState> state = std::make_shared<ApplicationState>();
    // The open play-through's challenge, as the application holds it.
    std::shared_ptr<DailyChallengeDecorator> challenges = std::make_shared<DailyChallengeDecorator>();
};

TEST_F(PlanningTest, APauseWithoutAPlayThroughPlansTheReminderAloneAndCountsItself)
{
    // Delivered before the context exists, so only the constructor can have emptied the list and
    // the badge checked below.
    center.add(platform::usernotifications::Request{"Old", "T", "B", "", 1, {}, {}, false});
    ASSERT_TRUE(center.deliver("Old"));
    NotificationsApplicationContext context(state, services, challenges);
    EXPECT_TRUE(center.delivered().empty()) << "the start clears what was delivered";
    EXPECT_EQ(center.badge(), 0);
    EXPECT_EQ(state->pushNotificationCount, 0) << "every start counts from 0";

    Pause();
    // No deposits, bonus, business manager or challenge was set, which leaves the reminder as the
    // only plan.
    ASSERT_EQ(center.pending().size(), 1u);
    const auto* reminder = Pending("Reminder");
    ASSERT_NE(reminder, nullptr);
    // Only hour and minute are set. The empty year, month and day match any date, which together
    // with the repeat makes it noon every day.
    EXPECT_EQ(reminder->calendar, (DateComponents{{}, {}, {}, 12, 0, {}}));
    EXPECT_TRUE(reminder->repeats);
    EXPECT_EQ(reminder->sound, "Sounds/Item.wav");
    EXPECT_EQ(reminder->titleKey, "PushNotification.Reminder.Title");
    EXPECT_EQ(state->pushNotificationCount, 1);
    // The pause also stores its moment next to the count.
    EXPECT_DOUBLE_EQ(state->pushNotificationTime, static_cast<double>(clock->now));
}

// The first part checks the moment, the second the limit of two pauses a day, the last a manager
// with nothing bought.
TEST_F(PlanningTest, TheBusinessIsPlannedAnHourLaterOutOfTheNightOnTheFirstTwoPausesOfADay)
{
    struct PauseCase
    {
        const char* name;
        long long pause;
        long long expected;
    };
    // The request is due one hour after the pause unless that falls in the night. 23:30 gives
    // 00:30 and 05:30 gives 06:30, and both move to 09:00 of the day they fall on; 06:30 gives
    // 07:30, which stays.
    const PauseCase cases[] = {
        {"noon", kMarch5 + 12 * kHour, kMarch5 + 13 * kHour},
        {"23:30, 00:30 + 1 h is night", kMarch5 + 23 * kHour + 1800, kMarch5 + 24 * kHour + 9 * kHour},
        {"05:30", kMarch5 + 5 * kHour + 1800, kMarch5 + 9 * kHour},
        {"06:30, 07:30 + 1 h is day", kMarch5 + 6 * kHour + 1800, kMarch5 + 7 * kHour + 1800},
    };
    for (const PauseCase& each : cases)
    {
        SCOPED_TRACE(each.name);
        // A request of the previous case has the same identifier and would otherwise be found in
        // place of this one.
        center.removeAllPending();
        clock->now = each.pause;
        // A new context starts the count at 0, so each case is a first pause. With one context for
        // the four cases the third would already meet the daily limit.
        NotificationsApplicationContext context(state, services, challenges);
        context.SetBusinessManager(std::make_shared<Businesses>(true));
        Pause();
        const auto* business = Pending("BusinessContext");
        ASSERT_NE(business, nullptr);
        EXPECT_EQ(business->calendar, At(each.expected));
        EXPECT_EQ(business->bodyKey, "PushNotification.Business.Details");
    }

    center.removeAllPending();
    clock->now = kMarch5 + 12 * kHour;
    {
        NotificationsApplicationContext context(state, services, challenges);
        context.SetBusinessManager(std::make_shared<Businesses>(true));
        Pause();
        Pause();
        // The second pause has just planned a request; it is cleared so that the check after the
        // third can only find a new one.
        center.removeAllPending();
        Pause();
        EXPECT_EQ(Pending("BusinessContext"), nullptr) << "not on the third pause of the day";
        // The next day's first return starts the count again.
        clock->now += 24 * kHour;
        // The return notices the new day and sets the count to 0, so the next pause is again the
        // first of its day.
        application->DispatchResume();
        EXPECT_EQ(state->pushNotificationCount, 0);
        Pause();
        EXPECT_NE(Pending("BusinessContext"), nullptr);
    }

    center.removeAllPending();
    // The braces above ended the previous context, so its bought business cannot answer this
    // pause.
    NotificationsApplicationContext none(state, services, challenges);
    none.SetBusinessManager(std::make_shared<Businesses>(false));
    Pause();
    EXPECT_EQ(Pending("BusinessContext"), nullptr) << "nothing bought, nothing to collect";
}

TEST_F(PlanningTest, DepositsAndTheDailyBonusAreMovedOutOfTheNight)
{
    auto record = std::make_shared<DepositScene::State>();
    record->coins = {0, 100, 100, 0};
    // Slot 1 ends at 03:00 the next day, slot 2 at 16:00 two days later.
    record->timers = {0.0, static_cast<double>(kMarch5 + 27 * kHour),
                      static_cast<double>(kMarch5 + 64 * kHour), 0.0};
    auto deposits = std::make_shared<DepositScene::Context>(
        services->calendar, std::make_shared<RemoteCalendar>(), nullptr, nullptr, record);

    // Declared before the bonus and the notification context, which are destroyed first. The
    // shared pointer made below has a deleter that does nothing, so it does not keep the scheduler
    // alive.
    QethGames::System::Testing::ManualScheduler scheduler;
    auto bonusRecord = std::make_shared<DailyBonus::State>();
    bonusRecord->fireTime = static_cast<double>(kMarch5 + 29 * kHour + 1800); // 05:30 the next day
    auto bonus = std::make_shared<DailyBonus::Context>(
        DailyBonus::Context::Services{
            application,
            std::shared_ptr<QethGames::System::IScheduler>(&scheduler, [](QethGames::System::IScheduler*) {}),
            std::make_shared<ClockTime>(*clock), services->calendar},
        std::vector<DailyBonus::Reward>{{"DailyBonus1", 500, 0}}, bonusRecord);

    NotificationsApplicationContext context(state, services, challenges);
    context.SetDeposits(deposits);
    context.SetDailyBonus(bonus);
    Pause();
    const auto* deposit = Pending("DepositContext");
    ASSERT_NE(deposit, nullptr);
    // Slot 1 would be moved from 03:00 to 08:00 on March 6, but the request of slot 2 replaces it.
    // 16:00 on March 7 is daytime and stays as it is.
    EXPECT_EQ(deposit->calendar, At(kMarch5 + 64 * kHour)) << "one identifier: the later slot is left";
    EXPECT_EQ(deposit->titleKey, "PushNotification.Deposit.Title");
    const auto* daily = Pending("DailyBonus");
    ASSERT_NE(daily, nullptr);
    // Each kind leaves the night at its own hour: a deposit at 08:00, the business at 09:00, the
    // daily bonus at 10:00.
    EXPECT_EQ(daily->calendar, At(kMarch5 + 34 * kHour)) << "05:30 becomes 10:00 of that day";

    // A single deposit ending at night is planned for 08:00 of its day.
    record->timers = {static_cast<double>(kMarch5 + 27 * kHour), 0.0, 0.0, 0.0};
    // Slots 1 and 2 still hold 100 coins but have a timer of 0.0. A plan for either would replace
    // slot 0's request, so the check below also shows that a zero timer plans nothing.
    auto night = std::make_shared<DepositScene::Context>(
        services->calendar, std::make_shared<RemoteCalendar>(), nullptr, nullptr, record);
    context.SetDeposits(night);
    Pause();
    EXPECT_EQ(Pending("DepositContext")->calendar, At(kMarch5 + 32 * kHour));
}

// Moments from a damaged save or a clock pushed to its end are planned at the calendar's edge; nothing
// overflows on the way (the test build traps on an out-of-range conversion).
TEST_F(PlanningTest, MomentsBeyondTheCalendarArePlannedWithoutOverflow)
{
    auto record = std::make_shared<DepositScene::State>();
    record->coins = {100, 0, 0, 0};
    // Far above the largest long long, about 9.2e18, so the moment has to be limited before it is
    // converted.
    record->timers = {1e300, 0.0, 0.0, 0.0};
    auto deposits = std::make_shared<DepositScene::Context>(
        services->calendar, std::make_shared<RemoteCalendar>(), nullptr, nullptr, record);
    // Ten seconds below the maximum: adding the business's hour directly would overflow by 3590
    // seconds.
    clock->now = std::numeric_limits<long long>::max() - 10;
    state->SetPushNotificationState(0, 1e300);

    NotificationsApplicationContext context(state, services, challenges);
    context.SetDeposits(deposits);
    context.SetBusinessManager(std::make_shared<Businesses>(true));
    // Written after the constructor has run, so that the start meets the large positive moment and
    // the return the large negative one.
    state->SetPushNotificationState(0, -1e300);
    application->DispatchResume();
    Pause();
    // Only the presence of the requests is checked, not the exact moment each was limited to.
    EXPECT_NE(Pending("Reminder"), nullptr);
    EXPECT_NE(Pending("BusinessContext"), nullptr);
    // Shows that slot 0 really holds a deposit, so a missing request could not be put down to an
    // empty slot.
    ASSERT_NE(deposits->GetDeposit(0), nullptr);
    EXPECT_NE(Pending("DepositContext"), nullptr);
    EXPECT_EQ(state->pushNotificationCount, 1);
}

// A daily challenge whose timer and clock the test sets.
class TimedChallenge : public DailyChallenge::Context
{
public:
    QethGames::Utils::Value<DailyChallenge::ChallengeState> GetChallengeStateValue() const override
    {
        return state;
    }
    double GetChallengeRemaining() const override { return remaining; }
    long long GetChallengeNow() const override { return now; }

    DailyChallenge::ChallengeState state = DailyChallenge::ChallengeState::Active;
    double remaining = 0.0;
    // The same noon as the fixture's clock, but a separate field: moving one does not move the
    // other.
    long long now = kMarch5 + 12 * kHour;
};

TEST_F(PlanningTest, TheDailyChallengesEndIsPlannedOutOfTheNightWhileOneRuns)
{
    using DailyChallenge::ChallengeState;
    struct Case
    {
        const char* name;
        ChallengeState state;
        double remaining;
        long long expected; // 0: nothing planned
    };
    // The end is the challenge's now plus the remaining time: noon + 15 h is 03:00 and moves to
    // 08:00, while noon + 20 h is 08:00 itself, the first moment that is no longer night. NaN has
    // its own row because every ordering comparison with it is false, so a plain test for "not
    // above 0" would let it through.
    const Case cases[] = {
        {"ends at 03:00: 08:00 of that day", ChallengeState::Active, 15.0 * kHour, kMarch5 + 32 * kHour},
        {"ends at 08:00: unchanged", ChallengeState::Active, 20.0 * kHour, kMarch5 + 32 * kHour},
        {"ends at 14:30", ChallengeState::Active, 2.5 * kHour, kMarch5 + 14 * kHour + 1800},
        {"no time left", ChallengeState::Cooldown, 0.0, 0},
        {"no challenge to offer", ChallengeState::Disabled, 2.0 * kHour, 0},
        {"a time that is no number", ChallengeState::Active, std::nan(""), 0},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.name);
        center.removeAllPending();
        // The decorator does not keep the challenge alive, as the end of this test shows, so this
        // pointer has to last until after the pause.
        auto challenge = std::make_shared<TimedChallenge>();
        challenge->state = each.state;
        challenge->remaining = each.remaining;
        NotificationsApplicationContext context(state, services, challenges);
        challenges->SetChallenge(challenge);
        Pause();
        const auto* planned = Pending("DailyChallenge");
        if (each.expected == 0)
        {
            EXPECT_EQ(planned, nullptr);
            continue;
        }
        ASSERT_NE(planned, nullptr);
        EXPECT_EQ(planned->calendar, At(each.expected));
        EXPECT_EQ(planned->titleKey, "PushNotification.Deposit.Title") << "it has no texts of its own";
        EXPECT_EQ(planned->bodyKey, "PushNotification.Deposit.Details");
    }

    // Its play-through closed: nothing is planned for it any more.
    center.removeAllPending();
    NotificationsApplicationContext context(state, services, challenges);
    {
        // Active with two hours left, this would be planned for 14:00. Only its destruction at the
        // closing brace explains that nothing is.
        auto challenge = std::make_shared<TimedChallenge>();
        challenge->remaining = 2.0 * kHour;
        challenges->SetChallenge(challenge);
    }
    Pause();
    EXPECT_EQ(Pending("DailyChallenge"), nullptr);
}

TEST_F(PlanningTest, ReturningClearsTheDeliveredAndTheTestIsAMinuteAway)
{
    NotificationsApplicationContext context(state, services, challenges);
    Pause();
    // Delivering the repeating reminder adds it to the delivered and raises the badge, while the
    // request itself stays pending.
    ASSERT_TRUE(center.deliver("Reminder"));
    EXPECT_EQ(center.badge(), 1);
    application->DispatchResume();
    EXPECT_TRUE(center.delivered().empty());
    EXPECT_EQ(center.badge(), 0);
    EXPECT_NE(Pending("Reminder"), nullptr) << "the daily reminder stays planned";
    EXPECT_EQ(state->pushNotificationCount, 1) << "the same day keeps its count";

    context.ScheduleTest();
    ASSERT_NE(Pending("Test"), nullptr);
    // The clock stands still at noon, so the expected moment is exactly 12:01:00.
    EXPECT_EQ(Pending("Test")->calendar, At(clock->now + 60));
}

TEST_F(PlanningTest, WithoutTheApplicationServicesNothingIsPlannedAndTheServicesAreNamed)
{
    try
    {
        NotificationsApplicationContext context(state, nullptr, challenges);
        // Reached only if the constructor did not throw; an exception of another type passes the
        // handler below and fails the test too.
        ADD_FAILURE() << "built without the application services";
    }
    catch (const MissingService& missing)
    {
        EXPECT_STREQ(missing.what(), "feature Notifications requires the service application services, which "
                                     "the composition does not have");
    }
}

} // namespace
} // namespace Velmora::FullVersion
