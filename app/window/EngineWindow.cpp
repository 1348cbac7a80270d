// The engine's window on an empty running scene: the arguments, the application delegate and the run.

#include "app/window/EngineWindow.h"

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/apple/GLViewImpl.h"
#include "engine/startup/Startup.h"
#include "platform/metal/Metal.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/EAGLView.h"

namespace
{

constexpr kiln::Logger logger{"WINDOW"};
constexpr int kMaxSide = 16384;

// A whole decimal number from `low` to `high`, all of the text.
bool parseWhole(std::string_view text, long long low, long long high, int& out)
{
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(copy.c_str(), &end, 10);
    if (copy.empty() || end != copy.c_str() + copy.size() || errno != 0 || value < low || value > high)
        return false;
    out = static_cast<int>(value);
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

// Runs the empty scene once the view exists: the display link drives it from then on.
class AppDelegate : public kiln::Application
{
public:
    bool applicationDidFinishLaunching() override
    {
        kiln::Director* director = kiln::Director::getInstance();
        director->setStatsDisplay(true);
        director->setAnimationInterval(1.0f / 60.0f);
        director->runWithScene(kiln::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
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
            if (x == std::string_view::npos || !parseWhole(size.substr(0, x), 1, kMaxSide, options.width) ||
                !parseWhole(size.substr(x + 1), 1, kMaxSide, options.height))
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
        else if (arg == "--frames" && value != nullptr)
        {
            // At most a day of frames at 60 a second.
            if (!parseWhole(value, 1, 60 * 86400, options.frames))
            {
                error = "--frames takes a whole number from 1 to " + std::to_string(60 * 86400);
                return false;
            }
            ++i;
        }
        else if (arg == "--screenshot" && value != nullptr && *value != '\0')
        {
            options.screenshot = value;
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
    if (!options.screenshot.empty() && options.frames == 0)
        options.frames = 60;
    return true;
}

int runEngineWindow(const EngineWindowOptions& options)
{
    // Keeps the memory the graphics driver uses every frame instead of handing it back to the kernel.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);

    if (!haveDisplay())
    {
        if (!options.screenshot.empty())
        {
            logger.error("no display: no screenshot can be taken");
            return 1;
        }
        logger.info("no display: the engine's window is not opened");
        return 0;
    }
    std::unique_ptr<kiln::Startup> engine =
        kiln::Startup::start({.view = {.kind = kiln::ViewKind::window,
                                       .width = static_cast<float>(options.width),
                                       .height = static_cast<float>(options.height),
                                       .scale = static_cast<float>(options.scale),
                                       .designWidth = 1620,
                                       .designHeight = 2000,
                                       .policy = kiln::ResolutionPolicy::FIXED_WIDTH}});
    if (!engine)
        return 1;
    AppDelegate application;
    application.run();

    auto* view = static_cast<kiln::GLViewImpl*>(engine->view());
    const std::shared_ptr<platform::metal::MetalLayer> layer =
        view != nullptr && view->getPlatformView() != nullptr ? view->getPlatformView()->layer() : nullptr;
    if (options.redrawEveryFrame && layer)
        layer->setSkipsUnchangedFrames(false);
    const int key = 0;
    if (options.firstFrame && layer)
    {
        platform::uikit::RunLoop::main().addSource(
            &key,
            [&layer, &engine]
            {
                if (layer->presentedFrames() == 0)
                    return;
                // Shown once the device has drawn it.
                auto drain = layer->device()->newCommandQueue()->commandBuffer();
                drain->commit();
                drain->waitUntilCompleted();
                std::printf("engine-startup first_frame_ns=%lld peak_rss_mb=%.1f\n", monotonicNs(),
                            peakRssMb());
                std::fflush(stdout);
                engine->stop();
            });
    }
    const int drawn = engine->run(options.frames, options.screenshot);
    platform::uikit::RunLoop::main().removeSource(&key);
    return drawn < 0 ? 1 : 0;
}

int runEngineWindow(int argc, const char* const argv[])
{
    EngineWindowOptions options;
    std::string error;
    if (!parseEngineWindowOptions(argc, argv, options, error))
    {
        logger.error("{}; usage: velmora_window [--size WxH] [--scale S] [--redraw-every-frame] "
                     "[--first-frame] [--frames N] [--screenshot FILE]",
                     error);
        return 2;
    }
    return runEngineWindow(options);
}
