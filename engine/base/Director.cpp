// The director: the frame loop (delta time, scheduler update, scene switch, drawing, statistics), the
// scenes' run and replace, pause and animation interval, matrix stacks, projection and the purge that
// tears the engine down in order. Main thread only. It owns its services through RefPtr members (see
// Director.h for their order); the shared director lives from getInstance to the end of the process.

#include "engine/base/Director.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/2d/ActionManager.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/FontFNT.h"
#include "engine/2d/FontFreeType.h"
#include "engine/2d/LabelAtlas.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TransitionScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AsyncTaskPool.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/Console.h"
#include "engine/base/Event.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/ObjectFactory.h"
#include "engine/base/Scheduler.h"
#include "engine/base/StatsTexture.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/ImageFlags.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/ProgramManager.h"

namespace kiln
{

const char* Director::EVENT_BEFORE_SET_NEXT_SCENE = "director_before_set_next_scene";
const char* Director::EVENT_AFTER_SET_NEXT_SCENE = "director_after_set_next_scene";
const char* Director::EVENT_PROJECTION_CHANGED = "director_projection_changed";
const char* Director::EVENT_AFTER_DRAW = "director_after_draw";
const char* Director::EVENT_AFTER_VISIT = "director_after_visit";
const char* Director::EVENT_BEFORE_UPDATE = "director_before_update";
const char* Director::EVENT_AFTER_UPDATE = "director_after_update";
const char* Director::EVENT_RESET = "director_reset";
const char* Director::EVENT_BEFORE_DRAW = "director_before_draw";

Director* Director::s_sharedDirector = nullptr;

namespace
{

const char* const kStatsTextureKey = "/kl_fps_images";

// The clock, the exit handler and the texture maker live in function-local statics. They are built
// on first use, so they can be set before a director exists, in whatever order other source files
// initialise their globals.
Director::Clock& clockFunction()
{
    static Director::Clock clock;
    return clock;
}

Director::ExitHandler& exitHandler()
{
    static Director::ExitHandler handler;
    return handler;
}

Director::StatsTextureMaker& statsTextureMaker()
{
    static Director::StatsTextureMaker maker = makeStatsTexture;
    return maker;
}

} // namespace

void Director::setClock(Clock clock)
{
    // An empty clock brings back steady_clock, because now() checks for one on each call. Set a
    // new clock before the director starts: a delta measured between the times of two different
    // clocks has no meaning.
    clockFunction() = std::move(clock);
}

std::chrono::steady_clock::time_point Director::now()
{
    const Clock& clock = clockFunction();
    return clock ? clock() : std::chrono::steady_clock::now();
}

Director::ExitHandler Director::setExitHandler(ExitHandler handler)
{
    // The old handler is handed back so that a caller can restore it later. With an empty handler
    // the end of the director calls std::exit(0) instead.
    ExitHandler previous = std::move(exitHandler());
    exitHandler() = std::move(handler);
    return previous;
}

void Director::setStatsTextureMaker(StatsTextureMaker maker)
{
    // An empty maker selects makeStatsTexture again, so the stored function has a target either
    // way.
    statsTextureMaker() = maker ? std::move(maker) : StatsTextureMaker(makeStatsTexture);
}

Director::Projection Director::projectionFromText(std::string_view text)
{
    if (text == "2d")
    {
        return Projection::_2D;
    }
    if (text == "custom")
    {
        return Projection::CUSTOM;
    }
    // Text that matches neither name gives 3D, and the comparison is exact: "2D" in capitals gives
    // 3D too.
    return Projection::_3D;
}

float Director::animationIntervalFromRate(double fps)
{
    // A rate of 0 or less (or none) keeps 60 frames per second.
    const double safeFps = (std::isfinite(fps) && fps > 0.0) ? fps : 60.0;
    // A rate of 30 gives about 0.0333 seconds, and a rate of 0 falls back to 1/60, about 0.0167.
    // Without the finite check an infinite rate would give an interval of 0.
    return static_cast<float>(1.0 / safeFps);
}

Director* Director::getInstance()
{
    if (s_sharedDirector == nullptr)
    {
        // The pointer is set before init runs, so code reached from init that asks for the shared
        // director gets this object and does not start building a second one.
        s_sharedDirector = new Director();
        s_sharedDirector->init();
    }
    return s_sharedDirector;
}

void Director::destroyInstance()
{
    if (s_sharedDirector == nullptr)
    {
        return;
    }
    // end() only raises the purge flag; the mainLoop call right after it acts on the flag at once.
    // With the default exit the process ends inside that call; with a handler that returns,
    // control comes back here and the director is gone.
    s_sharedDirector->end();
    s_sharedDirector->mainLoop();
}

Director::Director() = default;

bool Director::init()
{
    setDefaultValues();

    _scenesStack.reserve(15);
    _lastUpdate = now();

    _console = RefPtr<Console>::adopt(new Console());

    _scheduler = RefPtr<Scheduler>::adopt(new Scheduler());
    Scheduler::setMainThreadScheduler(_scheduler.get());
    // The scheduler has to exist by now, since work queued by console commands goes to the queue
    // it hands over.
    _console->setMainThreadQueue(_scheduler->getMainThreadQueue());
    _actionManager = RefPtr<ActionManager>::adopt(new ActionManager());
    // Actions advance from inside the scheduler's update, so they stand still whenever drawScene
    // skips that update.
    _scheduler->scheduleUpdate(_actionManager.get(), Scheduler::PRIORITY_SYSTEM, false);

    _eventDispatcher = RefPtr<EventDispatcher>::adopt(new EventDispatcher());

    // The director's events carry the director, but the reset.
    auto directorEvent = [this](const char* name)
    {
        // adopt takes over the reference that comes with new instead of adding one. The events are
        // built once and dispatched again in each frame, so the loop allocates none.
        auto event = RefPtr<EventCustom>::adopt(new EventCustom(name));
        event->setUserData(this);
        return event;
    };
    _beforeSetNextScene = directorEvent(EVENT_BEFORE_SET_NEXT_SCENE);
    _afterSetNextScene = directorEvent(EVENT_AFTER_SET_NEXT_SCENE);
    _eventAfterDraw = directorEvent(EVENT_AFTER_DRAW);
    _eventBeforeDraw = directorEvent(EVENT_BEFORE_DRAW);
    _eventAfterVisit = directorEvent(EVENT_AFTER_VISIT);
    _eventBeforeUpdate = directorEvent(EVENT_BEFORE_UPDATE);
    _eventAfterUpdate = directorEvent(EVENT_AFTER_UPDATE);
    _eventProjectionChanged = directorEvent(EVENT_PROJECTION_CHANGED);
    _eventResetDirector = RefPtr<EventCustom>::adopt(new EventCustom(EVENT_RESET));

    _textureCache = RefPtr<TextureCache>::adopt(new TextureCache());

    initMatrixStack();

    _renderer = std::make_unique<Renderer>();
    return true;
}

void Director::setDefaultValues()
{
    Configuration* conf = Configuration::getInstance();

    const Value fpsDefault(60);
    _oldAnimationInterval = _animationInterval =
        animationIntervalFromRate(conf->getValue("kiln.fps", fpsDefault).asDouble());

    const Value displayFpsDefault(false);
    _displayStats = conf->getValue("kiln.display_fps", displayFpsDefault).asBool();

    const Value projectionDefault("3d");
    _projection = projectionFromText(conf->getValue("kiln.gl.projection", projectionDefault).asString());

    const Value pixelFormatDefault("rgba8888");
    const std::string pixelFormat =
        conf->getValue("kiln.texture.pixel_format_for_png", pixelFormatDefault).asString();
    // An unknown format name matches no branch and leaves the default of Texture2D as it is. A
    // missing setting reads as "rgba8888" and takes the first branch.
    if (pixelFormat == "rgba8888")
    {
        Texture2D::setDefaultPixelFormat(backend::PixelFormat::RGBA8);
    }
    else if (pixelFormat == "rgba4444")
    {
        Texture2D::setDefaultPixelFormat(backend::PixelFormat::RGBA4);
    }
    else if (pixelFormat == "rgba5551")
    {
        Texture2D::setDefaultPixelFormat(backend::PixelFormat::RGB5A1);
    }

    const Value pvrDefault(false);
    ImagePremultipliedFlags::set(
        PMA_PVRV2, conf->getValue("kiln.texture.pvrv2_has_alpha_premultiplied", pvrDefault).asBool());
    const Value astcDefault(true);
    ImagePremultipliedFlags::set(PMA_ASTC, conf->getValue("kiln.texture.astc_has_pma", astcDefault).asBool());
    const Value etc2Default(false);
    ImagePremultipliedFlags::set(PMA_ETC2, conf->getValue("kiln.texture.etc2_has_pma", etc2Default).asBool());
}

Director::~Director()
{
    // Members are destroyed after this body, so the global pointer is cleared while the scheduler
    // still exists. A different scheduler set in the meantime is left in place.
    if (Scheduler::getMainThreadScheduler() == _scheduler.get())
    {
        Scheduler::setMainThreadScheduler(nullptr);
    }
}

// The last step of the director's life. The shared pointer is cleared before the exit handler
// runs, so a handler that returns, or code run by std::exit, does not find a pointer to a
// destroyed director.
Director::AfterMembers::~AfterMembers()
{
    Configuration::destroyInstance();
    ObjectFactory::destroyInstance();

    s_sharedDirector = nullptr;

    const ExitHandler& handler = exitHandler();
    if (handler)
    {
        handler(0);
    }
    else
    {
        std::exit(0);
    }
}

void Director::setGLView(GLView* glView)
{
    if (_glView == glView)
    {
        return;
    }
    Configuration::getInstance()->gatherGPUInfo();

    _glView.reset(glView);
    _isStatusLabelUpdated = true;

    if (_glView != nullptr)
    {
        // The window size has to be known before setProjection, which does nothing while width or
        // height is 0. That is why the projection read from the configuration takes effect only
        // here, once there is a view.
        _winSizeInPoints = _glView->getDesignResolutionSize();
        _renderer->init();
        _renderer->setDepthTest(false);
        _renderer->setDepthCompareFunction(backend::CompareFunction::LESS_EQUAL);
        setProjection(_projection);
        _eventDispatcher->setEnabled(true);
    }
}

void Director::setKeyboardShown(bool shown)
{
    if (_glView != nullptr)
        _glView->setIMEKeyboardState(shown);
}

void Director::onViewDesignResolutionChanged(GLView* view)
{
    // A change in a view other than the director's own is ignored, as is null.
    if (view != _glView || view == nullptr)
    {
        return;
    }
    _winSizeInPoints = view->getDesignResolutionSize();
    _isStatusLabelUpdated = true;
    // The projection mode stays the same, but its matrices and the viewport are computed from the
    // window size and have to be built again.
    setProjection(_projection);
}

void Director::dispatchDirectorEvent(EventCustom* event)
{
    if (_eventDispatcher != nullptr && event != nullptr)
    {
        _eventDispatcher->dispatchEvent(event);
    }
}

// ---- Main loop ------------------------------------------------------------------------------------------

void Director::mainLoop(float dt)
{
    // The given delta takes the place of the measured one. calculateDeltaTime still has the last
    // word: it makes the delta 0 after a start or resume, and also when the value is negative or
    // NaN.
    _deltaTime = dt;
    _deltaTimePassedByCaller = true;
    mainLoop();
}

void Director::mainLoop()
{
    // The purge waits for the start of a loop, so a scene or callback that calls end() in the
    // middle of a frame can finish that frame with the scenes, caches and services still there.
    if (_purgeDirectorInNextLoop)
    {
        _purgeDirectorInNextLoop = false;
        purgeDirector();
        if (_glView != nullptr)
        {
            // The view is ended after the purge, so scenes leave and caches are emptied while it
            // still exists.
            _glView->end();
            _glView = nullptr;
        }
        // Destroys the director, which ends the process.
        release();
    }
    else if (!_invalid)
    {
        drawScene();
        // References held by the autorelease pool are dropped after the frame is drawn. An object
        // made during the frame that nothing has retained lasts until here and no longer.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

void Director::calculateDeltaTime()
{
    if (_nextDeltaTimeZero)
    {
        _deltaTime = 0;
        _nextDeltaTimeZero = false;
        // The time is taken here as well, so the next measured delta starts at this frame and does
        // not include the span that was just skipped.
        _lastUpdate = now();
    }
    else
    {
        if (!_deltaTimePassedByCaller)
        {
            const auto current = now();
            const auto micros =
                std::chrono::duration_cast<std::chrono::microseconds>(current - _lastUpdate).count();
            // The division is done in double: 16667 microseconds become 0.016667 seconds.
            _deltaTime = static_cast<float>(static_cast<double>(micros) / 1000000.0);
            _lastUpdate = current;
        }
        // NaN or a negative delta counts as 0.
        if (!(_deltaTime >= 0.0f))
        {
            _deltaTime = 0.0f;
        }
    }
}

void Director::drawScene()
{
    _renderer->beginFrame();

    calculateDeltaTime();

    if (_glView != nullptr)
    {
        _glView->pollInputEvents();
    }

    // A paused director still draws and presents frames; only the scheduler's update and the two
    // events around it are left out.
    if (!_paused)
    {
        dispatchDirectorEvent(_eventBeforeUpdate);
        _scheduler->update(_deltaTime);
        dispatchDirectorEvent(_eventAfterUpdate);
    }

    // A frame not drawn is visited as one that is (layouts and render textures are brought up to date
    // there) and its commands dropped unrun.
    _renderer->setDiscarding(!_drawingFrames);
    if (_drawingFrames)
    {
        _renderer->clear(backend::TargetBufferFlags::ALL, _clearColor, 1.0f, 0, -10000.0f);
        dispatchDirectorEvent(_eventBeforeDraw);
    }

    // The switch comes after the scheduler's update and before drawing. A scene requested in an
    // update callback is therefore shown in the same frame, and the old scene is not taken down
    // while its own callback is still running.
    if (_nextScene != nullptr)
    {
        setNextScene();
    }

    // Pairs with the popMatrix after rendering. What the scene loads on the top of the modelview
    // stack is dropped there, and the matrix below stays untouched.
    pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);

    if (_runningScene != nullptr)
    {
        _runningScene->stepSimulation(_deltaTime);
        _renderer->resetDrawCounters();
        if (_glView != nullptr)
        {
            _glView->renderScene(_runningScene.get(), _renderer.get());
        }
        dispatchDirectorEvent(_eventAfterVisit);
    }

    // A delta of 0, as in the first frame after a start or a resume, gives an infinite rate.
    _frameRate = _deltaTime > 0.0f ? 1.0f / _deltaTime : std::numeric_limits<float>::infinity();

    if (_displayStats)
    {
        showStats();
    }

    _renderer->render();
    // Discarding is switched off again once the commands of this frame are dealt with, so the
    // setting does not reach beyond it.
    _renderer->setDiscarding(false);

    if (_drawingFrames)
    {
        dispatchDirectorEvent(_eventAfterDraw);
    }

    popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);

    _totalFrames++;

    if (_glView != nullptr)
    {
        _glView->swapBuffers();
    }

    _renderer->endFrame();

    if (_displayStats)
    {
        // A running average in which the new frame counts for a tenth. With an average of 0.020
        // and a frame of 0.030 it becomes 0.003 + 0.018 = 0.021, so a single slow frame moves the
        // display only a little.
        _secondsPerFrameSmoothed = 0.1f * _deltaTime + 0.9f * _secondsPerFrameSmoothed;
        _secondsPerFrame = _secondsPerFrameSmoothed;
    }
}

// ---- Scenes ---------------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene)
{
    if (scene == nullptr)
    {
        return;
    }
    // Nothing is switched here: the scene waits in _nextScene until drawScene calls setNextScene.
    // The cleared flag means that a scene running at that time is exited but not cleaned up.
    _sendCleanupToScene = false;
    _scenesStack.emplace_back(scene);
    _nextScene.reset(scene);
    startAnimation(SetIntervalReason::BY_ENGINE);
}

void Director::replaceScene(Scene* scene)
{
    if (scene == nullptr)
    {
        return;
    }
    if (_runningScene == nullptr)
    {
        runWithScene(scene);
        return;
    }
    // Asking again for the scene already waiting must stop here, as the block below would clean up
    // the very scene that is about to run.
    if (scene == _nextScene)
    {
        return;
    }
    if (_nextScene != nullptr)
    {
        // A scene still waiting is given up for the new one. It gets its cleanup here because
        // setNextScene will not see it any more; onExit is called only if it was already entered.
        if (_nextScene->isRunning())
        {
            _nextScene->onExit();
        }
        _nextScene->cleanup();
        _nextScene = nullptr;
    }

    _sendCleanupToScene = true;
    if (_scenesStack.empty())
    {
        _scenesStack.emplace_back(scene);
    }
    else
    {
        // The top entry is exchanged, so the stack keeps its depth. The scene now on screen lives
        // on through _runningScene until setNextScene has sent it its exit calls.
        _scenesStack.back().reset(scene);
    }
    _nextScene.reset(scene);
}

void Director::setNextScene()
{
    dispatchDirectorEvent(_beforeSetNextScene);

    const bool runningIsTransition = dynamic_cast<TransitionScene*>(_runningScene.get()) != nullptr;
    const bool newIsTransition = dynamic_cast<TransitionScene*>(_nextScene.get()) != nullptr;

    // When the next scene is a transition, the running scene gets no exit or cleanup calls from
    // here, since a transition still shows the outgoing scene.
    if (!newIsTransition)
    {
        if (_runningScene != nullptr)
        {
            _runningScene->onExitTransitionStarted();
            _runningScene->onExit();
        }
        if (_sendCleanupToScene && _runningScene != nullptr)
        {
            _runningScene->cleanup();
        }
    }

    // The old scene is released before the new one takes its place, so code that runs while it is
    // destroyed finds no running scene.
    _runningScene = nullptr;
    _runningScene = std::move(_nextScene);

    // A scene that follows a transition gets no enter calls here, because the transition has
    // already entered it. After a plain scene, or as the first scene, it gets both calls now.
    if (!runningIsTransition && _runningScene != nullptr)
    {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionFinished();
    }

    dispatchDirectorEvent(_afterSetNextScene);
}

// ---- Pause and animation --------------------------------------------------------------------------------

void Director::pause()
{
    if (_paused)
    {
        return;
    }
    _oldAnimationInterval = _animationInterval;
    _paused = true;
}

void Director::resume()
{
    if (!_paused)
    {
        return;
    }
    _paused = false;
    _deltaTime = 0;
    // The first frame after a resume has a delta of 0, so nothing jumps ahead when the scheduler
    // starts to update again.
    _nextDeltaTimeZero = true;
}

void Director::startAnimation(SetIntervalReason reason)
{
    _lastUpdate = now();
    _invalid = false;
    // Without an application the interval is only kept in _animationInterval. The loop still
    // counts as started, since _invalid is already false.
    if (Application* application = Application::getInstance())
    {
        application->setAnimationInterval(_animationInterval,
                                          static_cast<Application::SetIntervalReason>(reason));
    }
    _nextDeltaTimeZero = true;
}

void Director::stopAnimation()
{
    _invalid = true;
}

void Director::setAnimationInterval(float interval, SetIntervalReason reason)
{
    _animationInterval = interval;
    // While the loop is stopped the interval is only stored, and the next startAnimation hands it
    // to the application. While it runs, stopping and starting hands it over now, with one frame
    // of delta 0 as a side effect.
    if (!_invalid)
    {
        stopAnimation();
        startAnimation(reason);
    }
}

void Director::end()
{
    _purgeDirectorInNextLoop = true;
}

void Director::purgeDirector()
{
    if (_runningScene != nullptr)
    {
        // The running scene is taken down first, while the scheduler, dispatcher and caches its
        // exit code may call are all still there.
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene = nullptr;
    }
    _nextScene = nullptr;

    if (_eventDispatcher != nullptr)
    {
        // The reset event has to go out before the listeners are removed below, or nobody would
        // hear it.
        _eventDispatcher->dispatchEvent(_eventResetDirector.get());
    }

    AudioEngine::end();

    _scheduler->unscheduleAll();
    // Nodes whose only owner is the action manager go with their actions.
    _actionManager->removeAllActions();

    if (_eventDispatcher != nullptr)
    {
        _eventDispatcher->removeAllEventListeners();
    }

    while (!_scenesStack.empty())
    {
        _scenesStack.pop_back();
    }

    // From here on mainLoop draws nothing until startAnimation is called.
    stopAnimation();

    // The labels are let go before the texture cache, which supplied the texture they draw with.
    _fpsLabel = nullptr;
    _drawnBatchesLabel = nullptr;
    _drawnVerticesLabel = nullptr;

    FontAtlasCache::purgeAll();
    FontFNT::purgeConfigurations();
    FontFreeType::releaseFreeType();
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    // The task pool's workers, the texture loader and the audio decoders use the file layer: they are
    // stopped and joined before it goes (a node that went with its scene may have started a sound).
    AudioEngine::end();
    if (_textureCache != nullptr)
    {
        _textureCache->stopLoader();
    }
    AsyncTaskPool::destroyInstance();
    // The file layer goes only after its users have stopped: the audio engine, the texture loader
    // and the task pool, in the lines above.
    FileUtils::destroyInstance();
    backend::ProgramManager::destroyInstance();

    // The stacks are refilled with identity and not just emptied, because getMatrix and pushMatrix
    // read the top without checking for one.
    initMatrixStack();

    _textureCache = nullptr;
}

void Director::purgeCachedData()
{
    FontAtlasCache::purgeAll();
    FontFNT::purgeConfigurations();
    if (s_sharedDirector != nullptr && _glView != nullptr)
    {
        // Sprite frames go before textures, so a texture that only an unused frame was holding can
        // be removed in the same call.
        SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
        _textureCache->removeUnusedTextures();
        print("%s\n", _textureCache->getDebugInfo().c_str());
    }
    if (FileUtils* fileUtils = FileUtils::getInstance())
    {
        fileUtils->clearPathCaches();
    }
}

void Director::setContentScaleFactor(float scaleFactor)
{
    if (scaleFactor != _contentScaleFactor)
    {
        _contentScaleFactor = scaleFactor;
        // The statistics labels are scaled by the inverse of this factor, so they are built anew
        // the next time they are shown.
        _isStatusLabelUpdated = true;
    }
}

// ---- Matrix stacks --------------------------------------------------------------------------------------

namespace
{
std::vector<Mat4>* stackFor(std::vector<Mat4>& modelView, std::vector<Mat4>& projection,
                            std::vector<Mat4>& texture, MATRIX_STACK_TYPE type)
{
    switch (type)
    {
    case MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW:
        return &modelView;
    case MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION:
        return &projection;
    case MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE:
        return &texture;
    }
    // Reached only by a value outside the enumeration. The callers test for null and then do
    // nothing.
    return nullptr;
}
} // namespace

void Director::initMatrixStack()
{
    _modelViewMatrixStack.clear();
    _projectionMatrixStack.clear();
    _textureMatrixStack.clear();
    _modelViewMatrixStack.push_back(Mat4::IDENTITY);
    _projectionMatrixStack.push_back(Mat4::IDENTITY);
    _textureMatrixStack.push_back(Mat4::IDENTITY);
    // _projectionVersions runs parallel to the projection stack, one number for each matrix. The
    // counter is not set back here, so a number handed out before a reset does not return for a
    // different matrix.
    _projectionVersions.assign(1, ++_lastProjectionVersion);
}

void Director::pushMatrix(MATRIX_STACK_TYPE type)
{
    if (auto* stack = stackFor(_modelViewMatrixStack, _projectionMatrixStack, _textureMatrixStack, type))
    {
        const Mat4 top = stack->back();
        // The new top is a copy of the old one, so a projection also takes over its version. Say
        // the versions are [4]: a push gives [4, 4], loading a different matrix gives [4, 5], and
        // a pop returns to 4 along with the matrix it belongs to.
        stack->push_back(top);
        if (type == MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION)
            _projectionVersions.push_back(_projectionVersions.back());
    }
}

void Director::popMatrix(MATRIX_STACK_TYPE type)
{
    // The last matrix of a stack stays: a stack always has a top.
    if (auto* stack = stackFor(_modelViewMatrixStack, _projectionMatrixStack, _textureMatrixStack, type))
    {
        if (stack->size() > 1)
        {
            stack->pop_back();
            if (type == MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION)
                _projectionVersions.pop_back();
        }
    }
}

void Director::loadIdentityMatrix(MATRIX_STACK_TYPE type)
{
    loadMatrix(type, Mat4::IDENTITY);
}

void Director::loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat)
{
    if (auto* stack = stackFor(_modelViewMatrixStack, _projectionMatrixStack, _textureMatrixStack, type))
    {
        // The same projection loaded again keeps its version.
        if (type == MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION &&
            std::memcmp(stack->back().m, mat.m, sizeof(mat.m)) != 0)
            _projectionVersions.back() = ++_lastProjectionVersion;
        // The comparison above has to come before this assignment, which overwrites the old
        // matrix. It compares bytes, so 0.0 and -0.0 count as different and give a new version.
        stack->back() = mat;
    }
}

