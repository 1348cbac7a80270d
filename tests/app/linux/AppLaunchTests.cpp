/*
 * Launches the application shell on the fixture's screen and checks what follows: the order of
 * client calls, the choice of resolution, pausing and redrawing, opening a URL, and the step from
 * launch layer to root. Tests set up the fixture first, call launch, then drive frames with
 * refresh. The fixture's complete stands for the launch layer being done, and calling it brings on
 * the root. The last part swaps in its own engine delegate to record size reports.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "app/linux/KilnLauncher.h"
#include "app/linux/RootViewController.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/GLView.h"
#include "engine/platform/apple/GLViewImpl.h"
#include "tests/app/linux/AppShellTestSupport.h"

namespace
{
using platform::analytics::RecordedCall;
using velmora::test::AppShellTest;

TEST_F(AppShellTest, LaunchStartsTheClientsInOrderThenRunsTheEngineOnTheLaunchLayer)
{
    ASSERT_TRUE(launch());
    // The whole list is compared, so an extra, missing or reordered call fails the test.
    const std::vector<RecordedCall> expected = {
        {"social-app-events", "didFinishLaunching", {{"options", "0"}}},
        {"attribution", "setDeveloperKey", {{"developerKey", "present"}}},
        {"attribution", "setAppleAppID", {{"appID", "absent"}}},
        {"attribution", "waitForTrackingAuthorization", {{"timeoutSeconds", "60"}}},
        {"product-analytics", "initialize", {{"apiKey", "present"}}},
        {"measurement", "configure", {}},
        {"social-app-events", "activateApp", {}},
    };
    EXPECT_EQ(platform::analytics::recordedCalls(), expected);

    auto* controller = static_cast<AppController*>(application->delegate());
    ASSERT_NE(controller->viewController(), nullptr);
    ASSERT_NE(controller->kilnLauncher(), nullptr);
    EXPECT_EQ(controller->window(), nullptr);
    const auto& platformView = controller->viewController()->view();
    ASSERT_NE(platformView, nullptr);
    EXPECT_FALSE(platformView->isMultipleTouchEnabled());
    EXPECT_EQ(controller->viewController()->supportedInterfaceOrientations(),
              RootViewController::Portrait | RootViewController::LandscapeLeft |
                  RootViewController::LandscapeRight);

    kiln::Director* director = kiln::Director::getInstance();
    auto* view = static_cast<kiln::GLViewImpl*>(director->getOpenGLView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getPlatformView(), platformView.get());
    EXPECT_EQ(view->getFrameSize().width, 1242);
    EXPECT_EQ(view->getFrameSize().height, 2688);
    // The frame is 1242 x 2688 and the width is fixed at 828, a factor of 1.5, so the design
    // height is 2688 / 1.5 = 1792. The content scale is the same 1.5 and goes with the "3x"
    // folder.
    EXPECT_EQ(view->getDesignResolutionSize().width, 828);
    EXPECT_EQ(view->getDesignResolutionSize().height, 1792);
    EXPECT_EQ(view->getResolutionPolicy(), static_cast<int>(kiln::ResolutionPolicy::FIXED_WIDTH));
    EXPECT_EQ(director->getContentScaleFactor(), 1.5f);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(kiln::FileUtils::getInstance()->fullPathForFilename("probe.txt"),
              bundle.path() + "/3x/probe.txt");

    refresh();
    kiln::Node* layer = shown("LaunchLayer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(launchSize, kiln::Vec2(828, 1792));
    // The root must not be built while the launch layer is showing; only the completion starts it.
    EXPECT_EQ(rootsBuilt, 0);

    ASSERT_TRUE(complete);
    complete();
    refresh();
    EXPECT_NE(shown("Root"), nullptr);
    EXPECT_EQ(shown("LaunchLayer"), nullptr);
    // A second call must neither build another root nor replace the scene.
    complete();
    refresh();
    EXPECT_EQ(rootsBuilt, 1) << "the completion runs once";
}

TEST_F(AppShellTest, TheFrameChoosesTheDesignWidthContentScaleAndFolder)
{
    struct Case
    {
        double width, height, scale;
        float designWidth, contentScale;
        const char* folder;
    };
    // The screen's scale alone does not choose the folder: 834 points at scale 2 make 1668 pixels
    // and get "3x", while 640 pixels at the same scale get "2x". The two squarer frames get wider
    // designs, and with the width fixed both come to nearly the same height: 1132 x 2388 / 1668
    // and 913 x 1136 / 640 are each about 1621.
    const Case cases[] = {
        {390, 844, 3, 828, 1.5f, "3x"},                                  // 1170 x 2532
        {834, 1194, 2, 1132, 1.5f, "3x"},                                // 1668 x 2388
        {320, 568, 2, 913, 1.f, "2x"},                                   // 640 x 1136
        {600, 1200, 1, 828, 1.f, "2x"},   {414, 896, 1, 828, 1.f, "2x"}, // the desktop's window
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        // The screen has to be set before launch, where the view and its resolution are made.
        useScreen(c.width, c.height, c.scale);
        ASSERT_TRUE(launch());
        kiln::Director* director = kiln::Director::getInstance();
        EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize().width, c.designWidth);
        EXPECT_EQ(director->getContentScaleFactor(), c.contentScale);
        EXPECT_EQ(kiln::FileUtils::getInstance()->fullPathForFilename("probe.txt"),
                  bundle.path() + "/" + c.folder + "/probe.txt");
        // Each case needs a fresh fixture, as launch has already run in this one. Ending with
        // SetUp keeps the pair balanced, because the framework calls TearDown once more after the
        // test.
        TearDown();
        SetUp();
    }
}

TEST_F(AppShellTest, BackgroundStopsDrawingAndTheForegroundStartsItAgain)
{
    ASSERT_TRUE(launch());
    refresh();
    kiln::Director* director = kiln::Director::getInstance();
    EXPECT_FALSE(director->isAnimationInvalid());
    application->handleWindowEvent(platform::uikit::WindowEvent::Minimized);
    EXPECT_TRUE(director->isAnimationInvalid());
    // The count is taken after the window is minimised, so frames drawn earlier do not matter;
    // three refreshes must then add none.
    const unsigned int frames = director->getTotalFrames();
    refresh(3);
    EXPECT_EQ(director->getTotalFrames(), frames);
    application->handleWindowEvent(platform::uikit::WindowEvent::Restored);
    EXPECT_FALSE(director->isAnimationInvalid());
    refresh(2);
    EXPECT_GT(director->getTotalFrames(), frames);
    // Becoming active again tells the social client each time.
    const auto calls = platform::analytics::recordedCalls();
    // One call comes from the launch and one from the restore.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), RecordedCall{"social-app-events", "activateApp", {}}),
              2);
}

// Another program's window opened over the game's and closed while the game has no focus: each window
// event that may have lost the picture draws the scene once, as it stands, with no game time passing; the
// ticks go on only when the focus comes back.
TEST_F(AppShellTest, AWindowUncoveredWhileInactiveIsDrawnOnceWithoutGameTime)
{
    ASSERT_TRUE(launch());
    refresh();
    complete();
    refresh(2);
    ASSERT_NE(shown("Root"), nullptr);
    kiln::Director* director = kiln::Director::getInstance();
    const auto& platformView = static_cast<AppController*>(application->delegate())->viewController()->view();
    const std::shared_ptr<platform::metal::MetalLayer>& layer = platformView->layer();
    ASSERT_NE(layer, nullptr);
    // With this on, a redraw of the same picture would normally not be presented, so a growing
    // count below shows that the lost picture was presented on purpose.
    layer->setSkipsUnchangedFrames(true); // as in a window: a still screen is not presented again

    double gameTime = 0;
    int updates = 0;
    int draws = 0;
    int key = 0; // the scheduled function's target
    // The address of key identifies this function to the scheduler, and the same address and name
    // take it off at the end.
    director->getScheduler()->schedule([&](float delta) { gameTime += delta; }, &key, 0.0f, false,
                                       "game time");
    kiln::EventDispatcher* events = director->getEventDispatcher();
    // These callbacks, like the scheduled one, refer to local variables and must be removed before
    // the test returns. From here on only EXPECT checks are used, since a failing ASSERT would
    // return early and skip the removal.
    kiln::EventListenerCustom* updated = events->addCustomEventListener(
        kiln::Director::EVENT_BEFORE_UPDATE, [&](kiln::EventCustom*) { ++updates; });
    kiln::EventListenerCustom* drawn = events->addCustomEventListener(kiln::Director::EVENT_AFTER_DRAW,
                                                                      [&](kiln::EventCustom*) { ++draws; });
    refresh(2);

    application->handleWindowEvent(platform::uikit::WindowEvent::FocusLost);
    // The baselines are read after the focus is lost, so the two ticks before it are not counted.
    const unsigned int frames = director->getTotalFrames();
    const std::uint64_t presented = layer->presentedFrames();
    const double timeBefore = gameTime;
    const int updatesBefore = updates;
    const int drawsBefore = draws;
    refresh(3);
    EXPECT_EQ(director->getTotalFrames(), frames) << "no ticks while inactive";

    const std::uint8_t lost[] = {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN,
                                 SDL_WINDOWEVENT_SIZE_CHANGED};
    for (std::size_t i = 0; i < std::size(lost); ++i)
    {
        SCOPED_TRACE(static_cast<int>(lost[i]));
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = lost[i];
        platformView->handleEvents(&event, 1);
        refresh(3);
        // After the first event one extra frame is expected, after the third three. The three
        // refreshes in each round show that an event is used up by one drawing and does not
        // repeat.
        const auto count = static_cast<unsigned int>(i + 1);
        EXPECT_EQ(director->getTotalFrames(), frames + count) << "one frame for each event";
        EXPECT_EQ(layer->presentedFrames(), presented + count) << "presented, though unchanged";
        EXPECT_EQ(draws, drawsBefore + static_cast<int>(count)) << "with its draw events";
        EXPECT_EQ(updates, updatesBefore) << "no scheduler update";
        EXPECT_EQ(gameTime, timeBefore) << "no game time";
        EXPECT_FALSE(director->isPaused()) << "the director is left as it was";
    }

    // With the focus back the ticks go on, and the time away is not replayed.
    application->handleWindowEvent(platform::uikit::WindowEvent::FocusGained);
    refresh(2);
    // Three redraws and two ticks make five frames past the baseline.
    EXPECT_EQ(director->getTotalFrames(), frames + std::size(lost) + 2);
    EXPECT_GT(updates, updatesBefore);
    // Two ticks of at most 1/60 second each; the small margin allows for rounding. Time spent
    // inactive would push the sum over this limit.
    EXPECT_LE(gameTime - timeBefore, 2.0 / 60.0 + 1e-6);
    director->getScheduler()->unschedule("game time", &key);
    events->removeEventListener(updated);
    events->removeEventListener(drawn);
}

TEST_F(AppShellTest, OpeningAURLAnswersWhatTheSocialClientAnswers)
{
    ASSERT_TRUE(launch());
    EXPECT_FALSE(application->openURL("velmora://gift?code=1"));
    // The recorded URL ends before the query, so the code is not passed on. The outer parentheses
    // keep the macro from splitting the braces at their commas.
    EXPECT_EQ(platform::analytics::recordedCalls().back(),
              (RecordedCall{"social-app-events", "openURL", {{"url", "velmora://gift"}, {"options", "0"}}}));
}

TEST_F(AppShellTest, ARootThatCannotBeBuiltEndsTheProgramWithAnError)
{
    // Launch still succeeds with this set: the root is built only on completion, so that is where
    // the failure shows.
    rootBuilds = false;
    kiln::ScopedLogCapture log;
    ASSERT_TRUE(launch());
    refresh();
    complete();
    EXPECT_TRUE(engine->Failed());
    EXPECT_TRUE(application->isTerminated());
    EXPECT_TRUE(log.contains("LAUNCH: the application's root could not be built; the program ends"));
    EXPECT_NE(shown("LaunchLayer"), nullptr) << "nothing replaces the launch scene";
}

TEST_F(AppShellTest, WithoutALaunchLayerTheRootComesAtOnce)
{
    // Without a layer nothing could call complete, so the test never does; the root has to appear
    // from the refreshes alone.
    screens.launchLayer = nullptr;
    kiln::ScopedLogCapture log;
    ASSERT_TRUE(launch());
    refresh(2);
    EXPECT_NE(shown("Root"), nullptr);
    EXPECT_TRUE(log.contains("LAUNCH: the launch layer could not be made"));
}
} // namespace

namespace
{
// Keeps each reported size in order, so a test can check both the values and how many reports
// came.
class SizeRecordingDelegate : public AppDelegate
{
public:
    using AppDelegate::AppDelegate;
    void applicationScreenSizeChanged(int width, int height) override { sizes.emplace_back(width, height); }
    std::vector<std::pair<int, int>> sizes;
};

TEST_F(AppShellTest, ARotationReportsTheViewsPixelsToTheEngineApplication)
{
    auto recording = std::make_unique<SizeRecordingDelegate>(screens);
    // The plain pointer is taken before ownership moves to engine and stays good while engine
    // holds the delegate.
    SizeRecordingDelegate* delegate = recording.get();
    engine = std::move(recording);
    application = std::make_unique<platform::uikit::UIApplication>(std::make_unique<AppController>(nullptr));
    ASSERT_TRUE(application->launch());
    static_cast<AppController*>(application->delegate())
        ->viewController()
        ->didRotateFromInterfaceOrientation();
    // The size is in pixels, not the 828 x 1792 of the design. A single entry also shows that the
    // launch reported none of its own.
    EXPECT_EQ(delegate->sizes, (std::vector<std::pair<int, int>>{{1242, 2688}}));
}
} // namespace
