// The engine's start-up: the view of the kind asked for, the file layer's folders, frames stepped or run
// by the display, frames read back to PNG, and the shutdown in order. One start-up at a time, on the main
// thread; it remembers what it changed of the process and puts it back.

#include "engine/startup/Startup.h"

#include <utility>

#include "engine/2d/AnimationCache.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/PlatformLogs.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/apple/GLViewImpl.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "platform/filesystem/Bundle.h"
#include "platform/metal/Metal.h"
#include "platform/metal/Window.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/EAGLView.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uiscreen/Screen.h"

namespace
{
constexpr kiln::Logger logger{"STARTUP"};

// Set by start and cleared at the very end of shutdown. It guards the process-wide settings, which
// a second start-up would save in their changed state.
bool s_running = false;

void drainPool()
{
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
}

} // namespace

namespace kiln
{

// What the start-up changed, as it found it.
struct Startup::Saved
{
    Director::ExitHandler exitHandler;
    // The set... flags record which settings were really changed, so that shutdown leaves the
    // others alone. The clock's former value is not kept; shutdown sets it back to null.
    bool setClock = false;
    LogLevel logThreshold = LogLevel::info;
    bool setFolders = false;
    // The four fields below hold meaningful values only once this is true.
    bool setScreen = false;
    platform::uiscreen::ScreenAnswers screen;
    platform::uikit::CGRect screenBounds;
    platform::metal::DeviceKind deviceKind = platform::metal::DeviceKind::OPENGL;
    GLContextAttrs contextAttrs;
};

// Saves each setting before or as it changes it, then gets the director and attaches the view.
// Null means that a start-up is already running or that the view was refused.
std::unique_ptr<Startup> Startup::start(StartupOptions options)
{
    KILN_CHECK_RETURN(!s_running, nullptr, logger, "refused: the engine is started already");
    connectPlatformLogs();
    std::unique_ptr<Startup> startup(new Startup());
    s_running = true;
    startup->_saved = std::make_unique<Saved>();
    Saved& saved = *startup->_saved;

    saved.logThreshold = setLogThreshold(options.logThreshold);
    // The handler keeps a raw pointer to this start-up. That holds because shutdown, which the
    // destructor also runs, puts the former handler back before the object goes.
    Startup* self = startup.get();
    saved.exitHandler = Director::setExitHandler(
        [self, exit = std::move(options.exitHandler)](int status)
        {
            // The director is gone: nothing drives frames any more.
            self->_director = nullptr;
            // Without this, run would stay blocked in the loop after the director has ended.
            platform::uikit::RunLoop::main().stop();
            if (exit)
                exit(status);
        });
    if (options.clock)
    {
        Director::setClock(std::move(options.clock));
        saved.setClock = true;
    }
    // One of the two options is enough to enter here, and both folders are then set.
    if (!options.resourceRoot.empty() || !options.writablePath.empty())
    {
        platform::filesystem::setResourceRoot(options.resourceRoot);
        platform::filesystem::setDocumentsDirectory(options.writablePath);
        FileUtils::destroyInstance(); // the next use reads the folders
        saved.setFolders = true;
    }

    startup->_director = Director::getInstance();
    // ViewKind::none skips attachView altogether, so its size checks do not apply to a start
    // without a view.
    if (options.view.kind != ViewKind::none && !startup->attachView(options.view))
        return nullptr; // the start-up's destructor puts everything back
    return startup;
}

Startup::~Startup()
{
    shutdown();
}

GLView* Startup::view() const
{
    return _director != nullptr ? _director->getOpenGLView() : nullptr;
}

// Can be called again to swap the view or, with ViewKind::none, to detach it. The new view is
// fully made before the director is given it.
bool Startup::attachView(const ViewOptions& options)
{
    KILN_CHECK_RETURN(_director != nullptr, false, logger, "no view attached: the director has ended");
    // Checked before the kind is looked at, so detaching needs positive sizes too.
    KILN_CHECK_RETURN(options.width > 0 && options.height > 0 && options.scale > 0, false, logger,
                      "a view of {} x {} points at scale {} refused", options.width, options.height,
                      options.scale);
    if (options.kind == ViewKind::none)
    {
        stopPumping();
        _director->setGLView(nullptr);
        _viewKind = ViewKind::none;
        return true;
    }

    RefPtr<GLView> view;
    if (options.kind == ViewKind::plain)
    {
        view = options.plainView ? options.plainView : RefPtr<GLView>::adopt(new GLView());
        // The frame size is in pixels while the options are in points: 480 x 320 at scale 2 gives
        // 960 x 640.
        view->setFrameSize(options.width * options.scale, options.height * options.scale);
    }
    else
    {
        // Goes first because it puts the screen, device kind, main window and context attributes
        // in place for the view created next.
        if (!makePlatformView(options))
            return false;
        view = RefPtr<GLView>(GLViewImpl::create(options.title));
        if (!view)
        {
            logger.error("the engine's view could not be made");
            return false;
        }
        // Tells shutdown to destroy the backend device and clear the layer. A plain view leaves
        // the flag as it was.
        _madeDevice = true;
    }
    // Falls back per axis: a design width of 0 with a width of 480 gives 480, whatever the design
    // height is.
    const float designWidth = options.designWidth > 0 ? options.designWidth : options.width;
    const float designHeight = options.designHeight > 0 ? options.designHeight : options.height;
    view->setDesignResolutionSize(designWidth, designHeight, static_cast<int>(options.policy));
    // The run loop's source holds a raw pointer to the old platform view, so it has to go before
    // the director changes views.
    stopPumping();
    _director->setGLView(view.get());
    _viewKind = options.kind;

    if (options.kind == ViewKind::window)
    {
        // The cast holds because a window kind took the branch above that makes a GLViewImpl.
        platform::uikit::KLEAGLView* platformView = static_cast<GLViewImpl*>(view.get())->getPlatformView();
        platformView->didMoveToWindow();
        // Registered under this object as the key, which is what stopPumping removes it by.
        platform::uikit::RunLoop::main().addSource(this, [platformView] { platformView->pumpEvents(); });
        _pumping = true;
    }
    return true;
}

bool Startup::makePlatformView(const ViewOptions& options)
{
    Saved& saved = *_saved;
    // Saved on the first platform view only. A second attachView would otherwise record our own
    // values as the ones to restore.
    if (!saved.setScreen)
    {
        saved.screen = platform::uiscreen::screenAnswers();
        saved.screenBounds = platform::uikit::mainScreenBounds();
        saved.deviceKind = platform::metal::defaultDeviceKind();
        saved.contextAttrs = GLView::getGLContextAttrs();
        saved.setScreen = true;
    }
    platform::uiscreen::screenAnswers().answersScale = true;
    platform::uiscreen::screenAnswers().scale = options.scale;
    platform::uikit::setMainScreenBounds(platform::uikit::makeRect(0, 0, options.width, options.height));
    // Headless and window views share the OPENGL kind; just the recording view takes the other.
    platform::metal::setDefaultDeviceKind(options.kind == ViewKind::recording
                                              ? platform::metal::DeviceKind::RECORDING
                                              : platform::metal::DeviceKind::OPENGL);
    if (options.kind == ViewKind::window)
    {
        _window = platform::metal::Window::create(options.title, static_cast<int>(options.width),
                                                  static_cast<int>(options.height));
        if (!_window)
        {
            logger.error("the window did not open (is there a display?)");
            return false;
        }
    }
    platform::uikit::KLEAGLView::setMainWindow(_window);
    // A director that has drawn nothing yet takes the new view's device; one that has keeps its own.
    if (_director->getOpenGLView() == nullptr)
        backend::Device::destroyInstance();
    // Colour, depth and stencil of 8, 24 and 8 bits.
    GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8, 0, true, true, false});
    GLViewImpl::convertAttrs();
    return true;
}