void Director::multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat)
{
    if (auto* stack = stackFor(_modelViewMatrixStack, _projectionMatrixStack, _textureMatrixStack, type))
    {
        stack->back().multiply(mat);
        // Unlike loadMatrix, this gives a new version even when the product equals the old matrix,
        // as after multiplying by identity.
        if (type == MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION)
            _projectionVersions.back() = ++_lastProjectionVersion;
    }
}

const Mat4& Director::getMatrix(MATRIX_STACK_TYPE type) const
{
    if (type == MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION)
    {
        return _projectionMatrixStack.back();
    }
    if (type == MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE)
    {
        return _textureMatrixStack.back();
    }
    // The modelview matrix is also the answer for a value outside the enumeration, whereas
    // getMatrixStackSize returns 0 for one.
    return _modelViewMatrixStack.back();
}

size_t Director::getMatrixStackSize(MATRIX_STACK_TYPE type) const
{
    if (type == MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION)
    {
        return _projectionMatrixStack.size();
    }
    if (type == MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE)
    {
        return _textureMatrixStack.size();
    }
    if (type == MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW)
    {
        return _modelViewMatrixStack.size();
    }
    return 0;
}

// ---- Projection -----------------------------------------------------------------------------------------

float Director::getZEye() const
{
    // The divisor is twice the tangent of 30 degrees, half of the 60-degree field of view set in
    // setProjection. From this distance the plane z = 0 fills the window height exactly: a height
    // of 640 gives about 554.3. The two values must change together.
    return _winSizeInPoints.height / 1.1547005f;
}

