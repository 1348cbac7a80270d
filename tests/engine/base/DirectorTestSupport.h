#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/startup/Startup.h"

namespace kiln::testing
{

// A steady clock moved by hand.
struct ManualClock
{
    static std::chrono::steady_clock::time_point& current()
    {
        static std::chrono::steady_clock::time_point now{std::chrono::seconds(1000)};
        return now;
    }
    static void advance(std::chrono::microseconds step) { current() += step; }
};

// A headless view that records what the director asks of it.
class RecordingView : public GLView
{
public:
    explicit RecordingView(std::vector<std::string>* log) : _log(log) {}
    void pollInputEvents() override { record("poll"); }
    void swapBuffers() override { record("swap"); }
    void end() override { record("view-end"); }

private:
    void record(const char* entry)
    {
        if (_log != nullptr)
        {
            _log->push_back(entry);
        }
    }
    std::vector<std::string>* _log;
};

// A fresh director on a manual clock with a 960 x 640 view, started through the engine's start-up;
// everything is torn down afterwards. Ending the director records its exit status.
class DirectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Director::setExitHandler([this](int status) { exitStatuses.push_back(status); });
        Director::setClock([] { return ManualClock::current(); });
    }

    void TearDown() override
    {
        _startup.reset();
        Director::destroyInstance(); // one made without startDirector
        PoolManager::getInstance()->getCurrentPool()->clear();
        GLView::resetTouches();
        Director::setStatsTextureMaker(nullptr);
        Director::setClock(nullptr);
        Director::setExitHandler(nullptr);
    }

    // The director (the running one, or a new one when none runs) with a RecordingView of 960 x 640
    // points attached, or as it is.
    Director* startDirector(bool withView = true)
    {
        ViewOptions options{.kind = ViewKind::none};
        if (withView)
        {
            view = new RecordingView(&log);
            options = {.kind = ViewKind::plain,
                       .width = 960,
                       .height = 640,
                       .plainView = RefPtr<GLView>::adopt(view)};
        }
        return startDirector(std::move(options));
    }

    // The same with the view the options describe (ViewKind::none: the view stays as it is). A director
    // that ended is started afresh.
    Director* startDirector(ViewOptions options)
    {
        if (!_startup || _startup->director() == nullptr)
        {
            _startup.reset();
            _startup =
                Startup::start({.view = {.kind = ViewKind::none},
                                .clock = [] { return ManualClock::current(); },
                                .exitHandler = [this](int status) { exitStatuses.push_back(status); }});
            EXPECT_NE(_startup, nullptr) << "the engine did not start";
            if (!_startup)
                return nullptr;
        }
        if (options.kind != ViewKind::none)
        {
            EXPECT_TRUE(_startup->attachView(options)) << "the view was not attached";
        }
        return _startup->director();
    }

    // A view of the caller's in place of the director's: `width` x `height` points, design as given.
    void attachView(GLView* plainView, float width, float height,
                    ResolutionPolicy policy = ResolutionPolicy::STRETCH)
    {
        ASSERT_NE(_startup, nullptr) << "startDirector first";
        ASSERT_TRUE(_startup->attachView({.kind = ViewKind::plain,
                                          .width = width,
                                          .height = height,
                                          .policy = policy,
                                          .plainView = RefPtr<GLView>(plainView)}));
    }

    Startup* startup() const { return _startup.get(); }

    // Records every director event into the log.
    void recordDirectorEvents()
    {
        for (const char* name :
             {Director::EVENT_BEFORE_UPDATE, Director::EVENT_AFTER_UPDATE, Director::EVENT_BEFORE_DRAW,
              Director::EVENT_AFTER_DRAW, Director::EVENT_AFTER_VISIT, Director::EVENT_BEFORE_SET_NEXT_SCENE,
              Director::EVENT_AFTER_SET_NEXT_SCENE, Director::EVENT_PROJECTION_CHANGED,
              Director::EVENT_RESET})
        {
            const std::string entry = name;
            Director::getInstance()->getEventDispatcher()->addCustomEventListener(
                name, [this, entry](EventCustom*) { log.push_back(entry); });
        }
    }

    std::vector<std::string> log;
    std::vector<int> exitStatuses;
    RecordingView* view = nullptr;

private:
    std::unique_ptr<Startup> _startup;
};

// A scene that records its life-cycle calls.
class RecordingScene : public Scene
{
public:
    RecordingScene(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name)) {}
    static RecordingScene* create(std::vector<std::string>* log, const std::string& name)
    {
        auto* scene = new RecordingScene(log, name);
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onEnter() override
    {
        Scene::onEnter();
        record("onEnter");
    }
    void onEnterTransitionFinished() override
    {
        Scene::onEnterTransitionFinished();
        record("onEnterTransitionFinished");
    }
    void onExitTransitionStarted() override
    {
        Scene::onExitTransitionStarted();
        record("onExitTransitionStarted");
    }
    void onExit() override
    {
        Scene::onExit();
        record("onExit");
    }
    void cleanup() override
    {
        Scene::cleanup();
        record("cleanup");
    }
    void draw(Renderer* renderer, const Mat4&, std::uint32_t) override
    {
        record("draw");
        if (onDraw)
        {
            onDraw(renderer);
        }
    }

    std::function<void(Renderer*)> onDraw;

private:
    void record(const std::string& what) { _log->push_back(_name + "." + what); }
    std::vector<std::string>* _log;
    std::string _name;
};

} // namespace kiln::testing
