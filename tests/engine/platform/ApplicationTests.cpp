// The application object and the display link's driver of the director, on a manual host clock.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/platform/apple/DirectorCaller.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PreferredLanguages.h"
#include "platform/uikit/ApplicationNotifications.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/UIApplication.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;

// The smallest application that can be run: the test chooses whether the launch succeeds and
// counts how often it was asked for.
class TestApplication : public Application
{
public:
    bool applicationDidFinishLaunching() override
    {
        ++launches;
        return launchSucceeds;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    bool launchSucceeds = true;
    int launches = 0;
};

// Counts the frames the director runs and their delta times.
class FrameCounter : public Ref
{
public:
    void update(float dt) { deltas.push_back(dt); }
    std::vector<float> deltas;
};

// Runs a director from a display link whose refreshes and clock are moved by hand, so the delta
// times are exact and do not depend on the machine.
class DisplayLinkDriverTest : public DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        // The manual clock has to be in place before the director and the caller exist, since both
        // are timed against it.
        hostClock.install();
        platform::uikit::setApplicationState(platform::uikit::UIApplicationState::Active);
        director = startDirector();
        director->getScheduler()->scheduleUpdate(&counter, 0, false);
    }
    void TearDown() override
    {
        // The counter is a member of this fixture and was scheduled by address, so it must leave
        // the scheduler before the fixture goes away. The base TearDown comes last because the
        // director is still needed here.
        director->getScheduler()->unscheduleUpdate(&counter);
        KLDirectorCaller::destroy();
        platform::uikit::setHostClock(nullptr);
        platform::uikit::setApplicationState(platform::uikit::UIApplicationState::Active);
        DirectorTest::TearDown();
    }

    // One display refresh, a sixtieth of a second after the previous one.
    void refresh(double seconds = 1.0 / 60.0)
    {
        // The clock moves first, so the refresh already sees the new time; in the other order
        // every delta would lag one step behind.
        hostClock.advance(seconds);
        platform::uikit::RunLoop::main().refresh();
    }

    // Starting at 500 and not 0 exposes a tick measured from time 0: its delta would be about 500
    // seconds.
    platform::uikit::ManualClock hostClock{500.0};
    Director* director = nullptr;
    FrameCounter counter;
};

TEST_F(DisplayLinkDriverTest, TheIntervalIsRefreshesPerFrameTruncated)
{
    struct Case
    {
        float seconds;
        int interval;
    };
    // The interval is seconds times 60 with the fraction cut off: 0.049 gives 2.94 and so 2, and
    // 1/120 gives 0.5 and so 0. Values an int cannot hold need explicit handling, because
    // converting them is undefined in C++: 1e30 ends at the largest int and NAN at 0.
    const Case cases[] = {{1.0f / 60.0f, 1}, {1.0f / 30.0f, 2}, {1.0f / 120.0f, 0},
                          {0.049f, 2},       {-1.0f, -60},      {1e30f, 2147483647},
                          {NAN, 0}};
    TestApplication application;
    for (const Case& c : cases)
    {
        application.setAnimationInterval(c.seconds);
        KLDirectorCaller* caller = KLDirectorCaller::sharedDirectorCaller();
        EXPECT_EQ(caller->getInterval(), c.interval) << c.seconds;
        ASSERT_NE(caller->getDisplayLink(), nullptr) << "setting the interval starts a display link";
        // The link receives the number as computed, even 0 and -60.
        EXPECT_EQ(caller->getDisplayLink()->frameInterval(), c.interval);
    }
    // Seven intervals were set, so each new link must have replaced the one before it.
    EXPECT_EQ(platform::uikit::RunLoop::main().displayLinkCount(), 1u);
}

TEST_F(DisplayLinkDriverTest, EachRefreshRunsOneTickWithTheTimeSinceThePrevious)
{
    KLDirectorCaller* caller = KLDirectorCaller::sharedDirectorCaller();
    caller->startMainLoop();
    caller->startMainLoop();
    EXPECT_EQ(platform::uikit::RunLoop::main().displayLinkCount(), 1u) << "starting twice leaves one link";

    refresh(0.02);
    refresh(0.05);
    ASSERT_EQ(counter.deltas.size(), 2u);
    EXPECT_NEAR(counter.deltas[0], 0.02 + 1.0 / 60.0, 1e-6)
        << "the first tick counts from one frame interval before the caller was made, not from 0";
    EXPECT_NEAR(counter.deltas[1], 0.05, 1e-6);
    // The stamp is the host time of the latest tick, 500.07, and the next delta is measured from
    // it.
    EXPECT_DOUBLE_EQ(caller->getLastDisplayTime(), hostClock.now());

    caller->stopMainLoop();
    refresh();
    // The refresh after stopping adds no frame, because the link has left the run loop.
    EXPECT_EQ(counter.deltas.size(), 2u);
    EXPECT_EQ(platform::uikit::RunLoop::main().displayLinkCount(), 0u);
}

