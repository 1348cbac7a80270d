/*
 * Exercises the task pool from the test's own thread: tasks run on workers, while their completion
 * callbacks wait in the main-thread scheduler's queue until Scheduler::update runs them. The tests
 * enqueue work, wait on futures, atomics or the queue's size, and then pump updates to receive the
 * completions. The pool is a singleton created on demand, so the fixture destroys it after each
 * test, and some tests destroy it earlier to observe shutdown.
 */
#include "engine/base/AsyncTaskPool.h"
#include "engine/base/Scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace kiln;
using ::testing::ElementsAre;

namespace
{
class AsyncTaskPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered before a test first asks for the pool, because completions travel through the
        // main-thread scheduler.
        scheduler = new Scheduler();
        Scheduler::setMainThreadScheduler(scheduler);
        mainThread = std::this_thread::get_id();
    }
    void TearDown() override
    {
        // Destroying the pool joins its workers, so no task is still posting when the scheduler is
        // released.
        AsyncTaskPool::destroyInstance();
        scheduler->release();
    }

    // Runs scheduler updates until the predicate holds (or a generous deadline passes).
    template <class Predicate> bool pumpUntil(Predicate predicate)
    {
        // The predicate is tested before the clock, so a condition that already holds needs no
        // update. One that never holds gives false after ten seconds, which the callers'
        // ASSERT_TRUE turns into a failure instead of a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!predicate())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            scheduler->update(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    Scheduler* scheduler = nullptr;
    std::thread::id mainThread;
    // Guards taskOrder, which workers append to. callbackOrder goes without it because callbacks
    // are expected on the main thread only.
    std::mutex mutex;
    std::vector<int> taskOrder;
    std::vector<int> callbackOrder;
};
} // namespace

TEST_F(AsyncTaskPoolTest, TasksOfOneTypeRunInOrderAndCompleteOnTheMainThread)
{
    AsyncTaskPool* pool = AsyncTaskPool::getInstance();
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> callbackOffMain{false};
    // Each callback gets the address of its element, so the array has to outlive the completions.
    // Reading 0, 1, 2 back also shows that each parameter reached its own callback.
    int params[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i)
    {
        pool->enqueue(
            AsyncTaskPool::TaskType::TASK_IO,
            [&](void* param)
            {
                if (std::this_thread::get_id() != mainThread)
                    callbackOffMain = true;
                callbackOrder.push_back(*static_cast<int*>(param));
            },
            &params[i],
            [&, i]
            {
                // fetch_add returns the count before the addition: 0 when the task is alone, 1 or
                // more when another task of the type is still inside. The sleep below widens the
                // window in which an overlap would show.
                if (running.fetch_add(1) != 0)
                    overlapped = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    taskOrder.push_back(i);
                }
                running.fetch_sub(1);
            });
    }
    // Nothing completes without a scheduler update, even once the tasks are done.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits until all three completions are queued without calling update, so the empty
    // callbackOrder below means they were held back, not that the tasks were late.
    while (scheduler->getMainThreadQueue()->size() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(callbackOrder.empty());

    ASSERT_TRUE(pumpUntil([&] { return callbackOrder.size() == 3; }));
    EXPECT_THAT(taskOrder, ElementsAre(0, 1, 2));
    EXPECT_THAT(callbackOrder, ElementsAre(0, 1, 2));
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(callbackOffMain);
}

TEST_F(AsyncTaskPoolTest, OtherTypesRunBesideALongTask)
{
    AsyncTaskPool* pool = AsyncTaskPool::getInstance();
    std::promise<void> otherRan;
    std::future<void> otherRanFuture = otherRan.get_future();
    std::promise<bool> longTaskDone;
    std::future<bool> longTaskDoneFuture = longTaskDone.get_future();
    // The type-0 task blocks on a future that only the type-1 task fulfils. If both types shared
    // one worker, the wait would run out after ten seconds and the promise would carry false.
    pool->enqueue(0, nullptr, nullptr,
                  [&]
                  {
                      // Finishes only once the type-1 task has run (or after a timeout).
                      longTaskDone.set_value(otherRanFuture.wait_for(std::chrono::seconds(10)) ==
                                             std::future_status::ready);
                  });
    pool->enqueue(1, nullptr, nullptr, [&] { otherRan.set_value(); });
    EXPECT_TRUE(longTaskDoneFuture.get());
}

