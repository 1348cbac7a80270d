/*
 * Checks one-shot delayed calls made with stimer::delay on the scheduler registered for the main
 * thread. Time passes only through the values given to update, so nothing depends on a real clock.
 * A timer starts counting at its first update, hence the update(0) before the one that should
 * fire. A pending call is found by the key of its id together with one of two pseudo targets
 * chosen by a flag, and cancelling needs both to match.
 */
#include "engine/base/STimer.h"
#include "engine/base/Scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace kiln;

namespace
{
class DelayTimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scheduler = new Scheduler();
        Scheduler::setMainThreadScheduler(scheduler);
    }
    void TearDown() override { scheduler->release(); }

    Scheduler* scheduler = nullptr;
};
} // namespace

TEST_F(DelayTimerTest, NonPositiveDelaysAreRefused)
{
    int calls = 0;
    // NaN is listed because each ordered comparison with it is false, so a plain test for seconds
    // <= 0 would let it through. An id of 0 means refused.
    for (const float seconds : {0.0f, -1.0f, std::nanf("")})
        EXPECT_EQ(stimer::delay(seconds, [&] { ++calls; }), 0u);
    scheduler->update(0);
    scheduler->update(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scheduler->timerTargetCount(), 0u);
}

TEST_F(DelayTimerTest, FiresOnceAfterTheDelayCountedFromItsFirstUpdate)
{
    int calls = 0;
    const auto first = stimer::delay(0.5f, [&] { ++calls; });
    const auto second = stimer::delay(0.5f, [] {});
    EXPECT_NE(first, 0u);
    EXPECT_EQ(second, first + 1);
    EXPECT_TRUE(scheduler->isScheduled(stimer::keyOf(first), stimer::targetOf(true)));

    // The first update only starts the timer, however long it is.
    scheduler->update(2.0f);
    EXPECT_EQ(calls, 0);
    scheduler->update(0.5f);
    EXPECT_EQ(calls, 1);
    scheduler->update(5.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(scheduler->isScheduled(stimer::keyOf(first), stimer::targetOf(true)));
}

TEST_F(DelayTimerTest, KillCancelsOnlyWithTheMatchingFlag)
{
    int calls = 0;
    const auto id = stimer::delay(
        1.0f, [&] { ++calls; }, true);
    // The id is right but the flag differs, so this call stays scheduled and later adds its 1.
    stimer::kill(id, false);
    // Adds 100, so the final count would show at once if this cancelled call still ran.
    const auto killed = stimer::delay(
        1.0f, [&] { calls += 100; }, false);
    stimer::kill(killed, false);
    // Cancelling a second time, or with an unknown id, does nothing.
    stimer::kill(killed, false);
    stimer::kill(987654321, true);
    scheduler->update(0);
    scheduler->update(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayTimerTest, PausingTheTargetHoldsThePendingCall)
{
    int calls = 0;
    stimer::delay(1.0f, [&] { ++calls; });
    scheduler->update(0);
    scheduler->update(0.6f);
    scheduler->pauseTarget(stimer::targetOf(true));
    scheduler->update(5.0f);
    EXPECT_EQ(calls, 0);
    scheduler->resumeTarget(stimer::targetOf(true));
    // The 5 seconds spent paused do not count: 0.6 + 0.3 = 0.9 is still short of 1, and the next
    // 0.1 completes it.
    scheduler->update(0.3f);
    EXPECT_EQ(calls, 0);
    scheduler->update(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayTimerTest, KeysPseudoTargetsAndPoolRecycling)
{
    EXPECT_EQ(stimer::keyOf(1), "STMR#0x1");
    EXPECT_EQ(stimer::keyOf(0xabc), "STMR#0xabc");
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(stimer::targetOf(true)), -1);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(stimer::targetOf(false)), -2);

    // The pool belongs to the type and not to a scheduler, so it outlives the single test. The
    // exact counts below hold only if earlier tests have returned their records.
    auto& pool = stimer::TimerObject::get_pool();
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 200; ++i)
            stimer::delay(0.1f, [] {});
        scheduler->update(0);
        scheduler->update(0.1f);
    }
    // 200 calls at a time need two blocks of 128; finished calls returned their records.
    EXPECT_EQ(pool.blockCount(), 2u);
    EXPECT_EQ(pool.freeCount(), 256u);

    // Purging the scheduler drops pending calls without calling them and returns their records.
    bool called = false;
    stimer::delay(1.0f, [&] { called = true; });
    EXPECT_EQ(pool.freeCount(), 255u);
    scheduler->unscheduleAll();
    EXPECT_EQ(pool.freeCount(), 256u);
    scheduler->update(0);
    scheduler->update(2);
    EXPECT_FALSE(called);
}

TEST(DelayTimerWithoutScheduler, RefusesWhenNoSchedulerRunsTheMainLoop)
{
    // Without a registered scheduler delay reports refusal with 0, and kill has to cope as well.
    Scheduler::setMainThreadScheduler(nullptr);
    EXPECT_EQ(stimer::delay(1.0f, [] {}), 0u);
    stimer::kill(1);
}
