/*
 * Drives display links through the main run loop under a clock moved by hand, so each firing and
 * its timestamp can be worked out beforehand. The fixture installs the clock and keeps the links
 * it schedules; tests then ask for refreshes one by one, except the last, where run() makes them
 * until a callback stops it. The main run loop is shared by the whole process, so a test must
 * invalidate its links, or leave them in the fixture's list, before the next one counts or fires
 * links.
 */
#include "platform/uikit/DisplayLink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace platform::uikit
{
namespace
{

using ::testing::ElementsAre;

class DisplayLinkTest : public ::testing::Test
{
protected:
    void SetUp() override { clock.install(); }
    void TearDown() override
    {
        // The callbacks hold pointers to vectors local to a test body, so a link left on the run
        // loop would write to a dead vector at a later refresh. Some links arrive here already
        // invalidated, so a second invalidate() has to do no harm.
        for (const auto& link : links)
            link->invalidate();
        // The clock is a member of the fixture and must stop being the host clock before it is
        // destroyed.
        setHostClock(nullptr);
    }

    std::shared_ptr<CADisplayLink> scheduled(int interval, std::vector<double>* fired)
    {
        auto link = CADisplayLink::displayLinkWithTarget([fired](CADisplayLink& l)
                                                         { fired->push_back(l.timestamp()); });
        link->setFrameInterval(interval);
        link->addToRunLoop(RunLoop::main());
        links.push_back(link);
        return link;
    }

    // Six refreshes, one frame of the display apart.
    void refreshSixTimes()
    {
        for (int i = 0; i < 6; ++i)
        {
            // Time moves before the refresh, so refresh n of a round happens at start + n/60, with
            // n counted from 1.
            clock.advance(1.0 / 60.0);
            RunLoop::main().refresh();
        }
    }

    ManualClock clock{100.0};
    std::vector<std::shared_ptr<CADisplayLink>> links;
};

TEST_F(DisplayLinkTest, FiresEveryIntervalthRefreshWithTheRefreshTime)
{
    struct Case
    {
        int interval;
        std::vector<int> firingRefreshes;
    };
    // Interval 3 over six refreshes fires at the 3rd and 6th; 0 and negative intervals act as 1.
    const Case cases[] = {{1, {1, 2, 3, 4, 5, 6}},
                          {2, {2, 4, 6}},
                          {3, {3, 6}},
                          {0, {1, 2, 3, 4, 5, 6}},
                          {-4, {1, 2, 3, 4, 5, 6}}};
    for (const Case& c : cases)
    {
        std::vector<double> fired;
        // The clock runs on from case to case, so the expected times count from here and not from
        // 100.
        const double start = clock.now();
        auto link = scheduled(c.interval, &fired);
        refreshSixTimes();
        link->invalidate();
        std::vector<double> expected;
        for (int refresh : c.firingRefreshes)
            expected.push_back(start + refresh / 60.0);
        ASSERT_EQ(fired.size(), expected.size()) << "interval " << c.interval;
        // The clock adds 1/60 six times while the expected time is one division, so the two may
        // differ by rounding.
        for (std::size_t i = 0; i < fired.size(); ++i)
            EXPECT_NEAR(fired[i], expected[i], 1e-9) << "interval " << c.interval << ", firing " << i;
    }
}

TEST_F(DisplayLinkTest, SchedulingIsOnceAndInvalidationIsForGood)
{
    std::vector<double> fired;
    auto link = scheduled(1, &fired);
    link->addToRunLoop(RunLoop::main());
    EXPECT_EQ(RunLoop::main().displayLinkCount(), 1u) << "a link is on the run loop once";
    RunLoop::main().refresh();
    EXPECT_EQ(fired.size(), 1u);

    link->invalidate();
    link->addToRunLoop(RunLoop::main());
    RunLoop::main().refresh();
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(RunLoop::main().displayLinkCount(), 0u);
    EXPECT_FALSE(link->isValid());
}

TEST_F(DisplayLinkTest, ACallbackMayReplaceItsOwnLink)
{
    std::vector<std::string> calls;
    std::shared_ptr<CADisplayLink> second;
    auto first = CADisplayLink::displayLinkWithTarget(
        [&](CADisplayLink& self)
        {
            calls.push_back("first");
            self.invalidate();
            // The new link goes into a variable outside the callback, which keeps it alive after
            // the callback returns.
            second = CADisplayLink::displayLinkWithTarget([&](CADisplayLink&) { calls.push_back("second"); });
            second->addToRunLoop(RunLoop::main());
        });
    first->addToRunLoop(RunLoop::main());
    RunLoop::main().refresh();
    RunLoop::main().refresh();
    EXPECT_THAT(calls, ElementsAre("first", "second")) << "a link added during a refresh fires from the next";
    second->invalidate();
}

TEST_F(DisplayLinkTest, RunRefreshesUntilStopped)
{
    int pumps = 0;
    RunLoop::main().addSource(this, [&] { ++pumps; });
    std::vector<double> fired;
    auto link = CADisplayLink::displayLinkWithTarget(
        [&](CADisplayLink& l)
        {
            fired.push_back(l.timestamp());
            // Stopping from inside the third callback must keep a fourth refresh from happening,
            // hence exactly three firings below.
            if (fired.size() == 3)
                RunLoop::main().stop();
        });
    link->addToRunLoop(RunLoop::main());
    links.push_back(link);
    RunLoop::main().run();
    RunLoop::main().removeSource(this);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_GE(pumps, 3) << "events are pumped before every refresh";
    EXPECT_FALSE(RunLoop::main().isRunning());
}

} // namespace
} // namespace platform::uikit
