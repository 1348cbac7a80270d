/*
 * Exercises the iOS application object from two sides: the values it reads from the bundle and
 * locale, and the way it passes system events on to handlers. Posted notifications or direct
 * Dispatch calls walk the registered handlers, which append to a log whose order the tests
 * compare. Handlers are registered by raw pointer, either by hand with AddHandler and
 * RemoveHandler or through a scoped ApplicationSubscription.
 */
#include "framework/System/Application.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PreferredLanguages.h"
#include "platform/uikit/ApplicationMain.h"
#include "platform/uikit/ApplicationNotifications.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace QethGames::System;
namespace foundation = platform::foundation;
namespace uikit = platform::uikit;

// Bundle, locale and preferred languages are global settings, so each test starts from the same
// Russian setup and TearDown puts them back for whatever runs next.
class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        foundation::setMainBundle({"com.example.velmora", {{"CFBundleShortVersionString", "2.1"}}});
        foundation::setCurrentLocale({"ru", "RU"});
        foundation::setPreferredLanguages({"ru-RU", "en"});
    }
    void TearDown() override
    {
        foundation::setMainBundle({});
        foundation::resetCurrentLocale();
        foundation::resetPreferredLanguages();
    }
};

// Writes "name:event" into a log shared by several handlers, which makes the calling order
// visible. The log is held by reference and must outlive the recorder.
class Recorder : public IApplicationHandler
{
public:
    Recorder(std::string name_, std::vector<std::string>& log_) : name(std::move(name_)), log(log_) {}
    void OnResumeApplication() override { log.push_back(name + ":resume"); }
    void OnPauseApplication() override
    {
        log.push_back(name + ":pause");
        // Runs after the entry is logged, so a callback that changes the registrations cannot hide
        // this handler's own call.
        if (onPause)
            onPause();
    }
    void OnMemoryWarning() override { log.push_back(name + ":memory"); }
    void OnBackAction() override { log.push_back(name + ":back"); }

    std::string name;
    std::vector<std::string>& log;
    std::function<void()> onPause;
};

TEST_F(ApplicationTest, ReadsBundleAndLocaleValues)
{
    iOS::Application application;
    EXPECT_EQ(application.GetBundleIdentifier(), "com.example.velmora");
    EXPECT_EQ(application.GetVersion(), "2.1");
    EXPECT_EQ(application.GetLanguage(), "ru");
    EXPECT_EQ(application.GetCountry(), "RU");

    foundation::setMainBundle({});
    foundation::setCurrentLocale({});
    // A new object is built after the globals are emptied; absent values come back as empty
    // strings.
    iOS::Application bare;
    EXPECT_EQ(bare.GetBundleIdentifier(), "");
    EXPECT_EQ(bare.GetVersion(), "");
    EXPECT_EQ(bare.GetLanguage(), "");
    EXPECT_EQ(bare.GetCountry(), "");
}

TEST_F(ApplicationTest, PicksThePreferredSupportedLanguage)
{
    iOS::Application application;
    const std::vector<std::string_view> supported{"en", "ru"};
    // The user's order decides, not the order of the supported list: "ru-RU" comes first and
    // matches "ru", although "en" is listed earlier in supported.
    const std::string_view russian = application.GetPreferredLanguage(supported);
    EXPECT_EQ(russian, "ru");
    // Comparing pointers shows that the view refers to the caller's own storage, so it is valid
    // only as long as that text is.
    EXPECT_EQ(russian.data(), supported[1].data()); // one of the given codes
    foundation::setPreferredLanguages({"de-DE", "fr"});
    // Neither "de-DE" nor "fr" is supported, so the answer is "en", the first supported entry; an
    // empty list gives an empty view.
    EXPECT_EQ(application.GetPreferredLanguage(supported), "en");
    EXPECT_EQ(application.GetPreferredLanguage({}), "");
}