TEST_F(AsyncTaskPoolTest, DestroyingDropsPendingTasksAndJoinsAfterTheRunningOne)
{
    AsyncTaskPool* pool = AsyncTaskPool::getInstance();
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> releaseFuture = release.get_future().share();
    std::atomic<bool> runningFinished{false};
    std::atomic<int> pendingRan{0};
    int callbacks[2] = {0, 0};

    pool->enqueue(
        0, [&](void*) { ++callbacks[0]; }, nullptr,
        [&, releaseFuture]
        {
            started.set_value();
            releaseFuture.wait_for(std::chrono::seconds(10));
            // Keeps the task busy for a moment after its release, so a destroyInstance that
            // returned without joining would find runningFinished still false.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            runningFinished = true;
        });
    // The worker has taken the first task once this returns, so the pending count below covers the
    // second task alone.
    started.get_future().wait();
    // The running task is let go when the pending one is dropped (its last copy destroyed), so the stop
    // has surely begun by then; a pool that ran it instead would release only after running it.
    std::shared_ptr<void> onDropped(nullptr, [&](void*) { release.set_value(); });
    // The capture moves the pointer out of the local, leaving the task as its owner. Were the
    // local to keep a share, dropping the task would not run the deleter, and the running task
    // would wait out its ten seconds. The deleter runs even though the pointer it holds is null.
    pool->enqueue(
        0, [&](void*) { ++callbacks[1]; }, nullptr, [&, onDropped = std::move(onDropped)] { ++pendingRan; });
    EXPECT_EQ(pool->pendingTasks(0), 1u);

    AsyncTaskPool::destroyInstance();
    // Joined: the running task has finished by the time destroyInstance returns.
    EXPECT_TRUE(runningFinished);
    EXPECT_FALSE(AsyncTaskPool::hasInstance());

    // The first task's completion was posted before the pool went away, and the scheduler still
    // delivers it. The dropped task gets neither a run nor a callback.
    scheduler->update(0);
    EXPECT_EQ(callbacks[0], 1);
    EXPECT_EQ(callbacks[1], 0);
    EXPECT_EQ(pendingRan, 0);
}

TEST_F(AsyncTaskPoolTest, BadTypesThrowingTasksAndAMissingScheduler)
{
    AsyncTaskPool* pool = AsyncTaskPool::getInstance();
    std::atomic<int> ran{0};
    // Types 3 and -1 are outside the accepted range: their tasks are discarded, not queued. The
    // later check that ran is 1 covers them too, since either one running would raise it.
    pool->enqueue(3, nullptr, nullptr, [&] { ++ran; });
    pool->enqueue(-1, nullptr, nullptr, [&] { ++ran; });
    EXPECT_EQ(pool->pendingTasks(3), 0u);

    int completed = 0;
    // An exception ends neither the worker nor the sequence: the throwing task still completes,
    // and the next task of its type runs, which makes two completions but only one increment of
    // ran.
    pool->enqueue(
        0, [&](void*) { ++completed; }, nullptr, [] { throw std::runtime_error("task failure"); });
    pool->enqueue(
        0, [&](void*) { ++completed; }, nullptr, [&] { ++ran; });
    ASSERT_TRUE(pumpUntil([&] { return completed == 2; }));
    EXPECT_EQ(ran, 1);

    // With no main-loop scheduler the task still runs; its completion has nowhere to go.
    Scheduler::setMainThreadScheduler(nullptr);
    pool->enqueue(
        0, [&](void*) { ++completed; }, nullptr, [&] { ++ran; });
    // Destroying the pool drops tasks no worker took yet: wait for this one to run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ran < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // Joining the worker before the update means a completion posted by mistake would already be
    // queued, so completed staying at 2 shows that none was.
    AsyncTaskPool::destroyInstance();
    scheduler->update(0);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(completed, 2);

    // A new pool after destruction.
    Scheduler::setMainThreadScheduler(scheduler);
    // The count reaches 3 only if the fresh pool runs the task and its completion arrives through
    // the restored scheduler.
    AsyncTaskPool::getInstance()->enqueue(
        0, [&](void*) { ++completed; }, nullptr, [] {});
    ASSERT_TRUE(pumpUntil([&] { return completed == 3; }));
}

TEST_F(AsyncTaskPoolTest, ACompletionPostedAfterItsSchedulerIsGoneIsHarmless)
{
    std::promise<void> release;
    std::shared_future<void> releaseFuture = release.get_future().share();
    bool called = false;
    AsyncTaskPool::getInstance()->enqueue(
        0, [&](void*) { called = true; }, nullptr,
        [releaseFuture] { releaseFuture.wait_for(std::chrono::seconds(10)); });
    // The scheduler goes first; the worker still holds the queue it posts to.
    scheduler->release();
    // TearDown releases whatever this pointer holds, so it needs a live scheduler again. The new
    // one is not registered as the main-thread scheduler, and the update below shows that the old
    // completion does not reach it.
    scheduler = new Scheduler();
    release.set_value();
    AsyncTaskPool::destroyInstance();
    scheduler->update(0);
    EXPECT_FALSE(called);
}
