#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/Event.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Touch.h"
#include "engine/ui/Widget.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace kiln::testing
{

// A running scene on a 960 x 640 view, with one finger that the tests move in scene coordinates (y up)
// through the event dispatcher, as the view would report it.
class UiTest : public DirectorTest
{
protected:
    static constexpr float VIEW_WIDTH = 960.0f;
    static constexpr float VIEW_HEIGHT = 640.0f;

    void SetUp() override
    {
        DirectorTest::SetUp();
        director = startDirector();
        scene = Scene::create();
        director->runWithScene(scene);
        director->mainLoop(0.0f);
        finger = RefPtr<Touch>::adopt(new Touch());
    }

    void TearDown() override
    {
        finger = nullptr;
        DirectorTest::TearDown();
    }

    void touch(EventTouch::EventCode code, float x, float y)
    {
        finger->setTouchInfo(0, x, VIEW_HEIGHT - y);
        EventTouch event;
        event.setEventCode(code);
        event.setTouches({finger.get()});
        director->getEventDispatcher()->dispatchEvent(&event);
    }
    void press(float x, float y) { touch(EventTouch::EventCode::BEGAN, x, y); }
    void move(float x, float y) { touch(EventTouch::EventCode::MOVED, x, y); }
    void release(float x, float y) { touch(EventTouch::EventCode::ENDED, x, y); }
    void cancel(float x, float y) { touch(EventTouch::EventCode::CANCELLED, x, y); }
    void tap(float x, float y)
    {
        press(x, y);
        release(x, y);
    }

    // Records the widget's touch and click callbacks into the log as "name:began" ... "name:click".
    void recordCallbacks(ui::Widget* widget, const std::string& name)
    {
        widget->addTouchEventListener(
            [this, name](Ref*, ui::Widget::TouchEventType type)
            {
                static const char* const names[] = {"began", "moved", "ended", "canceled"};
                events.push_back(name + ":" + names[static_cast<int>(type)]);
            });
        widget->addClickEventListener([this, name](Ref*) { events.push_back(name + ":click"); });
    }

    Director* director = nullptr;
    Scene* scene = nullptr;
    RefPtr<Touch> finger;
    std::vector<std::string> events;
};

} // namespace kiln::testing
