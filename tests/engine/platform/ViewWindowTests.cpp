// The engine's window: the start-up opens an SDL2 window and the view in it, the application launches,
// its display link drives the director frame by frame, every frame the renderer clears the view's surface to
// the frame's own colour and presents it, and the window's picture of the last frame is read back and
// compared with the capture of the same frame (the path headless frames are read through). Runs under a
// display (the test command gives it one with Xvfb); without a display it is skipped, and with one a window
// that does not open is a failure.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/platform/Application.h"
#include "engine/platform/apple/GLViewImpl.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/Device.h"
#include "engine/startup/Startup.h"
#include "platform/metal/Window.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uiscreen/Screen.h"

namespace kiln
{
namespace
{

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr unsigned int kFrames = 3;

bool haveDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Frame n's colour, as RGBA bytes.
std::array<std::uint8_t, 4> frameColour(unsigned int frame)
{
    return {static_cast<std::uint8_t>(40 * frame), static_cast<std::uint8_t>(255 - 40 * frame), 128, 255};
}

class WindowApplication : public Application
{
public:
    bool applicationDidFinishLaunching() override
    {
        Director* director = Director::getInstance();
        backend::Device::getInstance()->setFrameBufferOnly(false);
        EventDispatcher* events = director->getEventDispatcher();
        events->addCustomEventListener(Director::EVENT_BEFORE_DRAW, [this](EventCustom*) { colourFrame(); });
        events->addCustomEventListener(Director::EVENT_AFTER_DRAW,
                                       [this](EventCustom*) { captureLastFrame(); });
        director->runWithScene(Scene::create());
        director->setAnimationInterval(1.0f / 60.0f);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    unsigned int frames = 0;
    backend::PixelBuffer captured;

private:
    // After the director's own clear: the frame's colour over the whole surface.
    void colourFrame()
    {
        ++frames;
        const std::array<std::uint8_t, 4> colour = frameColour(frames);
        Director::getInstance()->getRenderer()->clear(
            backend::TargetBufferFlags::COLOR0,
            Color4F(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f), 1.0f, 0,
            0.0f);
    }

    // The last frame is read back as it leaves for the window, and the run loop stops.
    void captureLastFrame()
    {
        if (frames != kFrames)
            return;
        Director::getInstance()->getRenderer()->getCommandBuffer()->capture(
            nullptr, [this](const backend::PixelBuffer& pixels) { captured = pixels; });
        platform::uikit::RunLoop::main().stop();
    }
};

TEST(ViewWindow, TheDisplayLinkDrawsFramesIntoTheWindow)
{
    if (!haveDisplay())
        GTEST_SKIP() << "no display";
    std::unique_ptr<Startup> engine = Startup::start(
        {.view = {
             .kind = ViewKind::window, .width = kWidth, .height = kHeight, .title = "Velmora view test"}});
    ASSERT_NE(engine, nullptr) << "a display is set but no window opened";
    const std::shared_ptr<platform::metal::Window>& window = engine->window();
    ASSERT_EQ(window->drawableSize().width, static_cast<std::size_t>(kWidth));
    window->setKeepsPresentedFrame(true);

    WindowApplication application;
    ASSERT_EQ(application.run(), 0);
    ASSERT_NE(Director::getInstance()->getNextScene(), nullptr) << "the launch ran a scene";

    // A bound on the whole run; the start-up pumps the window's events between refreshes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool timedOut = false;
    platform::uikit::RunLoop::main().addSource(&timedOut,
                                               [&]
                                               {
                                                   if (std::chrono::steady_clock::now() > deadline)
                                                   {
                                                       timedOut = true;
                                                       platform::uikit::RunLoop::main().stop();
                                                   }
                                               });
    const int drawn = engine->run();
    platform::uikit::RunLoop::main().removeSource(&timedOut);
    ASSERT_FALSE(timedOut) << "the display link did not drive " << kFrames << " frames";
    EXPECT_EQ(application.frames, kFrames);
    EXPECT_EQ(drawn, static_cast<int>(kFrames));

    ASSERT_EQ(application.captured.width, kWidth);
    ASSERT_EQ(application.captured.height, kHeight);
    const std::vector<std::uint8_t>& shown = window->presentedFrame();
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
    const auto* capturedBytes = application.captured.data.getBytes();
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), capturedBytes))
        << "the window shows the captured frame";
    const std::array<std::uint8_t, 4> last = frameColour(kFrames);
    for (std::size_t i = 0; i < shown.size(); i += 4)
    {
        ASSERT_EQ((std::array<std::uint8_t, 4>{shown[i], shown[i + 1], shown[i + 2], shown[i + 3]}), last)
            << "pixel " << i / 4;
    }
}

} // namespace
} // namespace kiln
