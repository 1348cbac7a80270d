#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/linux/KilnLauncher.h"
#include "app/linux/RootViewController.h"
#include "engine/base/Log.h"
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
    EXPECT_EQ(rootsBuilt, 0);

    ASSERT_TRUE(complete);
    complete();
    refresh();
    EXPECT_NE(shown("Root"), nullptr);
    EXPECT_EQ(shown("LaunchLayer"), nullptr);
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
    const Case cases[] = {
        {390, 844, 3, 828, 1.5f, "3x"},                                  // 1170 x 2532
        {834, 1194, 2, 1132, 1.5f, "3x"},                                // 1668 x 2388
        {320, 568, 2, 913, 1.f, "2x"},                                   // 640 x 1136
        {600, 1200, 1, 828, 1.f, "2x"},   {414, 896, 1, 828, 1.f, "2x"}, // the desktop's window
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        useScreen(c.width, c.height, c.scale);
        ASSERT_TRUE(launch());
        kiln::Director* director = kiln::Director::getInstance();
        EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize().width, c.designWidth);
        EXPECT_EQ(director->getContentScaleFactor(), c.contentScale);
        EXPECT_EQ(kiln::FileUtils::getInstance()->fullPathForFilename("probe.txt"),
                  bundle.path() + "/" + c.folder + "/probe.txt");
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
    const unsigned int frames = director->getTotalFrames();
    refresh(3);
    EXPECT_EQ(director->getTotalFrames(), frames);
    application->handleWindowEvent(platform::uikit::WindowEvent::Restored);
    EXPECT_FALSE(director->isAnimationInvalid());
    refresh(2);
    EXPECT_GT(director->getTotalFrames(), frames);
    // Becoming active again tells the social client each time.
    const auto calls = platform::analytics::recordedCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), RecordedCall{"social-app-events", "activateApp", {}}),
              2);
}

TEST_F(AppShellTest, OpeningAURLAnswersWhatTheSocialClientAnswers)
{
    ASSERT_TRUE(launch());
    EXPECT_FALSE(application->openURL("velmora://gift?code=1"));
    EXPECT_EQ(platform::analytics::recordedCalls().back(),
              (RecordedCall{"social-app-events", "openURL", {{"url", "velmora://gift"}, {"options", "0"}}}));
}

TEST_F(AppShellTest, ARootThatCannotBeBuiltEndsTheProgramWithAnError)
{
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
    SizeRecordingDelegate* delegate = recording.get();
    engine = std::move(recording);
    application = std::make_unique<platform::uikit::UIApplication>(std::make_unique<AppController>(nullptr));
    ASSERT_TRUE(application->launch());
    static_cast<AppController*>(application->delegate())
        ->viewController()
        ->didRotateFromInterfaceOrientation();
    EXPECT_EQ(delegate->sizes, (std::vector<std::pair<int, int>>{{1242, 2688}}));
}
} // namespace
