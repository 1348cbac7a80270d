// The engine's window on an empty running scene: the arguments, the application delegate and the run.

#include "app/window/EngineWindow.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/startup/Startup.h"

namespace
{

// Turns the command line into a frame count and a screenshot path, then starts the engine and runs
// it with them. Bad arguments end with 2 before the display is looked at. Without a display the
// result is 0, or 1 when a screenshot was asked for. The engine has to start before the
// application runs, since the delegate hands its scene to the director.
constexpr kiln::Logger logger{"WINDOW"};

struct Arguments
{
    // Zero means no count was given; parseFrames refuses 0, so the two can't be confused.
    int frames = 0;
    std::string screenshot;
};

// A whole positive decimal number of frames, at most a day of them at 60 a second.
bool parseFrames(std::string_view text, int& frames)
{
    const std::string copy(text);
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise reject
    // a good number.
    errno = 0;
    const long long value = std::strtoll(copy.c_str(), &end, 10);
    // The end check refuses trailing text: "12x" stops at the x. The upper bound, 5184000, keeps
    // the cast to int lossless.
    if (copy.empty() || end != copy.c_str() + copy.size() || errno != 0 || value < 1 || value > 60 * 86400)
        return false;
    frames = static_cast<int>(value);
    return true;
}

bool parseArguments(int argc, const char* const argv[], Arguments& arguments)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        // A flag that comes last or has a bad value falls through to the error, which names the
        // flag and not the value.
        if (argument == "--frames" && hasValue && parseFrames(argv[i + 1], arguments.frames))
            ++i;
        else if (argument == "--screenshot" && hasValue && *argv[i + 1] != '\0')
            arguments.screenshot = argv[++i];
        else
        {
            logger.error("bad argument \"{}\"; usage: velmora_window [--frames N] [--screenshot FILE]",
                         argument);
            return false;
        }
    }
    // A screenshot alone gets 60 frames, a second at the delegate's interval; an explicit count
    // stays.
    if (!arguments.screenshot.empty() && arguments.frames == 0)
        arguments.frames = 60;
    return true;
}

bool haveDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as unset.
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

int runEngineWindow(int argc, const char* const argv[])
{
    Arguments arguments;
    if (!parseArguments(argc, argv, arguments))
        return 2;
    if (!haveDisplay())
    {
        if (!arguments.screenshot.empty())
        {
            logger.error("no display: no screenshot can be taken");
            return 1;
        }
        logger.info("no display: the engine's window is not opened");
        return 0;
    }
    std::unique_ptr<kiln::Startup> engine =
        kiln::Startup::start({.view = {.kind = kiln::ViewKind::window,
                                       .width = 414,
                                       .height = 896,
                                       .scale = 3,
                                       .designWidth = 1620,
                                       .designHeight = 2000,
                                       .policy = kiln::ResolutionPolicy::FIXED_WIDTH}});
    if (!engine)
        return 1;
    AppDelegate application;
    application.run();
    // Only a negative result from the engine becomes exit code 1.
    return engine->run(arguments.frames, arguments.screenshot) < 0 ? 1 : 0;
}