// The flag makes repeated calls harmless, so attachView and shutdown call this without checking.
void Startup::stopPumping()
{
    if (_pumping)
    {
        platform::uikit::RunLoop::main().removeSource(this);
        _pumping = false;
    }
}

void Startup::runScene(Scene* scene)
{
    KILN_CHECK_RETURN(_director != nullptr && scene != nullptr, , logger,
                      "runScene refused: no scene or no director");
    // A scene that is queued but not yet running counts as well, so a second call before the first
    // frame replaces the first scene.
    if (_director->getRunningScene() == nullptr && _director->getNextScene() == nullptr)
        _director->runWithScene(scene);
    else
        _director->replaceScene(scene);
}

void Startup::step(int frames, float delta)
{
    // The director is tested on every turn because a frame may end it, and the exit handler then
    // sets it to null. A count of 0 or less does nothing, which run relies on when it calls
    // step(frames - 1) for one frame.
    for (int i = 0; i < frames && _director != nullptr; ++i)
    {
        // Window events are delivered before the frame, so the frame already sees them.
        if (_pumping)
            platform::uikit::RunLoop::main().pumpSources();
        _director->mainLoop(delta);
    }
}

// Registers a listener that reads the frame back after drawing. It stays registered until the
// caller removes it, and the target must outlive it.
EventListenerCustom* Startup::captureNextFrame(backend::PixelBuffer* target)
{
    // Metal drawables are framebuffer-only by default and cannot be read back, so this is switched
    // off before the frame is drawn.
    backend::Device::getInstance()->setFrameBufferOnly(false);
    Renderer* renderer = _director->getRenderer();
    return _director->getEventDispatcher()->addCustomEventListener(
        Director::EVENT_AFTER_DRAW,
        [renderer, target](EventCustom*)
        {
            renderer->getCommandBuffer()->capture(nullptr, [target](const backend::PixelBuffer& pixels)
                                                  { *target = pixels; });
        });
}