TEST_F(ApplicationTest, NotificationsWalkHandlersInPriorityOrder)
{
    std::vector<std::string> log;
    auto application = std::make_shared<iOS::Application>();
    Recorder late("late", log);
    Recorder first("first", log);
    Recorder second("second", log);
    // Added first but called last: the lower priority number runs earlier, and the two
    // subscriptions below, which pass no priority, come before 5 and keep their registration
    // order.
    application->AddHandler(&late, 5);
    ApplicationSubscription a(application, &first);
    ApplicationSubscription b(application, &second);
    uikit::postApplicationDidEnterBackground();
    uikit::postApplicationWillEnterForeground();
    uikit::postApplicationDidReceiveMemoryWarning();
    uikit::postBackRequest();
    EXPECT_EQ(log, (std::vector<std::string>{"first:pause", "second:pause", "late:pause", "first:resume",
                                             "second:resume", "late:resume", "first:memory", "second:memory",
                                             "late:memory", "first:back", "second:back", "late:back"}));
    // No subscription owns this registration, so it is removed by hand before the recorder goes
    // out of scope.
    application->RemoveHandler(&late);
}

TEST_F(ApplicationTest, HandlersMayLeaveAndJoinDuringAWalk)
{
    std::vector<std::string> log;
    auto application = std::make_shared<iOS::Application>();
    Recorder leaver("leaver", log);
    Recorder stayer("stayer", log);
    Recorder newcomer("newcomer", log);
    // Held by pointer so that the callback can end the subscription in the middle of a walk.
    auto leaving = std::make_unique<ApplicationSubscription>(application, &leaver);
    ApplicationSubscription staying(application, &stayer);
    std::unique_ptr<ApplicationSubscription> joined;
    leaver.onPause = [&]
    {
        leaving.reset(); // removes itself from inside the walk
        joined = std::make_unique<ApplicationSubscription>(application, &newcomer);
    };
    application->DispatchPause();
    // The removal does not make the walk skip stayer, and newcomer, added during the walk, is not
    // called until the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"leaver:pause", "stayer:pause"}));
    log.clear();
    application->DispatchPause();
    EXPECT_EQ(log, (std::vector<std::string>{"stayer:pause", "newcomer:pause"}));
}

TEST_F(ApplicationTest, ObserverStopsListeningWithTheApplication)
{
    auto& center = foundation::NotificationCenter::defaultCenter();
    const std::string background(uikit::UIApplicationDidEnterBackgroundNotification);
    // The center is shared by the whole process, so the count is compared with a baseline rather
    // than with zero.
    const std::size_t before = center.observerCount(background);
    std::vector<std::string> log;
    Recorder handler("h", log);
    {
        iOS::Application application;
        EXPECT_EQ(center.observerCount(background), before + 1);
        application.AddHandler(&handler);
        // Adds no entry: the log checked at the end holds only the pause.
        application.HandleBackAction(); // nothing on this platform
        uikit::postApplicationDidEnterBackground();
        application.RemoveHandler(&handler);
    }
    // Back at the baseline, so destroying the application also removed its observer.
    EXPECT_EQ(center.observerCount(background), before);
    uikit::postApplicationDidEnterBackground(); // no application left to call
    EXPECT_EQ(log, (std::vector<std::string>{"h:pause"}));
}

TEST_F(ApplicationTest, SubscriptionRegistersOnceAndLeavesOnDestruction)
{
    std::vector<std::string> log;
    auto application = std::make_shared<iOS::Application>();
    Recorder handler("h", log);
    {
        ApplicationSubscription subscription(application, &handler);
        EXPECT_TRUE(subscription.IsRegistered());
        application->DispatchMemoryWarning();
    }
    // The subscription's scope has ended, so this dispatch adds nothing and the log keeps its
    // single "h:memory".
    application->DispatchMemoryWarning();
    // A null application is accepted and simply leaves the subscription unregistered.
    ApplicationSubscription none(nullptr, &handler);
    EXPECT_FALSE(none.IsRegistered());
    EXPECT_EQ(log, (std::vector<std::string>{"h:memory"}));
}
} // namespace
