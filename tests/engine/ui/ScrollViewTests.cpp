/*
 * Drives a scroll view with synthetic touches and fixed frames, then checks where the content
 * lands, which events were raised and how the bars look. The inner container's y runs from view
 * height minus content height, where the top shows, up to 0 at the bottom, and most expected
 * numbers follow from that. A test usually sizes the content first, which also empties the
 * inherited event list, and then drags, scrolls or jumps. Automatic motion advances with frames,
 * so a test steps frames before it reads a final position.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Device.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollViewBar.h"
#include "tests/engine/ui/ScrollTestSupport.h"

namespace kiln::ui
{
namespace
{

using ScrollEvent = ScrollView::EventType;
using ::testing::ElementsAre;

// A vertical view 200 x 300 at (100, 100) over a taller content.
class ScrollViewTest : public testing::ScrollTest
{
protected:
    // The base set-up goes first, because the view is added to the scene it provides. One frame
    // runs before the test body starts.
    void SetUp() override
    {
        ScrollTest::SetUp();
        view = ScrollView::create();
        view->setContentSize(Size(200, 300));
        view->setPosition(Vec2(100, 100));
        scene->addChild(view);
        frame();
    }
    void content(float height, float width = 200.f)
    {
        view->setInnerContainerSize(Size(width, height));
        events.clear();
    }
    // View height minus content height at the top, 0 at the bottom: with 600 points of content it
    // goes from 300 - 600 = -300 up to 0.
    float y() const { return view->getInnerContainerPosition().y; }

    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, WithoutBounceADragStopsExactlyAtEachEdge)
{
    content(600);
    ASSERT_FLOAT_EQ(y(), -300.f) << "the content shows its top";
    record(view);
    drag(Vec2(200, 390), {Vec2(0, -30)}, 300, false); // pulls the top down: held at the edge
    EXPECT_FLOAT_EQ(y(), -300.f);
    // The held drag scrolls nothing and its finger is not lifted, so the totals at the end come
    // from the two later drags.
    EXPECT_EQ(count(ScrollEvent::SCROLLING), 0);

    // -300 + 100 + 150 = -50, short of the bottom. The next drag asks for 100 points but has 50
    // left.
    drag(Vec2(200, 110), {Vec2(0, 100), Vec2(0, 150)}, 300);
    EXPECT_NEAR(y(), -50.f, 0.1f);
    EXPECT_EQ(count(ScrollEvent::SCROLL_TO_BOTTOM), 0);
    drag(Vec2(200, 110), {Vec2(0, 100)}, 300);
    EXPECT_FLOAT_EQ(y(), 0.f) << "the move is cut to what reaches the bottom";
    EXPECT_EQ(count(ScrollEvent::SCROLLING_BEGAN), 2);
    EXPECT_EQ(count(ScrollEvent::SCROLLING), 3);
    EXPECT_EQ(count(ScrollEvent::SCROLL_TO_BOTTOM), 1);
    EXPECT_EQ(count(ScrollEvent::SCROLLING_ENDED), 2);
    EXPECT_FALSE(view->isAutoScrolling()) << "a slow drag has no inertia";
}

TEST_F(ScrollViewTest, WithBounceTheContentFollowsAtHalfSpeedBeyondAnEdgeAndSpringsBack)
{
    content(600);
    view->setBounceEnabled(true);
    record(view);
    // The first move starts at the edge, not beyond it, and counts in full: -300 - 40 = -340. The
    // second starts beyond it and adds 20, giving -360.
    drag(Vec2(200, 390), {Vec2(0, -40), Vec2(0, -40)}, 300);
    EXPECT_NEAR(y(), -300.f - 40.f - 20.f, 0.01f) << "the second move, beyond the top, counts half";
    EXPECT_GE(count(ScrollEvent::BOUNCE_TOP), 2);
    ASSERT_TRUE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(view->getAutoScroll().getTotalTime(), 1.f);

    const float time = runAutoScroll(view);
    EXPECT_FLOAT_EQ(y(), -300.f);
    // The time is counted in whole frames, so it may pass the duration by up to one frame.
    EXPECT_LE(time, 1.f + 1.f / 60.f);
    EXPECT_EQ(count(ScrollEvent::AUTOSCROLL_ENDED), 1);
}

TEST_F(ScrollViewTest, AFlingOf2000PointsPerSecondTravels1400Points)
{
    // Leaves room for the whole motion: from 300 - 3000 = -2700 the drag adds 125 and the fling
    // 1400, ending near -1175, so no edge cuts it short.
    content(3000);
    const float start = y();
    // Four moves of 25 points and the lift, 10 ms apart: 100 points in 0.05 s.
    drag(Vec2(200, 110), repeat(5, Vec2(0, 25)), 10);
    EXPECT_NEAR(y(), start + 125.f, 0.05f);
    ASSERT_TRUE(view->isAutoScrolling());
    EXPECT_NEAR(view->getAutoScroll().getTotalTime(), 4.472f, 0.002f);
    // The distance here is 0.7 of the speed in points per second: 0.7 x 2000 = 1400.
    EXPECT_NEAR(view->getAutoScroll().getTargetDelta().y, 1400.f, 0.5f);

    const float released = y();
    const float time = runAutoScroll(view);
    // The target delta can still be read after the scroll has ended, so the end position is
    // checked against it.
    EXPECT_FLOAT_EQ(y(), released + view->getAutoScroll().getTargetDelta().y) << "the whole way, exactly";
    EXPECT_GT(time, 0.95f * 4.472f);
    EXPECT_LE(time, 4.472f + 1.f / 60.f);
}

TEST_F(ScrollViewTest, ASlowDragEndsWithoutInertia)
{
    content(3000);
    // 20 points per 120 ms is about 167 points per second, far below the 2000 of the fling.
    drag(Vec2(200, 110), repeat(5, Vec2(0, 20)), 120);
    EXPECT_FALSE(view->isAutoScrolling());
}

TEST_F(ScrollViewTest, PastAnEdgeAnAutomaticScrollBrakesWithBounceAndStopsWithout)
{
    content(600);
    record(view);
    // 150 % of the 300 points of range, counted from the top, is -300 + 450 = 150, past the bottom
    // at 0.
    view->scrollToPercentVertical(150.f, 1.f, true); // half a view below the bottom
    runAutoScroll(view);
    EXPECT_FLOAT_EQ(y(), 0.f) << "stopped at the edge";
    EXPECT_EQ(count(ScrollEvent::AUTOSCROLL_ENDED), 1);

    view->jumpToTop();
    view->setBounceEnabled(true);
    events.clear();
    float furthest = 0.f;
    view->scrollToPercentVertical(150.f, 1.f, true);
    // Frames are stepped here and not by runAutoScroll, because y has to be sampled after each
    // one. The bound of 300 frames, 5 s, ends the loop even if the scroll does not.
    for (int i = 0; i < 300 && (view->isAutoScrolling() || i == 0); ++i)
    {
        frame(1.f / 60.f);
        furthest = std::max(furthest, y());
    }
    EXPECT_GT(furthest, 0.f);
    EXPECT_LT(furthest, 150.f * 0.2f) << "braking shows only 5 % of the motion beyond the edge";
    EXPECT_EQ(count(ScrollEvent::AUTOSCROLL_ENDED), 2) << "the overscroll, then the bounce back";
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(y(), 0.f);
}

TEST_F(ScrollViewTest, PercentagesNameTheEnds)
{
    content(600);
    // Vertical percentages count from the top: y = -300 x (1 - percent / 100), so 50 gives -150.
    struct Case
    {
        float percent;
        float expected;
    } vertical[] = {{100.f, 0.f}, {0.f, -300.f}, {50.f, -150.f}};
    for (const Case& c : vertical)
    {
        view->scrollToPercentVertical(c.percent, 0.f, true);
        frame();
        EXPECT_FALSE(view->isAutoScrolling()) << "a scroll without duration completes on the first frame";
        EXPECT_FLOAT_EQ(y(), c.expected) << c.percent;
        EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), c.percent);
    }

    view->setDirection(ScrollView::Direction::HORIZONTAL);
    view->setInnerContainerSize(Size(800, 300));
    // x runs the other way: 0 % is x = 0, the left end, and 100 % is 200 - 800 = -600.
    view->jumpToPercentHorizontal(100.f);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -600.f);
    view->jumpToPercentHorizontal(0.f);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0.f);
    EXPECT_FLOAT_EQ(view->getScrolledPercentHorizontal(), 0.f);
    view->jumpToTopLeft(); // only for both directions
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0.f);
}

TEST_F(ScrollViewTest, TheInnerContainerIsNeverSmallerThanTheView)
{
    // Both sides are raised to the view's: 50 x 20 becomes 200 x 300. No scroll range is left
    // then, and the percentages would divide by zero.
    view->setInnerContainerSize(Size(50, 20));
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 300));
    EXPECT_EQ(view->getScrolledPercentVertical(), 0.f) << "a zero divisor gives 0";
    EXPECT_EQ(view->getScrolledPercentHorizontal(), 0.f);

    view->setInnerContainerSize(Size(200, 600));
    view->jumpToBottom();
    view->setContentSize(Size(200, 250));
    EXPECT_FLOAT_EQ(y(), 250.f - 600.f) << "a resized view shows the content's top-left corner again";
    // The view outgrows the 200 x 600 content on both sides, so the content grows with it.
    view->setContentSize(Size(400, 700));
    EXPECT_EQ(view->getInnerContainerSize(), Size(400, 700));
}

TEST_F(ScrollViewTest, AJumpStopsAnInertiaScrollSilently)
{
    content(3000);
    record(view);
    drag(Vec2(200, 110), repeat(5, Vec2(0, 25)), 10);
    frame();
    ASSERT_TRUE(view->isAutoScrolling());
    view->jumpToTop();
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(y(), -2700.f);
    EXPECT_EQ(count(ScrollEvent::AUTOSCROLL_ENDED), 0);
    // One more frame shows that nothing of the stopped inertia still moves the content.
    frame();
    EXPECT_FLOAT_EQ(y(), -2700.f);
}

TEST_F(ScrollViewTest, SettingThePositionRaisesBounceEventsThenContainerMoved)
{
    content(600);
    record(view);
    view->setInnerContainerPosition(Vec2(0, -300));
    EXPECT_TRUE(events.empty()) << "the current position";
    view->setInnerContainerPosition(Vec2(0, -350));
    EXPECT_THAT(events, ElementsAre(static_cast<int>(ScrollEvent::CONTAINER_MOVED)))
        << "no bounce events without bounce";
    view->setBounceEnabled(true);
    events.clear();
    // 60 points beyond the top edge at -300. The matcher checks the order as well as the set of
    // events.
    view->setInnerContainerPosition(Vec2(0, -360));
    EXPECT_THAT(events, ElementsAre(static_cast<int>(ScrollEvent::BOUNCE_TOP),
                                    static_cast<int>(ScrollEvent::CONTAINER_MOVED)));
}

TEST_F(ScrollViewTest, AChildKeepsItsPressUntilTheFingerTravelsSevenHundredsixtiethsOfAnInch)
{
    content(3000);
    Widget* button = Widget::create();
    button->setTouchEnabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(100, 100));
    // With the content at y = -2700, 2850 lies at 150 in the view and at 250 in the scene, where
    // the finger goes down.
    button->setPosition(Vec2(100, 2700 + 150)); // the middle of the view
    view->addChild(button);
    frame();

    const float threshold = 7.f / 160.f * static_cast<float>(Device::getDPI()); // points at scale 1
    // At 160 dpi the threshold is 7 points. This move covers 6.3, so the button keeps its press.
    Touch* touch = drag(Vec2(200, 250), {Vec2(0, threshold * 0.9f)}, 20, false);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_FLOAT_EQ(y(), -2700.f) << "the content waits";

    advanceClock(20);
    moveTouch(touch, Vec2(200, 250 + threshold * 1.5f));
    dispatch(EventTouch::EventCode::MOVED, touch);
    EXPECT_FALSE(button->isHighlighted());
    // The finger has gone 1.5 thresholds in all, but the content follows the last move alone, 1.5
    // - 0.9 = 0.6. Points travelled while the content waited are not made up.
    EXPECT_NEAR(y(), -2700.f + threshold * 0.6f, 0.01f) << "the move past the threshold scrolls";
    release(touch, Vec2(200, 250 + threshold * 1.5f));
    EXPECT_FALSE(view->isScrolling());
}

// ---- Bars ---------------------------------------------------------------------------------------------

class ScrollViewBarTest : public ScrollViewTest
{
protected:
    // Asked from the view on each call, since the bar can go away: the view answers null when its
    // direction or settings allow none.
    ScrollViewBar* bar() const { return view->getVerticalScrollBar(); }
};

TEST_F(ScrollViewBarTest, TheBarShowsTheVisiblePartAndTheScrolledPlace)
{
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(view->getHorizontalScrollBar(), nullptr);
    content(600); // twice the view
    // The track is the view's height less a margin of 20 at both ends, 260. Half of the content is
    // visible, so the bar takes 130.
    EXPECT_FLOAT_EQ(bar()->getLength(), (300.f - 40.f) / 2.f);
    EXPECT_FLOAT_EQ(bar()->getPositionX(), 200.f - 20.f);
    EXPECT_FLOAT_EQ(bar()->getPositionY() + bar()->getLength(), 300.f - 20.f)
        << "at the top of the content the bar touches the upper margin";

    view->jumpToBottom();
    EXPECT_FLOAT_EQ(bar()->getPositionY(), 20.f) << "at the bottom, the lower one";

    // 10 points beyond the top: as if the content were 200 points longer.
    view->setBounceEnabled(true);
    view->jumpToTop();
    view->setInnerContainerPosition(Vec2(0, -310));
    // The bar is told the distance beyond the edge by hand. The content then counts as 600 + 200 =
    // 800 points, so the length is 300 / 800 x 260 = 97.5.
    bar()->onScrolled(Vec2(0, 10));
    EXPECT_FLOAT_EQ(bar()->getLength(), 300.f / 800.f * 260.f);

    view->setInnerContainerSize(Size(200, 300));
    view->jumpToTop();
    EXPECT_FLOAT_EQ(bar()->getLength(), 260.f) << "content as large as the view: the whole track";
    EXPECT_FLOAT_EQ(bar()->getPositionY(), 20.f);
}

TEST_F(ScrollViewBarTest, TheBarFadesAfterTheLastMove)
{
    EXPECT_EQ(ScrollViewBar::create(view, ScrollView::Direction::VERTICAL)->getDisplayedOpacity(), 0)
        << "hidden at first";
    content(600);
    // 102 is 40 % of 255, the opacity of a shown bar while auto-hide is on.
    EXPECT_EQ(bar()->getDisplayedOpacity(), 102) << "shown by the resize";
    frame(0.25f);
    EXPECT_EQ(bar()->getDisplayedOpacity(), 0);
    Touch* touch = drag(Vec2(200, 110), {Vec2(0, 30)}, 300, false);
    EXPECT_EQ(bar()->getDisplayedOpacity(), 102);
    frame(0.5f);
    EXPECT_EQ(bar()->getDisplayedOpacity(), 102) << "paused while the finger is down";
    release(touch, Vec2(200, 140));
    frame(0.1f);
    // Half of the 0.2 s has passed, so half of 102 is left.
    EXPECT_EQ(bar()->getDisplayedOpacity(), 51);
    frame(0.1f);
    EXPECT_EQ(bar()->getDisplayedOpacity(), 0) << "gone 0.2 s after the finger lifted";

    view->setScrollBarAutoHideEnabled(false);
    EXPECT_EQ(bar()->getDisplayedOpacity(), 255) << "fully opaque, not 40 %";
    view->jumpToBottom();
    frame(1.f);
    EXPECT_EQ(bar()->getDisplayedOpacity(), 255);
}

TEST_F(ScrollViewBarTest, DirectionsChooseTheBars)
{
    struct Case
    {
        ScrollView::Direction direction;
        bool vertical;
        bool horizontal;
    } cases[] = {{ScrollView::Direction::VERTICAL, true, false},
                 {ScrollView::Direction::HORIZONTAL, false, true},
                 {ScrollView::Direction::BOTH, true, true},
                 {ScrollView::Direction::NONE, true, true}};
    for (const Case& c : cases)
    {
        view->setDirection(c.direction);
        EXPECT_EQ(view->getVerticalScrollBar() != nullptr, c.vertical);
        EXPECT_EQ(view->getHorizontalScrollBar() != nullptr, c.horizontal);
    }
    // Relies on the last case of the table leaving a horizontal bar. Reordering the cases could
    // make this pointer null.
    EXPECT_FLOAT_EQ(view->getHorizontalScrollBar()->getRotation(), 90.f);
    view->setScrollBarEnabled(false);
    EXPECT_EQ(view->getVerticalScrollBar(), nullptr);
    EXPECT_EQ(view->getHorizontalScrollBar(), nullptr);
}

} // namespace
} // namespace kiln::ui
