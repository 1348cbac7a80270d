#pragma once

// The engine's start-up: one way for every program, benchmark, fuzz target and test to start a director
// with a view, step frames, read a frame back and end everything in order.
//
//   std::unique_ptr<kiln::Startup> engine = kiln::Startup::start({
//       .view = {.kind = kiln::ViewKind::headless, .width = 414, .height = 896, .scale = 3},
//       .resourceRoot = "build/test/Resources",
//   });
//   if (!engine)
//       return 1;                                   // why is logged
//   engine->runScene(scene);
//   engine->step(10);                               // ten frames of 1/60 s
//   (void)engine->captureFrame("frame.png");        // the next frame, as a PNG
//   engine.reset();                                 // shuts down in order
//
// Views (ViewKind): none (the director alone: nodes, actions, events); plain (the engine's own view with
// no platform view, points equal to pixels, drawing through the backend's device of the moment: the
// tests of the scene graph); recording (the platform view over the recording device: every call is
// recorded, no pixels); headless (the platform view over surfaceless EGL on Mesa: real pixels without a
// window); window (the platform view in an SDL2 window, needs a display). Headless and window share
// everything below the drawable, so a frame read back headless equals the window's.
//
// Sizes: the screen is `width` x `height` points at `scale` pixels per point, so the surface has
// width x scale by height x scale pixels; a window is width x height on the desktop and shows the whole
// surface. The design resolution is what scenes lay out in (points of the game); 0 x 0 takes the screen.
//
// The start-up changes process-wide state (the director, the file layer's folders, the screen's
// answers, the backend device, the director's clock and exit handler, the log's threshold) and puts back
// what it found when it shuts down. One start-up lives at a time. Main thread only.

#include <memory>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GLView.h"
#include "engine/platform/PngWriter.h"
#include "engine/renderer/backend/Types.h"

namespace platform::metal
{
class Window;
}

namespace kiln
{

class Scene;
class EventListenerCustom;

enum class ViewKind
{
    none,
    plain,
    recording,
    headless,
    window,
};

// Every member has a default, so that a designated initializer names only what differs.
struct ViewOptions
{
    ViewKind kind = ViewKind::headless;
    float width = 414.f;
    float height = 896.f;
    float scale = 1.f;
    float designWidth = 0.f;
    float designHeight = 0.f;
    ResolutionPolicy policy = ResolutionPolicy::STRETCH;
    // The window's title.
    std::string title = "Velmora";
    // Plain only: a view of the caller's to size and attach instead of a new GLView.
    RefPtr<GLView> plainView{};
};

struct StartupOptions
{
    ViewOptions view{};
    // The file layer's folders: the resource bundle and the writable folder (empty: the environment's
    // choice, VELMORA_RESOURCE_ROOT and VELMORA_WRITABLE_PATH).
    std::string resourceRoot{};
    std::string writablePath{};
    // The director's clock (null: the steady clock).
    Director::Clock clock{};
    // What ending the director does (null: nothing, the program goes on to the end of main).
    Director::ExitHandler exitHandler{};
    // Log lines below it are dropped.
    LogLevel logThreshold = LogLevel::info;
};

class Startup
{
public:
    // Starts the engine; null (logged, with everything it changed put back) when a start-up lives
    // already or the view cannot be made.
    [[nodiscard]] static std::unique_ptr<Startup> start(StartupOptions options = {});
    // Shuts down.
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // Borrowed; valid until the shutdown.
    Director* director() const { return _director; }
    // The attached view (borrowed), null without one.
    GLView* view() const;
    ViewKind viewKind() const { return _viewKind; }
    // The window of ViewKind::window (null otherwise).
    const std::shared_ptr<platform::metal::Window>& window() const { return _window; }

    // Makes and attaches a view after the start, in place of any (ViewKind::none takes it away); false
    // (logged) when it cannot be made, and the view attached before stays.
    // The kind may differ from the start's, but the view's device comes once per process: a view over
    // the recording device after a headless one draws nothing.
    [[nodiscard]] bool attachView(const ViewOptions& options);

    // The scene runs: the first one, or in place of the running one from the next frame on.
    void runScene(Scene* scene);

    // Draws `frames` frames of `delta` seconds each (window events are pumped before each).
    void step(int frames = 1, float delta = 1.f / 60.f);

    // The next frame, drawn and read back: RGBA8, rows top first. Headless and window views only; empty
    // (logged) otherwise or when the read-back fails.
    [[nodiscard]] backend::PixelBuffer captureFrame(float delta = 1.f / 60.f);
    // The same written as a PNG file; false (logged) when nothing was read or the file cannot be written.
    [[nodiscard]] bool captureFrame(const std::string& pngPath, float delta = 1.f / 60.f);

    // Draws frames until `frames` are drawn (0: no limit), the window closes or stop() is called: in a
    // window at the display's rate, pumping its events; headless frame after frame, 1/60 s each (a
    // limit is then needed). The last frame goes to `screenshotPath` as a PNG when one is named. Returns
    // the frames drawn, or -1 (logged) when a limit is missing headless or the screenshot failed.
    int run(int frames = 0, const std::string& screenshotPath = {});
    void stop();

    // Ends everything in order and puts back what the start-up changed; runs once.
    void shutdown();

private:
    Startup() = default;
    void stopPumping();
    bool makePlatformView(const ViewOptions& options);
    bool capturesPixels() const { return _viewKind == ViewKind::headless || _viewKind == ViewKind::window; }
    // Requests the read-back of the frame being drawn into `target` (from an after-draw listener).
    EventListenerCustom* captureNextFrame(backend::PixelBuffer* target);

    struct Saved;
    std::unique_ptr<Saved> _saved;
    Director* _director = nullptr;
    ViewKind _viewKind = ViewKind::none;
    bool _madeDevice = false;
    bool _pumping = false;
    std::shared_ptr<platform::metal::Window> _window;
};

// A frame read back (RGBA8, rows top first) as a PNG file; the other forms are in PngWriter.h.
[[nodiscard]] bool writePng(const std::string& path, const backend::PixelBuffer& pixels);

} // namespace kiln
