/*
 * Checks a dispatcher that takes touches on behalf of the scroll views below it and gives each
 * drag to one of them by its direction. Views sign up through a registrar component when they
 * enter the scene and drop out when they leave. A drag has no active view until it passes ten
 * points along an axis; the chosen view scrolls with the remaining moves and is remembered as the
 * last view once the touch ends. Tests send touches with Drag and Lift, and use Run to let
 * movement that goes on after a lift come to rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "game/Kiln/ScrollTouchDispatcher.h"
#include "tests/engine/ui/UITestSupport.h"

namespace Velmora::KilnStudio
{
namespace
{

using kiln::Size;
using kiln::Touch;
using kiln::Vec2;
using kiln::ui::ScrollView;
using Code = kiln::EventTouch::EventCode;

// A dispatcher over the whole 960 x 640 scene holding two pages side by side; the first page holds a
// vertical list 2000 points tall with a button in the middle of the view. Both views are registered.
class ScrollTouchDispatcherTest : public kiln::testing::UITest
{
protected:
    void SetUp() override
    {
        // Comes first because the director and the scene used below belong to the base fixture.
        UITest::SetUp();
        // Touch locations come back through the projection: the 2D one keeps them within 0.0001 point.
        director->setProjection(kiln::Director::Projection::_2D);
        dispatcher = ScrollTouchDispatcher::create();
        dispatcher->setAnchorPoint(Vec2::ZERO);
        dispatcher->setContentSize(Size(WIDTH, HEIGHT));
        pages = kiln::ui::PageView::create();
        pages->setContentSize(Size(WIDTH, HEIGHT));
        for (int i = 0; i < 2; ++i)
        {
            kiln::ui::Layout* page = kiln::ui::Layout::create();
            page->setContentSize(Size(WIDTH, HEIGHT));
            pages->addPage(page);
        }
        list = ScrollView::create();
        list->setDirection(ScrollView::Direction::VERTICAL);
        list->setContentSize(Size(WIDTH, HEIGHT));
        // With a view 640 tall the list's y runs from -1360, its top, to 0, its bottom.
        list->setInnerContainerSize(Size(WIDTH, 2000.0f));
        button = kiln::ui::Button::create();
        // Lets the button keep the 200 x 100 given next instead of a size taken from its content.
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(Size(200.0f, 100.0f));
        // Measured from the bottom of the inner container: 1680 less the 1360 it is shifted by at
        // the top of the list gives 320, the middle of the view.
        button->setPosition(Vec2(480.0f, 2000.0f - 320.0f));
        button->addClickEventListener([this](kiln::Ref*) { ++clicks; });
        list->addChild(button);
        pages->getItem(0)->addChild(list);
        dispatcher->addChild(pages);
        ASSERT_TRUE(pages->addComponent(ScrollRegistrar::Create()));
        ASSERT_TRUE(list->addComponent(ScrollRegistrar::Create()));
        // The registrars are attached before this, so both views register while the tree enters
        // the scene.
        scene->addChild(dispatcher);
        frame();
    }

    // Down at the point, moved by the steps (each relative to the start), not lifted.
    Touch* Drag(Vec2 from, std::initializer_list<Vec2> steps)
    {
        // The returned touch is still down. A test has to lift or cancel it to end the drag.
        Touch* touch = touchAt(from);
        dispatch(Code::BEGAN, touch);
        for (Vec2 step : steps)
        {
            moveTouch(touch, from + step);
            dispatch(Code::MOVED, touch);
        }
        return touch;
    }
    void Lift(Touch* touch) { dispatch(Code::ENDED, touch); }
    void Run(float seconds = 1.0f)
    {
        // Sixty frames stand for a second. Adding 0.5 rounds to the nearest frame, so 0.6 seconds
        // gives 36 even if the float product falls just short.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            frame();
    }

    float ListY() const { return list->getInnerContainerPosition().y; }
    float PagesX() const { return pages->getInnerContainerPosition().x; }

    ScrollTouchDispatcher* dispatcher = nullptr;
    kiln::ui::PageView* pages = nullptr;
    ScrollView* list = nullptr;
    kiln::ui::Button* button = nullptr;
    int clicks = 0;
};

// An empty spot of the list, away from the button, from which moves of 10 points up or left come out as
// exactly 10 points.
const Vec2 kEmpty(64.0f, 64.0f);

TEST_F(ScrollTouchDispatcherTest, RegisteredViewsTakeNoTouchesOfTheirOwn)
{
    // The order is that of entering the scene, the pages before the list they contain.
    EXPECT_EQ(dispatcher->GetRegisteredViews(), (std::vector<ScrollView*>{pages, list}));
    // With touches of their own the views would scroll beside the dispatcher, and one drag could
    // move both.
    EXPECT_FALSE(pages->isTouchEnabled());
    EXPECT_FALSE(list->isTouchEnabled());
    EXPECT_TRUE(dispatcher->isTouchEnabled());
    EXPECT_EQ(ScrollRegistrar::Key(), "N7Velmora10KilnStudio15ScrollRegistrarE");
}

TEST_F(ScrollTouchDispatcherTest, ADragChoosesAViewOnlyPastTenPointsHorizontalFirst)
{
    const struct
    {
        // The limit is strict and applies to each axis: exactly 10 chooses nothing, and neither
        // does (-10, 10), although it is about 14 points long. When both axes are past it, as in
        // (-20, 20), the horizontal view is tried first.
        Vec2 move;
        const char* chosen;
    } cases[] = {
        {{0.0f, 10.0f}, "none"},    {{-10.0f, 0.0f}, "none"}, {{-10.0f, 10.0f}, "none"},
        {{0.0f, 10.5f}, "list"},    {{0.0f, -10.5f}, "list"}, {{-10.5f, 0.0f}, "pages"},
        {{-20.0f, 20.0f}, "pages"},
    };
    for (const auto& c : cases)
    {
        Touch* touch = Drag(kEmpty, {c.move});
        ScrollView* active = dispatcher->GetActiveView();
        const std::string chosen = active == list    ? "list"
                                   : active == pages ? "pages"
                                   : active          ? "?"
                                                     : "none";
        EXPECT_EQ(chosen, c.chosen) << c.move.x << ", " << c.move.y;
        dispatch(Code::CANCELLED, touch);
        EXPECT_EQ(dispatcher->GetActiveView(), nullptr);
        // For the first three moves both are null: no view was chosen, so none is remembered.
        EXPECT_EQ(dispatcher->GetLastView(), active);
        // Gives the views time to come to rest, so that one case does not disturb the next.
        Run(0.6f);
    }
}

TEST_F(ScrollTouchDispatcherTest, ADiagonalDragFallsBackToTheVerticalViewWhenNoHorizontalOneAccepts)
{
    // Disabled pages accept no touch (nor does the list on them); a second list lies under them.
    pages->setEnabled(false);
    ScrollView* alone = ScrollView::create();
    alone->setDirection(ScrollView::Direction::VERTICAL);
    alone->setContentSize(Size(WIDTH, HEIGHT));
    alone->setInnerContainerSize(Size(WIDTH, 1000.0f));
    // The negative order puts this list beneath the pages, where it is reached only because they
    // refuse the touch.
    dispatcher->addChild(alone, -1);
    ASSERT_TRUE(alone->addComponent(ScrollRegistrar::Create()));
    frame();
    Touch* touch = Drag(kEmpty, {{20.0f, 20.0f}});
    EXPECT_EQ(dispatcher->GetActiveView(), alone);
    Lift(touch);
}

TEST_F(ScrollTouchDispatcherTest, TheChosenViewScrollsWithTheRestOfTheDrag)
{
    const float top = ListY();
    // The first step makes the choice and the second goes 100 points further. Those 100 are what
    // the list scrolls; the 12 spent on choosing are not made up.
    Touch* touch = Drag(kEmpty, {{0.0f, 12.0f}, {0.0f, 112.0f}});
    ASSERT_EQ(dispatcher->GetActiveView(), list);
    EXPECT_NEAR(ListY() - top, 100.0f, 0.5f) << "moves after the choice scroll the list";
    EXPECT_FLOAT_EQ(PagesX(), 0.0f);
    Lift(touch);
    EXPECT_EQ(dispatcher->GetLastView(), list);
}

TEST_F(ScrollTouchDispatcherTest, ATapReachesTheButtonAndTheLastViewSettles)
{
    // A drag left the list beyond its top end.
    Lift(Drag(kEmpty, {{0.0f, 12.0f}, {0.0f, 40.0f}}));
    Run(1.0f);
    ASSERT_EQ(dispatcher->GetLastView(), list);
    // The top of the range is 640 - 2000 = -1360, so this puts the list 80 points beyond it. The
    // list has to be the last view already, since that is the one a new touch settles.
    list->setInnerContainerPosition(Vec2(0.0f, HEIGHT - 2000.0f - 80.0f));
    ASSERT_LT(list->getScrolledPercentVertical(), 0.0f);

    tap(Vec2(480.0f, 240.0f)); // the button, 80 points lower with the list
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dispatcher->GetActiveView(), nullptr);
    Run(0.6f);
    EXPECT_NEAR(list->getScrolledPercentVertical(), 0.0f, 0.01f) << "settled back into its range";
}

TEST_F(ScrollTouchDispatcherTest, ADragFromAButtonScrollsItsNearestViewOfThatDirection)
{
    const float top = ListY();
    Touch* touch = Drag(Vec2(480.0f, 320.0f), {{0.0f, 11.0f}});
    EXPECT_EQ(dispatcher->GetActiveView(), list);
    // The drag goes on to 100 points above its start; only moves after the choice scroll the list.
    moveTouch(touch, Vec2(480.0f, 420.0f));
    dispatch(Code::MOVED, touch);
    EXPECT_GT(ListY(), top);
    Lift(touch);
    EXPECT_EQ(clicks, 0) << "a drag is no click";
    EXPECT_EQ(dispatcher->GetLastView(), list);

    // Sideways from the same button: the vertical list is passed over for the pages around it.
    Run(1.0f);
    // The first step chooses the pages and the second moves them by what is left, about 189
    // points, well past the 100 asked for below.
    touch = Drag(Vec2(480.0f, 320.0f), {{-11.0f, 0.0f}, {-200.0f, 0.0f}});
    EXPECT_EQ(dispatcher->GetActiveView(), pages);
    EXPECT_LT(PagesX(), -100.0f);
    Lift(touch);
    Run(1.0f);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollTouchDispatcherTest, PagesLeftBetweenPagesSnapBackWhenAnotherViewTakesADrag)
{
    // Only about 29 of these points scroll the pages, too few to turn one, so the index is still
    // 0.
    Lift(Drag(kEmpty, {{-11.0f, 0.0f}, {-40.0f, 0.0f}}));
    Run(1.0f);
    ASSERT_EQ(dispatcher->GetLastView(), pages);
    ASSERT_EQ(pages->getCurrentPageIndex(), 0);
    // Less than half of the 960 page width, so page 0 remains the nearer one.
    pages->setInnerContainerPosition(Vec2(-300.0f, 0.0f));

    Touch* touch = Drag(kEmpty, {{0.0f, 11.0f}});
    EXPECT_EQ(dispatcher->GetActiveView(), list);
    // The touch is still down here: the pages snap back because another view was chosen, not
    // because the drag ended.
    Run(0.6f);
    EXPECT_NEAR(PagesX(), 0.0f, 0.5f) << "back on page 0";
    Lift(touch);
}

TEST_F(ScrollTouchDispatcherTest, AViewThatLeavesDuringItsDragIsForgotten)
{
    Touch* touch = Drag(kEmpty, {{0.0f, 11.0f}});
    ASSERT_EQ(dispatcher->GetActiveView(), list);
    // Leaving the parent gives up its reference, and the list is still read afterwards.
    const kiln::RefPtr<ScrollView> keep(list);
    list->removeFromParent();
    EXPECT_EQ(dispatcher->GetActiveView(), nullptr);
    EXPECT_EQ(dispatcher->GetRegisteredViews(), (std::vector<ScrollView*>{pages}));
    EXPECT_FALSE(list->isTouchEnabled()) << "touch stays off after leaving";
    // The touch outlives its view: the remaining move and the lift must pass without one, and the
    // lift must not bring the list back as the last view.
    moveTouch(touch, kEmpty + Vec2(0.0f, 20.0f));
    dispatch(Code::MOVED, touch);
    Lift(touch);
    EXPECT_EQ(dispatcher->GetLastView(), nullptr);
}

TEST_F(ScrollTouchDispatcherTest, AViewRegistersWithItsNearestDispatcherOnly)
{
    ScrollTouchDispatcher* inner = ScrollTouchDispatcher::create();
    ScrollView* nested = ScrollView::create();
    nested->setDirection(ScrollView::Direction::HORIZONTAL);
    ASSERT_TRUE(nested->addComponent(ScrollRegistrar::Create()));
    inner->addChild(nested);
    // Joined to the scene last, so the nested view enters with two dispatchers above it and has to
    // pick one.
    pages->getItem(1)->addChild(inner);
    EXPECT_EQ(inner->GetRegisteredViews(), (std::vector<ScrollView*>{nested}));
    // Still the pages and the list: the outer dispatcher did not take the nested view as well.
    EXPECT_EQ(dispatcher->GetRegisteredViews().size(), 2u);

    kiln::ScopedLogCapture log;
    kiln::Node* plain = kiln::Node::create();
    // Attaching to a node that is no scroll view succeeds; it is on entering the scene that the
    // registrar logs a message and registers nothing.
    ASSERT_TRUE(plain->addComponent(ScrollRegistrar::Create()));
    dispatcher->addChild(plain);
    EXPECT_TRUE(log.contains("TOOLKIT: scroll detector on"));
    EXPECT_EQ(dispatcher->GetRegisteredViews().size(), 2u);
}

} // namespace
} // namespace Velmora::KilnStudio
