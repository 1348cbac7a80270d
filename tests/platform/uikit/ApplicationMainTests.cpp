#include "platform/uikit/ApplicationMain.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/metal/Metal.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/EAGLView.h"
#include "platform/uiscreen/Screen.h"
#include "tests/platform/uikit/SdlEvents.h"

#include <gtest/gtest.h>

#include <csignal>

#include <memory>
#include <string>
#include <vector>

namespace platform::uikit
{
namespace
{

// What the delegate heard and which notifications were posted, in one order.
struct Journal
{
    std::vector<std::string> entries;
};

class RecordingAppDelegate : public UIApplicationDelegate
{
public:
    RecordingAppDelegate(Journal& journal_, bool launches_ = true) : journal(journal_), launches(launches_) {}
    bool didFinishLaunchingWithOptions(UIApplication&, const LaunchOptions&) override
    {
        journal.entries.push_back("delegate:didFinishLaunching");
        return launches;
    }
    void applicationDidBecomeActive(UIApplication&) override
    {
        journal.entries.push_back(applicationState() == UIApplicationState::Active ? "delegate:active"
                                                                                   : "delegate:active?");
    }
    void applicationWillResignActive(UIApplication&) override
    {
        journal.entries.push_back("delegate:resign");
    }
    void applicationDidEnterBackground(UIApplication&) override
    {
        journal.entries.push_back("delegate:background");
    }
    void applicationWillEnterForeground(UIApplication&) override
    {
        journal.entries.push_back("delegate:foreground");
    }
    void applicationWillTerminate(UIApplication&) override
    {
        journal.entries.push_back("delegate:terminate");
    }
    void applicationDidReceiveMemoryWarning(UIApplication&) override
    {
        journal.entries.push_back("delegate:memory");
    }

    Journal& journal;
    bool launches;
};

class ApplicationMainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& center = foundation::NotificationCenter::defaultCenter();
        for (std::string_view name :
             {UIApplicationDidFinishLaunchingNotification, UIApplicationDidBecomeActiveNotification,
              UIApplicationWillResignActiveNotification, UIApplicationDidEnterBackgroundNotification,
              UIApplicationWillEnterForegroundNotification, UIApplicationWillTerminateNotification,
              UIApplicationDidReceiveMemoryWarningNotification, UIApplicationBackRequestNotification})
            center.addObserver(this, std::string(name),
                               [this, name] { journal.entries.push_back(std::string(name)); });
    }
    void TearDown() override { foundation::NotificationCenter::defaultCenter().removeObserver(this); }

    std::unique_ptr<UIApplication> launched()
    {
        auto application = std::make_unique<UIApplication>(std::make_unique<RecordingAppDelegate>(journal));
        EXPECT_TRUE(application->launch());
        journal.entries.clear();
        return application;
    }

    std::vector<std::string> take() { return std::exchange(journal.entries, {}); }

    Journal journal;
};

using Entries = std::vector<std::string>;

TEST_F(ApplicationMainTest, LaunchingTellsTheDelegateThenPostsThenBecomesActive)
{
    UIApplication application(std::make_unique<RecordingAppDelegate>(journal));
    EXPECT_EQ(UIApplication::sharedApplication(), &application);
    EXPECT_EQ(applicationState(), UIApplicationState::Inactive);
    EXPECT_TRUE(application.launch());
    EXPECT_EQ(take(), (Entries{"delegate:didFinishLaunching", "UIApplicationDidFinishLaunchingNotification",
                               "delegate:active", "UIApplicationDidBecomeActiveNotification"}));
    EXPECT_EQ(applicationState(), UIApplicationState::Active);
    EXPECT_FALSE(application.launch());
    EXPECT_TRUE(take().empty());
}

TEST_F(ApplicationMainTest, AFailedLaunchPostsNothingAndStaysInactive)
{
    UIApplication application(std::make_unique<RecordingAppDelegate>(journal, false));
    EXPECT_FALSE(application.launch());
    EXPECT_EQ(take(), (Entries{"delegate:didFinishLaunching"}));
    application.handleWindowEvent(WindowEvent::FocusGained);
    EXPECT_EQ(applicationState(), UIApplicationState::Inactive);
    EXPECT_TRUE(take().empty());
}

