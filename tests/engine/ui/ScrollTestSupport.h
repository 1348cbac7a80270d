#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UITestSupport.h"

namespace kiln::testing
{

// Drags with synthetic touch histories on the UI test scene: a finger goes down, makes moves a fixed
// time apart and lifts (the lift repeats the last point, as the view reports it), then frames run.
class ScrollTest : public UITest
{
protected:
    // Down at `from`, one move per delta `ms` apart, up `ms` after the last move; answers the touch.
    Touch* drag(const Vec2& from, const std::vector<Vec2>& moves, long long ms, bool lift = true)
    {
        Touch* touch = touchAt(from);
        dispatch(EventTouch::EventCode::BEGAN, touch);
        Vec2 point = from;
        for (const Vec2& move : moves)
        {
            advanceClock(ms);
            point = point + move;
            moveTouch(touch, point);
            dispatch(EventTouch::EventCode::MOVED, touch);
        }
        if (lift)
        {
            advanceClock(ms);
            release(touch, point);
        }
        return touch;
    }
    void release(Touch* touch, const Vec2& point)
    {
        moveTouch(touch, point);
        dispatch(EventTouch::EventCode::ENDED, touch);
    }
    static std::vector<Vec2> repeat(int count, const Vec2& move) { return std::vector<Vec2>(count, move); }

    // Frames of 1/60 s until the view's automatic scroll ends (at most `limit` seconds); the time taken.
    float runAutoScroll(ui::ScrollView* view, float limit = 10.f)
    {
        float time = 0.f;
        while (view->isAutoScrolling() && time < limit)
        {
            frame(1.f / 60.f);
            time += 1.f / 60.f;
        }
        return time;
    }

    // Records the scroll events of a view.
    void record(ui::ScrollView* view)
    {
        view->addEventListener([this](Ref*, ui::ScrollView::EventType type)
                               { events.push_back(static_cast<int>(type)); });
    }
    int count(ui::ScrollView::EventType type) const
    {
        int n = 0;
        for (int e : events)
            n += e == static_cast<int>(type) ? 1 : 0;
        return n;
    }

    std::vector<int> events;
};

} // namespace kiln::testing
