// The program's run: the screen, the window, the application loop and the shutdown. Headless, frames are
// stepped one display refresh at a time on a clock of their own (1/60 s each), as fast as they draw; in a
// window the run loop refreshes at the display's rate until the window closes or the frames are drawn.

#include "app/linux/Program.h"

#include <malloc.h>

#include <cstdlib>
#include <memory>

#include "app/linux/AppController.h"
#include "app/linux/FrameCapture.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/apple/DirectorCaller.h"
#include "platform/filesystem/Bundle.h"
#include "platform/foundation/Bundle.h"
#include "platform/http/Http.h"
#include "platform/metal/Window.h"
#include "platform/uikit/ApplicationMain.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/EAGLView.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uiscreen/Screen.h"

namespace
{
constexpr double kFrameSeconds = 1.0 / 60.0;

// The desktop's pixels per point: the window's drawable over its size.
double DesktopScale(const platform::metal::Window& window, int width)
{
    const double pixels = window.drawableSize().width;
    return pixels > 0 && width > 0 ? pixels / width : 1.0;
}

void EndEngine()
{
    kiln::Director::setExitHandler([](int) {});
    kiln::Director::destroyInstance();
    kiln::KLDirectorCaller::destroy();
    platform::http::shutdown();
    platform::uikit::KLEAGLView::setMainWindow(nullptr);
}
} // namespace

int RunProgram(const ProgramOptions& options, AppDelegate::Screens screens)
{
    // Keeps the memory the graphics driver uses every frame instead of handing it back to the kernel.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    platform::http::setLogHandler([](std::string_view line) { kiln::log(line); });

    std::shared_ptr<platform::metal::Window> window;
    double scale = options.scale.value_or(1.0);
    if (!options.headless)
    {
        window = platform::metal::Window::create("Velmora", options.width, options.height);
        if (window == nullptr)
        {
            kiln::log(
                "VELMORA: no window could be opened (no display?); --headless --frames N draws without one");
            return 1;
        }
        if (!options.scale)
            scale = DesktopScale(*window, options.width);
    }
    platform::uiscreen::screenAnswers().scale = scale;
    platform::uikit::setMainScreenBounds(platform::uikit::makeRect(0, 0, options.width, options.height));

    std::string error;
    const std::string info = platform::filesystem::resourceRoot() + "/Info.plist";
    if (!platform::foundation::loadMainBundle(info, &error))
    {
        // Every key absent.
        platform::foundation::setMainBundle({});
        kiln::log("VELMORA: the bundle's information dictionary could not be read: {}", error);
    }

    // The headless clock moves one refresh per frame.
    platform::uikit::ManualClock clock;
    if (options.headless)
        clock.install();

    int status = 0;
    {
        AppDelegate engineApplication(std::move(screens));
        platform::uikit::UIApplication application(std::make_unique<AppController>(window));
        if (!application.launch() || engineApplication.Failed())
        {
            application.terminate();
            EndEngine();
            return 1;
        }
        FrameCapture capture;
        const bool wantsScreenshot = !options.screenshot.empty();
        const int frames = options.frames.value_or(0);
        // The last frame is read back: armed once the one before it is drawn (launching may draw some).
        const auto afterFrame = [&]
        {
            const int drawn = capture.GetFramesDrawn();
            if (wantsScreenshot && drawn == frames - 1 && !capture.IsArmed())
                capture.Arm();
            if (frames > 0 && drawn >= frames)
                application.terminate();
        };
        // After the view's events, each time the loop turns.
        platform::uikit::RunLoop& loop = platform::uikit::RunLoop::main();
        loop.addSource(&capture, afterFrame);
        afterFrame();
        if (options.headless)
        {
            // Refreshes without a drawn frame (the application inactive) are bounded too.
            for (long long refresh = 0; !application.isTerminated() && refresh < 4LL * frames + 600;
                 ++refresh)
            {
                clock.advance(kFrameSeconds);
                loop.pumpSources();
                if (!application.isTerminated())
                    loop.refresh();
            }
        }
        else
            loop.run();
        loop.removeSource(&capture);
        application.terminate();
        if (engineApplication.Failed())
            status = 1;
        else if (wantsScreenshot)
        {
            if (!WritePng(options.screenshot, capture.GetPixels()))
                status = 1;
            else
                kiln::log("VELMORA: the last frame is in {}", options.screenshot);
        }
    }
    EndEngine();
    platform::uikit::setHostClock(nullptr);
    return status;
}