void Director::setProjection(Projection projection)
{
    const Size size = _winSizeInPoints;
    // Without a size nothing happens at all: the stored mode stays as it was and no event is sent.
    // This also keeps the aspect ratio below from dividing by 0.
    if (size.width == 0 || size.height == 0)
    {
        return;
    }

    if (_glView != nullptr)
    {
        _glView->setViewPortInPoints(0, 0, size.width, size.height);
    }

    switch (projection)
    {
    case Projection::_2D:
    {
        Mat4 orthoMatrix;
        // One unit is one point, with the origin at the bottom left.
        Mat4::createOrthographicOffCenter(0, size.width, 0, size.height, -1024, 1024, &orthoMatrix);
        loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, orthoMatrix);
        loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        break;
    }
    case Projection::_3D:
    {
        const float zeye = getZEye();
        Mat4 matrixPerspective;
        Mat4 matrixLookup;
        // The far plane lies half a window height behind z = 0. For a height of 640 that is 554.3
        // + 320 = 874.3 from the eye.
        Mat4::createPerspective(60, size.width / size.height, 10, zeye + size.height / 2, &matrixPerspective);
        // The eye stands straight above the window's centre, so points on z = 0 appear at the same
        // place as in the 2D projection.
        const Vec3 eye(size.width / 2, size.height / 2, zeye);
        const Vec3 center(size.width / 2, size.height / 2, 0.0f);
        const Vec3 up(0.0f, 1.0f, 0.0f);
        Mat4::createLookAt(eye, center, up, &matrixLookup);
        Mat4 proj3d = matrixPerspective * matrixLookup;
        loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, proj3d);
        loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        break;
    }
    // The matrices are left alone, but the mode is stored and the event below is still sent, so a
    // listener can load its own projection then.
    case Projection::CUSTOM:
    default:
        break;
    }

    _projection = projection;
    dispatchDirectorEvent(_eventProjectionChanged);
}

