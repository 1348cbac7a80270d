/*
 * Drives list views and page views with simulated touches and a controlled clock, and reads the
 * outcome from the position of their inner container. Each fixture puts one view into the scene; a
 * frame lays out the items, drags feed timed moves, and an auto-scroll run carries the view to
 * rest. A vertical list shows its top when the container's y equals the view height minus the
 * container height, so ten items of 100 in a 300-point view start at -700. For pages 200 wide,
 * page n is showing when x is -200 x n. The expected numbers follow from these two relations.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "tests/engine/ui/ScrollTestSupport.h"

namespace kiln::ui
{
namespace
{

using ::testing::ElementsAre;

// Touchable items take the touch first and hand it to the list once the finger travels far enough.
Widget* makeItem(float width, float height, bool touchable = true)
{
    Widget* item = Widget::create();
    item->ignoreContentAdaptWithSize(false);
    item->setContentSize(Size(width, height));
    item->setTouchEnabled(touchable);
    return item;
}

// A vertical list at (100, 100), 200 wide.
class ListViewTest : public testing::ScrollTest
{
protected:
    void SetUp() override
    {
        ScrollTest::SetUp();
        list = ListView::create();
        list->setContentSize(Size(200, 300));
        list->setPosition(Vec2(100, 100));
        scene->addChild(list);
    }
    // The items must be laid out before a test reads boundaries or touches them, so a frame
    // follows even when the count is zero. Passing false for `touchable` lets the list take a drag
    // from its first move.
    void fill(int count, float height = 100.f, bool touchable = true)
    {
        for (int i = 0; i < count; ++i)
            list->pushBackCustomItem(makeItem(200, height, touchable));
        frame(); // enter and lay out
    }
    float y() const { return list->getInnerContainerPosition().y; }

    ListView* list = nullptr;
};

TEST_F(ListViewTest, ItemsHangFromTheTopWithMarginsAndPadding)
{
    list->setContentSize(Size(200, 500));
    list->setItemsMargin(10);
    list->setPadding(0, 5, 0, 7);
    fill(3);
    // Three items of 100, two gaps of 10 and paddings of 5 and 7 make 332. The container is never
    // smaller than the view, so it stays at 500 until the view shrinks below.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 500)) << "332 points of items fill the 500-point view";
    // The top padding gives 500 - 5 = 495, and each later item hangs 110 lower, its height plus
    // the gap.
    EXPECT_FLOAT_EQ(list->getItem(0)->getTopBoundary(), 495.f);
    EXPECT_FLOAT_EQ(list->getItem(1)->getTopBoundary(), 385.f);
    EXPECT_FLOAT_EQ(list->getItem(2)->getTopBoundary(), 275.f);
    for (long long i = 0; i < 3; ++i)
        EXPECT_EQ(list->getItem(i)->getLocalZOrder(), i);

    list->setContentSize(Size(200, 200));
    list->jumpToTop();
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 332));
}

TEST_F(ListViewTest, AnEmptyListHasTheViewsSize)
{
    fill(0);
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 300));
    EXPECT_EQ(list->getItem(0), nullptr);
    EXPECT_EQ(list->getItem(-1), nullptr);
    EXPECT_EQ(list->getClosestItemToPosition(Vec2::ZERO, Vec2::ZERO), nullptr);
}

TEST_F(ListViewTest, TapsSelectItemsAndDragsOnlyStartASelection)
{
    list->setContentSize(Size(200, 500));
    fill(3);
    std::vector<int> selection;
    // The listener holds a reference to a local, so no event may reach the list after the test
    // body returns.
    list->addEventListener([&](Ref*, ListView::EventType type)
                           { selection.push_back(static_cast<int>(type)); });

    tap(Vec2(200, 100 + 500 - 150)); // the middle of item 1
    // The tap reports a start and then an end, in that order.
    EXPECT_THAT(selection, ElementsAre(0, 1));
    EXPECT_EQ(list->getCurSelectedIndex(), 1);

    selection.clear();
    // The finger moves 80 points, enough for the list to take the touch over from the item. The
    // selection has already changed to item 0 by then.
    drag(Vec2(200, 100 + 500 - 50), {Vec2(0, -40), Vec2(0, -40)}, 50); // starts on item 0
    EXPECT_THAT(selection, ElementsAre(0)) << "a touch that scrolled ends without a selection end";
    EXPECT_EQ(list->getCurSelectedIndex(), 0);
}

TEST_F(ListViewTest, TheSelectionFollowsInsertionsAndRemovals)
{
    list->setContentSize(Size(200, 500));
    fill(3);
    tap(Vec2(200, 100 + 500 - 150));
    ASSERT_EQ(list->getCurSelectedIndex(), 1);

    list->insertCustomItem(makeItem(200, 100), 1); // at the selected index
    EXPECT_EQ(list->getCurSelectedIndex(), 2);
    // Index 4 equals the number of items at this point, which is allowed and appends.
    list->insertCustomItem(makeItem(200, 100), 4); // after it
    EXPECT_EQ(list->getCurSelectedIndex(), 2);
    EXPECT_EQ(list->getItems().size(), 5u);

    {
        ScopedLogCapture capture;
        list->insertCustomItem(makeItem(200, 100), 6);
        list->insertCustomItem(makeItem(200, 100), -1);
        EXPECT_TRUE(capture.contains("UI: list item index 6 refused: the list holds 5 items"));
        EXPECT_TRUE(capture.contains("UI: list item index -1 refused"));
    }
    EXPECT_EQ(list->getItems().size(), 5u);
    // A refused item must not stay behind as a child of the container either.
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 5);

    list->removeChild(list->getItem(0)); // before the selection
    EXPECT_EQ(list->getCurSelectedIndex(), 1);
    Node* stranger = Node::create(); // not a widget: no item
    list->addChild(stranger);
    EXPECT_EQ(list->getItems().size(), 4u);
    list->removeChild(stranger);
    EXPECT_EQ(list->getCurSelectedIndex(), 1);
    // Removing the selected item clears the selection; it does not pass to a neighbour.
    list->removeChild(list->getItem(1)); // the selected one
    EXPECT_EQ(list->getCurSelectedIndex(), -1);
    list->removeAllChildren();
    EXPECT_TRUE(list->getItems().empty());
}

TEST_F(ListViewTest, TheNearestItemSearchPrefersTheEarlierOfTwo)
{
    fill(10); // items' centres at 950, 850, ... 50 in the container
    struct Case
    {
        float target;
        // 900 lies midway between the centres at 950 and 850, and 400 midway between 450 and 350,
        // so the earlier item wins both. Targets outside the container give the first or last
        // item.
        long long expected;
    } cases[] = {{950.f, 0}, {900.f, 0}, {899.f, 1}, {460.f, 5}, {400.f, 5}, {-30.f, 9}, {2000.f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(list->getIndex(list->getClosestItemToPosition(Vec2(100, c.target), Vec2(0.5f, 0.5f))),
                  c.expected)
            << c.target;
    // At the top y is -700, so the middle of the view, 150, shows 150 + 700 = 850, the centre of
    // item 1.
    EXPECT_EQ(list->getIndex(list->getCenterItemInCurrentView()), 1) << "the middle of the view is at 850";
}

TEST_F(ListViewTest, ADragReleasedWithoutSpeedSnapsTheMiddleItemToTheMiddle)
{
    fill(10, 100.f, false);
    list->setMagneticType(ListView::MagneticType::CENTER);
    runAutoScroll(list);
    ASSERT_FLOAT_EQ(y(), -700.f);

    drag(Vec2(200, 110), {Vec2(0, 35), Vec2(0, 35)}, 300); // up 70: the middle shows 780
    EXPECT_NEAR(y(), -630.f, 0.05f);
    ASSERT_TRUE(list->isAutoScrolling());
    const float time = runAutoScroll(list);
    // From 780 the centre at 750 is 30 away and the one at 850 is 70 away. Bringing 750 to the
    // middle needs y = 150 - 750 = -600.
    EXPECT_FLOAT_EQ(y(), -600.f) << "item 2 (centre 750) is at the middle";
    // The snap lasts one second, with a frame of tolerance for the last step.
    EXPECT_LE(time, 1.f + 1.f / 60.f);
    EXPECT_GT(time, 0.9f);
}

TEST_F(ListViewTest, AFlingWithMagnetsLandsWithAnItemAtTheMiddle)
{
    fill(10, 100.f, false);
    list->setMagneticType(ListView::MagneticType::CENTER);
    runAutoScroll(list);
    // Moves the list by 100 to put item 2 exactly in the middle, a known starting point for the
    // fling.
    drag(Vec2(200, 110), {Vec2(0, 50), Vec2(0, 50)}, 300);
    runAutoScroll(list);
    ASSERT_FLOAT_EQ(y(), -600.f);

    // Four moves of 5 points and the lift, 10 ms apart: 400 points per second, 280 points on from -575.
    drag(Vec2(200, 110), repeat(5, Vec2(0, 5)), 10);
    runAutoScroll(list);
    // Where the fling would end (the middle at 725 - 280 = 445) item 5 is nearest; its centre lands there.
    EXPECT_NEAR(y(), -300.f, 0.05f);
    EXPECT_EQ(list->getIndex(list->getCenterItemInCurrentView()), 5);
}

TEST_F(ListViewTest, JumpsToItemsStayInsideWithoutBounce)
{
    fill(10);
    list->jumpToItem(9, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    // Centring it would need y = 150 - 50 = 100, above the limit of 0, so the jump stops at 0.
    EXPECT_FLOAT_EQ(y(), 0.f) << "the last item cannot come to the middle";
    list->jumpToItem(4, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(y(), -(550.f - 150.f));
    list->jumpToItem(10, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f)); // no such item
    EXPECT_FLOAT_EQ(y(), -400.f);

    // With centre magnets the bounds widen: the first item may rest in the middle.
    list->setMagneticType(ListView::MagneticType::CENTER);
    // Bounce is on, so a position outside the bounds would start a scroll back. Item 0 needs 150 -
    // 950 = -800, past the usual limit of -700, and has to rest there.
    list->setBounceEnabled(true);
    list->jumpToItem(0, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(y(), -800.f);
    EXPECT_FALSE(list->isAutoScrolling()) << "no bounce back";
}

TEST_F(ListViewTest, HorizontalListsPlaceItemsSideBySide)
{
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    list->setItemsMargin(4);
    for (int i = 0; i < 3; ++i)
        list->pushBackCustomItem(makeItem(100, 50));
    frame();
    EXPECT_EQ(list->getInnerContainer()->getLayoutType(), Layout::Type::HORIZONTAL);
    // The width is three items of 100 and two gaps of 4, while the height is that of the view.
    EXPECT_EQ(list->getInnerContainerSize(), Size(308, 300));
    EXPECT_FLOAT_EQ(list->getItem(1)->getLeftBoundary(), 104.f);
    EXPECT_FLOAT_EQ(list->getItem(2)->getLeftBoundary(), 208.f);
}

// ---- Page view ----------------------------------------------------------------------------------------

class PageViewTest : public testing::ScrollTest
{
protected:
    void SetUp() override
    {
        ScrollTest::SetUp();
        pages = PageView::create();
        pages->setContentSize(Size(200, 100));
        pages->setPosition(Vec2(100, 100));
        scene->addChild(pages);
        for (int i = 0; i < 3; ++i)
        {
            Layout* page = Layout::create();
            // The pages come in at widths of 50, 150 and 250, so the later size check shows that
            // the view resized them.
            page->setContentSize(Size(50 + 100 * i, 70));
            pages->addPage(page);
        }
    }
    float x() const { return pages->getInnerContainerPosition().x; }
    // Draws a frame first to bring the layout up to date, then lets a scroll begun by a release
    // run to its end.
    void settle()
    {
        frame();
        runAutoScroll(pages);
    }

    PageView* pages = nullptr;
};

TEST_F(PageViewTest, ANewPageViewIsHorizontalWithCentredPagesAndNoBars)
{
    EXPECT_EQ(pages->getDirection(), ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(pages->getMagneticType(), ListView::MagneticType::CENTER);
    EXPECT_EQ(pages->getVerticalScrollBar(), nullptr);
    EXPECT_EQ(pages->getHorizontalScrollBar(), nullptr);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0) << "asked while the layout is dirty";
    frame();
    for (Widget* page : pages->getItems())
        EXPECT_EQ(page->getContentSize(), Size(200, 100)) << "pages take the view's size";
    EXPECT_EQ(pages->getInnerContainerSize(), Size(600, 100));
}

TEST_F(PageViewTest, SlowDragsTurnThePageOnlyPastHalfway)
{
    settle();
    // Moves of 20 points every 200 ms make 100 points per second, too slow to count as a swipe, so
    // the 80 points covered out of 200 decide.
    drag(Vec2(290, 150), repeat(4, Vec2(-20, 0)), 200); // 40 %
    settle();
    EXPECT_FLOAT_EQ(x(), 0.f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);

    drag(Vec2(290, 150), repeat(4, Vec2(-30, 0)), 200); // 60 %
    settle();
    EXPECT_FLOAT_EQ(x(), -200.f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
}

TEST_F(PageViewTest, SwipesTurnOnePageAndStopAtTheEnds)
{
    settle();
    struct Case
    {
        float dx;
        float start;
        float expected;
    } cases[] = {
        {+10.f, 110.f, 0.f},                            // to the right on the first page: stays
        {-10.f, 290.f, -200.f},                         // to the left: the next page after a short drag
        {-10.f, 290.f, -400.f}, {-10.f, 290.f, -400.f}, // on the last page: stays
        {+10.f, 110.f, -200.f},
    };
    // The cases build on one another: each swipe starts from the page where the last one ended. A
    // swipe covers 50 points, a quarter of a page, so speed and not distance turns the page.
    for (const Case& c : cases)
    {
        drag(Vec2(c.start, 150), repeat(5, Vec2(c.dx, 0)), 10); // 1000 points per second
        settle();
        EXPECT_FLOAT_EQ(x(), c.expected) << c.dx;
    }
}

TEST_F(PageViewTest, ASwipeTowardsThePageNearestTheCentreSnapsBack)
{
    settle();
    // Jumps without animation, as the position is checked straight away.
    pages->setCurrentPageIndex(1);
    ASSERT_FLOAT_EQ(x(), -200.f);
    std::vector<Vec2> moves = repeat(4, Vec2(-20, 0));     // slowly left to -280
    const std::vector<Vec2> quick = repeat(5, Vec2(8, 0)); // then quickly right by 40
    // The last argument keeps the finger down, so the same touch can go on in the other direction.
    Touch* touch = drag(Vec2(290, 150), moves, 200, false);
    Vec2 point(290 - 80, 150);
    for (const Vec2& move : quick)
    {
        advanceClock(10);
        point = point + move;
        moveTouch(touch, point);
        dispatch(EventTouch::EventCode::MOVED, touch);
    }
    release(touch, point);
    settle();
    // The release comes at -240, 40 short of page 1. The swipe to the right already leads to that
    // page, so going one page further would turn two half steps into a whole one.
    EXPECT_FLOAT_EQ(x(), -200.f) << "back to page 1, not on to page 0";
}

TEST_F(PageViewTest, AnAutomaticPageScrollEndsWithinAThousandthOfItsProgress)
{
    settle();
    pages->scrollToItem(2);
    const float time = runAutoScroll(pages);
    // (1 − t)^5 ≤ 0.001 from t = 0.749 of the one-second scroll.
    EXPECT_GT(time, 0.73f);
    EXPECT_LT(time, 0.77f);
    // Ending early must still land exactly on the page, with no remainder left over.
    EXPECT_FLOAT_EQ(x(), -400.f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
}

TEST_F(PageViewTest, TheIndicatorShowsTheCurrentPage)
{
    pages->setIndicatorEnabled(true);
    settle();
    PageViewIndicator* indicator = pages->getIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->getPosition(), Vec2(100, 10));
    ASSERT_EQ(indicator->getIndexNodes().size(), 3u);
    EXPECT_TRUE(indicator->getCurrentIndexNode()->isVisible());
    // The current dot is a node of its own laid over the ordinary one, which is hidden so that the
    // two do not draw on top of each other.
    EXPECT_FALSE(indicator->getIndexNodes().at(0)->isVisible()) << "hidden under the current dot";

    // The row is centred on the indicator's origin.
    const float first = indicator->getIndexNodes().at(0)->getPositionX();
    const float last = indicator->getIndexNodes().at(2)->getPositionX();
    EXPECT_FLOAT_EQ(first, -last);

    // The dot hidden before must come back as the current dot moves to the new page.
    pages->setCurrentPageIndex(2);
    EXPECT_TRUE(indicator->getIndexNodes().at(0)->isVisible());
    EXPECT_FALSE(indicator->getIndexNodes().at(2)->isVisible());
    EXPECT_EQ(indicator->getCurrentIndexNode()->getPosition(),
              indicator->getIndexNodes().at(2)->getPosition());

    pages->removeAllChildren();
    EXPECT_TRUE(indicator->getIndexNodes().empty());
    // With no pages left there is nothing to mark, so the current dot is hidden as well.
    EXPECT_FALSE(indicator->getCurrentIndexNode()->isVisible());
}

} // namespace
} // namespace kiln::ui
