/*
 * Pins down when ManualScheduler runs callbacks, what argument they get and which timer changes
 * they may make from inside. A test moves the clock by hand with Advance and records calls through
 * references to its local variables. One-shot and interval callbacks get the delay or interval
 * they were armed with, every-frame callbacks the step passed to Advance.
 */
#include "tests/framework/System/ManualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using QethGames::System::ITimer;
using QethGames::System::Testing::ManualScheduler;

TEST(ManualScheduler, OnceWithoutPositiveDelayRunsAtOnceAndStaysIdle)
{
    ManualScheduler scheduler;
    for (const float delay : {0.0f, -1.0f})
    {
        std::vector<float> calls;
        auto timer = scheduler.Once(delay, [&](float seconds) { calls.push_back(seconds); });
        EXPECT_EQ(calls, (std::vector<float>{0.0f}));
        EXPECT_FALSE(timer->IsScheduled());
    }
}

TEST(ManualScheduler, OnceIsScheduledUntilItFiresAndMayRescheduleItself)
{
    ManualScheduler scheduler;
    auto timer = scheduler.CreateTimer();
    std::vector<double> firedAt;
    // Captures itself by reference, so the copy held by the timer can hand the same callback over
    // again.
    ITimer::Callback again = [&](float seconds)
    {
        EXPECT_FALSE(timer->IsScheduled());
        EXPECT_FLOAT_EQ(seconds, 2.0f);
        firedAt.push_back(scheduler.Now());
        if (firedAt.size() == 1)
            timer->Once(2.0f, again);
    };
    timer->Once(2.0f, again);
    EXPECT_TRUE(timer->IsScheduled());
    scheduler.Advance(1.5);
    EXPECT_TRUE(firedAt.empty());
    // Moves from 1.5 to 11.5 in one step. The timer fires at 2.0 and arms itself from that time,
    // so the second firing comes at 4.0 rather than after 11.5.
    scheduler.Advance(10.0);
    EXPECT_EQ(firedAt, (std::vector<double>{2.0, 4.0}));
    EXPECT_FALSE(timer->IsScheduled());
}

TEST(ManualScheduler, RepeatReplacesOnceAndDestroyedTimersNeverFire)
{
    ManualScheduler scheduler;
    int once = 0, repeat = 0, other = 0;
    auto timer = scheduler.Once(5.0f, [&](float) { ++once; });
    timer->Repeat(1.0f,
                  [&](float seconds)
                  {
                      EXPECT_FLOAT_EQ(seconds, 1.0f);
                      ++repeat;
                  });
    auto second = scheduler.Repeat(1.0f, [&](float) { ++other; });
    scheduler.Advance(3.5);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(repeat, 3);
    EXPECT_EQ(other, 3);
    timer.reset();
    // With the first timer gone, the second still fires at 4.0 and 5.0 on the way to 5.5.
    scheduler.Advance(2.0);
    EXPECT_EQ(repeat, 3);
    EXPECT_EQ(other, 5);
    second->Stop();
    EXPECT_EQ(scheduler.CountScheduled(), 0u);
}

TEST(ManualScheduler, DeferAndEveryFrame)
{
    ManualScheduler scheduler;
    std::vector<float> deferred, frames;
    auto defer = scheduler.Defer([&](float seconds) { deferred.push_back(seconds); });
    EXPECT_TRUE(deferred.empty()) << "never synchronous";
    auto frame = scheduler.EveryFrame([&](float seconds) { frames.push_back(seconds); });
    // The deferred callback, due at 0.01, runs in this step and gets its own delay, not 0.25.
    scheduler.Advance(0.25);
    scheduler.Advance(0.5);
    EXPECT_EQ(deferred, (std::vector<float>{0.01f}));
    EXPECT_EQ(frames, (std::vector<float>{0.25f, 0.5f}));
}

TEST(ManualScheduler, CallbackMayDestroyItsOwnTimer)
{
    ManualScheduler scheduler;
    std::unique_ptr<ITimer> timer;
    int calls = 0;
    timer = scheduler.Repeat(1.0f,
                             [&](float)
                             {
                                 ++calls;
                                 // Destroys the timer while Fire is running its callback. The
                                 // timer also leaves the scheduler's list, so the firings at 2.0
                                 // to 5.0 don't happen.
                                 timer.reset();
                             });
    scheduler.Advance(5.0);
    EXPECT_EQ(calls, 1);
}

} // namespace