Size Director::getWinSizeInPixels() const
{
    return Size(_winSizeInPoints.width * _contentScaleFactor, _winSizeInPoints.height * _contentScaleFactor);
}

Size Director::getVisibleSize() const
{
    return _glView != nullptr ? _glView->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const
{
    return _glView != nullptr ? _glView->getVisibleOrigin() : Vec2::ZERO;
}

Rect Director::getSafeAreaRect() const
{
    return _glView != nullptr ? _glView->getSafeAreaRect() : Rect();
}

Vec2 Director::convertToGL(const Vec2& uiPoint) const
{
    if (_glView == nullptr)
    {
        return Vec2::ZERO;
    }
    // Works by undoing the current projection and modelview, so the result depends on what is on
    // top of both stacks at the time of the call.
    const Mat4 transform = getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) *
                           getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    // Row 3 and row 4 of the fourth column: the clip depth of the plane z = 0.
    const float zClip = transform.m[14] / transform.m[15];

    const Size glSize = _glView->getDesignResolutionSize();
    // Maps the point to the range -1 to 1 and turns y over, since it counts down from the top in
    // the input. In a 480 by 320 view, (120, 80) becomes (-0.5, 0.5), which the 2D projection with
    // an identity modelview takes back to (120, 240).
    Vec4 clipCoord(2.0f * uiPoint.x / glSize.width - 1.0f, 1.0f - 2.0f * uiPoint.y / glSize.height, zClip,
                   1.0f);

    const Mat4 inverse = transform.getInversed();
    Vec4 glCoord;
    inverse.transformVector(clipCoord, &glCoord);
    // The inverse of a perspective matrix leaves w different from 1, so x and y have to be divided
    // by it.
    const float factor = 1.0f / glCoord.w;
    return Vec2(glCoord.x * factor, glCoord.y * factor);
}

