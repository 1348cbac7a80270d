/*
 * Sends real touches through a blocker lying over widgets and records, in order, which callbacks
 * run. Both policies go through the same steps, and the expected lists show where they differ and
 * where they agree. Make must run before any touch, because it creates the widgets and the blocker
 * that the taps are aimed at.
 */
#include "game/Kiln/Creation.h"
#include "game/Tutorial/TouchBlocker.h"
#include "tests/engine/ui/UITestSupport.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace Velmora::Tutorial
{
namespace
{

class TestBlocker : public TouchBlocker
{
public:
    // The constructor is private, so this is the one way to get an instance. A failed allocation
    // gives null rather than an exception, and that null is handed on to Initialized.
    static TestBlocker* make(Policy policy)
    {
        return Kiln::Initialized(new (std::nothrow) TestBlocker(policy));
    }
    using TouchBlocker::SetTargetAndTap;

private:
    explicit TestBlocker(Policy policy) : TouchBlocker(policy) {}
};

// The two tutorials' blockers: the triggered one takes the defaults, the main one every option.
struct Named
{
    const char* name;
    TouchBlocker::Policy policy;
};
// The order matters: the first test pairs each entry with the expected row of the same index.
const std::vector<Named> kPolicies = {
    {"triggered", {}},
    {"main", {.claimsEveryTouch = true, .newTargetEndsGesture = true, .tapKeepsActionOfPress = true}},
};

// A blocker over the left half of the screen, a target under it and a widget under the right half.
class TouchBlockerTest : public kiln::testing::UITest
{
protected:
    kiln::ui::Widget* AddWidget(const kiln::Rect& box, const char* name)
    {
        auto* widget = kiln::ui::Widget::create();
        // With a zero anchor the box's origin is the lower left corner, so the tap points can be
        // worked out from the box.
        widget->setAnchorPoint(kiln::Vec2::ZERO);
        widget->setPosition(box.origin);
        widget->setContentSize(box.size);
        widget->setTouchEnabled(true);
        // Keeps the pointer and not a copy of the text, so names must outlive the widget, as
        // string literals do.
        widget->addClickEventListener([this, name](kiln::Ref*) { calls.emplace_back(name); });
        scene->addChild(widget, 0);
        return widget;
    }
    TestBlocker* Make(const TouchBlocker::Policy& policy)
    {
        // Covers 40 to 140 both ways, so (90, 90) is its middle; the other widget's middle is
        // (650, 90).
        target = AddWidget(kiln::Rect(40.0f, 40.0f, 100.0f, 100.0f), "target");
        outside = AddWidget(kiln::Rect(600.0f, 40.0f, 100.0f, 100.0f), "outside");
        TestBlocker* blocker = TestBlocker::make(policy);
        blocker->setContentSize({WIDTH / 2, HEIGHT});
        // Order 1 places the blocker over the widgets, which are added with order 0.
        scene->addChild(blocker, 1);
        frame();
        return blocker;
    }

    std::vector<std::string> calls;
    kiln::ui::Widget* target = nullptr;
    kiln::ui::Widget* outside = nullptr;
};

TEST_F(TouchBlockerTest, TheTwoPoliciesDifferInTouchesBesideItNewTargetsAndTheTapsAction)
{
    struct Expected
    {
        std::vector<std::string> besideIt;
        std::vector<std::string> actionSetByTheClick;
        std::vector<std::string> targetSetAgainMidGesture;
    };
    // The first row is the triggered policy: touches beside it pass, the newest action runs, and a
    // press survives a new target. The second claims the outside touch, runs the action held at
    // the press, and drops the gesture.
    const std::vector<Expected> expected = {
        {{"outside"}, {"target", "second"}, {"target", "tap"}},
        {{}, {"target", "first"}, {}},
    };
    for (std::size_t i = 0; i < kPolicies.size(); ++i)
    {
        SCOPED_TRACE(kPolicies[i].name);
        // Both rounds share one scene, so the previous blocker must go or it would still take
        // touches.
        scene->removeAllChildren();
        calls.clear();
        TestBlocker* blocker = Make(kPolicies[i].policy);

        tap({650.0f, 90.0f});
        EXPECT_EQ(calls, expected[i].besideIt) << "a touch beside the blocker";

        calls.clear();
        blocker->SetTargetAndTap(target, [this] { calls.emplace_back("first"); });
        // Takes the place of the listener from AddWidget, so "target" is logged once. It runs
        // before the tap's action, which lets it swap that action in the middle of the tap.
        target->addClickEventListener(
            [this, blocker](kiln::Ref*)
            {
                calls.emplace_back("target");
                blocker->SetTargetAndTap(target, [this] { calls.emplace_back("second"); });
            });
        tap({90.0f, 90.0f});
        EXPECT_EQ(calls, expected[i].actionSetByTheClick) << "the click sets another action";

        calls.clear();
        target->addClickEventListener([this](kiln::Ref*) { calls.emplace_back("target"); });
        kiln::Touch* touch = touchAt({90.0f, 90.0f});
        dispatch(kiln::EventTouch::EventCode::BEGAN, touch);
        // The same target is set between press and release. Where a new target ends the gesture,
        // the release causes neither the click nor the action.
        blocker->SetTargetAndTap(target, [this] { calls.emplace_back("tap"); });
        dispatch(kiln::EventTouch::EventCode::ENDED, touch);
        EXPECT_EQ(calls, expected[i].targetSetAgainMidGesture) << "the target set again during a press";
    }
}

TEST_F(TouchBlockerTest, EitherPolicySwallowsTouchesOnItAndLetsAGoneTargetGo)
{
    for (const Named& named : kPolicies)
    {
        SCOPED_TRACE(named.name);
        scene->removeAllChildren();
        calls.clear();
        TestBlocker* blocker = Make(named.policy);
        tap({90.0f, 90.0f});
        EXPECT_TRUE(calls.empty()) << "no target: the widget under it hears nothing";

        blocker->SetTargetAndTap(target, [this] { calls.emplace_back("tap"); });
        kiln::Touch* touch = touchAt({90.0f, 90.0f});
        dispatch(kiln::EventTouch::EventCode::BEGAN, touch);
        // Moves well outside the target's box before the release, so the press that began on it
        // must not count.
        moveTouch(touch, {300.0f, 300.0f});
        dispatch(kiln::EventTouch::EventCode::MOVED, touch);
        dispatch(kiln::EventTouch::EventCode::ENDED, touch);
        EXPECT_TRUE(calls.empty()) << "a release away from the target is no tap";

        // The blocker was never told to forget this target. The later tap must reach neither the
        // removed widget nor the action still set for it.
        target->removeFromParent();
        frame();
        tap({90.0f, 90.0f});
        EXPECT_TRUE(calls.empty()) << "the target has gone";
    }
}

} // namespace
} // namespace Velmora::Tutorial
