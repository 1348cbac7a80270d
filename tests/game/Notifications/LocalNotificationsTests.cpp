// Local notifications over the notification centre's stand-in: the triggers each scheduling makes, local
// moments under several zones, the badge and the sound; the platform permission cached from its replies
// and the game's dialog asked before the platform's prompt.
#include "game/Notifications/ios/Authorization.h"
#include "game/Notifications/ios/Scheduler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/System/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "platform/usernotifications/UserNotifications.h"
#include "tests/platform/usernotifications/HeldQueue.h"

namespace Velmora::Notifications
{
namespace
{

using platform::usernotifications::NotificationCenter;

using platform::usernotifications::testing::HeldQueue;

// Time stands still here: every reading gives the second passed to the constructor, so a calendar
// built on it differs between tests only by its zone offset.
class FixedClock : public platform::foundation::WallClock
{
public:
    explicit FixedClock(long long now) : now_(now) {}
    long long seconds() const override { return now_; }
    // Derived from the same second, so both readings agree; 1709632800 seconds become
    // 1709632800000000, well inside a long long.
    long long microseconds() const override { return now_ * 1000000; }

private:
    long long now_;
};

// 2024-03-05 10:00:00 UTC.
constexpr long long kMoment = 1709632800;

struct CenterTest : ::testing::Test
{
    // The centre is shared by the whole process, so it is reset before the test sets it up and
    // again in the destructor. The reset has to come before the path and the queue are set. Both
    // members used here have default initializers, which run before this body.
    CenterTest()
    {
        center.reset();
        // One schedule file per test name, deleted first, so requests written by another test or
        // an earlier run cannot turn up among the pending ones.
        const std::string path = ::testing::TempDir() + "/local-notifications-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::remove(path.c_str());
        center.setSchedulePath(path);
        center.setMainQueue(queue);
    }
    ~CenterTest() override { center.reset(); }

    // The offset is in seconds east of UTC and fixed, so no daylight saving rule can shift an
    // expected hour.
    static std::shared_ptr<QethGames::System::ICalendar> Calendar(long offset)
    {
        return std::make_shared<QethGames::System::DefaultCalendar>(
            platform::foundation::fixedOffsetTimeZone(offset), std::make_shared<FixedClock>(kMoment));
    }