// ---- Statistics -----------------------------------------------------------------------------------------

void Director::createStatsLabel()
{
    std::string fpsString = "00.0";
    std::string drawBatchString = "000";
    std::string drawVerticesString = "00000";
    if (_fpsLabel != nullptr)
    {
        // The texts are carried over to the new labels. showStats rewrites the two counters only
        // when their numbers change, so without this they could show the zeros for a long time.
        fpsString = _fpsLabel->getString();
        drawBatchString = _drawnBatchesLabel != nullptr ? _drawnBatchesLabel->getString() : drawBatchString;
        drawVerticesString =
            _drawnVerticesLabel != nullptr ? _drawnVerticesLabel->getString() : drawVerticesString;
        _fpsLabel = nullptr;
        _drawnBatchesLabel = nullptr;
        _drawnVerticesLabel = nullptr;
        // The cached texture is removed so that the maker does not find the old one under the same
        // key.
        _textureCache->removeTextureForKey(kStatsTextureKey);
        if (FileUtils* fileUtils = FileUtils::getInstance())
        {
            fileUtils->clearPathCaches();
        }
    }

    const StatsTextureMaker& maker = statsTextureMaker();
    Texture2D* texture = maker ? maker(_textureCache.get(), kStatsTextureKey) : nullptr;
    if (texture == nullptr)
    {
        // Without a texture the labels stay null, and showStats then counts frames but draws
        // nothing.
        return;
    }

    const float scaleFactor = 1.0f / _contentScaleFactor;
    auto makeLabel = [&](const std::string& text)
    {
        RefPtr<LabelAtlas> label(LabelAtlas::create(text, texture, 12, 32, '.'));
        if (label != nullptr)
        {
            label->setIgnoreContentScaleFactor(true);
            // Cancels the content scale factor, so the digits keep their size on screen: a factor
            // of 2 gives a scale of 0.5.
            label->setScale(scaleFactor);
        }
        return label;
    };
    _fpsLabel = makeLabel(fpsString);
    _drawnBatchesLabel = makeLabel(drawBatchString);
    _drawnVerticesLabel = makeLabel(drawVerticesString);

    // New labels have no position yet. A rebuild puts them at the bottom left, so another anchor
    // has to be set again afterwards.
    setStatsAnchor(StatsAnchor::BOTTOM_LEFT);
}

