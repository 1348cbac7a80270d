// The engine's window on an empty running scene: the application delegate, the window and the run loop.

#include "app/window/EngineWindow.h"

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/apple/GLViewImpl.h"
#include "platform/metal/Metal.h"
#include "platform/metal/Window.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uiscreen/Screen.h"

namespace
{

constexpr int kMaxSide = 16384;

// A whole number from 1 to kMaxSide, all of the text.
bool parseSide(std::string_view text, int& side)
{
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(copy.c_str(), &end, 10);
    if (copy.empty() || end != copy.c_str() + copy.size() || errno != 0 || value < 1 || value > kMaxSide)
        return false;
    side = static_cast<int>(value);
    return true;
}

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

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

bool parseEngineWindowOptions(int argc, const char* const* argv, EngineWindowOptions& options,
                              std::string& error)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--redraw-every-frame")
        {
            options.redrawEveryFrame = true;
        }
        else if (arg == "--first-frame")
        {
            options.firstFrame = true;
        }
        else if (arg == "--size" && value != nullptr)
        {
            const std::string_view size = value;
            const std::size_t x = size.find('x');
            if (x == std::string_view::npos || !parseSide(size.substr(0, x), options.width) ||
                !parseSide(size.substr(x + 1), options.height))
            {
                error = "--size takes WxH, each side 1 to " + std::to_string(kMaxSide) + " points";
                return false;
            }
            ++i;
        }
        else if (arg == "--scale" && value != nullptr)
        {
            char* end = nullptr;
            const double scale = std::strtod(value, &end);
            if (end == value || *end != '\0' || !(scale > 0 && scale <= 8))
            {
                error = "--scale takes a number above 0, up to 8";
                return false;
            }
            options.scale = scale;
            ++i;
        }
        else
        {
            error = "unknown option or missing value: " + std::string(arg);
            return false;
        }
    }
    if (std::round(options.width * options.scale) > kMaxSide ||
        std::round(options.height * options.scale) > kMaxSide)
    {
        error = "the surface (size times scale) is over " + std::to_string(kMaxSide) + " pixels a side";
        return false;
    }
    return true;
}

int runEngineWindow(const EngineWindowOptions& options)
{
    // Keeps the memory the graphics driver uses every frame instead of handing it back to the kernel.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);

    if (!haveDisplay())
    {
        std::printf("no display: the engine's window is not opened\n");
        return 0;
    }
    platform::uiscreen::screenAnswers().scale = options.scale;
    platform::uikit::setMainScreenBounds(platform::uikit::makeRect(0, 0, options.width, options.height));
    std::shared_ptr<platform::metal::Window> window =
        platform::metal::Window::create("Velmora", options.width, options.height);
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
    const std::shared_ptr<platform::metal::MetalLayer>& layer = platformView->layer();
    if (options.redrawEveryFrame && layer)
        layer->setSkipsUnchangedFrames(false);
    platformView->didMoveToWindow();
    platform::uikit::RunLoop::main().addSource(
        platformView,
        [platformView, &layer, &options]
        {
            platformView->pumpEvents();
            if (options.firstFrame && layer && layer->presentedFrames() > 0)
            {
                // Shown once the device has drawn it.
                auto drain = layer->device()->newCommandQueue()->commandBuffer();
                drain->commit();
                drain->waitUntilCompleted();
                std::printf("engine-startup first_frame_ns=%lld peak_rss_mb=%.1f\n", monotonicNs(),
                            peakRssMb());
                std::fflush(stdout);
                platform::uikit::RunLoop::main().stop();
            }
        });
    platform::uikit::RunLoop::main().run();
    platform::uikit::RunLoop::main().removeSource(platformView);

    kiln::Director::setExitHandler([](int) {});
    kiln::Director::destroyInstance();
    platform::uikit::KLEAGLView::setMainWindow(nullptr);
    return 0;
}