// The listener lives for exactly one step. An empty buffer is the answer both for a refusal and
// for a failed read-back.
backend::PixelBuffer Startup::captureFrame(float delta)
{
    backend::PixelBuffer pixels;
    KILN_CHECK_RETURN(_director != nullptr && capturesPixels(), pixels, logger,
                      "no frame captured: only a headless or window view has pixels");
    EventListenerCustom* listener = captureNextFrame(&pixels);
    step(1, delta);
    if (_director != nullptr)
        _director->getEventDispatcher()->removeEventListener(listener);
    if (pixels.data.isNull())
        logger.warning("the frame could not be read back");
    return pixels;
}

bool Startup::captureFrame(const std::string& pngPath, float delta)
{
    const backend::PixelBuffer pixels = captureFrame(delta);
    return !pixels.data.isNull() && writePng(pngPath, pixels);
}

// Steps the frames directly without a window, and otherwise blocks in the run loop. Gives -1 for a
// refusal or a failed screenshot.
int Startup::run(int frames, const std::string& screenshotPath)
{
    KILN_CHECK_RETURN(_director != nullptr, -1, logger, "run refused: the director has ended");
    // A window can run without a count, since closing it ends the loop; other views have nothing
    // that would.
    KILN_CHECK_RETURN(frames > 0 || _viewKind == ViewKind::window, -1, logger,
                      "run refused: without a window it needs a number of frames");
    KILN_CHECK_RETURN(screenshotPath.empty() || (frames > 0 && capturesPixels()), -1, logger,
                      "run refused: a screenshot needs a headless or window view and a number of frames");
    if (_viewKind != ViewKind::window)
    {
        // The last frame is held back so that it can be captured: run(10, path) steps 9 frames and
        // captures the tenth.
        step(frames - 1);
        if (screenshotPath.empty())
        {
            step(1);
            return frames;
        }
        return captureFrame(screenshotPath) ? frames : -1;
    }

    platform::uikit::RunLoop& loop = platform::uikit::RunLoop::main();
    int drawn = 0;
    backend::PixelBuffer pixels;
    if (!screenshotPath.empty())
        backend::Device::getInstance()->setFrameBufferOnly(false);
    Renderer* renderer = _director->getRenderer();
    // The listener captures local variables by reference, so it must be removed before this method
    // returns.
    EventListenerCustom* counter = _director->getEventDispatcher()->addCustomEventListener(
        Director::EVENT_AFTER_DRAW,
        [&](EventCustom*)
        {
            // With frames at 3, draws 1 and 2 return here and the third captures and stops. With
            // frames at 0 the count starts past it at 1, so the loop runs until something else
            // stops it.
            if (++drawn != frames)
                return;
            if (!screenshotPath.empty())
                renderer->getCommandBuffer()->capture(nullptr, [&pixels](const backend::PixelBuffer& frame)
                                                      { pixels = frame; });
            loop.stop();
        });
    // The engine's display-link driver runs the frames once an application has started it; else ours.
    std::shared_ptr<platform::uikit::CADisplayLink> link;
    if (loop.displayLinkCount() == 0)
    {
        link = platform::uikit::CADisplayLink::displayLinkWithTarget(
            [this, last = -1.0](platform::uikit::CADisplayLink& display) mutable
            {
                const double now = display.timestamp();
                const float delta = last < 0 ? 0.f : static_cast<float>(now - last);
                last = now;
                if (_director != nullptr)
                    _director->mainLoop(delta);
            });
        link->addToRunLoop(loop);
    }
    // Blocks until the counter, stop() or the exit handler stops the loop.
    loop.run();
    // Takes the link off the loop, so that its callback, which uses this object, does not fire
    // after the return.
    if (link)
        link->invalidate();
    if (_director != nullptr)
        _director->getEventDispatcher()->removeEventListener(counter);
    // This can be less than the frames asked for when the loop was stopped early.
    if (screenshotPath.empty())
        return drawn;
    if (drawn < frames)
    {
        logger.warning("no screenshot: the window closed after {} of {} frames", drawn, frames);
        return -1;
    }
    return !pixels.data.isNull() && writePng(screenshotPath, pixels) ? drawn : -1;
}