void Director::showStats()
{
    // Changes of view, resolution or scale only set this flag; the labels are rebuilt here, at
    // their next use, and once for several changes.
    if (_isStatusLabelUpdated)
    {
        createStatsLabel();
        _isStatusLabelUpdated = false;
    }

    ++_frames;
    _accumDt += _deltaTime;

    if (_displayStats && _fpsLabel != nullptr && _drawnBatchesLabel != nullptr &&
        _drawnVerticesLabel != nullptr)
    {
        // The rate is an average over a little more than half a second, which keeps the text
        // readable. With deltas of 0.04 the sum passes 0.5 at the thirteenth frame with 0.52, and
        // 13 / 0.52 shows as 25.0.
        if (_accumDt > 0.5f)
        {
            const float rate = static_cast<float>(_frames) / _accumDt;
            std::string text = StringUtils::format("%.1f / %.3f", static_cast<double>(rate),
                                                   static_cast<double>(_secondsPerFrame));
            // Limits the length of the label when the numbers are very large.
            if (text.size() > 29)
            {
                text.resize(29);
            }
            _fpsLabel->setString(text);
            _accumDt = 0;
            _frames = 0;
        }

        const unsigned int currentCalls = _renderer->getDrawnBatches();
        const unsigned int currentVerts = _renderer->getDrawnVertices();
        // Setting a label's text means rebuilding it, so this is done only when the number differs
        // from the one shown last.
        if (currentCalls != _prevCalls)
        {
            _drawnBatchesLabel->setString(StringUtils::format("GL calls:%6u", currentCalls));
            _prevCalls = currentCalls;
        }
        if (currentVerts != _prevVerts)
        {
            _drawnVerticesLabel->setString(StringUtils::format("GL verts:%6u", currentVerts));
            _prevVerts = currentVerts;
        }

        const Mat4& identity = Mat4::IDENTITY;
        // The labels belong to no scene, so they are visited by hand. This happens after the
        // scene's visit and before the final render call in drawScene.
        _drawnVerticesLabel->visit(_renderer.get(), identity, 0);
        _drawnBatchesLabel->visit(_renderer.get(), identity, 0);
        _fpsLabel->visit(_renderer.get(), identity, 0);
    }
}

