/*
 * Drives a Scheduler by hand with chosen time steps and checks what runs, in which order and with
 * which delta. One update runs the per-frame callbacks by priority, then the timers, then the
 * functions queued for the main thread. A timer spends its first update on starting and does not
 * count that step, which is why many tests begin with an extra update call. Much of the rest
 * covers callbacks that change the schedule while it is running.
 */
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace kiln;
using ::testing::ElementsAre;

namespace
{
// Distinct opaque targets.
int targets[8];
// Only the address matters, as the key under which callbacks are registered. The index must stay
// below 8.
void* target(int i)
{
    return &targets[i];
}

class SchedulerTest : public ::testing::Test
{
protected:
    void SetUp() override { scheduler = new Scheduler(); }
    // Runs while the call log still exists, as the callbacks held by the scheduler refer to it.
    void TearDown() override { scheduler->release(); }

    Scheduler* scheduler = nullptr;
    std::vector<std::string> calls;
};

// A target with member functions, for selector timers through tick and for scheduleUpdate through
// update. It records the deltas it receives.
class Counter : public Ref
{
public:
    void tick(float dt)
    {
        ++ticks;
        last = dt;
    }
    void update(float dt) { updates.push_back(dt); }
    int ticks = 0;
    float last = 0;
    std::vector<float> updates;
};
} // namespace

TEST_F(SchedulerTest, PerFrameUpdatesRunByPriorityThenRegistration)
{
    // Stores the name as a bare pointer, which works because the callers pass string literals.
    auto record = [this](const char* name) { return [this, name](float) { calls.push_back(name); }; };
    scheduler->schedulePerFrame(record("first -5"), target(0), -5, false);
    scheduler->schedulePerFrame(record("0"), target(1), 0, false);
    scheduler->schedulePerFrame(record("3"), target(2), 3, false);
    scheduler->schedulePerFrame(record("second -5"), target(3), -5, false);
    // The system priority sorts before the others, so this entry runs first although it was
    // registered fifth. The two entries at -5 keep their registration order.
    scheduler->schedulePerFrame(record("system"), target(4), Scheduler::PRIORITY_SYSTEM, false);
    scheduler->schedulePerFrame(record("1"), target(5), 1, false);
    scheduler->update(0.1f);
    EXPECT_THAT(calls, ElementsAre("system", "first -5", "second -5", "0", "1", "3"));
}

