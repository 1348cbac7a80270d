/*
 * Checks the timers that a scheduler runs on the days of a calendar. The scheduler is itself a
 * date handler: it joins the calendar when a timer is activated and leaves when none remain. Each
 * new day it reports the remaining time of its timers to its own handlers, then drops those that
 * have ended. The tests move the calendar day by day and compare the text log of a recording
 * handler, the timers left and the calendar's handler list.
 */
#include "game/Game/Calendar.h"
#include "game/Game/Scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::Game
{
namespace
{

// Writes both kinds of call into one list, so their relative order can be checked as well. A timer
// with 2 days left is logged as "changed:Health1:2".
class LoggingTimerHandler : public ITimerHandler
{
public:
    void OnActivated(const Timer& timer) override { log.push_back("activated:" + timer.GetName()); }
    void OnChanged(const Timer& timer) override
    {
        log.push_back("changed:" + timer.GetName() + ":" + std::to_string(timer.GetRemaining()));
    }
    std::vector<std::string> log;
};

class SchedulerTest : public ::testing::Test
{
protected:
    void AdvanceTo(long long count)
    {
        // Goes one day at a time, so handlers see every day in between; a count already reached
        // does nothing.
        while (calendar->GetDayCount() < count)
            calendar->NextDay();
    }

    std::shared_ptr<Calendar> calendar = std::make_shared<Calendar>(Date{0, 0, 2022}, Date{0, 0, 2022});
    std::shared_ptr<Scheduler> scheduler = std::make_shared<Scheduler>(calendar);
    // Declared last and therefore destroyed before the scheduler, so a test that adds it must
    // remove it before it ends.
    LoggingTimerHandler handler;
};

TEST_F(SchedulerTest, TimerRunsUntilItsEndAndIsRemovedThen)
{
    scheduler->AddHandler(&handler);
    AdvanceTo(10);
    scheduler->Activate("Health1", TimeUnits(3));
    ASSERT_TRUE(scheduler->Find("Health1"));
    // The end is an absolute day count: activated on day 10 for 3 units, the timer ends on day 13.
    EXPECT_EQ(scheduler->Find("Health1")->GetEnd(), 13U);
    EXPECT_EQ(scheduler->Find("Health1")->GetRemaining(), 3U);
    EXPECT_TRUE(scheduler->IsRegistered());

    calendar->NextDay();
    EXPECT_EQ(scheduler->Find("Health1")->GetRemaining(), 2U);
    calendar->NextDay();
    calendar->NextDay();
    EXPECT_FALSE(scheduler->Find("Health1"));
    // The day on which the timer ends is still reported, with 0 left, although the timer can no
    // longer be found once that day's change is over.
    EXPECT_EQ(handler.log, (std::vector<std::string>{"activated:Health1", "changed:Health1:2",
                                                     "changed:Health1:1", "changed:Health1:0"}));
    // No timer left: the scheduler is out of the calendar's list.
    EXPECT_FALSE(scheduler->IsRegistered());
    EXPECT_TRUE(calendar->GetHandlers().IsEmpty());

    // An emptied scheduler must join the calendar again by itself, or the new timer would never
    // run down.
    scheduler->Activate("Health1", TimeUnits(1));
    EXPECT_TRUE(scheduler->IsRegistered());
    EXPECT_TRUE(calendar->GetHandlers().Contains(scheduler.get()));
    scheduler->RemoveHandler(&handler);
}

TEST_F(SchedulerTest, ZeroDurationIsInactiveAtOnceAndGoneAfterTheNextDay)
{
    scheduler->Activate("Happiness2", TimeUnits(0));
    const auto timer = scheduler->Find("Happiness2");
    ASSERT_TRUE(timer);
    EXPECT_FALSE(timer->IsActive());
    EXPECT_EQ(timer->GetRemaining(), 0U);
    // Added only after the activation, so the log starts with the next day's change.
    scheduler->AddHandler(&handler);
    calendar->NextDay();
    // The day count is now 1 and the end is 0; the remaining time has to stay at 0 and not wrap
    // round, as it is unsigned.
    EXPECT_EQ(handler.log, (std::vector<std::string>{"changed:Happiness2:0"}));
    EXPECT_FALSE(scheduler->Find("Happiness2"));
    scheduler->RemoveHandler(&handler);
}

TEST_F(SchedulerTest, RestartReplacesAndTimersStaySortedByName)
{
    scheduler->AddHandler(&handler);
    scheduler->Activate("B", TimeUnits(5));
    scheduler->Activate("A", TimeUnits(5));
    scheduler->Activate("AB", TimeUnits(5));
    calendar->NextDay();
    // Restarted on day 1 with 10 units, B ends on day 11. It takes the place of the old B, so
    // there are still three timers.
    scheduler->Activate("B", TimeUnits(10));
    ASSERT_EQ(scheduler->GetTimers().size(), 3U);
    EXPECT_EQ(scheduler->GetTimers()[0].GetName(), "A");
    EXPECT_EQ(scheduler->GetTimers()[1].GetName(), "AB");
    EXPECT_EQ(scheduler->GetTimers()[2].GetName(), "B");
    EXPECT_EQ(scheduler->Find("B")->GetEnd(), 11U);
    EXPECT_EQ(scheduler->Find("B")->GetDuration(), 10U);
    // Activations are logged in the order of the calls (B, A, AB), the day's changes in the order
    // of the names (A, AB, B). The restart is logged as another activation.
    EXPECT_EQ(handler.log,
              (std::vector<std::string>{"activated:B", "activated:A", "activated:AB", "changed:A:4",
                                        "changed:AB:4", "changed:B:4", "activated:B"}));
    EXPECT_FALSE(scheduler->Find("C"));
    scheduler->RemoveHandler(&handler);
}

TEST_F(SchedulerTest, RegistersBehindOtherDateHandlersOnEveryActivation)
{
    struct Other : IDateHandler
    {
        void OnChanged(const Calendar&) override {}
    } other;
    scheduler->Activate("A", TimeUnits(2));
    calendar->AddHandler(&other);
    // The first activation put the scheduler ahead of the other handler. This one moves it to the
    // back without leaving a second entry, which affects who hears of a new day first.
    scheduler->Activate("B", TimeUnits(2));
    const auto& entries = calendar->GetHandlers().GetEntries();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].handler, &other);
    EXPECT_EQ(entries[1].handler, scheduler.get());
    calendar->RemoveHandler(&other);
}

