// The program's run: the screen, the window, the application loop and the shutdown. Headless, the loop
// turns one display refresh at a time on a clock of its own (1/60 s each), as fast as frames draw; in a
// window the run loop refreshes at the display's rate until the window closes or the frames are drawn.

#include "app/linux/Program.h"

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <string>

#include "app/linux/AppController.h"
#include "engine/base/BaseUtils.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/apple/DirectorCaller.h"
#include "engine/platform/apple/GLViewImpl.h"
#include "engine/startup/Startup.h"
#include "platform/analytics/Device.h"
#include "platform/filesystem/Bundle.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/TimeZone.h"
#include "platform/http/Http.h"
#include "platform/metal/Window.h"
#include "platform/security/Keychain.h"
#include "platform/uikit/ApplicationMain.h"
#include "platform/uikit/EAGLView.h"

namespace
{
constexpr kiln::Logger logger{"VELMORA"};
constexpr double kFrameSeconds = 1.0 / 60.0;
} // namespace

// The date at the program's start, moved on by the stepped clock's time since; read from any thread (the
// local time server answers on the network worker), moved on the main thread.
class Program::SteppedDate final : public platform::foundation::WallClock
{
public:
    SteppedDate(const platform::uikit::ManualClock* clock, long long startMicroseconds)
        : clock_(clock), started_(clock->now()), startMicroseconds_(startMicroseconds)
    {
    }

    // Follows the stepped clock's time since the start.
    void Update()
    {
        if (clock_ != nullptr)
            elapsed_ = static_cast<long long>((clock_->now() - started_) * 1e6);
    }
    // The clock is gone: the date stays where it was.
    void Detach() { clock_ = nullptr; }

    long long seconds() const override { return microseconds() / 1000000; }
    long long microseconds() const override { return startMicroseconds_ + elapsed_.load(); }

private:
    const platform::uikit::ManualClock* clock_;
    double started_;
    long long startMicroseconds_;
    std::atomic<long long> elapsed_{0};
};

namespace
{

bool s_running = false;

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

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
    logger.warning("the bundle's information dictionary could not be read: {}", error);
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
        logger.warning("a program runs already");
        return nullptr;
    }
    // Without a display server a window would open nowhere and the run would go on unseen.
    if (!options.headless && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
    {
        logger.error("no display: neither DISPLAY nor WAYLAND_DISPLAY is set; --headless --frames N runs "
                     "without a window");
        return nullptr;
    }
    // Keeps the memory the graphics driver uses every frame instead of handing it back to the kernel;
    // blocks of a megabyte or more, from the start on, get mappings of their own that go back when freed.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    platform::http::setLogHandler([](std::string_view line) { kiln::log(line); });
    platform::security::setLogHandler([](std::string_view line) { kiln::log(line); });
    platform::analytics::setLogHandler([](std::string_view line) { kiln::log(line); });

    std::unique_ptr<Program> program(new Program(options, clock));
    if (!program->Launch(std::move(screens)))
        return nullptr; // the destructor ends what started
    return program;
}

bool Program::Launch(AppDelegate::Screens screens)
{
    kiln::StartupOptions start;
    start.view.kind = options_.headless ? kiln::ViewKind::headless : kiln::ViewKind::window;
    start.view.width = static_cast<float>(options_.width);
    start.view.height = static_cast<float>(options_.height);
    start.view.scale = static_cast<float>(options_.scale.value_or(1.0));
    if (clock_ == Clock::Stepped)
    {
        steppedClock_.install();
        // The device's date and the local time server go by the same clock, from the date asked for (the
        // real one by default): a countdown or a timed offer lasts as many turns as the game's own timers.
        steppedDate_ = std::make_shared<SteppedDate>(
            &steppedClock_, options_.date.value_or(platform::foundation::systemWallClock()->microseconds()));
        platform::foundation::setSystemWallClock(steppedDate_);
        platform::http::setLocalClock([date = steppedDate_]
                                      { return static_cast<double>(date->microseconds()) / 1e6; });
        // The engine's wall clock too (a scroll's release speed, the particles' seed).
        kiln::utils::setWallClock(
            [date = steppedDate_]
            {
                const long long microseconds = date->microseconds();
                return kiln::utils::WallClockTime{microseconds / 1000000, microseconds % 1000000};
            });
        start.clock = [this]
        {
            const std::chrono::duration<double> seconds(steppedClock_.now());
            return std::chrono::steady_clock::time_point(
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(seconds));
        };
    }
    const kiln::ViewOptions asked = start.view;
    startup_ = kiln::Startup::start(std::move(start));
    if (startup_ == nullptr)
    {
        logger.error(
            options_.headless
                ? "the engine did not start (no graphics device?)"
                : "no window could be opened (no display?); --headless --frames N draws without one");
        return false;
    }
    // A window shows the desktop's own pixels unless a scale is asked for.
    if (!options_.headless && !options_.scale)
    {
        kiln::ViewOptions view = asked;
        view.scale = static_cast<float>(DesktopScale(*startup_->window(), options_.width));
        if (view.scale != asked.scale && !startup_->attachView(view))
            return false;
    }
    ReadInformationDictionary();

    engine_ = std::make_unique<AppDelegate>(std::move(screens));
    application_ =
        std::make_unique<platform::uikit::UIApplication>(std::make_unique<AppController>(startup_->window()));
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
    // The director, the view, the window and what the start-up changed, in order.
    startup_.reset();
    kiln::KLDirectorCaller::destroy();
    platform::http::shutdown();
    if (clock_ == Clock::Stepped)
    {
        platform::uikit::setHostClock(nullptr);
        platform::foundation::setSystemWallClock(nullptr);
        platform::http::setLocalClock(nullptr);
        kiln::utils::resetWallClock();
        // Whoever still holds the date reads the system clock's from now on.
        if (steppedDate_ != nullptr)
            steppedDate_->Detach();
    }
    s_running = false;
}

const std::shared_ptr<platform::metal::Window>& Program::GetWindow() const
{
    return startup_->window();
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
    {
        steppedClock_.advance(kFrameSeconds);
        if (steppedDate_ != nullptr)
            steppedDate_->Update();
    }
    platform::uikit::RunLoop& loop = platform::uikit::RunLoop::main();
    loop.pumpSources();
    if (!IsTerminated())
        loop.refresh();
}

void Program::Turn(double seconds)
{
    if (clock_ == Clock::Stepped && !IsTerminated() && seconds > kFrameSeconds)
        steppedClock_.advance(seconds - kFrameSeconds);
    Turn();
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
    if (!kiln::writePng(options_.screenshot, capture_->GetPixels()))
        return 1;
    logger.info("the last frame is in {}", options_.screenshot);
    return 0;
}

int RunProgram(const ProgramOptions& options, AppDelegate::Screens screens)
{
    const std::unique_ptr<Program> program = Program::Start(options, std::move(screens));
    return program != nullptr ? program->Run() : 1;
}
