/*
 * Drives the calendar by hand, with a fake application for resumes, a manual scheduler for seconds
 * and a fake task for server answers. The calendar asks for the time when it is built and on each
 * resume, counts seconds from the last good answer, and tells its handlers when it gains or loses
 * synchronisation. Nothing happens until a test advances the scheduler, answers a request or
 * dispatches a resume.
 */
#include "game/Remote/RemoteCalendar.h"

#include "tests/framework/System/ManualScheduler.h"
#include "tests/game/TestApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Velmora
{
namespace
{
using Testing::TestApplication;
using ManualScheduler = QethGames::System::Testing::ManualScheduler;

// Keeps the requests until the test answers them.
class FakeTask : public RemoteTimerTask
{
public:
    // The base gets no queue, which is enough because Load is replaced and nothing is ever posted.
    FakeTask() : RemoteTimerTask(nullptr) {}
    void Load(std::function<void(double)> callback) override { pending.push_back(std::move(callback)); }
    void Answer(double seconds)
    {
        // Answers the oldest request, and there must be one. The callback is taken out of the list
        // before it runs, since it may lead to a new Load that changes the list.
        auto callback = std::move(pending.front());
        pending.erase(pending.begin());
        callback(seconds);
    }
    std::vector<std::function<void(double)>> pending;
};

// Reads the calendar's time inside the call, which shows what a handler sees at that moment and
// not after it.
class Recorder : public IRemoteSchedulerHandler
{
public:
    Recorder(RemoteCalendar& calendar_) : calendar(calendar_) {}
    void OnSynchronized(bool synchronized) override
    {
        seen.push_back(synchronized);
        timesSeen.push_back(calendar.GetTime());
    }
    RemoteCalendar& calendar;
    std::vector<bool> seen;
    std::vector<unsigned long long> timesSeen;
};

class RemoteCalendarTest : public ::testing::Test
{
protected:
    std::shared_ptr<TestApplication> application = std::make_shared<TestApplication>();
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::shared_ptr<FakeTask> task = std::make_shared<FakeTask>();
};

TEST_F(RemoteCalendarTest, CountsForwardOnlyWhileSynchronised)
{
    RemoteCalendar calendar(application, scheduler, task);
    EXPECT_FALSE(calendar.synchronized);
    EXPECT_EQ(calendar.GetTime(), 0U);
    // Building the calendar has already sent one request and started a timer of one second.
    ASSERT_EQ(task->pending.size(), 1U);
    ASSERT_EQ(scheduler->CountTimers(), 1U);
    EXPECT_EQ(scheduler->NextDueTime(), 1.0);

    task->Answer(500.7);
    // The fraction is dropped, so 500.7 becomes 500, and three ticks then make 503.
    EXPECT_TRUE(calendar.synchronized);
    EXPECT_EQ(calendar.GetTime(), 500U);
    for (int i = 0; i < 3; ++i)
        scheduler->Advance(1.0);
    EXPECT_EQ(calendar.GetTime(), 503U);

    application->DispatchResume();
    // A resume stops the counting at once, before the new answer arrives: the next tick leaves 503
    // as it is.
    EXPECT_FALSE(calendar.synchronized);
    ASSERT_EQ(task->pending.size(), 1U);
    scheduler->Advance(1.0);
    EXPECT_EQ(calendar.GetTime(), 503U);

    // A negative answer means failure: the old time is thrown away, not kept, and later ticks do
    // not count from 0.
    task->Answer(-1.0);
    EXPECT_FALSE(calendar.synchronized);
    EXPECT_EQ(calendar.GetTime(), 0U);
    scheduler->Advance(1.0);
    EXPECT_EQ(calendar.GetTime(), 0U);
}

TEST_F(RemoteCalendarTest, HandlersSeeThePreviousTimeAndJoinForTheNextChange)
{
    RemoteCalendar calendar(application, scheduler, task);
    Recorder recorder(calendar);
    Recorder late(calendar);
    struct Joiner : IRemoteSchedulerHandler
    {
        RemoteCalendar* calendar = nullptr;
        IRemoteSchedulerHandler* other = nullptr;
        void OnSynchronized(bool) override
        {
            // Adds the other handler from inside a notification, and once only: the exchange
            // leaves null for the next call.
            if (other != nullptr)
                calendar->AddHandler(std::exchange(other, nullptr));
        }
    } joiner;
    joiner.calendar = &calendar;
    joiner.other = &late;
    calendar.AddHandler(&recorder);
    calendar.AddHandler(&joiner);

    task->Answer(100.0);
    EXPECT_EQ(recorder.seen, (std::vector<bool>{true}));
    // Handlers run before the new time is stored, so the recorder sees 0 and not 100.
    EXPECT_EQ(recorder.timesSeen, (std::vector<unsigned long long>{0}));
    // A handler added during a round is not called in that round; it first hears of the resume
    // below.
    EXPECT_TRUE(late.seen.empty());

    application->DispatchResume();
    EXPECT_EQ(recorder.seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(late.seen, (std::vector<bool>{false}));
    calendar.RemoveHandler(&late);
}

TEST_F(RemoteCalendarTest, AnswerAfterDestructionIsDropped)
{
    auto calendar = std::make_unique<RemoteCalendar>(application, scheduler, task);
    calendar.reset();
    EXPECT_EQ(scheduler->CountTimers(), 0U);
    scheduler->Advance(1.0);
    // The task still holds the callback of the destroyed calendar, so calling it must do nothing.
    task->Answer(10.0);
    application->DispatchResume();
    // The answer took out the only request, so an empty list shows that the resume no longer
    // reaches a calendar.
    EXPECT_TRUE(task->pending.empty());
}
} // namespace
} // namespace Velmora