TEST_F(SchedulerTest, RestartFromAHandlerDuringTheDayIsKept)
{
    struct Restarter : ITimerHandler
    {
        Scheduler* scheduler = nullptr;
        bool done = false;
        void OnChanged(const Timer& timer) override
        {
            if (!done && timer.GetName() == "A")
            {
                // Set before the activations, so the restart happens once and later changes of A
                // pass through.
                done = true;
                scheduler->Activate("A", TimeUnits(5));
                scheduler->Activate("Z", TimeUnits(5));
            }
        }
    } restarter;
    restarter.scheduler = scheduler.get();
    scheduler->AddHandler(&restarter);
    scheduler->Activate("A", TimeUnits(1));
    // On day 1 timer A is at its end and is restarted from within its own notification. The new
    // end is 1 + 5 = 6, so the clean-up of ended timers that follows must keep it, and also Z,
    // which was added while the changes were being reported.
    calendar->NextDay();
    ASSERT_TRUE(scheduler->Find("A"));
    EXPECT_EQ(scheduler->Find("A")->GetEnd(), 6U);
    EXPECT_TRUE(scheduler->Find("Z"));
    EXPECT_TRUE(scheduler->IsRegistered());
    scheduler->RemoveHandler(&restarter);
}

TEST_F(SchedulerTest, DestroyingTheSchedulerLeavesTheCalendar)
{
    scheduler->Activate("A", TimeUnits(3));
    EXPECT_FALSE(calendar->GetHandlers().IsEmpty());
    // The fixture holds the only owning pointer, so this destroys the scheduler while a timer is
    // still running.
    scheduler.reset();
    EXPECT_TRUE(calendar->GetHandlers().IsEmpty());
    // A new day would call the destroyed scheduler if its entry were still in the list.
    calendar->NextDay();
}

} // namespace
} // namespace Velmora::Game
