/*
 * Follows touches from press to click through widgets, their parents and clipping layouts, and
 * checks the press state and focus that result. Probe widgets log their press-state hooks, and the
 * intercept calls made by child widgets, into the same list that the recorded callbacks use, so
 * one ordered list shows how they interleave. Tests simulate gestures at scene points and compare
 * that list, clearing it where several gestures are compared in turn.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutParameter.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace kiln::ui
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A widget that records its press-state hooks and the touch events offered to it by child widgets.
class ProbeWidget : public Widget
{
public:
    static ProbeWidget* create(std::vector<std::string>* log, const std::string& name)
    {
        auto* widget = new ProbeWidget(log, name);
        EXPECT_TRUE(widget->init());
        widget->autorelease();
        return widget;
    }
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override
    {
        // Indexed by the enum value, so the order of the names has to match the order of the touch
        // event types.
        static const char* const names[] = {"began", "moved", "ended", "canceled"};
        _log->push_back(_name + ":intercept-" + names[static_cast<int>(type)] + "-from-" + sender->getName());
        Widget::interceptTouchEvent(type, sender, touch);
    }

protected:
    ProbeWidget(std::vector<std::string>* log, std::string name) : _log(log), _name(std::move(name))
    {
        // Reads the member, because the parameter has already been moved from. A parent's log
        // entries take this name from sender->getName().
        setName(_name);
    }
    void onPressStateChangedToNormal() override { record("normal"); }
    void onPressStateChangedToPressed() override { record("pressed"); }
    void onPressStateChangedToDisabled() override { record("disabled"); }

private:
    void record(const char* state)
    {
        // Hooks called while the widget is not running, as any during the setup in addButton
        // before addChild would be, are left out. A null log records nothing.
        if (_log != nullptr && _running)
            _log->push_back(_name + ":" + state);
    }
    std::vector<std::string>* _log;
    std::string _name;
};

class WidgetTouchTest : public testing::UiTest
{
protected:
    // A touch-enabled 100 x 50 widget with its lower left corner at (100, 100) of its parent.
    ProbeWidget* addButton(Node* parent, const std::string& name)
    {
        ProbeWidget* widget = ProbeWidget::create(&events, name);
        // Without this the 100 x 50 below would be stored, but the widget would keep its
        // renderer's size.
        widget->ignoreContentAdaptWithSize(false);
        widget->setContentSize(Size(100, 50));
        widget->setAnchorPoint(Vec2::ZERO);
        widget->setPosition(Vec2(100, 100));
        widget->setTouchEnabled(true);
        parent->addChild(widget);
        recordCallbacks(widget, name);
        return widget;
    }

    Layout* addClippingLayout(Node* parent, const Rect& rect)
    {
        Layout* layout = Layout::create();
        layout->setContentSize(rect.size);
        layout->setPosition(rect.origin);
        layout->setClippingEnabled(true);
        parent->addChild(layout);
        return layout;
    }
};

TEST_F(WidgetTouchTest, APressReleasedInsideReportsEndedThenClick)
{
    ProbeWidget* button = addButton(scene, "b");
    // The button spans x 100 to 200 and y 100 to 150, so both points are inside. The state hook
    // comes before the callback on press and on release, and the click is last.
    press(150, 120);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->getBrightStyle(), Widget::BrightStyle::HIGHLIGHT);
    move(160, 125);
    release(160, 125);
    EXPECT_THAT(events, ElementsAre("b:pressed", "b:began", "b:moved", "b:normal", "b:ended", "b:click"));
    EXPECT_TRUE(button->getTouchBeganPosition().equalsWithin(Vec2(150, 120), 1e-2f));
    EXPECT_TRUE(button->getTouchEndPosition().equalsWithin(Vec2(160, 125), 1e-2f));
}

TEST_F(WidgetTouchTest, DraggingOutRemovesTheHighlightAndReleasingOutsideCancels)
{
    ProbeWidget* button = addButton(scene, "b");
    press(150, 120);
    // x = 300 lies beyond the right edge at 200. The highlight goes before the moved callback
    // runs, so a listener already sees the normal state.
    move(300, 120);
    EXPECT_FALSE(button->isHighlighted());
    release(300, 120);
    EXPECT_THAT(events, ElementsAre("b:pressed", "b:began", "b:normal", "b:moved", "b:canceled"));

    events.clear();
    press(150, 120);
    move(300, 120);
    // Leaving does not end the gesture: coming back presses the button again, and the release then
    // counts as ended plus click. A cancel, by contrast, gives no click even at a point inside.
    move(150, 120);
    EXPECT_TRUE(button->isHighlighted()) << "back inside";
    release(150, 120);
    EXPECT_THAT(events, ElementsAre("b:pressed", "b:began", "b:normal", "b:moved", "b:pressed", "b:moved",
                                    "b:normal", "b:ended", "b:click"));

    events.clear();
    press(150, 120);
    cancel(150, 120);
    EXPECT_THAT(events, ElementsAre("b:pressed", "b:began", "b:normal", "b:canceled"));
}

TEST_F(WidgetTouchTest, TouchesAreRefusedUnderDisabledOrHiddenAncestorsAndOutsideClipping)
{
    struct Case
    {
        const char* name;
        std::function<Node*(Node* root)> makeParent;
        Vec2 point;
    };
    const std::vector<Case> cases = {
        {"disabled widget parent",
         [](Node* root)
         {
             Widget* parent = Widget::create();
             parent->setEnabled(false);
             root->addChild(parent);
             return static_cast<Node*>(parent);
         },
         Vec2(150, 120)},
        {"invisible plain grandparent",
         [](Node* root)
         {
             // The hidden node is no widget, and the widget under it is visible, so the visibility
             // check has to climb past the direct parent and through plain nodes too.
             Node* hidden = Node::create();
             hidden->setVisible(false);
             root->addChild(hidden);
             Widget* parent = Widget::create();
             hidden->addChild(parent);
             return static_cast<Node*>(parent);
         },
         Vec2(150, 120)},
        {"outside the clipping layout",
         [this](Node* root) { return static_cast<Node*>(addClippingLayout(root, Rect(0, 0, 130, 400))); },
         Vec2(140, 120)},
        {"inside the inner clipping layout, outside the outer one",
         [this](Node* root)
         {
             // The point x = 140 is inside the button and the inner layout, which ends at 500, but
             // past the outer edge at 130. Testing the nearest clipping layout alone would accept
             // it.
             Layout* outer = addClippingLayout(root, Rect(0, 0, 130, 400));
             return static_cast<Node*>(addClippingLayout(outer, Rect(0, 0, 500, 400)));
         },
         Vec2(140, 120)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own root, removed at the end of the pass, so a button from one case
        // cannot answer the touch of the next.
        Node* root = Node::create();
        scene->addChild(root);
        ProbeWidget* button = addButton(c.makeParent(root), "b");
        events.clear();
        press(c.point.x, c.point.y);
        release(c.point.x, c.point.y);
        EXPECT_THAT(events, IsEmpty());
        EXPECT_FALSE(button->isHighlighted());
        root->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, PointsInsideEveryClippingLayoutAreAccepted)
{
    Layout* outer = addClippingLayout(scene, Rect(0, 0, 300, 400));
    Layout* inner = addClippingLayout(outer, Rect(50, 50, 200, 200));
    // Inside the inner layout the button sits at (100, 100) of it: (150, 150) in the scene.
    ProbeWidget* button = addButton(inner, "b");
    press(160, 160);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_TRUE(button->isAffectedByClipping());
    release(160, 160);
    EXPECT_THAT(events, ElementsAre("b:pressed", "b:began", "b:normal", "b:ended", "b:click"));
}

TEST_F(WidgetTouchTest, TheTopWidgetSwallowsTheTouchAndOffersItToItsParentWidgets)
{
    ProbeWidget* below = addButton(scene, "below");
    ProbeWidget* parent = ProbeWidget::create(&events, "parent");
    scene->addChild(parent);
    ProbeWidget* top = addButton(parent, "top");
    EXPECT_TRUE(top->isSwallowTouches());
    tap(150, 120);
    EXPECT_THAT(events,
                ElementsAre("top:pressed", "parent:intercept-began-from-top", "top:began",
                            "parent:intercept-ended-from-top", "top:normal", "top:ended", "top:click"));
    EXPECT_FALSE(below->isHighlighted());

    events.clear();
    top->setPropagateTouchEvents(false);
    tap(150, 120);
    EXPECT_THAT(events, ElementsAre("top:pressed", "top:began", "top:normal", "top:ended", "top:click"));

    events.clear();
    top->setSwallowTouches(false);
    tap(150, 120);
    EXPECT_EQ(std::count(events.begin(), events.end(), "below:click"), 1) << "an unswallowed touch goes on";
}

TEST_F(WidgetTouchTest, ACallbackRemovingTheWidgetKeepsItAliveUntilTheClick)
{
    ProbeWidget* button = addButton(scene, "b");
    // This listener takes the place of the one set by recordCallbacks, hence no began or ended
    // entries. The click has its own listener and still comes after the removal, so the widget has
    // to outlive this callback.
    button->addTouchEventListener(
        [this](Ref* sender, Widget::TouchEventType type)
        {
            if (type == Widget::TouchEventType::ENDED)
            {
                static_cast<Node*>(sender)->removeFromParent();
                events.push_back("removed");
            }
        });
    tap(150, 120);
    EXPECT_THAT(events, ElementsAre("b:pressed", "b:normal", "removed", "b:click"));
    EXPECT_EQ(button->getParent(), nullptr);
}

TEST_F(WidgetTouchTest, AWidgetWithTouchOffTakesNoTouch)
{
    ProbeWidget* button = addButton(scene, "b");
    button->setTouchEnabled(false);
    EXPECT_FALSE(button->isSwallowTouches());
    tap(150, 120);
    EXPECT_THAT(events, IsEmpty());
    // Touch goes back on so that the disabled state is the one reason left to refuse. The log is
    // cleared after setEnabled(false), which itself records an entry.
    button->setTouchEnabled(true);
    button->setEnabled(false);
    events.clear();
    tap(150, 120);
    EXPECT_THAT(events, IsEmpty()) << "a disabled widget takes no touches";
}

TEST_F(WidgetTouchTest, PressStatesFollowEnabledBrightAndHighlight)
{
    ProbeWidget* button = addButton(scene, "b");
    button->setEnabled(false);
    EXPECT_FALSE(button->isBright());
    button->setEnabled(true);
    EXPECT_EQ(button->getBrightStyle(), Widget::BrightStyle::NORMAL);
    button->setHighlighted(true);
    // The second call changes nothing and logs nothing. With bright off the look is disabled, so
    // dropping the highlight reports disabled again instead of normal.
    button->setHighlighted(true);
    button->setBright(false);
    button->setHighlighted(false);
    EXPECT_THAT(events, ElementsAre("b:disabled", "b:normal", "b:pressed", "b:disabled", "b:disabled"));
}

TEST_F(WidgetTouchTest, FocusMovesBetweenWidgetsAndIsForgottenWithItsWidget)
{
    std::vector<std::pair<Widget*, Widget*>> focusEvents;
    ProbeWidget* a = addButton(scene, "a");
    ProbeWidget* b = addButton(scene, "b");
    for (Widget* widget : {static_cast<Widget*>(a), static_cast<Widget*>(b)})
    {
        // The capture copies the old handler before the assignment replaces it, so the wrapper can
        // call on to it. Only the widget gaining the focus records, so a change told to both sides
        // is listed once.
        widget->onFocusChanged =
            [widget, &focusEvents, handler = widget->onFocusChanged](Widget* losing, Widget* getting)
        {
            if (widget == getting)
                focusEvents.emplace_back(losing, getting);
            handler(losing, getting);
        };
    }
    a->requestFocus();
    EXPECT_TRUE(a->isFocused());
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), a);
    a->requestFocus();
    b->requestFocus();
    EXPECT_FALSE(a->isFocused());
    EXPECT_TRUE(b->isFocused());
    EXPECT_EQ(focusEvents, (std::vector<std::pair<Widget*, Widget*>>{{nullptr, a}, {a, b}}));

    // b was added later and covers a, so it has to move away before the tap can reach a.
    b->setPosition(Vec2(300, 300));
    tap(150, 120);
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), a) << "a release inside takes the focus";

    a->removeFromParent();
    // Removal drops the parent's reference and clearing the pool drops the one from create(),
    // which destroys a. The focus must be forgotten with it, and a must not be used from here on.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), nullptr);
}

} // namespace
} // namespace kiln::ui