    NotificationCenter& center = NotificationCenter::current();
    // Holds the centre's replies until RunAll, which lets a test look at the state between a
    // request and its answer.
    std::shared_ptr<HeldQueue> queue = std::make_shared<HeldQueue>();
};

TEST_F(CenterTest, DailyTriggersTakeTheHourAndMinuteOfTheDayAndRepeat)
{
    // Offset zero: the daily times are hours of the day and need no conversion from a moment.
    iOS::Scheduler scheduler("Sounds/Item.wav", Calendar(0));
    // The number counts seconds from midnight: 43200 / 3600 = 12, with no minutes left.
    scheduler.ScheduleDailyAt("Noon", "T", "B", 43200);
    // 37800.9 is 10 * 3600 + 30 * 60 plus a fraction; the fraction is dropped and 10:30 remains.
    scheduler.ScheduleDailyAt("HalfPastTen", "T", "B", 37800.9);
    // Given as hour, minute and second, the trigger carries the second as well; the two made from
    // seconds of the day leave that component empty.
    scheduler.ScheduleDaily("Exact", "T", "B", 7, 15, 30);
    // Stops the test here if a request is missing, since the lines below index into the list.
    ASSERT_EQ(center.pending().size(), 3u);
    const auto& noon = center.pending()[0];
    // Year, month and day stay empty, so the trigger matches on any date; this is what lets it
    // repeat daily.
    EXPECT_EQ(noon.calendar, (platform::usernotifications::DateComponents{{}, {}, {}, 12, 0, {}}));
    EXPECT_TRUE(noon.repeats);
    EXPECT_EQ(noon.badge, 1);
    EXPECT_EQ(noon.sound, "Sounds/Item.wav");
    EXPECT_EQ(noon.titleKey, "T");
    EXPECT_EQ(center.pending()[1].calendar,
              (platform::usernotifications::DateComponents{{}, {}, {}, 10, 30, {}}));
    EXPECT_EQ(center.pending()[2].calendar,
              (platform::usernotifications::DateComponents{{}, {}, {}, 7, 15, 30}));

    iOS::Scheduler silent("", Calendar(0));
    // An interval trigger, unlike the daily ones, fires once, and an empty sound name is passed
    // through as empty.
    silent.ScheduleAfter("Later", "T", "B", 90.0);
    EXPECT_EQ(center.pending().back().sound, "");
    // The interval is optional, so its presence is asserted before the next line dereferences it.
    ASSERT_TRUE(center.pending().back().interval.has_value());
    EXPECT_DOUBLE_EQ(*center.pending().back().interval, 90.0);
    EXPECT_FALSE(center.pending().back().repeats);
}

TEST_F(CenterTest, AMomentIsMatchedInTheDevicesLocalTime)
{
    struct ZoneCase
    {
        long offset;
        platform::usernotifications::DateComponents expected;
    };
    // The moment is 10:00 UTC on 5 March. Eleven hours west it is 23:00 on the 4th, so the date
    // must move with the hour; the last case adds 5 h 30 min, 19800 seconds, and gives 15:30.
    const ZoneCase cases[] = {
        {0, {2024, 3, 5, 10, 0, 0}},
        {2 * 3600, {2024, 3, 5, 12, 0, 0}},
        {-11 * 3600, {2024, 3, 4, 23, 0, 0}},
        {5 * 3600 + 1800, {2024, 3, 5, 15, 30, 0}},
    };
    for (const ZoneCase& zone : cases)
    {
        SCOPED_TRACE(zone.offset);
        iOS::Scheduler scheduler("Sounds/Item.wav", Calendar(zone.offset));
        // The added 0.75 is dropped, not rounded up: the expected second is 0 in each zone.
        scheduler.ScheduleAt("Moment", "T", "B", static_cast<double>(kMoment) + 0.75);
        // The centre is not reset between passes, yet the count stays at one because each pass
        // schedules under the same identifier.
        ASSERT_EQ(center.pending().size(), 1u) << "the identifier's request is replaced";
        EXPECT_EQ(center.pending()[0].calendar, zone.expected);
        EXPECT_FALSE(center.pending()[0].repeats);
    }
    // A past moment is still planned; it never fires.
    iOS::Scheduler scheduler("", Calendar(0));
    // Second zero is 1 January 1970 in UTC. The zero offset matters, as a zone west of it would
    // give 1969.
    scheduler.ScheduleAt("Past", "T", "B", 0.0);
    EXPECT_EQ(center.pending().back().calendar.year, 1970);
}

TEST_F(CenterTest, RemovingTheDeliveredClearsTheBadgeAndKeepsThePending)
{
    iOS::Scheduler scheduler("", Calendar(0));
    scheduler.ScheduleDailyAt("Reminder", "T", "B", 43200);
    scheduler.ScheduleAfter("Once", "T", "B", 60);
    // Delivery takes the one-shot request out of the pending list and sets the badge, which gives
    // the removal below something to clear.
    ASSERT_TRUE(center.deliver("Once"));
    EXPECT_EQ(center.badge(), 1);
    scheduler.RemoveAllDelivered();
    EXPECT_EQ(center.badge(), 0);
    EXPECT_TRUE(center.delivered().empty());
    // Only the daily reminder is left: the removal touches what was delivered, not what is still
    // planned.
    ASSERT_EQ(center.pending().size(), 1u);
    EXPECT_EQ(center.pending()[0].identifier, "Reminder");
}

TEST_F(CenterTest, ThePlatformsAnswersAreCachedAndAReplyAfterTheEndIsNotStored)
{
    // Four platform statuses map onto three of the game's, with provisional counted as authorized.
    struct StatusCase
    {
        platform::usernotifications::AuthorizationStatus platform;
        AuthorizationStatus expected;
    };
    using P = platform::usernotifications::AuthorizationStatus;
    const StatusCase cases[] = {{P::notDetermined, AuthorizationStatus::NotDetermined},
                                {P::denied, AuthorizationStatus::Denied},
                                {P::authorized, AuthorizationStatus::Authorized},
                                {P::provisional, AuthorizationStatus::Authorized}};
    for (const StatusCase& each : cases)
    {
        center.setStatus(each.platform);
        // A new object for each case, so the answer cached in the previous pass cannot satisfy
        // this one.
        auto authorization = iOS::Authorization::Create();
        std::vector<AuthorizationStatus> heard;
        authorization->CheckAuthorization([&](AuthorizationStatus status) { heard.push_back(status); });
        // The reply is still in the held queue, so the status has its initial value until RunAll.
        EXPECT_EQ(authorization->GetStatus(), AuthorizationStatus::NotDetermined) << "before the reply";
        queue->RunAll();
        EXPECT_EQ(heard, (std::vector<AuthorizationStatus>{each.expected}));
        EXPECT_EQ(authorization->GetStatus(), each.expected);
    }

    // Decided: the cache answers at once, the platform is not asked again.
    center.setStatus(P::denied);
    auto authorization = iOS::Authorization::Create();
    // No callback is given, yet the reply must still fill the cache that the second check reads.
    authorization->CheckAuthorization(nullptr);
    queue->RunAll();
    // Changed behind the cache on purpose: hearing Denied below proves that the stored answer was
    // used.
    center.setStatus(P::authorized);
    AuthorizationStatus heard = AuthorizationStatus::NotDetermined;
    authorization->CheckAuthorization([&](AuthorizationStatus status) { heard = status; });
    EXPECT_EQ(heard, AuthorizationStatus::Denied);
    // Nothing was queued, and the callback above had already run without RunAll, so the cached
    // path is synchronous.
    EXPECT_TRUE(queue->tasks.empty());

    // A refused request is denied; a reply after the object's end still reaches the callback.
    center.setStatus(P::notDetermined);
    auto asking = iOS::Authorization::Create();
    bool called = false;
    asking->Request(
        [&](AuthorizationStatus status)
        {
            called = true;
            EXPECT_EQ(status, AuthorizationStatus::Denied);
        });
    // The object ends while its reply is still queued. The callback captures only this test's
    // locals, which outlive the RunAll below.
    asking.reset();
    queue->RunAll();
    // Checked separately, because the expectation inside the callback would go unnoticed if the
    // callback never ran.
    EXPECT_TRUE(called);
}

TEST_F(CenterTest, TheGameDialogAsksFirstAndOnlyAnAgreementShowsThePlatformsPrompt)
{
    std::vector<std::function<void(bool)>> dialogs;
    // Each call stores the dialog's answer callback, so the length of the list counts the dialogs
    // asked for and calling an entry plays the player's choice. No node is returned.
    const auto factory = [&](std::function<void(bool)> answer) -> Scene::PresentableNode*
    {
        dialogs.push_back(std::move(answer));
        return nullptr;
    };
    std::vector<AuthorizationStatus> heard;
    const auto record = [&](AuthorizationStatus status) { heard.push_back(status); };

    // Declined in the game: undecided, and the platform's prompt is never shown.
    auto decorator = iOS::AuthorizationDialogDecorator::Create(nullptr, factory);
    // Empties the queue of anything creation put there, so what follows comes from the request.
    queue->RunAll();
    decorator->Request(record);
    queue->RunAll();
    ASSERT_EQ(dialogs.size(), 1u);
    // The refusal reaches the caller at once, without running the queue, because the platform is
    // not involved.
    dialogs[0](false);
    EXPECT_EQ(heard, (std::vector<AuthorizationStatus>{AuthorizationStatus::NotDetermined}));
    EXPECT_EQ(center.requestCount(), 0);
    EXPECT_EQ(decorator->GetStatus(), AuthorizationStatus::NotDetermined);

    // Agreed: the platform asks; its answer is what the caller hears.
    center.setAnswer(true);
    // A refusal in the game left the status undecided, so the same decorator may ask again and a
    // second dialog appears.
    decorator->Request(record);
    queue->RunAll();
    ASSERT_EQ(dialogs.size(), 2u);
    dialogs[1](true);
    // Agreement only starts the platform's request; its reply waits in the queue until this call.
    queue->RunAll();
    EXPECT_EQ(center.requestCount(), 1);
    EXPECT_EQ(heard.back(), AuthorizationStatus::Authorized);
    EXPECT_EQ(decorator->GetStatus(), AuthorizationStatus::Authorized);

    // Decided: no dialog at all.
    decorator->Request(record);
    queue->RunAll();
    EXPECT_EQ(dialogs.size(), 2u);
    // Three calls heard in all: undecided, authorized, and authorized again from the request that
    // needed no dialog.
    EXPECT_EQ(heard.size(), 3u);

    // An answer after the decorator's end does nothing.
    center.reset();
    center.setMainQueue(queue);
    auto gone = iOS::AuthorizationDialogDecorator::Create(nullptr, factory);
    queue->RunAll();
    gone->Request(record);
    queue->RunAll();
    ASSERT_EQ(dialogs.size(), 3u);
    // The stored dialog callback outlives the decorator, so agreeing afterwards must neither ask
    // the platform nor call the recorder; both counts stay as they were.
    gone.reset();
    dialogs[2](true);
    queue->RunAll();
    EXPECT_EQ(center.requestCount(), 0);
    EXPECT_EQ(heard.size(), 3u);
}

} // namespace
} // namespace Velmora::Notifications
