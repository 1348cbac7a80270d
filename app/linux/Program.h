#pragma once

#include <memory>

#include "app/linux/AppDelegate.h"
#include "app/linux/FrameCapture.h"
#include "app/linux/ProgramOptions.h"
#include "platform/uikit/DisplayLink.h"

namespace kiln
{
class Startup;
}

namespace platform::metal
{
class Window;
}

namespace platform::uikit
{
class KLEAGLView;
class UIApplication;
} // namespace platform::uikit

// The program: the engine's start-up with the screen, its scale and the window (none headless), the
// bundle's information dictionary, then the platform application with AppController and the engine
// application, launched. The loop turns
// until the window closes or the frames are drawn; the last frame becomes the screenshot when one is
// asked for; then everything ends in order. One lives at a time. Main thread only.
class Program
{
public:
    // Which clock the frames go by: the host's, or one that moves a display refresh (1/60 s) at each turn
    // of the loop, so that a run is the same every time (headless runs always take it).
    enum class Clock
    {
        Host,
        Stepped,
    };

    // Null (logged) when the window cannot be opened (a windowed run without DISPLAY or WAYLAND_DISPLAY set
    // ends before the engine starts) or the launch fails.
    [[nodiscard]] static std::unique_ptr<Program>
    Start(const ProgramOptions& options, AppDelegate::Screens screens, Clock clock = Clock::Host);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // One turn of the loop: the clock a refresh on (stepped), the view's events, one display refresh.
    void Turn();
    // One turn with the stepped clock moved on by `seconds` (at least a refresh) instead: timers due in
    // that time fire within the one refresh. With the host's clock a plain turn.
    void Turn(double seconds);
    // Turns until the frames are drawn, the window closes or the application ends (in a window at the
    // display's rate, headless as fast as frames draw); writes the screenshot. The exit status: 0, or 1
    // when the launch or the screenshot failed.
    int Run();

    bool Failed() const { return engine_->Failed(); }
    bool IsTerminated() const;
    platform::uikit::UIApplication& GetApplication() { return *application_; }
    AppDelegate& GetEngineApplication() { return *engine_; }
    // The engine's platform view (the root view controller's).
    platform::uikit::KLEAGLView* GetView() const;
    FrameCapture& GetCapture() { return *capture_; }
    // The window; null headless.
    const std::shared_ptr<platform::metal::Window>& GetWindow() const;

private:
    Program(const ProgramOptions& options, Clock clock);
    bool Launch(AppDelegate::Screens screens);
    void AfterTurn();

    ProgramOptions options_;
    Clock clock_;
    platform::uikit::ManualClock steppedClock_;
    // The device's date on the stepped clock: the date at start plus the clock's time since.
    class SteppedDate;
    std::shared_ptr<SteppedDate> steppedDate_;
    std::unique_ptr<kiln::Startup> startup_;
    std::unique_ptr<AppDelegate> engine_;
    std::unique_ptr<platform::uikit::UIApplication> application_;
    std::unique_ptr<FrameCapture> capture_;
};

// Starts the program, runs it and ends it: the exit status (1 when it does not start).
int RunProgram(const ProgramOptions& options, AppDelegate::Screens screens);