void Director::setStatsAnchor(StatsAnchor anchor)
{
    if (!_displayStats)
    {
        return;
    }
    if (_fpsLabel == nullptr)
    {
        // Lets the labels be created on demand, so an anchor can be set before the first frame
        // with statistics is drawn.
        showStats();
    }
    if (_fpsLabel == nullptr || _drawnBatchesLabel == nullptr || _drawnVerticesLabel == nullptr)
    {
        return;
    }

    const Rect safeArea = getSafeAreaRect();
    const float width = safeArea.size.width;
    const float height = safeArea.size.height;
    // The distance between lines shrinks as the scale factor grows, like the labels: 22 for a
    // factor of 1, 11 for 2, and 7 for 3 once the fraction is cut off.
    const float lineRatio = 22.0f / _contentScaleFactor;
    // The integer part of the line spacing (saturating; a non-finite spacing counts as 0).
    const float spacing =
        std::isfinite(lineRatio) ? std::trunc(std::clamp(lineRatio, -1.0e6f, 1.0e6f)) : 0.0f;

    Vec2 anchorPoint(0, 0);
    switch (anchor)
    {
    case StatsAnchor::BOTTOM_LEFT:
        _statsBasePosition = Vec2(0, 0);
        break;
    case StatsAnchor::BOTTOM_CENTER:
        _statsBasePosition = Vec2(width / 2, 0);
        // The horizontal anchor matches the side: 0 at the left, 0.5 in the centre and 1 at the
        // right. A longer text then grows away from the edge and not past it.
        anchorPoint = Vec2(0.5f, 0);
        break;
    case StatsAnchor::BOTTOM_RIGHT:
        _statsBasePosition = Vec2(width, 0);
        anchorPoint = Vec2(1, 0);
        break;
    case StatsAnchor::MIDDLE_LEFT:
        // Half of the three-line block lies below the middle. With a height of 320 and a spacing
        // of 22 it starts at 160 - 33 = 127.
        _statsBasePosition = Vec2(0, height / 2 - spacing * 1.5f);
        break;
    case StatsAnchor::MIDDLE_CENTER:
        _statsBasePosition = Vec2(width / 2, height / 2 - spacing * 1.5f);
        anchorPoint = Vec2(0.5f, 0);
        break;
    case StatsAnchor::MIDDLE_RIGHT:
        _statsBasePosition = Vec2(width, height / 2 - spacing * 1.5f);
        anchorPoint = Vec2(1, 0);
        break;
    case StatsAnchor::TOP_LEFT:
        // Leaves room for three lines under the top edge: 320 - 66 = 254, with the lines at 254,
        // 276 and 298.
        _statsBasePosition = Vec2(0, height - spacing * 3);
        break;
    case StatsAnchor::TOP_CENTER:
        _statsBasePosition = Vec2(width / 2, height - spacing * 3);
        anchorPoint = Vec2(0.5f, 0);
        break;
    case StatsAnchor::TOP_RIGHT:
        _statsBasePosition = Vec2(width, height - spacing * 3);
        anchorPoint = Vec2(1, 0);
        break;
    default:
        _statsBasePosition = Vec2(0, 0);
        break;
    }

    _drawnVerticesLabel->setAnchorPoint(anchorPoint);
    _drawnBatchesLabel->setAnchorPoint(anchorPoint);
    _fpsLabel->setAnchorPoint(anchorPoint);

    // The base position is relative to the safe area, whose origin is added only here. From the
    // bottom up the lines are the frame rate, the draw calls and the vertices.
    _drawnVerticesLabel->setPosition(_statsBasePosition + Vec2(0, spacing * 2) + safeArea.origin);
    _drawnBatchesLabel->setPosition(_statsBasePosition + Vec2(0, spacing) + safeArea.origin);
    _fpsLabel->setPosition(_statsBasePosition + safeArea.origin);
}

} // namespace kiln
