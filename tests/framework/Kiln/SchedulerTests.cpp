/*
 * Steps timers by hand through updates of the engine's scheduler. A newly scheduled timer uses its
 * first update to start and counts time from the next one, which is why the tests make one update
 * more than the delay suggests. A timer object holds at most one schedule: a new Once or Repeat
 * replaces the old one, even from inside the callback, and destroying the object ends it. Delays
 * that are not positive skip the engine and run at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Scheduler.h"
#include "framework/Kiln/Scheduler.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace QethGames::Kiln
{
namespace
{

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::Pointwise;

// Timers on the director's scheduler, stepped by hand.
class TimerTest : public kiln::testing::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        scheduler = std::make_unique<Scheduler>();
    }
    void TearDown() override
    {
        // The timers are locals of the test bodies and are gone by now, so the scheduler goes
        // after them and before the base fixture is torn down.
        scheduler.reset();
        SceneGraphTest::TearDown();
    }

    // Makes separate updates, not one long one: step(1, 3) starts a fresh one-second timer and
    // then fires it twice.
    void step(float dt, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            director->getScheduler()->update(dt);
    }

    std::unique_ptr<Scheduler> scheduler;
};

TEST_F(TimerTest, OnceWithoutAPositiveDelayRunsAtOnceWithZero)
{
    for (float delay : {0.0f, -1.0f})
    {
        std::vector<float> fired;
        // The callback runs before Once returns, so it could not use the timer being assigned
        // here. It gets 0 even for a delay of -1.
        auto timer = scheduler->Once(delay, [&](float e) { fired.push_back(e); });
        EXPECT_THAT(fired, ElementsAre(0.0f)) << delay;
        EXPECT_FALSE(timer->IsScheduled());
        step(1.0f, 3);
        EXPECT_EQ(fired.size(), 1u);
    }
}

TEST_F(TimerTest, OnceIsScheduledUntilItFiresAndNotInsideItsCallback)
{
    std::vector<bool> scheduledInside;
    std::vector<float> elapsed;
    // Created empty first, so that the callback below can refer to the timer by name.
    auto timer = scheduler->CreateTimer();
    EXPECT_FALSE(timer->IsScheduled());
    timer->Once(2.0f,
                [&](float e)
                {
                    scheduledInside.push_back(timer->IsScheduled());
                    elapsed.push_back(e);
                });
    EXPECT_TRUE(timer->IsScheduled());
    step(1.0f); // starts the engine timer
    step(1.0f);
    EXPECT_TRUE(timer->IsScheduled());
    EXPECT_TRUE(elapsed.empty());
    // The third update brings the time since the start to 2 s and fires the callback. The timer
    // already reads as unscheduled inside it.
    step(1.0f);
    EXPECT_THAT(scheduledInside, ElementsAre(false));
    EXPECT_THAT(elapsed, ElementsAre(2.0f));
    EXPECT_FALSE(timer->IsScheduled());
    step(1.0f, 5);
    EXPECT_EQ(elapsed.size(), 1u);
}

TEST_F(TimerTest, AOnceCallbackMayScheduleItsOwnTimerAgain)
{
    int fired = 0;
    std::unique_ptr<System::ITimer> timer = scheduler->CreateTimer();
    // A named std::function that captures itself by reference, so it can pass itself on; it
    // schedules two more rounds and stops at the third call.
    std::function<void(float)> again = [&](float)
    {
        if (++fired < 3)
            timer->Once(1.0f, again);
    };
    timer->Once(1.0f, again);
    // One update to start and one to fire.
    step(1.0f, 2);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(timer->IsScheduled());
    // The engine starts a timer scheduled during its update in that same update.
    step(1.0f);
    // The second round needed just one update, because its start fell into the update that fired
    // the first.
    EXPECT_EQ(fired, 2);
    step(1.0f);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer->IsScheduled());
    step(1.0f, 4);
    EXPECT_EQ(fired, 3);
}

TEST_F(TimerTest, RepeatReplacesAnEarlierOnce)
{
    int once = 0;
    std::vector<float> repeats;
    auto timer = scheduler->Once(5.0f, [&](float) { ++once; });
    timer->Repeat(1.0f, [&](float e) { repeats.push_back(e); });
    step(1.0f); // start
    // Eight updates in all: one starts the timer and seven fire it. The replaced five-second
    // callback would have run by the sixth.
    step(1.0f, 7);
    EXPECT_EQ(once, 0);
    EXPECT_THAT(repeats, Pointwise(FloatEq(), std::vector<float>(7, 1.0f)));
    EXPECT_TRUE(timer->IsScheduled());
    timer->Stop();
    EXPECT_FALSE(timer->IsScheduled());
    step(1.0f, 3);
    EXPECT_EQ(repeats.size(), 7u);
    timer->Stop(); // nothing to stop
}

TEST_F(TimerTest, ARepeatCallbackMayReplaceItsOwnSchedule)
{
    std::vector<std::string> fired;
    auto timer = scheduler->CreateTimer();
    timer->Repeat(1.0f,
                  [&](float)
                  {
                      fired.push_back("repeat");
                      // Replaces the schedule whose callback is still running, so the running
                      // callback must stay intact until it returns.
                      timer->Once(2.0f, [&](float) { fired.push_back("once"); });
                  });
    step(1.0f, 2);
    EXPECT_THAT(fired, ElementsAre("repeat"));
    // The new two-second timer starts in the update that scheduled it and fires two updates later.
    // The other two updates show that neither it nor the old repeat fires again.
    step(1.0f, 4);
    EXPECT_THAT(fired, ElementsAre("repeat", "once"));
    EXPECT_FALSE(timer->IsScheduled());
}

TEST_F(TimerTest, ARepeatShorterThanAnUpdateFiresOncePerWholeInterval)
{
    int fired = 0;
    auto timer = scheduler->Repeat(0.25f, [&](float) { ++fired; });
    step(1.0f);
    // The first update only starts the timer. The second covers 1 / 0.25 = 4 intervals and catches
    // up on all of them.
    step(1.0f);
    EXPECT_EQ(fired, 4);
}

TEST_F(TimerTest, ADestroyedTimerNeverFires)
{
    int fired = 0;
    auto once = scheduler->Once(1.0f, [&](float) { ++fired; });
    auto every = scheduler->EveryFrame([&](float) { ++fired; });
    // Starts both timers without firing either, so they are live in the engine when they are
    // destroyed.
    step(0.5f);
    once.reset();
    every.reset();
    step(1.0f, 3);
    EXPECT_EQ(fired, 0);
}

TEST_F(TimerTest, TimersOfOneSchedulerKeepTheirOwnKeys)
{
    int a = 0;
    int b = 0;
    auto first = scheduler->Repeat(1.0f, [&](float) { ++a; });
    auto second = scheduler->Repeat(1.0f, [&](float) { ++b; });
    // One update to start and two to fire. If both timers used the same key, the second would have
    // displaced the first and a would stay at 0.
    step(1.0f, 3);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    // Stopping one timer must leave the other running: b goes on from 2 to 4.
    first->Stop();
    step(1.0f, 2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
}

TEST_F(TimerTest, EveryFramePassesTheTimeSinceTheLastUpdate)
{
    std::vector<float> frames;
    auto timer = scheduler->EveryFrame([&](float e) { frames.push_back(e); });
    // The 0.5 s of the starting update are not passed on; the first value seen is that of the next
    // update.
    step(0.5f); // start
    step(0.25f);
    step(0.125f);
    EXPECT_THAT(frames, ElementsAre(0.25f, 0.125f));
}

TEST_F(TimerTest, DeferRunsAtTheSecondUpdateWithItsShortDelay)
{
    std::vector<float> fired;
    auto timer = scheduler->Defer([&](float e) { fired.push_back(e); });
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(timer->IsScheduled());
    step(1.0f / 60.0f);
    EXPECT_TRUE(fired.empty());
    // A sixtieth of a second, about 0.017, already exceeds the delay of 0.01. The callback
    // receives the delay itself and not the longer frame time.
    step(1.0f / 60.0f);
    EXPECT_THAT(fired, ElementsAre(FloatEq(0.01f)));
}

TEST_F(TimerTest, ASchedulerMayRunOnAnotherEngineScheduler)
{
    auto engine = kiln::RefPtr<kiln::Scheduler>::adopt(new kiln::Scheduler());
    int fired = 0;
    {
        Scheduler own(engine.get());
        auto timer = own.Repeat(1.0f, [&](float) { ++fired; });
        // Updates of the director's scheduler must not reach a timer that hangs on another one.
        step(1.0f, 3);
        EXPECT_EQ(fired, 0);
        engine->update(1.0f);
        engine->update(1.0f);
        EXPECT_EQ(fired, 1);
    }
    // The timer and its scheduler went out of scope while the engine scheduler lives on, so this
    // update must find nothing left to call.
    engine->update(1.0f);
    EXPECT_EQ(fired, 1);
}

} // namespace
} // namespace QethGames::Kiln