// Ends just the loop: run returns, while the director and the view stay as they are.
void Startup::stop()
{
    platform::uikit::RunLoop::main().stop();
}

void Startup::shutdown()
{
    // The saved state doubles as the mark of a live start-up, so the destructor does nothing after
    // an explicit shutdown.
    if (!_saved)
        return;
    stopPumping();
    // Releases what the pool still holds before the caches and the director go; the second drain
    // takes what their end left in it.
    drainPool();
    SpriteFrameCache::destroyInstance();
    AnimationCache::destroyInstance();
    if (_director != nullptr)
        Director::destroyInstance(); // its end calls our exit handler, which forgets it
    _director = nullptr;
    drainPool();
    // The device goes after the director and the pool, whose objects may still hold its textures.
    // Without a layer, the default depth-stencil getter drops its cached texture and returns null.
    if (_madeDevice)
    {
        backend::Device::destroyInstance();
        backend::DeviceMTL::setCAMetalLayer(nullptr);
    }
    const Saved& saved = *_saved;
    if (saved.setScreen)
    {
        platform::uikit::KLEAGLView::setMainWindow(nullptr);
        platform::uiscreen::screenAnswers() = saved.screen;
        platform::uikit::setMainScreenBounds(saved.screenBounds);
        platform::metal::setDefaultDeviceKind(saved.deviceKind);
        GLView::setGLContextAttrs(saved.contextAttrs);
    }
    _window.reset();
    GLView::resetTouches();
    if (saved.setFolders)
    {
        FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
        platform::filesystem::setDocumentsDirectory("");
    }
    if (saved.setClock)
        Director::setClock(nullptr);
    // Restored after the director is destroyed, because its end has to reach our handler, which
    // passes the status on to the caller's own.
    Director::setExitHandler(saved.exitHandler);
    setLogThreshold(saved.logThreshold);
    _viewKind = ViewKind::none;
    // The reference to the saved state dies here, so this follows its last use. Clearing s_running
    // last lets a new start-up begin only once everything above is done.
    _saved.reset();
    s_running = false;
}

// ---- PNG -------------------------------------------------------------------------------------------------

bool writePng(const std::string& path, const backend::PixelBuffer& pixels)
{
    return writePng(path, pixels.data, pixels.width, pixels.height);
}

} // namespace kiln
