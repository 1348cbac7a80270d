/*
 * Points the process-wide state of the platform and the engine at a temporary folder, a manual
 * clock and a recording graphics device, and resets it after the test. SetUp launches nothing: it
 * installs the two screen factories, and the test then calls launch and drives frames with
 * refresh. The launch factory stores its size and completion callback in the fixture, so loading
 * ends when the test calls complete. Tests can change screens, rootBuilds or the screen's size
 * between SetUp and launch.
 */
#pragma once

// The application shell started as the program starts it, without a window: a bundle folder of its own
// with an information dictionary, the phone's screen (414 x 896 points at scale 3, or another), a host
// clock moved by hand, and launch and root screens the test makes and counts. Everything is ended and
// put back afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/linux/AppController.h"
#include "app/linux/AppDelegate.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/apple/DirectorCaller.h"
#include "platform/analytics/CallRecord.h"
#include "platform/filesystem/Bundle.h"
#include "platform/foundation/Bundle.h"
#include "platform/http/Http.h"
#include "platform/metal/Metal.h"
#include "platform/uikit/ApplicationMain.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/EAGLView.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uiscreen/Screen.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace velmora::test
{

// The raw string opens directly with the XML declaration, because XML allows nothing in front of
// it, not even a line break.
inline constexpr const char* kInfoPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>CFBundleIdentifier</key><string>test.velmora</string>
  <key>CFBundleShortVersionString</key><string>1.0.0</string>
  <key>CFBundleVersion</key><string>1</string>
  <key>AppsFlyerDevKey</key><string>dev-key-not-for-logs</string>
  <key>AmplitudeApiKey</key><string>api-key-not-for-logs</string>
  <key>RemoteTimerURL</key><string>local:clock</string>
</dict></plist>
)";

class AppShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bundle.write("Info.plist", kInfoPlist);
        // The same file in both folders: the one found tells the folder chosen.
        bundle.write("2x/probe.txt", "2x");
        bundle.write("3x/probe.txt", "3x");
        platform::filesystem::setResourceRoot(bundle.path());
        platform::filesystem::setDocumentsDirectory(bundle / "Documents");
        // The file utilities are a singleton that outlives a test. Dropping it here keeps state
        // from an earlier test's folder out of this one.
        kiln::FileUtils::destroyInstance();
        // A failed assertion here returns from SetUp. GoogleTest then skips the test body but
        // still runs TearDown, so the settings made above are put back.
        ASSERT_TRUE(platform::foundation::loadMainBundle(bundle / "Info.plist"));
        platform::metal::setDefaultDeviceKind(platform::metal::DeviceKind::RECORDING);
        useScreen(414, 896, 3);
        hostClock.install();
        // The empty handler takes the engine's exit request, so the test process goes on.
        kiln::Director::setExitHandler([](int) {});
        platform::analytics::clearRecordedCalls();
        screens.launchLayer = [this](const kiln::Vec2& size, std::function<void()> completion)
        {
            launchSize = size;
            complete = std::move(completion);
            kiln::Node* layer = kiln::Node::create();
            layer->setName("LaunchLayer");
            layer->setContentSize(kiln::Size(size.x, size.y));
            return layer;
        };
        screens.rootWidget = [this]() -> kiln::Node*
        {
            // Counted before the check below, so an attempt that returns null counts as well.
            ++rootsBuilt;
            if (!rootBuilds)
                return nullptr;
            kiln::Node* root = kiln::Node::create();
            root->setName("Root");
            return root;
        };
    }

    void TearDown() override
    {
        // The platform's application goes before the engine application, the reverse of the order
        // in launch, and both go before the director singleton.
        application.reset();
        engine.reset();
        kiln::Director::destroyInstance();
        kiln::KLDirectorCaller::destroy();
        // Drops the pool's references to autoreleased objects before the device is released below.
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        kiln::test::releaseDevice();
        platform::http::shutdown();
        platform::uikit::KLEAGLView::setMainWindow(nullptr);
        // hostClock is destroyed with the fixture, so the platform must let go of it here.
        platform::uikit::setHostClock(nullptr);
        platform::uiscreen::resetScreenAnswers();
        platform::metal::setDefaultDeviceKind(platform::metal::DeviceKind::OPENGL);
        platform::foundation::setMainBundle({});
        platform::filesystem::setResourceRoot("");
        platform::filesystem::setDocumentsDirectory("");
        kiln::FileUtils::destroyInstance();
        kiln::Director::setExitHandler(nullptr);
        platform::analytics::clearRecordedCalls();
    }

    static void useScreen(double width, double height, double scale)
    {
        // Width and height are points, so the pixels follow from the scale: 414 x 896 at 3 is 1242
        // x 2688.
        platform::uiscreen::screenAnswers().scale = scale;
        platform::uikit::setMainScreenBounds(platform::uikit::makeRect(0, 0, width, height));
    }

    // The engine application and the platform's application with AppController, launched.
    bool launch()
    {
        // Made first, so that the engine application exists by the time AppController is launched.
        engine = std::make_unique<AppDelegate>(screens);
        application =
            std::make_unique<platform::uikit::UIApplication>(std::make_unique<AppController>(nullptr));
        return application->launch();
    }

    // One display refresh a sixtieth of a second on.
    void refresh(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            // The clock moves before the sources and the refresh run, so both see the new time.
            hostClock.advance(1.0 / 60.0);
            platform::uikit::RunLoop::main().pumpSources();
            platform::uikit::RunLoop::main().refresh();
        }
    }

    // The running scene's child of that name, or null.
    static kiln::Node* shown(const std::string& name)
    {
        kiln::Scene* scene = kiln::Director::getInstance()->getRunningScene();
        // Null has two meanings here: no scene is running, or the running scene has no such child.
        return scene != nullptr ? scene->getChildByName(name) : nullptr;
    }

    kiln::testing::TempFolder bundle;
    // Starts at 100 seconds; refresh(3) takes it to about 100.05.
    platform::uikit::ManualClock hostClock{100.0};
    AppDelegate::Screens screens;
    std::unique_ptr<AppDelegate> engine;
    std::unique_ptr<platform::uikit::UIApplication> application;
    kiln::Vec2 launchSize;
    // Empty until the launch layer has been asked for; calling it earlier throws
    // std::bad_function_call.
    std::function<void()> complete;
    int rootsBuilt = 0;
    // Set to false to make the root factory return null.
    bool rootBuilds = true;
};

} // namespace velmora::test
