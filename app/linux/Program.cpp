// The program's run: the screen, the window, the application loop and the shutdown. Headless, the loop
// turns one display refresh at a time on a clock of its own (1/60 s each), as fast as frames draw; in a
// window the run loop refreshes at the display's rate until the window closes or the frames are drawn.

#include "app/linux/Program.h"

#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <string>

#include "app/linux/AppController.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/apple/DirectorCaller.h"
#include "engine/platform/apple/GLViewImpl.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "platform/filesystem/Bundle.h"
#include "platform/foundation/Bundle.h"
#include "platform/http/Http.h"
#include "platform/metal/Window.h"
#include "platform/uikit/ApplicationMain.h"
#include "platform/uikit/EAGLView.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uiscreen/Screen.h"

namespace
{
constexpr double kFrameSeconds = 1.0 / 60.0;

bool s_running = false;

// The desktop's pixels per point: the window's drawable over its size.
double DesktopScale(const platform::metal::Window& window, int width)
{
    const double pixels = window.drawableSize().width;
    return pixels > 0 && width > 0 ? pixels / width : 1.0;
}

void ReadInformationDictionary()
{
    std::string error;
    const std::string info = platform::filesystem::resourceRoot() + "/Info.plist";
    if (platform::foundation::loadMainBundle(info, &error))
        return;
    // Every key absent.
    platform::foundation::setMainBundle({});
    kiln::log("VELMORA: the bundle's information dictionary could not be read: {}", error);
}
} // namespace

Program::Program(const ProgramOptions& options, Clock clock)
    : options_(options), clock_(options.headless ? Clock::Stepped : clock)
{
    s_running = true;
}

std::unique_ptr<Program> Program::Start(const ProgramOptions& options, AppDelegate::Screens screens,
                                        Clock clock)
{
    if (s_running)
    {
        kiln::log("VELMORA: a program runs already");
        return nullptr;
    }
    // Keeps the memory the graphics driver uses every frame instead of handing it back to the kernel.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    platform::http::setLogHandler([](std::string_view line) { kiln::log(line); });

    std::unique_ptr<Program> program(new Program(options, clock));
    if (!program->Launch(std::move(screens)))
        return nullptr; // the destructor ends what started
    return program;
}

bool Program::Launch(AppDelegate::Screens screens)
{
    double scale = options_.scale.value_or(1.0);
    if (!options_.headless)
    {
        window_ = platform::metal::Window::create("Velmora", options_.width, options_.height);
        if (window_ == nullptr)
        {
            kiln::log(
                "VELMORA: no window could be opened (no display?); --headless --frames N draws without one");
            return false;
        }
        if (!options_.scale)
            scale = DesktopScale(*window_, options_.width);
    }
    platform::uiscreen::screenAnswers().scale = scale;
    platform::uikit::setMainScreenBounds(platform::uikit::makeRect(0, 0, options_.width, options_.height));
    ReadInformationDictionary();

    if (clock_ == Clock::Stepped)
    {
        steppedClock_.install();
        kiln::Director::setClock(
            [this]
            {
                const std::chrono::duration<double> seconds(steppedClock_.now());
                return std::chrono::steady_clock::time_point(
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(seconds));
            });
    }

    engine_ = std::make_unique<AppDelegate>(std::move(screens));
    application_ = std::make_unique<platform::uikit::UIApplication>(std::make_unique<AppController>(window_));
    if (!application_->launch() || engine_->Failed())
        return false;
    capture_ = std::make_unique<FrameCapture>();
    // Turns see the frames drawn after the view's events (launching may have drawn some already).
    platform::uikit::RunLoop::main().addSource(this, [this] { AfterTurn(); });
    AfterTurn();
    return true;
}

Program::~Program()
{
    platform::uikit::RunLoop::main().removeSource(this);
    if (application_ != nullptr)
        application_->terminate();
    capture_.reset();
    application_.reset();
    engine_.reset();
    kiln::Director::setExitHandler([](int) {});
    kiln::Director::destroyInstance();
    kiln::KLDirectorCaller::destroy();
    kiln::backend::Device::destroyInstance();
    kiln::backend::DeviceMTL::setCAMetalLayer(nullptr);
    platform::http::shutdown();
    platform::uikit::KLEAGLView::setMainWindow(nullptr);
    window_.reset();
    if (clock_ == Clock::Stepped)
    {
        kiln::Director::setClock(nullptr);
        platform::uikit::setHostClock(nullptr);
    }
    s_running = false;
}

bool Program::IsTerminated() const
{
    return application_ == nullptr || application_->isTerminated();
}

platform::uikit::KLEAGLView* Program::GetView() const
{
    auto* view = static_cast<kiln::GLViewImpl*>(kiln::Director::getInstance()->getOpenGLView());
    return view != nullptr ? view->getPlatformView() : nullptr;
}

void Program::AfterTurn()
{
    // The screenshot is the last frame: armed once the one before it is drawn.
    const int frames = options_.frames.value_or(0);
    const int drawn = capture_->GetFramesDrawn();
    if (!options_.screenshot.empty() && drawn == frames - 1 && !capture_->IsArmed())
        capture_->Arm();
    if (frames > 0 && drawn >= frames)
        application_->terminate();
}

void Program::Turn()
{
    if (IsTerminated())
        return;
    if (clock_ == Clock::Stepped)
        steppedClock_.advance(kFrameSeconds);
    platform::uikit::RunLoop& loop = platform::uikit::RunLoop::main();
    loop.pumpSources();
    if (!IsTerminated())
        loop.refresh();
}

int Program::Run()
{
    if (clock_ == Clock::Stepped)
    {
        // Turns without a drawn frame (the application inactive) are bounded too when frames are.
        const int frames = options_.frames.value_or(0);
        const long long bound = frames > 0 ? 4LL * frames + 600 : std::numeric_limits<long long>::max();
        for (long long turn = 0; !IsTerminated() && turn < bound; ++turn)
            Turn();
    }
    else if (!IsTerminated())
        platform::uikit::RunLoop::main().run();
    if (application_ != nullptr)
        application_->terminate();
    if (Failed())
        return 1;
    if (options_.screenshot.empty())
        return 0;
    if (!WritePng(options_.screenshot, capture_->GetPixels()))
        return 1;
    kiln::log("VELMORA: the last frame is in {}", options_.screenshot);
    return 0;
}

int RunProgram(const ProgramOptions& options, AppDelegate::Screens screens)
{
    const std::unique_ptr<Program> program = Program::Start(options, std::move(screens));
    return program != nullptr ? program->Run() : 1;
}
