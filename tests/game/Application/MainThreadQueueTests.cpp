// The main-thread queue: posts from worker threads run on the draining thread, in posting order, once.
#include "game/Application/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace Velmora
{
namespace
{

TEST(MainThreadQueue, PostsFromWorkersRunOnceOnTheDrainingThreadInPostingOrder)
{
    auto queue = std::make_shared<MainThreadQueue>();
    const auto post = MainThreadQueue::Poster(queue);
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> order;
    // Neither this flag nor the vector needs a lock: the workers only post, and the functions that
    // write to both run inside Drain, after the joins.
    bool allOnMain = true;

    constexpr int kWorkers = 4;
    constexpr int kPerWorker = 50;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < kWorkers; ++worker)
        workers.emplace_back(
            [&, worker]
            {
                for (int i = 0; i < kPerWorker; ++i)
                    post(
                        [&, value = worker * kPerWorker + i]
                        {
                            allOnMain = allOnMain && std::this_thread::get_id() == main;
                            order.push_back(value);
                        });
            });
    // Joining first makes sure that all 200 posts are queued before the drain, and so the exact
    // count can be expected.
    for (std::thread& worker : workers)
        worker.join();

    EXPECT_EQ(queue->Drain(), static_cast<std::size_t>(kWorkers * kPerWorker));
    EXPECT_TRUE(allOnMain);
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kWorkers * kPerWorker));
    // Each worker's posts keep their order among themselves.
    for (int worker = 0; worker < kWorkers; ++worker)
    {
        // Starts below the smallest value, since worker 0 begins with 0.
        int last = -1;
        // Integer division recovers the worker, as in 107 / 50 = 2. The order between different
        // workers depends on the scheduler and is not checked.
        for (int value : order)
            if (value / kPerWorker == worker)
            {
                EXPECT_GT(value, last);
                last = value;
            }
    }
    EXPECT_EQ(queue->Drain(), 0u) << "nothing runs twice";
}

TEST(MainThreadQueue, APostDuringADrainWaitsForTheNextAndAPostAfterTheQueueIsGoneIsDropped)
{
    auto queue = std::make_shared<MainThreadQueue>();
    const auto post = MainThreadQueue::Poster(queue);
    int runs = 0;
    post(
        [&]
        {
            ++runs;
            // Adding 10 rather than 1 tells the two functions apart: 1 after the first drain, 11
            // after the second.
            post([&] { runs += 10; });
        });
    EXPECT_EQ(queue->Drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue->Drain(), 1u);
    EXPECT_EQ(runs, 11);

    post(nullptr);
    EXPECT_EQ(queue->Drain(), 0u) << "an empty function is not queued";

    bool ran = false;
    post([&] { ran = true; });
    // The first function is still queued here and the next is posted afterwards; neither may run,
    // yet post itself must stay callable.
    queue.reset();
    post([&] { ran = true; });
    EXPECT_FALSE(ran) << "a queue gone drops what it held and what comes after";
}

} // namespace
} // namespace Velmora