TEST_F(ApplicationMainTest, WindowEventsMapToTheLifeCycle)
{
    const auto application = launched();
    struct Step
    {
        WindowEvent event;
        Entries entries;
        UIApplicationState state;
    };
    const std::vector<Step> steps = {
        {WindowEvent::FocusLost,
         {"delegate:resign", "UIApplicationWillResignActiveNotification"},
         UIApplicationState::Inactive},
        {WindowEvent::FocusLost, {}, UIApplicationState::Inactive},
        {WindowEvent::FocusGained,
         {"delegate:active", "UIApplicationDidBecomeActiveNotification"},
         UIApplicationState::Active},
        {WindowEvent::Minimized,
         {"delegate:resign", "UIApplicationWillResignActiveNotification", "delegate:background",
          "UIApplicationDidEnterBackgroundNotification"},
         UIApplicationState::Background},
        {WindowEvent::FocusGained, {}, UIApplicationState::Background},
        {WindowEvent::Minimized, {}, UIApplicationState::Background},
        {WindowEvent::Restored,
         {"delegate:foreground", "UIApplicationWillEnterForegroundNotification", "delegate:active",
          "UIApplicationDidBecomeActiveNotification"},
         UIApplicationState::Active},
        {WindowEvent::Restored, {}, UIApplicationState::Active},
        {WindowEvent::Closed,
         {"delegate:resign", "UIApplicationWillResignActiveNotification", "delegate:background",
          "UIApplicationDidEnterBackgroundNotification", "delegate:terminate",
          "UIApplicationWillTerminateNotification"},
         UIApplicationState::Background},
        {WindowEvent::FocusGained, {}, UIApplicationState::Background},
        {WindowEvent::Closed, {}, UIApplicationState::Background},
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        application->handleWindowEvent(steps[i].event);
        EXPECT_EQ(take(), steps[i].entries) << "step " << i;
        EXPECT_EQ(applicationState(), steps[i].state) << "step " << i;
    }
    EXPECT_TRUE(application->isTerminated());
}

TEST_F(ApplicationMainTest, ClosingFromTheBackgroundOnlyTerminates)
{
    const auto application = launched();
    application->handleWindowEvent(WindowEvent::Minimized);
    take();
    application->receiveMemoryWarning();
    application->handleWindowEvent(WindowEvent::Closed);
    EXPECT_EQ(take(), (Entries{"delegate:memory", "UIApplicationDidReceiveMemoryWarningNotification",
                               "delegate:terminate", "UIApplicationWillTerminateNotification"}));
}

// The platform view turns SDL's window events and the Escape key into the above.
class ApplicationWindowEventsTest : public ApplicationMainTest
{
protected:
    void SetUp() override
    {
        ApplicationMainTest::SetUp();
        metal::setDefaultDeviceKind(metal::DeviceKind::RECORDING);
        view = KLEAGLView::viewWithFrame(makeRect(0, 0, 400, 800));
        ASSERT_TRUE(view);
    }
    void TearDown() override
    {
        view.reset();
        uiscreen::resetScreenAnswers();
        metal::setDefaultDeviceKind(metal::DeviceKind::OPENGL);
        ApplicationMainTest::TearDown();
    }
    static SDL_Event window(Uint8 event)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }
    void handle(std::vector<SDL_Event> events) { view->handleEvents(events.data(), events.size()); }

    std::shared_ptr<KLEAGLView> view;
};