TEST_F(DisplayLinkDriverTest, TicksPauseWhileInactiveAndResynchroniseAfter)
{
    KLDirectorCaller* caller = KLDirectorCaller::sharedDirectorCaller();
    // An interval of 1/30 means 2 refreshes per frame, so the first two calls to refresh give a
    // single tick.
    caller->setAnimationInterval(1.0 / 30.0);
    refresh();
    refresh();
    ASSERT_EQ(counter.deltas.size(), 1u) << "every second refresh";

    platform::uikit::postApplicationWillResignActive();
    EXPECT_FALSE(caller->isAppActive());
    // Remembered to show that the skipped refreshes do not advance the stamp. At 2 refreshes per
    // frame, these ten would otherwise have produced ticks.
    const double before = caller->getLastDisplayTime();
    for (int i = 0; i < 10; ++i)
        refresh(1.0);
    EXPECT_EQ(counter.deltas.size(), 1u) << "no ticks while inactive";
    EXPECT_EQ(caller->getLastDisplayTime(), before) << "and the time stamp stays";

    platform::uikit::postApplicationDidBecomeActive();
    EXPECT_TRUE(caller->isAppActive());
    refresh();
    refresh();
    ASSERT_EQ(counter.deltas.size(), 2u);
    // The delta is 4/60, about 0.067 seconds. Without setting the clock back on activation, it
    // would include the ten seconds spent inactive and make the game jump.
    EXPECT_NEAR(counter.deltas[1], 2.0 / 60.0 + 2.0 / 60.0, 1e-6)
        << "two refreshes since becoming active, plus the interval the clock was set back by";
}

TEST_F(DisplayLinkDriverTest, ACallerMadeWhileInactiveWaitsForActivation)
{
    // The state has to be set before the first call to sharedDirectorCaller, because the caller
    // takes its active flag from it when it is made; SetUp left it active.
    platform::uikit::setApplicationState(platform::uikit::UIApplicationState::Inactive);
    KLDirectorCaller* caller = KLDirectorCaller::sharedDirectorCaller();
    EXPECT_FALSE(caller->isAppActive());
    caller->startMainLoop();
    refresh();
    // The loop was started, but a running link alone is not enough to tick.
    EXPECT_TRUE(counter.deltas.empty());
}

TEST_F(DisplayLinkDriverTest, RunStartsTheLoopOnlyAfterASuccessfulLaunch)
{
    TestApplication application;
    application.launchSucceeds = false;
    // run returns 0 for a failed launch as well, so the return value does not tell the two apart;
    // the absence of a display link does. It also returns at once and does not block until the
    // application ends.
    EXPECT_EQ(application.run(), 0);
    EXPECT_EQ(application.launches, 1);
    EXPECT_EQ(platform::uikit::RunLoop::main().displayLinkCount(), 0u);

    application.launchSucceeds = true;
    EXPECT_EQ(application.run(), 0);
    EXPECT_EQ(platform::uikit::RunLoop::main().displayLinkCount(), 1u);
    refresh();
    EXPECT_EQ(counter.deltas.size(), 1u);
}

TEST_F(DisplayLinkDriverTest, StartingTheAnimationRestartsTheDisplayLink)
{
    TestApplication application;
    // The setting goes through the director here and still reaches the shared caller: 1/30 becomes
    // 2 refreshes per frame.
    director->setAnimationInterval(1.0f / 30.0f);
    EXPECT_EQ(KLDirectorCaller::sharedDirectorCaller()->getInterval(), 2);
    refresh();
    refresh();
    ASSERT_EQ(counter.deltas.size(), 1u);
    // Zero exactly, unlike a caller started directly, whose first delta is the elapsed time plus
    // one interval.
    EXPECT_EQ(counter.deltas[0], 0.0f) << "the first frame after starting the animation has no delta";
}

class ApplicationTest : public ::testing::Test
{
protected:
    // These settings belong to the process and would leak into later tests. The opener matters
    // most: a test's lambda may capture its local variables by reference, and these are gone by
    // now.
    void TearDown() override
    {
        platform::foundation::resetPreferredLanguages();
        platform::foundation::setMainBundle({});
        platform::uikit::setURLOpener(nullptr);
    }
};