TEST_F(SchedulerTest, ReRegisteringATarget)
{
    int a = 0, b = 0;
    scheduler->schedulePerFrame([&](float) { ++a; }, target(0), 2, false);
    // Same priority: ignored, the first callback stays.
    scheduler->schedulePerFrame([&](float) { ++b; }, target(0), 2, false);
    scheduler->update(0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    // Another priority: the entry moves (and takes the new callback).
    scheduler->schedulePerFrame([&](float) { calls.push_back("moved"); }, target(0), -1, false);
    scheduler->schedulePerFrame([&](float) { calls.push_back("zero"); }, target(1), 0, false);
    scheduler->update(0);
    EXPECT_THAT(calls, ElementsAre("moved", "zero"));
    // One entry for each of the two targets: moving to another priority replaced the first entry
    // instead of adding one.
    EXPECT_EQ(scheduler->updateCount(), 2u);

    scheduler->unscheduleUpdate(target(0));
    EXPECT_FALSE(scheduler->hasUpdate(target(0)));
    // Removing an update that is already gone, or a null target, does nothing.
    scheduler->unscheduleUpdate(target(0));
    scheduler->unscheduleUpdate(nullptr);
}

TEST_F(SchedulerTest, UpdatesReceiveTheScaledDeltaAndScheduleUpdateCallsUpdate)
{
    auto* counter = new Counter();
    scheduler->scheduleUpdate(counter, 0, false);
    scheduler->setTimeScale(2.0f);
    // A step of 0.25 at time scale 2 reaches the target as 0.5.
    scheduler->update(0.25f);
    EXPECT_THAT(counter->updates, ElementsAre(0.5f));
    // Ends the registration before the object is released, so no later update can call into it.
    scheduler->unscheduleAllForTarget(counter);
    counter->release();
}

TEST_F(SchedulerTest, AnUpdateThatUnschedulesItsSuccessorSkipsIt)
{
    // Runs first and removes both its successor and itself during the pass. "b" therefore never
    // runs, "a" runs once, and "c" runs in both updates, which shows that the walk goes on
    // correctly after its current entry is removed.
    scheduler->schedulePerFrame(
        [&](float)
        {
            calls.push_back("a");
            scheduler->unscheduleUpdate(target(1));
            // Removing itself during the pass is safe too.
            scheduler->unscheduleUpdate(target(0));
        },
        target(0), 0, false);
    scheduler->schedulePerFrame([&](float) { calls.push_back("b"); }, target(1), 0, false);
    scheduler->schedulePerFrame([&](float) { calls.push_back("c"); }, target(2), 0, false);
    scheduler->update(0);
    scheduler->update(0);
    EXPECT_THAT(calls, ElementsAre("a", "c", "c"));
}

TEST_F(SchedulerTest, PausedTargetsAndUpdates)
{
    int timer = 0, update = 0;
    scheduler->schedule([&](float) { ++timer; }, target(0), 0, false, "t");
    scheduler->schedulePerFrame([&](float) { ++update; }, target(0), 0, false);
    scheduler->update(0.1f); // starts the timer
    scheduler->pauseTarget(target(0));
    EXPECT_TRUE(scheduler->isTargetPaused(target(0)));
    // While the target is paused, neither its timer nor its update runs. The update count of 1
    // comes from the step before the pause.
    scheduler->update(0.1f);
    EXPECT_EQ(timer, 0);
    EXPECT_EQ(update, 1);
    scheduler->resumeTarget(target(0));
    scheduler->update(0.1f);
    EXPECT_EQ(timer, 1);
    EXPECT_EQ(update, 2);

    // A target scheduled paused starts paused; pausing an unknown target creates nothing.
    int pausedTimer = 0;
    scheduler->schedule([&](float) { ++pausedTimer; }, target(1), 0, true, "p");
    // Two updates, because a running timer would use the first to start and fire on the second. A
    // single one would not show that the pause holds.
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(pausedTimer, 0);
    EXPECT_TRUE(scheduler->isTargetPaused(target(1)));
    scheduler->pauseTarget(target(5));
    // Targets 0 and 1 have timers. Target 5 must not gain an entry just from being paused.
    EXPECT_EQ(scheduler->timerTargetCount(), 2u);
}

TEST_F(SchedulerTest, TimerFiringRules)
{
    struct Case
    {
        const char* name;
        float interval;
        unsigned int repeat;
        float delay;
        std::vector<float> deltas; // after the starting update
        std::vector<float> expected;
        bool removed;
    };
    // The repeat count excludes the first call, so repeat 2 means three. A step of 3.5 over
    // interval 1 fires three times with 1 each. With delay 2 and repeat 0, steps of 1.5 and 0.4
    // reach 1.9, and the next 0.2 triggers the single call. With delay 2 and interval 1, a step of
    // 2.5 fires once and carries 0.5 over, which the 0.6 completes. That case still has one call
    // left, so its timer remains.
    const std::vector<Case> cases = {
        {"repeat 2 fires three times", 1.0f, 2, 0.0f, {1, 1, 1, 1, 1}, {1, 1, 1}, true},
        {"catch-up over several intervals", 1.0f, Timer::REPEAT_FOREVER, 0.0f, {3.5f}, {1, 1, 1}, false},
        {"delay then once", 5.0f, 0, 2.0f, {1.5f, 0.4f, 0.2f, 10}, {2}, true},
        {"delay then interval", 1.0f, 2, 2.0f, {2.5f, 0.6f}, {2, 1}, false},
        {"interval 0 passes the whole elapsed time",
         0.0f,
         Timer::REPEAT_FOREVER,
         0.0f,
         {0.25f, 0.5f},
         {0.25f, 0.5f},
         false},
        {"a first update is not counted", 1.0f, 0, 0.0f, {0.9f}, {}, false},
    };
    for (const Case& c : cases)
    {
        std::vector<float> fired;
        scheduler->schedule([&](float dt) { fired.push_back(dt); }, target(0), c.interval, c.repeat, c.delay,
                            false, "timer");
        // The large step makes the rule visible: if the starting update counted, 100 seconds would
        // fire nearly every case here.
        scheduler->update(100.0f);
        for (float d : c.deltas)
            scheduler->update(d);
        EXPECT_EQ(fired, c.expected) << c.name;
        EXPECT_EQ(scheduler->isScheduled("timer", target(0)), !c.removed) << c.name;
        // Removes timers that outlast their case. The next case reuses the same target and key,
        // and the callback refers to a vector that ends with this loop pass.
        scheduler->unscheduleAllForTarget(target(0));
        EXPECT_EQ(scheduler->timerTargetCount(), 0u);
    }
}

TEST_F(SchedulerTest, ATimerThatUnschedulesItselfStopsCatchingUp)
{
    int fired = 0;
    scheduler->schedule(
        [&](float)
        {
            ++fired;
            scheduler->unschedule("self", target(0));
        },
        target(0), 1.0f, false, "self");
    scheduler->update(0);
    // Five intervals are due at once, but the callback unschedules its timer on the first, and the
    // remaining four must not fire.
    scheduler->update(5.0f);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(scheduler->isScheduled("self", target(0)));
    EXPECT_EQ(scheduler->timerTargetCount(), 0u);
    scheduler->update(5.0f);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, RemovingAnEarlierTimerDuringThePassSkipsNothing)
{
    // Sits before the timer that removes it, so the removal shifts the later entries during the
    // walk. If the position were not adjusted, "third" would be skipped in the first firing pass.
    scheduler->schedule([&](float) { calls.push_back("first"); }, target(0), 0, false, "first");
    scheduler->schedule(
        [&](float)
        {
            calls.push_back("second");
            // Runs again on the next pass, when the key is already gone, and then has no effect.
            scheduler->unschedule("first", target(0));
        },
        target(0), 0, false, "second");
    scheduler->schedule([&](float) { calls.push_back("third"); }, target(0), 0, false, "third");
    scheduler->update(0);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_THAT(calls, ElementsAre("first", "second", "third", "second", "third"));
}

TEST_F(SchedulerTest, UnschedulingEverythingFromACallbackIsSafe)
{
    bool armed = false;
    // Clears its own target while it is firing, including its own timer. "b" belongs to the same
    // target and must not run any more, while the timer of the other target still does.
    scheduler->schedule([&](float) { scheduler->unscheduleAllForTarget(target(0)); }, target(0), 0, false,
                        "a");
    scheduler->schedule([&](float) { calls.push_back("b"); }, target(0), 0, false, "b");
    scheduler->schedule([&](float) { calls.push_back("other"); }, target(1), 0, false, "c");
    scheduler->schedulePerFrame(
        [&](float)
        {
            if (armed)
                scheduler->unscheduleAll();
        },
        target(2), 5, false);
    scheduler->update(0);
    scheduler->update(0.1f);
    EXPECT_THAT(calls, ElementsAre("other"));
    EXPECT_EQ(scheduler->timerTargetCount(), 1u);

    // Per-frame callbacks run before timers, so unscheduleAll empties the schedule before the
    // remaining timer gets its turn, and "other" is not logged a second time.
    armed = true;
    scheduler->update(0.1f);
    EXPECT_THAT(calls, ElementsAre("other"));
    EXPECT_EQ(scheduler->timerTargetCount(), 0u);
    EXPECT_EQ(scheduler->updateCount(), 0u);
}

TEST_F(SchedulerTest, ReschedulingAKeyRestartsTheLiveTimer)
{
    std::vector<float> fired;
    scheduler->schedule([&](float dt) { fired.push_back(dt); }, target(0), 1.0f, false, "k");
    scheduler->update(0);
    // Leaves the timer 0.1 short of firing, so the test would notice if this elapsed time survived
    // the restart.
    scheduler->update(0.9f);
    // The key is still active, so this call changes the interval and restarts the timer but
    // discards the new callback. Had the callback been replaced, the recorded value would be 20
    // instead of 2.
    scheduler->schedule([&](float dt) { fired.push_back(dt * 10); }, target(0), 2.0f, false, "k");
    scheduler->update(0.5f); // restarted: this update only starts it again
    scheduler->update(2.0f);
    // The first callback stays; the interval is the new one.
    EXPECT_EQ(fired, std::vector<float>{2.0f});
    EXPECT_TRUE(scheduler->isScheduled("k", target(0)));

    // Empty keys and null targets are ignored.
    scheduler->unschedule("", target(0));
    scheduler->unschedule("k", nullptr);
    EXPECT_TRUE(scheduler->isScheduled("k", target(0)));
}

TEST_F(SchedulerTest, AKeyOfAnExhaustedTimerAddsANewOne)
{
    std::vector<std::string> fired;
    // With interval, repeat and delay all 0 the timer fires once. During that call it has no runs
    // left, so scheduling its key again does not count as restarting a live timer.
    scheduler->schedule(
        [&](float)
        {
            fired.push_back("old");
            // Exhausted while it fires: a new timer is added beside it.
            scheduler->schedule([&](float) { fired.push_back("new"); }, target(0), 0, 0, 0, false, "k");
        },
        target(0), 0, 0, 0, false, "k");
    // The first update starts the old timer and the second fires it. The last two let the new
    // timer start and fire, and show that neither fires again.
    scheduler->update(0);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_THAT(fired, ElementsAre("old", "new"));
}

TEST_F(SchedulerTest, SelectorTimers)
{
    auto* counter = new Counter();
    scheduler->schedule(KILN_SCHEDULE_SELECTOR(Counter::tick), counter, 0.5f, false);
    EXPECT_TRUE(scheduler->isScheduled(KILN_SCHEDULE_SELECTOR(Counter::tick), counter));
    scheduler->update(0);
    // One second holds two intervals of 0.5, so tick runs twice and receives 0.5 each time.
    scheduler->update(1.0f);
    EXPECT_EQ(counter->ticks, 2);
    EXPECT_EQ(counter->last, 0.5f);
    scheduler->unschedule(KILN_SCHEDULE_SELECTOR(Counter::tick), counter);
    EXPECT_FALSE(scheduler->isScheduled(KILN_SCHEDULE_SELECTOR(Counter::tick), counter));
    // A null selector matches nothing and is ignored.
    scheduler->unschedule(nullptr, counter);

    // Interval 0 with repeat 1 gives two more calls, one per update after the starting one, for a
    // total of four. The timer then removes itself, and its target's entry goes too.
    scheduler->schedule(KILN_SCHEDULE_SELECTOR(Counter::tick), counter, 0, 1, 0, false);
    scheduler->update(0);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_EQ(counter->ticks, 4);
    EXPECT_EQ(scheduler->timerTargetCount(), 0u);
    counter->release();
}

TEST_F(SchedulerTest, MinimumPriorityRemoval)
{
    auto name = [this](const char* n) { return [this, n](float) { calls.push_back(n); }; };
    scheduler->schedulePerFrame(name("neg"), target(0), -3, false);
    scheduler->schedulePerFrame(name("zero"), target(1), 0, false);
    scheduler->schedulePerFrame(name("pos1"), target(2), 1, false);
    scheduler->schedulePerFrame(name("pos5"), target(3), 5, false);
    // A target with timers loses its update whatever the priority.
    scheduler->schedule(name("timer"), target(0), 0, false, "t");
    // Removes updates of priority 2 and above, so "pos5" goes while 0 and 1 stay. "neg" lies below
    // the limit but goes as well, because its target also has a timer, and that timer is dropped
    // with it.
    scheduler->unscheduleAllWithMinPriority(2);
    scheduler->update(0);
    EXPECT_THAT(calls, ElementsAre("zero", "pos1"));
    calls.clear();
    // The limit includes the priority itself, so 0 and 1 are both removed now.
    scheduler->unscheduleAllWithMinPriority(0);
    scheduler->update(0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SchedulerTest, MainThreadQueueRunsAfterTimersInOrder)
{
    scheduler->schedule([&](float) { calls.push_back("timer"); }, target(0), 0, false, "t");
    // Starts the timer, so that it is due in the update that is checked.
    scheduler->update(0);
    std::thread worker(
        [&]
        {
            for (int i = 0; i < 3; ++i)
                scheduler->runOnMainThread(
                    [this, i]
                    {
                        calls.push_back("queued " + std::to_string(i));
                        if (i == 2)
                            scheduler->runOnMainThread([this] { calls.push_back("queued by queued"); });
                    });
        });
    // Waiting for the worker ensures that all three functions are queued before the update, and in
    // the order 0, 1, 2.
    worker.join();
    scheduler->schedulePerFrame([&](float) { calls.push_back("update"); }, target(1), 0, false);
    scheduler->update(0.1f);
    // The function queued by "queued 2" is absent: work added while the queue is being run waits
    // for the next update.
    EXPECT_THAT(calls, ElementsAre("update", "timer", "queued 0", "queued 1", "queued 2"));
    calls.clear();
    // Clears timers and per-frame updates but leaves the queue alone, so the waiting function
    // still runs.
    scheduler->unscheduleAll();
    scheduler->update(0.1f);
    EXPECT_THAT(calls, ElementsAre("queued by queued"));
}

TEST_F(SchedulerTest, MainThreadRegistrationClearsWhenTheSchedulerGoes)
{
    auto* other = new Scheduler();
    Scheduler::setMainThreadScheduler(other);
    EXPECT_EQ(Scheduler::getMainThreadScheduler(), other);
    // Drops the last reference to the registered scheduler. Its end must clear the registration
    // too, or the getter would return a pointer to a destroyed object.
    other->release();
    EXPECT_EQ(Scheduler::getMainThreadScheduler(), nullptr);
}

TEST_F(SchedulerTest, ATimerThatHandsItsKeyToAReplacementLeavesTheReplacementAlone)
{
    std::vector<std::string> fired;
    // Fires once after a delay of one second. The callback removes its own key and schedules a
    // replacement under it. The cleanup of the finished timer must then act on that timer and not
    // on whatever now holds the key.
    scheduler->schedule(
        [&](float)
        {
            fired.push_back("old");
            scheduler->unschedule("k", target(0));
            scheduler->schedule([&](float) { fired.push_back("new"); }, target(0), 0, 0, 0, false, "k");
        },
        target(0), 0, 0, 1.0f, false, "k");
    scheduler->update(0);
    scheduler->update(1.0f);
    // Would be false if finishing the old timer had removed the key by name.
    EXPECT_TRUE(scheduler->isScheduled("k", target(0)));
    // One update starts the replacement and the next fires it, once.
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    EXPECT_THAT(fired, ElementsAre("old", "new"));
}

TEST_F(SchedulerTest, NullTargetsAreRefused)
{
    // Captures the refusal messages for the length of the test, which checks only the effects. The
    // wording is checked separately.
    ScopedLogCapture quiet;
    int refusedCalls = 0;
    scheduler->schedule([&](float) { ++refusedCalls; }, nullptr, 0, false, "k");
    scheduler->schedulePerFrame([&](float) { ++refusedCalls; }, nullptr, 0, false);
    scheduler->schedule(KILN_SCHEDULE_SELECTOR(Counter::tick), nullptr, 0, false);
    scheduler->update(0);
    // A second update is needed for the timers: had one been accepted, the first would only have
    // started it.
    scheduler->update(1);
    EXPECT_EQ(refusedCalls, 0);
    EXPECT_EQ(scheduler->timerTargetCount(), 0u);
    EXPECT_EQ(scheduler->updateCount(), 0u);
}

TEST_F(SchedulerTest, RefusalsSayWhy)
{
    Counter counter;
    ScopedLogCapture capture;
    scheduler->schedule([](float) {}, nullptr, 0, false, "k");
    scheduler->schedulePerFrame([](float) {}, nullptr, 0, false);
    scheduler->schedule(KILN_SCHEDULE_SELECTOR(Counter::tick), nullptr, 0, false);
    // Here the target is valid and the selector is missing, which has a message of its own.
    scheduler->schedule(nullptr, &counter, 0, false);
    // Expects one line per refused call, in call order, and fails on any additional line.
    EXPECT_THAT(capture.lines(), ElementsAre("SCHEDULER: timer \"k\" without a target refused",
                                             "SCHEDULER: per-frame update without a target refused",
                                             "SCHEDULER: selector timer without a target refused",
                                             "SCHEDULER: timer without a selector refused"));
    EXPECT_EQ(scheduler->timerTargetCount(), 0u);
}
