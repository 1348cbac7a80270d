/*
 * Runs the timer task against a local HTTP server and passes its answers through a queue that
 * stands for the main thread. Load sends a request, the reply is posted to the queue from
 * elsewhere, and the callback runs only when the test drains the queue. That gives the tests a
 * fixed point between a reply and its effect. The last tests put a real RemoteCalendar on top of
 * the task.
 */
#include "game/Remote/RemoteTimerTask.h"

#include "game/Remote/RemoteCalendar.h"
#include "platform/foundation/Bundle.h"
#include "tests/framework/System/ManualScheduler.h"
#include "tests/game/TestApplication.h"
#include "tests/platform/http/HttpTestSupport.h"
#include "tests/platform/http/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Velmora
{
namespace
{
using ManualScheduler = QethGames::System::Testing::ManualScheduler;
using Testing::TestApplication;
using velmora::test::HttpLogCapture;
using velmora::test::TestServer;

// The main thread's queue as the engine's scheduler keeps it: posted from any thread, run by `drain`.
class MainQueue
{
public:
    RemoteTimerTask::MainQueue poster()
    {
        // The function returned holds a bare pointer to this queue, so the queue must outlive each
        // task that posts to it.
        return [this](std::function<void()> function)
        {
            {
                std::lock_guard lock(mutex_);
                functions_.push_back(std::move(function));
            }
            posted_.notify_all();
        };
    }

    // Waits (bounded) for `count` functions in all to have been posted, then runs what is queued.
    void drainAfter(std::size_t count)
    {
        std::deque<std::function<void()>> due;
        {
            std::unique_lock lock(mutex_);
            // The count covers the whole life of the queue. After one function has run,
            // drainAfter(2) waits for one more, and drainAfter(1) would return at once. A timeout
            // marks the test as failed but does not stop it.
            EXPECT_TRUE(posted_.wait_for(lock, std::chrono::seconds(20),
                                         [&] { return total_ + functions_.size() >= count; }))
                << "nothing was posted to the main thread";
            total_ += functions_.size();
            // The functions are taken out under the lock and run after it is released, so one of
            // them may post again without a deadlock.
            due.swap(functions_);
        }
        for (std::function<void()>& function : due)
            function();
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> functions_;
    // How many functions earlier drains took out; guarded by the mutex like the queue itself.
    std::size_t total_ = 0;
};

class RemoteTimerTaskTest : public ::testing::Test
{
protected:
    void SetUp() override { UseURL(server.url("/time")); }
    void TearDown() override
    {
        // This runs before the fixture's members are destroyed, so HTTP shuts down while the
        // server and the queue are still there. The bundle and the clock are global and would
        // otherwise carry over into the next test.
        platform::http::shutdown();
        platform::foundation::setMainBundle({});
        platform::http::setLocalClock(nullptr);
    }
    static void UseURL(const std::string& url)
    {
        platform::foundation::setMainBundle({"test.velmora", {{"RemoteTimerURL", url}}});
    }

    HttpLogCapture log;
    TestServer server;
    MainQueue mainQueue;
};

TEST_F(RemoteTimerTaskTest, TheAnswerReachesTheLastCallbackOnlyThroughTheMainQueue)
{
    server.reply("/time", 200, R"({"status":0,"data":250})");
    auto task = std::make_shared<RemoteTimerTask>(mainQueue.poster());
    std::vector<double> first;
    std::vector<double> last;
    task->Load([&](double seconds) { first.push_back(seconds); });
    task->Load([&](double seconds) { last.push_back(seconds); });
    // Both loads are made before anything is drained, so the first answer already finds the second
    // callback in place. Each of the two replies then goes to that callback, which gives 250
    // twice.
    mainQueue.drainAfter(1);
    mainQueue.drainAfter(2);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(last, (std::vector<double>{250, 250}));
    EXPECT_EQ(server.requests("/time"), 2);
}

TEST_F(RemoteTimerTaskTest, AnAnswerAfterTheTaskIsGoneDoesNothing)
{
    server.reply("/time", 200, R"({"status":0,"data":250})");
    int calls = 0;
    auto task = std::make_shared<RemoteTimerTask>(mainQueue.poster());
    task->Load([&](double) { ++calls; });
    // The task goes before the queue is drained. Even if the reply has been posted by now, its
    // function runs without a task.
    task.reset();
    mainQueue.drainAfter(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(RemoteTimerTaskTest, AMissingURLAndAFailingServerGiveMinusOne)
{
    // The body is what makes this fail: "down" is not a JSON object.
    server.reply("/time", 500, "down", "text/plain");
    RemoteTimerTask task(mainQueue.poster());
    std::vector<double> answers;
    task.Load([&](double seconds) { answers.push_back(seconds); });
    mainQueue.drainAfter(1);
    // With no bundle entry there is no URL to ask. The failure still arrives through the queue, as
    // the second function, and not from inside Load.
    platform::foundation::setMainBundle({});
    task.Load([&](double seconds) { answers.push_back(seconds); });
    mainQueue.drainAfter(2);
    EXPECT_EQ(answers, (std::vector<double>{-1, -1}));
    EXPECT_TRUE(log.contains("REMOTE TIME: the reply is not a JSON object")) << "whatever its HTTP status";
    EXPECT_TRUE(log.contains("HTTP: no URL"));
}

TEST_F(RemoteTimerTaskTest, TheRemoteCalendarAsksTheServerOnEveryResume)
{
    server.reply("/time", 200, R"({"status":0,"data":1000})");
    auto application = std::make_shared<TestApplication>();
    auto scheduler = std::make_shared<ManualScheduler>();
    RemoteCalendar calendar(application, scheduler, std::make_shared<RemoteTimerTask>(mainQueue.poster()));
    EXPECT_FALSE(calendar.synchronized);
    // The calendar sent its request while being built, and stays unsynchronised until the reply is
    // drained here.
    mainQueue.drainAfter(1);
    EXPECT_TRUE(calendar.synchronized);
    EXPECT_EQ(calendar.GetTime(), 1000U);
    scheduler->Advance(2.0);
    EXPECT_EQ(calendar.GetTime(), 1002U);

    // The time may also come as text: "5000.5" is read as a number and the calendar drops the
    // fraction.
    server.reply("/time", 200, R"({"status":0,"data":"5000.5"})");
    application->DispatchResume();
    // Holds even if the server has replied by now, because the answer is still waiting in the
    // queue.
    EXPECT_FALSE(calendar.synchronized);
    mainQueue.drainAfter(2);
    EXPECT_EQ(calendar.GetTime(), 5000U);

    // A status other than 0 makes the reply a failure, so the 6000 beside it is not used.
    server.reply("/time", 200, R"({"status":1,"data":6000})");
    application->DispatchResume();
    mainQueue.drainAfter(3);
    EXPECT_FALSE(calendar.synchronized);
    // One request from building the calendar and one from each of the two resumes.
    EXPECT_EQ(server.requests("/time"), 3);
}

TEST_F(RemoteTimerTaskTest, TheBundlesLocalClockKeepsTimeWithoutAServer)
{
    // This address makes the task read the local clock set below in place of a server.
    UseURL("local:clock");
    platform::http::setLocalClock([] { return 1700000000.0; });
    auto application = std::make_shared<TestApplication>();
    RemoteCalendar calendar(application, std::make_shared<ManualScheduler>(),
                            std::make_shared<RemoteTimerTask>(mainQueue.poster()));
    // The local answer takes the same way through the queue, so the calendar is not synchronised
    // before this drain.
    mainQueue.drainAfter(1);
    EXPECT_TRUE(calendar.synchronized);
    EXPECT_EQ(calendar.GetTime(), 1700000000U);
}
} // namespace
} // namespace Velmora