TEST_F(ApplicationTest, TheApplicationRegistersItselfOnce)
{
    // The instance is null before construction and again after the scope ends, so the constructor
    // registers the object and the destructor removes it.
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        TestApplication application;
        EXPECT_EQ(Application::getInstance(), &application);
        EXPECT_EQ(application.getTargetPlatform(), 6);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST_F(ApplicationTest, TheLanguageIsTheFirstPreferredLanguagesCode)
{
    TestApplication application;
    struct Case
    {
        const char* tag;
        const char* code;
        LanguageType language;
    };
    // The code is the first two characters of the tag, whatever separator follows. That turns yue
    // into yu, which matches no known language and falls back to English, and a tag of one
    // character is kept as it is.
    const Case cases[] = {{"pt-BR", "pt", LanguageType::Portuguese},   {"ru_RU", "ru", LanguageType::Russian},
                          {"zh-Hans-CN", "zh", LanguageType::Chinese}, {"de", "de", LanguageType::German},
                          {"yue-HK", "yu", LanguageType::English},     {"x", "x", LanguageType::English}};
    for (const Case& c : cases)
    {
        // The second entry is never used: for yue-HK the answer is English and not the French that
        // comes next in the list.
        platform::foundation::setPreferredLanguages({c.tag, "fr"});
        EXPECT_STREQ(application.getCurrentLanguageCode(), c.code) << c.tag;
        EXPECT_EQ(application.getCurrentLanguage(), c.language) << c.tag;
    }
    const char* first = application.getCurrentLanguageCode();
    platform::foundation::setPreferredLanguages({"ja-JP"});
    // A caller that needs the code for longer must copy it: the pointer read x before this call
    // and reads ja after it.
    EXPECT_EQ(application.getCurrentLanguageCode(), first) << "one buffer, overwritten by every call";
    EXPECT_STREQ(first, "ja");
}

TEST_F(ApplicationTest, VersionAndURLsComeFromThePlatform)
{
    TestApplication application;
    EXPECT_EQ(application.getVersion(), "") << "no version key";
    platform::foundation::setMainBundle({"com.example", {{"CFBundleShortVersionString", "2.14.1"}}});
    EXPECT_EQ(application.getVersion(), "2.14.1");

    std::vector<std::string> opened;
    platform::uikit::setURLOpener(
        [&](const std::string& url)
        {
            opened.push_back(url);
            return true;
        });
    EXPECT_TRUE(application.openURL("https://example.org/support"));
    ScopedLogCapture capture;
    // The text is refused before the opener is reached, so it does not appear in the list checked
    // below.
    EXPECT_FALSE(application.openURL("; rm -rf /"));
    EXPECT_TRUE(capture.contains("UIKIT: openURL refused: not a URL"));
    EXPECT_THAT(opened, ElementsAre("https://example.org/support"));
}

TEST_F(ApplicationTest, AnOpeningsOutcomeReachesTheMainThreadAtTheNextUpdate)
{
    TestApplication application;
    // The main-thread scheduler is global and the fixture does not restore it, so the test does so
    // itself.
    Scheduler* previous = Scheduler::getMainThreadScheduler();
    // adopt takes over the reference that new created. Taking another one would leave the
    // scheduler alive after the test.
    RefPtr<Scheduler> scheduler = RefPtr<Scheduler>::adopt(new Scheduler());
    Scheduler::setMainThreadScheduler(scheduler.get());
    for (const bool answer : {true, false})
    {
        platform::uikit::setURLOpener([answer](const std::string&) { return answer; });
        std::vector<bool> outcomes;
        // The return value gives the answer at once, while the callback is queued for the
        // scheduler. It is called for a failed opening too, with false.
        EXPECT_EQ(application.openURL("mailto:help@example.org",
                                      [&outcomes](bool opened) { outcomes.push_back(opened); }),
                  answer);
        EXPECT_TRUE(outcomes.empty()) << "not inside the call";
        scheduler->update(0.0f);
        EXPECT_EQ(outcomes, std::vector<bool>{answer});
        scheduler->update(0.0f);
        EXPECT_EQ(outcomes.size(), 1u) << "once";
    }
    // Must come before the local RefPtr is destroyed, or the global would still point at a deleted
    // scheduler. The checks above are all EXPECT, so a failure does not skip this line.
    Scheduler::setMainThreadScheduler(previous);
}

} // namespace
} // namespace kiln::testing