TEST_F(ApplicationWindowEventsTest, FocusIconifyAndCloseReachTheApplication)
{
    const auto application = launched();
    // Iconifying: focus goes first, then the window is minimised; restoring gives focus back last.
    handle({window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_EQ(take(), (Entries{"delegate:resign", "UIApplicationWillResignActiveNotification",
                               "delegate:background", "UIApplicationDidEnterBackgroundNotification"}));
    handle({window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(take(), (Entries{"delegate:foreground", "UIApplicationWillEnterForegroundNotification",
                               "delegate:active", "UIApplicationDidBecomeActiveNotification"}));
    handle({window(SDL_WINDOWEVENT_MOVED), window(SDL_WINDOWEVENT_EXPOSED)});
    EXPECT_TRUE(take().empty());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    handle({quit});
    EXPECT_EQ(take(), (Entries{"delegate:resign", "UIApplicationWillResignActiveNotification",
                               "delegate:background", "UIApplicationDidEnterBackgroundNotification",
                               "delegate:terminate", "UIApplicationWillTerminateNotification"}));
}

TEST_F(ApplicationWindowEventsTest, EscapePostsOneBackRequestPerPress)
{
    const auto application = launched();
    SDL_Event held = test::key(SDLK_ESCAPE);
    held.key.repeat = 1;
    handle({test::key(SDLK_ESCAPE), held, test::key(SDLK_a), test::key(SDLK_ESCAPE)});
    EXPECT_EQ(take(),
              (Entries{"UIApplicationBackRequestNotification", "UIApplicationBackRequestNotification"}));
}

TEST_F(ApplicationMainTest, TheMainLoopRunsUntilTheWindowClosesAndTerminatesOnce)
{
    struct ClosingDelegate : RecordingAppDelegate
    {
        using RecordingAppDelegate::RecordingAppDelegate;
        bool didFinishLaunchingWithOptions(UIApplication& application, const LaunchOptions& options) override
        {
            RecordingAppDelegate::didFinishLaunchingWithOptions(application, options);
            // The first pump of the loop closes the window.
            RunLoop::main().addSource(this,
                                      [&application] { application.handleWindowEvent(WindowEvent::Closed); });
            return true;
        }
        ~ClosingDelegate() override { RunLoop::main().removeSource(this); }
    };
    char name[] = "velmora";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(UIApplicationMain(1, argv, [this] { return std::make_unique<ClosingDelegate>(journal); }), 0);
    const Entries entries = take();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), "delegate:didFinishLaunching");
    EXPECT_EQ(entries.back(), "UIApplicationWillTerminateNotification");
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "delegate:terminate"), 1);
    EXPECT_EQ(UIApplication::sharedApplication(), nullptr);
    EXPECT_EQ(
        UIApplicationMain(1, argv, [this] { return std::make_unique<RecordingAppDelegate>(journal, false); }),
        1);
}

TEST_F(ApplicationMainTest, ATerminationSignalEndsTheLoopAsAClosedWindowDoes)
{
    struct SignalledDelegate : RecordingAppDelegate
    {
        SignalledDelegate(Journal& journal, int signal) : RecordingAppDelegate(journal), signal(signal) {}
        bool didFinishLaunchingWithOptions(UIApplication& application, const LaunchOptions& options) override
        {
            RecordingAppDelegate::didFinishLaunchingWithOptions(application, options);
            RunLoop::main().addSource(this, [this] { std::raise(signal); });
            return true;
        }
        ~SignalledDelegate() override { RunLoop::main().removeSource(this); }
        int signal;
    };
    char name[] = "velmora";
    char* argv[] = {name, nullptr};
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(signal);
        EXPECT_EQ(
            UIApplicationMain(1, argv, [&] { return std::make_unique<SignalledDelegate>(journal, signal); }),
            0);
        const Entries entries = take();
        EXPECT_EQ(std::count(entries.begin(), entries.end(), "delegate:background"), 1) << "the game saves";
        EXPECT_EQ(std::count(entries.begin(), entries.end(), "delegate:terminate"), 1);
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back(), "UIApplicationWillTerminateNotification");
        struct sigaction after
        {
        };
        sigaction(signal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, SIG_DFL) << "the signal's own action is back once the loop has ended";
    }
}

} // namespace
} // namespace platform::uikit
