// The engine's window on an empty running scene: the application delegate, the window and the run loop.

#include "app/window/EngineWindow.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/apple/GLViewImpl.h"
#include "platform/metal/Window.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uiscreen/Screen.h"

namespace
{

constexpr double kScreenWidth = 414;
constexpr double kScreenHeight = 896;
constexpr double kScreenScale = 3;

bool haveDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

class AppDelegate : public kiln::Application
{
public:
    bool applicationDidFinishLaunching() override
    {
        kiln::GLViewImpl* view = kiln::GLViewImpl::create("Velmora");
        if (view == nullptr)
            return false;
        kiln::Director* director = kiln::Director::getInstance();
        director->setGLView(view);
        view->setDesignResolutionSize(1620, 2000, static_cast<int>(kiln::ResolutionPolicy::FIXED_WIDTH));
        director->setStatsDisplay(true);
        director->setAnimationInterval(1.0f / 60.0f);
        director->runWithScene(kiln::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void initGLContextAttrs() override
    {
        kiln::GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8, 0, true, true, false});
    }
};

} // namespace

int runEngineWindow()
{
    // Keeps the memory the graphics driver uses every frame instead of handing it back to the kernel.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);

    if (!haveDisplay())
    {
        std::printf("no display: the engine's window is not opened\n");
        return 0;
    }
    platform::uiscreen::screenAnswers().scale = kScreenScale;
    platform::uikit::setMainScreenBounds(platform::uikit::makeRect(0, 0, kScreenWidth, kScreenHeight));
    std::shared_ptr<platform::metal::Window> window = platform::metal::Window::create(
        "Velmora", static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
    if (!window)
    {
        std::fprintf(stderr, "the engine's window did not open\n");
        return 1;
    }
    platform::uikit::KLEAGLView::setMainWindow(window);

    AppDelegate application;
    application.initGLContextAttrs();
    kiln::GLViewImpl::convertAttrs();
    application.run();
    auto* view = static_cast<kiln::GLViewImpl*>(kiln::Director::getInstance()->getOpenGLView());
    if (view == nullptr)
    {
        std::fprintf(stderr, "the engine's view could not be made\n");
        return 1;
    }
    platform::uikit::KLEAGLView* platformView = view->getPlatformView();
    platformView->didMoveToWindow();
    platform::uikit::RunLoop::main().addSource(platformView, [platformView] { platformView->pumpEvents(); });
    platform::uikit::RunLoop::main().run();
    platform::uikit::RunLoop::main().removeSource(platformView);

    kiln::Director::setExitHandler([](int) {});
    kiln::Director::destroyInstance();
    platform::uikit::KLEAGLView::setMainWindow(nullptr);
    return 0;
}
