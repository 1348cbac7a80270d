#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/BaseUtils.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/platform/apple/GLViewImpl.h"
#include "engine/startup/Startup.h"
#include "platform/uikit/EAGLView.h"

namespace kiln::testing
{

// A running scene on a 960 x 640 headless view (points = pixels), a wall clock moved by hand, and
// touches given in scene coordinates. Frames advance the director by a fixed step.
class UITest : public ::testing::Test
{
protected:
    static constexpr float WIDTH = 960.f;
    static constexpr float HEIGHT = 640.f;

    void SetUp() override
    {
        utils::setWallClock([this] { return utils::WallClockTime{_ms / 1000, (_ms % 1000) * 1000}; });
        _startup = Startup::start({.view = {.kind = ViewKind::plain, .width = WIDTH, .height = HEIGHT}});
        ASSERT_NE(_startup, nullptr) << "the engine did not start";
        director = _startup->director();
        scene = Scene::create();
        director->runWithScene(scene);
        director->mainLoop(0.f);
    }

    void TearDown() override
    {
        for (Touch* touch : _touches)
            touch->release();
        _touches.clear();
        _startup.reset();
        utils::resetWallClock();
    }

    Startup* startup() const { return _startup.get(); }

    // Runs one frame of dt seconds; the wall clock moves with it.
    void frame(float dt = 1.f / 60.f)
    {
        _ms += static_cast<long long>(dt * 1000.f + 0.5f);
        director->mainLoop(dt);
    }
    void advanceClock(long long ms) { _ms += ms; }

    // A touch at a scene point (the view's y axis points down).
    Touch* touchAt(const Vec2& point, int id = 0)
    {
        auto* touch = new Touch();
        touch->setTouchInfo(id, point.x, HEIGHT - point.y);
        _touches.push_back(touch);
        return touch;
    }
    static void moveTouch(Touch* touch, const Vec2& point)
    {
        touch->setTouchInfo(touch->getId(), point.x, HEIGHT - point.y, 0.f, 0.f);
    }

    void dispatch(EventTouch::EventCode code, Touch* touch)
    {
        EventTouch event;
        event.setEventCode(code);
        event.setTouches({touch});
        director->getEventDispatcher()->dispatchEvent(&event);
    }
    // Down, optional moves, up.
    void tap(const Vec2& point)
    {
        Touch* touch = touchAt(point);
        dispatch(EventTouch::EventCode::BEGAN, touch);
        dispatch(EventTouch::EventCode::ENDED, touch);
    }

    Director* director = nullptr;
    Scene* scene = nullptr;

private:
    std::unique_ptr<Startup> _startup;
    long long _ms = 5'000'000;
    std::vector<Touch*> _touches;
};

// The same scene drawn through the platform's engine view, which native views go onto.
class NativeViewTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // Headless OpenGL at the screen's default scale of 2.
        ASSERT_TRUE(startup()->attachView(
            {.kind = ViewKind::headless, .width = WIDTH, .height = HEIGHT, .scale = 2}));
        auto* view = static_cast<GLViewImpl*>(director->getOpenGLView());
        _engineView = std::static_pointer_cast<platform::uikit::KLEAGLView>(
            view->getPlatformView()->shared_from_this());
    }
    platform::uikit::KLEAGLView* engineView() { return _engineView.get(); }

    std::shared_ptr<platform::uikit::KLEAGLView> _engineView;
};

} // namespace kiln::testing
