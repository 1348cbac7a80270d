/*
 * Tests a repeating timer on a hand-driven clock, with no real waiting. The timer's wall clock is
 * an offset plus the scheduler's clock: Advance moves both and runs what falls due, while changing
 * the offset moves the wall clock alone, as a pause does. The callback receives the number of
 * whole intervals missed, which is 0 for a call on time.
 */
#include "game/Utils/Timer.h"
#include "tests/framework/System/ManualScheduler.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{

using QethGames::System::Testing::ManualScheduler;
using Velmora::Utils::Timer;

class FakeApplication : public QethGames::System::IApplication
{
public:
    FakeApplication() : IApplication("test.bundle", "1.0", "en", "US") {}
    std::string_view GetPreferredLanguage(const std::vector<std::string_view>& supported) override
    {
        return supported.empty() ? std::string_view() : supported.front();
    }
    void HandleBackAction() override {}
};

// Wall-clock seconds: a start time plus the manual scheduler's clock, plus time spent paused.
class FakeTime : public QethGames::System::ITime
{
public:
    // Keeps a reference to the scheduler, which must therefore outlive it; the fixture declares
    // the scheduler first, so it is destroyed last.
    FakeTime(const ManualScheduler& clock, double start) : scheduler(clock), offset(start) {}
    double ToSeconds(unsigned long long units) override { return static_cast<double>(units); }
    unsigned long long FromSeconds(double seconds) override
    {
        return static_cast<unsigned long long>(seconds);
    }
    double Now() override { return offset + scheduler.Now(); }
    const ManualScheduler& scheduler;
    double offset;
};

struct TimerTest : ::testing::Test
{
    // Replaces the fixture's clock, so a test that shifts time has to do it after this call.
    std::shared_ptr<Timer> Make(double start, double due, double interval)
    {
        time = std::make_shared<FakeTime>(scheduler, start);
        return std::make_shared<Timer>(
            application, scheduler, time, [this](int missed) { calls.push_back(missed); }, due, interval);
    }
    double WakeUpIn() const { return scheduler.NextDueTime() - scheduler.Now(); }

    ManualScheduler scheduler;
    std::shared_ptr<FakeApplication> application = std::make_shared<FakeApplication>();
    std::shared_ptr<FakeTime> time;
    std::vector<int> calls;
};

TEST_F(TimerTest, LateStartReportsMissedIntervalsAndArmsTheRest)
{
    auto timer = Make(135.0, 100.0, 10.0);
    // Due at 100 with the clock at 135: the calls for 110, 120 and 130 were missed, and the one
    // for 100 is the call being made. The next is due at 140, 5 seconds away.
    EXPECT_EQ(calls, (std::vector<int>{3}));
    EXPECT_DOUBLE_EQ(timer->GetDueTime(), 140.0);
    EXPECT_NEAR(WakeUpIn(), 5.0, 1e-6);

    scheduler.Advance(5.0);
    EXPECT_EQ(calls, (std::vector<int>{3, 0}));
    EXPECT_DOUBLE_EQ(timer->GetDueTime(), 150.0);
    // Passes 150, 160 and 170, giving three calls on time instead of one call with a count.
    scheduler.Advance(30.0);
    EXPECT_EQ(calls, (std::vector<int>{3, 0, 0, 0, 0}));
}

TEST_F(TimerTest, FutureDueTimeWaitsForIt)
{
    auto timer = Make(0.0, 42.5, 100.0);
    EXPECT_TRUE(calls.empty());
    EXPECT_NEAR(WakeUpIn(), 42.5, 1e-6);
    scheduler.Advance(42.0);
    EXPECT_TRUE(calls.empty());
    scheduler.Advance(1.0);
    EXPECT_EQ(calls, (std::vector<int>{0}));
}

TEST_F(TimerTest, PauseStopsWakeUpAndResumeReportsMissedIntervalsOnce)
{
    auto timer = Make(0.0, 10.0, 10.0);
    application->DispatchPause();
    EXPECT_EQ(scheduler.CountScheduled(), 0u);
    time->offset += 35.0; // 2.5 intervals past the due time while paused
    // Lets the scheduler run whatever is due, to show that a paused timer left nothing there.
    scheduler.Advance(0.0);
    EXPECT_TRUE(calls.empty());
    application->DispatchResume();
    // The clock is at 35 and the due time was 10, so 25 seconds have passed: two whole intervals
    // missed, the next due at 40.
    EXPECT_EQ(calls, (std::vector<int>{2}));
    EXPECT_DOUBLE_EQ(timer->GetDueTime(), 40.0);
    EXPECT_NEAR(WakeUpIn(), 5.0, 1e-6);
}

TEST_F(TimerTest, HugeGapSaturatesTheCountAndKeepsTheDueTimeAhead)
{
    // About 1e18 intervals were missed, far beyond an int. The interval is also smaller than the
    // gap between neighbouring doubles near 1e15 (0.125), so simply adding it would leave the due
    // time where the clock is.
    auto timer = Make(1e15, 0.0, 1e-3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front(), std::numeric_limits<int>::max());
    EXPECT_GT(timer->GetDueTime(), 1e15);
    EXPECT_GT(WakeUpIn(), 0.0);
}

TEST_F(TimerTest, RefusesIntervalsThatCannotAdvanceAndHandlesBadDueTimes)
{
    // With any of these the due time could not move on by a usable step, so the constructor throws
    // instead of arming the timer.
    for (const double interval :
         {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        SCOPED_TRACE(interval);
        EXPECT_THROW(Make(0.0, 0.0, interval), std::invalid_argument);
    }
    auto timer = Make(50.0, std::numeric_limits<double>::quiet_NaN(), 10.0);
    EXPECT_EQ(calls, (std::vector<int>{0})) << "an unreadable due time counts as due now";
    EXPECT_DOUBLE_EQ(timer->GetDueTime(), 60.0);
}

TEST_F(TimerTest, CallbackMayDestroyTheTimerAndDestructionLeavesEverything)
{
    // Declared before it is made because the callback captures it by reference. The callback drops
    // the last owner, so the timer is destroyed in the middle of its own call.
    std::shared_ptr<Timer> timer;
    time = std::make_shared<FakeTime>(scheduler, 0.0);
    timer = std::make_shared<Timer>(
        application, scheduler, time, [&](int) { timer.reset(); }, 5.0, 10.0);
    scheduler.Advance(6.0);
    EXPECT_EQ(timer, nullptr);
    EXPECT_EQ(scheduler.CountScheduled(), 0u);
    application->DispatchResume(); // no handler left behind
    scheduler.Advance(100.0);
}

} // namespace
