/*
 * Runs the director's main loop by hand, frame by frame, and checks what a frame does and in which
 * order. Scenes, the view, director events and scheduled objects write into one shared log; many
 * tests clear it after their set-up, run a frame and compare the whole sequence. Time comes from
 * the deltas given to mainLoop or from a manual clock, so frame times are exact. Further tests
 * cover scene replacement, the animation interval, the purge after end(), the statistics labels
 * and the release of cached data.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <future>
#include <thread>

#include "engine/2d/LabelAtlas.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TransitionScene.h"
#include "engine/base/AsyncTaskPool.h"
#include "engine/base/Configuration.h"
#include "engine/base/Scheduler.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/ImageFlags.h"
#include "engine/platform/apple/FileUtilsApple.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/RenderCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "tests/engine/base/DirectorTestSupport.h"
#include "tests/engine/renderer/TextureTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;

// Adds one to the caller's counter when it is destroyed. Put into the autorelease pool, it shows
// whether a frame has drained the pool.
class CountingRef : public Ref
{
public:
    explicit CountingRef(int* destroyed) : _destroyed(destroyed) {}
    ~CountingRef() override { ++*_destroyed; }

private:
    int* _destroyed;
};

// Scheduled directly, without deriving from an engine class. It lives on the stack of the test and
// is registered by address, so no frame may run after the test body has ended.
struct Updatable
{
    std::vector<std::string>* log;
    std::vector<float>* deltas;
    void update(float dt)
    {
        log->push_back("update");
        deltas->push_back(dt);
    }
};

TEST_F(DirectorTest, FrameRunsUpdateSceneSwitchVisitRenderAndDrainInOrder)
{
    Director* director = startDirector();
    recordDirectorEvents();
    std::vector<float> deltas;
    Updatable updatable{&log, &deltas};
    director->getScheduler()->scheduleUpdate(&updatable, 0, false);
    director->getScheduler()->runOnMainThread([this] { log.push_back("main-thread"); });

    // The object is autoreleased before the frame and nothing else holds it, so the drain is what
    // destroys it.
    int destroyed = 0;
    (new CountingRef(&destroyed))->autorelease();

    // Global orders of the callback commands (the clear) queued when the scene draws.
    std::vector<float> clearsQueuedAtDraw;
    RecordingScene* scene = RecordingScene::create(&log, "A");
    // The queue has to be inspected while the scene draws, because the frame's render empties it
    // afterwards. Commands with a negative global order, such as the clear, are in the GLOBALZ_NEG
    // part.
    scene->onDraw = [&](Renderer* renderer)
    {
        for (const RenderCommand* command :
             renderer->getRenderQueue(0)->getSubQueue(RenderQueue::GLOBALZ_NEG))
        {
            if (command->getType() == RenderCommand::Type::CALLBACK_COMMAND)
                clearsQueuedAtDraw.push_back(command->getGlobalOrder());
        }
    };
    director->runWithScene(scene);
    // Drops what was logged during set-up, so that the comparison covers exactly one frame.
    log.clear();
    director->mainLoop(0.25f);

    // The scene passed to runWithScene is entered inside the frame, after the update and before
    // the visit. Its first update therefore comes before its onEnter.
    EXPECT_THAT(log,
                ElementsAre("poll", "director_before_update", "update", "main-thread",
                            "director_after_update", "director_before_draw", "director_before_set_next_scene",
                            "A.onEnter", "A.onEnterTransitionFinished", "director_after_set_next_scene",
                            "A.draw", "director_after_visit", "director_after_draw", "swap"));
    EXPECT_EQ(destroyed, 1) << "the pool is drained after the frame";
    EXPECT_EQ(director->getTotalFrames(), 1u);
    EXPECT_EQ(director->getRunningScene()->getReferenceCount(), 2u)
        << "held by the stack and as running scene";

    const Renderer* renderer = director->getRenderer();
    ASSERT_EQ(clearsQueuedAtDraw.size(), 1u) << "the frame's clear is drawn with the scene's camera pass";
    EXPECT_EQ(clearsQueuedAtDraw[0], -10000.0f);
    EXPECT_EQ(renderer->getClearFlags(), backend::TargetBufferFlags::ALL);
    EXPECT_EQ(renderer->getRenderQueue(0)->size(), 0u) << "the frame's render drew and emptied the queue";
    EXPECT_FALSE(renderer->isRendering());
}

TEST_F(DirectorTest, AFrameNotDrawnUpdatesSwitchesAndVisitsButRunsNoCommandAndSendsNoDrawEvent)
{
    Director* director = startDirector();
    recordDirectorEvents();
    std::vector<float> deltas;
    Updatable updatable{&log, &deltas};
    director->getScheduler()->scheduleUpdate(&updatable, 0, false);
    // A command the scene queues when it is visited, run only when the frame is drawn.
    CallbackCommand command;
    // The queue is given the command's address, so the command is declared outside the callback
    // and outlives the frame.
    int ran = 0;
    RecordingScene* scene = RecordingScene::create(&log, "A");
    scene->onDraw = [&](Renderer* renderer)
    {
        command.init(0.0f);
        command.func = [&ran] { ++ran; };
        renderer->addCommand(&command);
    };
    director->runWithScene(scene);
    log.clear();
    // From here the scene is still visited, which queues its command, but the render and the two
    // draw events around it are left out. The swap remains.
    director->setDrawingFrames(false);
    director->mainLoop(0.25f);
    EXPECT_THAT(log, ElementsAre("poll", "director_before_update", "update", "director_after_update",
                                 "director_before_set_next_scene", "A.onEnter", "A.onEnterTransitionFinished",
                                 "director_after_set_next_scene", "A.draw", "director_after_visit", "swap"));
    EXPECT_EQ(ran, 0) << "the queued command is dropped";
    EXPECT_EQ(director->getRenderer()->getRenderQueue(0)->size(), 0u);

    director->setDrawingFrames(true);
    log.clear();
    director->mainLoop(0.25f);
    // The scene is already running in this frame, so the events of the scene switch do not appear
    // again.
    EXPECT_THAT(log, ElementsAre("poll", "director_before_update", "update", "director_after_update",
                                 "director_before_draw", "A.draw", "director_after_visit",
                                 "director_after_draw", "swap"));
    EXPECT_EQ(ran, 1) << "a drawn frame runs it";
    // The first frame passes 0 to the update although 0.25 was supplied. The frame that was not
    // drawn counted as that first frame.
    EXPECT_THAT(deltas, ElementsAre(0.0f, 0.25f));
}

TEST_F(DirectorTest, DeltaTimeFollowsTheCallerAfterAZeroFirstFrame)
{
    Director* director = startDirector();
    std::vector<std::string> ignored;
    std::vector<float> deltas;
    Updatable updatable{&ignored, &deltas};
    director->getScheduler()->scheduleUpdate(&updatable, 0, false);
    director->runWithScene(Scene::create());

    // The supplied 0.5 is replaced by 0 because it belongs to the first frame, the negative value
    // is raised to 0, and 3.0 passes without an upper limit.
    for (float supplied : {0.5f, 0.016f, -0.2f, 3.0f})
    {
        director->mainLoop(supplied);
    }
    EXPECT_THAT(deltas, ElementsAre(0.0f, 0.016f, 0.0f, 3.0f));
}

TEST_F(DirectorTest, MeasuredDeltaUsesWholeMicrosecondsOfTheClock)
{
    Director* director = startDirector();
    director->runWithScene(Scene::create());
    director->mainLoop();
    EXPECT_EQ(director->getDeltaTime(), 0.0f);

    // The manual clock moves only here, so the second frame measures exactly 16667 microseconds =
    // 0.016667 s, a rate of just under 60.
    ManualClock::advance(std::chrono::microseconds(16667));
    director->mainLoop();
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.016667f);
    EXPECT_FLOAT_EQ(director->getFrameRate(), 1.0f / 0.016667f);
}

TEST_F(DirectorTest, PausedFramesDrawWithoutUpdatingAndResumeStartsWithZeroDelta)
{
    Director* director = startDirector();
    recordDirectorEvents();
    std::vector<float> deltas;
    Updatable updatable{&log, &deltas};
    director->getScheduler()->scheduleUpdate(&updatable, 0, false);
    director->runWithScene(Scene::create());
    director->mainLoop(0.1f);

    director->pause();
    log.clear();
    director->mainLoop(0.1f);
    // No update events and no "update" entry appear, yet the frame is drawn and counted.
    EXPECT_THAT(log, ElementsAre("poll", "director_before_draw", "director_after_visit",
                                 "director_after_draw", "swap"));
    EXPECT_EQ(director->getTotalFrames(), 2u);

    // The first frame after resuming passes 0 in place of the supplied 0.1, so that the time spent
    // paused never reaches the updates.
    director->resume();
    deltas.clear();
    director->mainLoop(0.1f);
    director->mainLoop(0.1f);
    EXPECT_THAT(deltas, ElementsAre(0.0f, 0.1f));
}

TEST_F(DirectorTest, StoppedAnimationDrawsAndDrainsNothing)
{
    Director* director = startDirector();
    director->runWithScene(Scene::create());
    director->mainLoop(0.1f);
    // While the animation is stopped, mainLoop neither counts a frame nor drains the pool. The
    // object released below therefore stays alive until the animation is started again.
    director->stopAnimation();
    int destroyed = 0;
    (new CountingRef(&destroyed))->autorelease();
    director->mainLoop(0.1f);
    EXPECT_EQ(director->getTotalFrames(), 1u);
    EXPECT_EQ(destroyed, 0);

    // Starting again also begins with a zero delta, and this frame drains the pool.
    director->startAnimation();
    director->mainLoop(0.1f);
    EXPECT_EQ(director->getTotalFrames(), 2u);
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(DirectorTest, ReplacingTwiceBeforeAFrameCleansUpTheUnenteredScene)
{
    Director* director = startDirector();
    director->runWithScene(RecordingScene::create(&log, "A"));
    director->mainLoop(0.1f);
    log.clear();

    Scene* b = RecordingScene::create(&log, "B");
    Scene* c = RecordingScene::create(&log, "C");
    // A keeps running until the next frame; B only takes its place as the next scene. Replacing B
    // before that frame drops it at once.
    director->replaceScene(b);
    director->replaceScene(c);
    EXPECT_THAT(log, ElementsAre("B.cleanup")) << "B was never running: no onExit";
    // Replacing the next scene with itself must not clean it up; the log of the coming frame shows
    // C entered as usual.
    director->replaceScene(c);
    EXPECT_EQ(director->getNextScene(), c);

    log.clear();
    director->mainLoop(0.1f);
    // The outgoing scene goes through its whole exit and cleanup before the incoming one is
    // entered.
    EXPECT_THAT(log, ElementsAre("poll", "A.onExitTransitionStarted", "A.onExit", "A.cleanup", "C.onEnter",
                                 "C.onEnterTransitionFinished", "C.draw", "swap"));
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

// Logs only its onEnter. The scenes beside it in the tests log their own calls, so the log shows
// which of them the director left alone.
class RecordingTransition : public TransitionScene
{
public:
    explicit RecordingTransition(std::vector<std::string>* log) : _log(log) {}
    void onEnter() override
    {
        TransitionScene::onEnter();
        _log->push_back("T.onEnter");
    }

private:
    std::vector<std::string>* _log;
};

TEST_F(DirectorTest, TransitionScenesTakeOverExitAndEnter)
{
    Director* director = startDirector();
    director->runWithScene(RecordingScene::create(&log, "A"));
    director->mainLoop(0.1f);

    auto* transition = new RecordingTransition(&log);
    transition->autorelease();
    log.clear();
    // When the incoming scene is a transition, the director leaves the exit of the outgoing scene
    // to it.
    director->replaceScene(transition);
    director->mainLoop(0.1f);
    EXPECT_THAT(log, ElementsAre("poll", "T.onEnter", "swap")) << "A is neither exited nor cleaned up";

    log.clear();
    // Here the outgoing scene is the transition, so the director does not enter the incoming one
    // either.
    director->replaceScene(RecordingScene::create(&log, "B"));
    director->mainLoop(0.1f);
    EXPECT_THAT(log, ElementsAre("poll", "swap"))
        << "the target of a transition is not entered here, so no camera has joined it to draw it";
}

TEST_F(DirectorTest, AfterVisitNeedsARunningScene)
{
    Director* director = startDirector();
    recordDirectorEvents();
    director->startAnimation();
    director->mainLoop(0.1f);
    // The draw events are sent even for an empty screen; only the after-visit event depends on a
    // running scene.
    EXPECT_THAT(log, ElementsAre("poll", "director_before_update", "director_after_update",
                                 "director_before_draw", "director_after_draw", "swap"));
}

TEST_F(DirectorTest, NullScenesAreIgnored)
{
    Director* director = startDirector();
    // A null scene must not reach the stack, or the frame below would try to enter it.
    director->runWithScene(nullptr);
    director->replaceScene(nullptr);
    director->mainLoop(0.1f);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getSceneStackSize(), 0u);
}

TEST_F(DirectorTest, ConfigurationDefaultsApply)
{
    // Taken without startDirector, so these are the values of an instance that no start-up options
    // have touched. TearDown destroys it.
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getProjection(), Director::Projection::_3D);
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60.0f);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(Texture2D::getDefaultPixelFormat(), backend::PixelFormat::RGBA8);
    EXPECT_TRUE(ImagePremultipliedFlags::has(PMA_ASTC));
    EXPECT_FALSE(ImagePremultipliedFlags::has(PMA_ETC2 | PMA_PVRV2));
    EXPECT_TRUE(ImagePremultipliedFlags::has(PMA_ETC1_ALPHA));
    EXPECT_EQ(director->getScheduler()->updateCount(), 1u) << "the action manager's update";
}

TEST(DirectorSettingsTest, ProjectionTextsAndFrameRates)
{
    // The comparison is case-sensitive, and a text that matches none of the names gives the 3D
    // projection.
    const struct
    {
        const char* text;
        Director::Projection expected;
    } projections[] = {{"2d", Director::Projection::_2D},
                       {"3d", Director::Projection::_3D},
                       {"custom", Director::Projection::CUSTOM},
                       {"2D", Director::Projection::_3D},
                       {"", Director::Projection::_3D}};
    for (const auto& c : projections)
    {
        EXPECT_EQ(Director::projectionFromText(c.text), c.expected) << c.text;
    }

    // The interval is 1 / rate. A rate of 0, a negative rate and NaN have no usable interval and
    // fall back to 1 / 60.
    const struct
    {
        double fps;
        float interval;
    } rates[] = {
        {60, 1.0f / 60}, {30, 1.0f / 30}, {0, 1.0f / 60}, {-5, 1.0f / 60}, {std::nan(""), 1.0f / 60}};
    for (const auto& c : rates)
    {
        EXPECT_FLOAT_EQ(Director::animationIntervalFromRate(c.fps), c.interval) << c.fps;
    }
}

class RecordingApplication : public Application
{
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    using Application::setAnimationInterval;
    // Only stores the value. The using declaration above keeps other overloads of the base visible
    // beside this one.
    void setAnimationInterval(float interval) override { intervals.push_back(interval); }
    std::vector<float> intervals;
};

TEST_F(DirectorTest, AnimationIntervalRestartsTheRunningAnimation)
{
    // The director is never handed this object and reaches it through the Application base class,
    // so it has to exist before the animation starts.
    RecordingApplication application;
    Director* director = startDirector();
    director->startAnimation();
    director->setAnimationInterval(0.5f);
    director->stopAnimation();
    director->setAnimationInterval(0.25f);
    // Starting passes on the default 1 / 60 and the change to 0.5 is passed on while the animation
    // runs. The 0.25 set after stopping is only remembered.
    EXPECT_THAT(application.intervals, ElementsAre(1.0f / 60.0f, 0.5f));
    EXPECT_TRUE(director->isAnimationInvalid());
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 0.25f);
}

// File layer that logs its own destruction.
class LoggingFileUtils : public FileUtilsApple
{
public:
    explicit LoggingFileUtils(std::vector<std::string>* log) : _log(log) {}
    ~LoggingFileUtils() override
    {
        // Runs before the log entry, so what the callback logs stands ahead of
        // "file-utils-destroyed".
        if (onDestroy)
            onDestroy();
        _log->push_back("file-utils-destroyed");
    }

    std::function<void()> onDestroy;

    // Makes this the shared file layer.
    static void install(LoggingFileUtils* fileUtils)
    {
        // The previous shared instance is destroyed first, since the pointer to it is overwritten
        // below. The new one is initialised before it becomes visible to others.
        FileUtils::destroyInstance();
        fileUtils->init();
        s_sharedFileUtils = fileUtils;
    }

private:
    std::vector<std::string>* _log;
};

TEST_F(DirectorTest, PurgeStopsWorkersBeforeTheFileLayerAndEndsTheProcess)
{
    Director* director = startDirector();
    recordDirectorEvents();
    director->runWithScene(RecordingScene::create(&log, "A"));
    director->mainLoop(0.1f);
    auto* fileUtils = new LoggingFileUtils(&log);
    TextureCache* textureCache = director->getTextureCache();
    // Called while the file layer is being destroyed. It reads the texture cache, which has to
    // exist still, and the entry appears only if the loader had been told to quit by then.
    fileUtils->onDestroy = [this, textureCache]
    {
        if (textureCache->isQuitRequested())
            log.push_back("texture-loader-stopped");
    };
    LoggingFileUtils::install(fileUtils);
    // Creates the cache, so that the check for its instance at the end has something to prove.
    SpriteFrameCache::getInstance();

    // The task finishes only once the purge has sent its reset event (added after the recording
    // listener, so it runs after it): the log shows the purge waited for the running task, and the task
    // never writes the log while the main thread does.
    std::promise<void> resetSent;
    std::shared_future<void> resetSeen = resetSent.get_future().share();
    director->getEventDispatcher()->addCustomEventListener(Director::EVENT_RESET, [&resetSent](EventCustom*)
                                                           { resetSent.set_value(); });
    // Atomic because the worker sets it while the main thread polls it.
    std::atomic<bool> started{false};
    AsyncTaskPool::getInstance()->enqueue(0, nullptr, nullptr,
                                          [&, resetSeen]
                                          {
                                              started = true;
                                              // The limit keeps the test from hanging if the reset
                                              // event is never sent; the order in the log would
                                              // then be wrong and the test would fail.
                                              resetSeen.wait_for(std::chrono::seconds(10));
                                              log.push_back("task-finished");
                                          });
    // The task has to be running before the purge begins, because the test is about waiting for a
    // running task, not one still in the queue.
    while (!started)
    {
        std::this_thread::yield();
    }

    log.clear();
    // end() only requests the purge; the next mainLoop carries it out in place of a frame, which
    // is why the log below holds no "poll" and no "swap".
    director->end();
    EXPECT_TRUE(exitStatuses.empty()) << "the purge waits for the next tick";
    director->mainLoop(0.1f);

    EXPECT_THAT(log, ElementsAre("A.onExit", "A.cleanup", "director_reset", "task-finished",
                                 "texture-loader-stopped", "file-utils-destroyed", "view-end"));
    // The exit handler set by the fixture records the status, so the test process itself goes on.
    EXPECT_THAT(exitStatuses, ElementsAre(0));
    EXPECT_FALSE(Director::hasInstance());
    EXPECT_FALSE(AsyncTaskPool::hasInstance());
    EXPECT_FALSE(SpriteFrameCache::hasInstance());
}

// A blank texture with the size and format of the built-in glyph image, so the labels get the same
// layout without an image being decoded.
Texture2D* makeGlyphTexture(TextureCache* cache, const std::string& key)
{
    return test::cacheBlankTexture(cache, key, 999, 54, backend::PixelFormat::RGBA4);
}

TEST_F(DirectorTest, StatisticsShowRateCallsAndVertices)
{
    // Set before the first frame, because the labels are made from this texture once the
    // statistics are displayed.
    Director::setStatsTextureMaker(makeGlyphTexture);
    Director* director = startDirector();
    director->setStatsDisplay(true);
    director->runWithScene(Scene::create());
    director->mainLoop(0.1f);

    ASSERT_NE(director->getFPSLabel(), nullptr);
    EXPECT_EQ(director->getFPSLabel()->getString(), "00.0");
    EXPECT_EQ(director->getDrawnBatchesLabel()->getString(), "000") << "a count of 0 is not shown at first";
    EXPECT_EQ(director->getDrawnVerticesLabel()->getString(), "00000");
    EXPECT_EQ(director->getFPSLabel()->getStartChar(), '.');
    EXPECT_EQ(director->getFPSLabel()->getItemWidth(), 12);
    EXPECT_EQ(director->getFPSLabel()->getItemHeight(), 32);
    EXPECT_EQ(director->getFPSLabel()->getVisitCount(), 1u);
    EXPECT_NE(director->getTextureCache()->getTextureForKey("/kl_fps_images"), nullptr);

    for (int i = 0; i < 5; ++i)
    {
        director->mainLoop(0.1f);
    }
    // The first frame has delta 0; six frames make 0.5 s, which does not refresh; the seventh makes
    // 7 frames in 0.6 s, shown with the time per frame smoothed up to the sixth: s = 0.1 dt + 0.9 s from
    // 0 over five frames of 0.1 s gives 0.1 (1 - 0.9^5).
    EXPECT_EQ(director->getFPSLabel()->getString(), "00.0");
    director->mainLoop(0.1f);
    const double smoothed = 0.1 * (1 - std::pow(0.9, 5));
    // That is 7 / 0.6 = 11.67 frames per second and 0.1 * (1 - 0.59049) = 0.040951 s, so the label
    // reads "11.7 / 0.041".
    EXPECT_EQ(director->getFPSLabel()->getString(), StringUtils::format("%.1f / %.3f", 7 / 0.6, smoothed));
}

TEST_F(DirectorTest, StatisticsRebuildKeepsTextsAndFollowsTheScaleFactor)
{
    Director::setStatsTextureMaker(makeGlyphTexture);
    Director* director = startDirector();
    director->setStatsDisplay(true);
    director->runWithScene(Scene::create());
    // Seven frames are needed for the first refresh. The text then differs from the initial
    // "00.0", and only such a text can show that a rebuild keeps it.
    for (int i = 0; i < 7; ++i)
    {
        director->mainLoop(0.1f);
    }
    const std::string shown = director->getFPSLabel()->getString();
    ASSERT_NE(shown, "00.0");

    // A new scale factor makes the labels be built again at the next frame. They are scaled by 1 /
    // 3 so that they keep their size on the screen.
    director->setContentScaleFactor(3.0f);
    director->mainLoop(0.1f);
    LabelAtlas* rate = director->getFPSLabel();
    EXPECT_EQ(rate->getString(), shown);
    EXPECT_FLOAT_EQ(rate->getScale(), 1.0f / 3.0f);
    EXPECT_TRUE(rate->isIgnoreContentScaleFactor());
    // Line spacing int(22 / 3) = 7.
    EXPECT_EQ(director->getDrawnBatchesLabel()->getPosition(), Vec2(0, 7));
    // The third row lies two spacings up: 2 * 7 = 14.
    EXPECT_EQ(director->getDrawnVerticesLabel()->getPosition(), Vec2(0, 14));

    // Three rows of 7 make a block 21 high. In the 960 x 640 view the top row of anchors puts the
    // rate label at 640 - 21 and the middle row at 320 - 21 / 2; on the right the anchor point 1
    // makes the text end at x = 960. A value outside the enumeration falls back to the bottom
    // left.
    const struct
    {
        Director::StatsAnchor anchor;
        Vec2 position;
        Vec2 anchorPoint;
    } cases[] = {{Director::StatsAnchor::BOTTOM_RIGHT, {960, 0}, {1, 0}},
                 {Director::StatsAnchor::MIDDLE_CENTER, {480, 320 - 10.5f}, {0.5f, 0}},
                 {Director::StatsAnchor::TOP_LEFT, {0, 640 - 21}, {0, 0}},
                 {static_cast<Director::StatsAnchor>(42), {0, 0}, {0, 0}}};
    for (const auto& c : cases)
    {
        director->setStatsAnchor(c.anchor);
        EXPECT_EQ(rate->getPosition(), c.position) << static_cast<int>(c.anchor);
        EXPECT_EQ(rate->getAnchorPoint(), c.anchorPoint) << static_cast<int>(c.anchor);
    }
}

TEST_F(DirectorTest, StatisticsUseTheCarriedGlyphImageByDefault)
{
    // Null restores the built-in maker after a replacement.
    Director::setStatsTextureMaker([](TextureCache*, const std::string&) { return nullptr; });
    Director::setStatsTextureMaker(nullptr);
    Director* director = startDirector();
    director->setStatsDisplay(true);
    director->runWithScene(Scene::create());
    director->mainLoop(0.1f);

    ASSERT_NE(director->getFPSLabel(), nullptr);
    // The labels share one texture, which the cache holds under this key.
    Texture2D* texture = director->getTextureCache()->getTextureForKey("/kl_fps_images");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(director->getFPSLabel()->getTexture(), texture);
    EXPECT_EQ(director->getDrawnVerticesLabel()->getTexture(), texture);
    EXPECT_EQ(texture->getPixelWidth(), 999);
    EXPECT_EQ(texture->getPixelHeight(), 54);
    EXPECT_EQ(texture->getPixelFormat(), backend::PixelFormat::RGBA4);
    EXPECT_EQ(director->getFPSLabel()->getVisitCount(), 1u);
}

TEST_F(DirectorTest, StatisticsStayHiddenWithoutAGlyphImage)
{
    // A glyph image that cannot be decoded gives no texture.
    Director::setStatsTextureMaker([](TextureCache*, const std::string&) { return nullptr; });
    Director* director = startDirector();
    director->setStatsDisplay(true);
    director->runWithScene(RecordingScene::create(&log, "A"));
    director->mainLoop(0.1f);
    // A second frame shows that the failed glyph image neither stops the drawing nor produces a
    // label later.
    director->mainLoop(0.1f);
    EXPECT_EQ(director->getFPSLabel(), nullptr);
    EXPECT_EQ(director->getTotalFrames(), 2u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.draw"), 2);
}

TEST_F(DirectorTest, PurgeCachedDataEmptiesUnusedCaches)
{
    Director* director = startDirector();
    Texture2D* kept = test::cacheBlankTexture(director->getTextureCache(), "kept", 1, 1);
    ASSERT_NE(kept, nullptr);
    // This reference makes the texture count as used; it is given back at the end of the test.
    kept->retain();
    ASSERT_NE(test::cacheBlankTexture(director->getTextureCache(), "unused", 2, 2), nullptr);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->path = "sheet.plist";
    // The test holds this frame, while the one added below is left to the cache alone.
    RefPtr<SpriteFrame> shown(SpriteFrame::create(kept, Rect(0, 0, 1, 1)));
    frames->insertFrame(sheet, "shown", shown);
    frames->insertFrame(sheet, "cached only", SpriteFrame::create(kept, Rect(0, 0, 1, 1)));
    // The autorelease pool still holds the objects made above, and the purge would take them for
    // used. Emptying it first leaves only the references that the test is about.
    PoolManager::getInstance()->getCurrentPool()->clear();
    director->purgeCachedData();
    EXPECT_EQ(director->getTextureCache()->getTextureForKey("unused"), nullptr);
    EXPECT_EQ(director->getTextureCache()->getTextureForKey("kept"), kept);
    EXPECT_EQ(frames->getSpriteFrameByName("shown"), shown) << "a frame something else holds stays";
    EXPECT_EQ(frames->getSpriteFrameByName("cached only"), nullptr) << "a frame only the cache holds goes";
    shown = nullptr;
    kept->release();
}

} // namespace
} // namespace kiln::testing
