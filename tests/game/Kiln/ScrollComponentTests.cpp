/*
 * Checks the component that fits a scroll view to its content and drives the handles of two bars.
 * Build makes the whole panel, runs the load pass and then the layout pass, and the tests move the
 * inner container and read back the handles. Y grows upwards, so the top of the content is shown
 * at the container's most negative y (view height minus inner height) and the bottom at 0. The
 * last tests cover the cases where a named part is absent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/ScrollView.h"
#include "framework/Kiln/Component.h"
#include "game/Kiln/ScrollComponent.h"
#include "game/Kiln/ScrollEvents.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace Velmora::Kiln
{
namespace
{

using kiln::Node;
using kiln::Size;
using kiln::Vec2;
using kiln::ui::ScrollView;
using Direction = ScrollView::Direction;

// A panel with a 300 x 200 scroll view "Scroll" holding "Content", a vertical bar (a 10 x 200 track with
// a 10 x 40 handle) and a horizontal bar (a 300 x 10 track with a 40 x 10 handle).
class ScrollComponentTest : public kiln::testing::SceneGraphTest
{
protected:
    // The default margins take 20 from the width and 40 from the height, leaving 280 x 160 of the
    // view for content. May be called repeatedly in one test, since each call builds a new tree.
    void Build(Size contentSize, kiln::ui::Margin margins = kiln::ui::Margin(10.0f, 20.0f, 10.0f, 20.0f))
    {
        // Drops the tree of an earlier call, which leaves the raw pointers below dangling until
        // they are set again.
        root = kiln::RefPtr<Node>(Node::create());
        scroll = ScrollView::create();
        scroll->setName("Scroll");
        scroll->setContentSize(Size(300.0f, 200.0f));
        root->addChild(scroll);
        content = Node::create();
        content->setName("Content");
        content->setContentSize(contentSize);
        scroll->addChild(content);
        verticalHandle = Bar("VerticalBar", Size(10.0f, 200.0f), Size(10.0f, 40.0f));
        horizontalHandle = Bar("HorizontalBar", Size(300.0f, 10.0f), Size(40.0f, 10.0f));
        component = ScrollComponent::Create(margins);
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_NE(component, nullptr);
        ASSERT_TRUE(root->addComponent(component));
        // The passes are run by hand, load before layout, as the tree is never put into a scene
        // here.
        QethGames::Kiln::RunLoadPass(root.get());
        QethGames::Kiln::RunLayoutPass(root.get());
    }

    Node* Bar(const std::string& name, Size track, Size handle)
    {
        Node* bar = Node::create();
        bar->setName(name);
        bar->setContentSize(track);
        Node* knob = Node::create();
        knob->setName("Handle");
        knob->setContentSize(handle);
        bar->addChild(knob);
        EXPECT_TRUE(bar->addComponent(ScrollBarComponent::Create()));
        root->addChild(bar);
        // Returns the handle rather than the bar; VerticalBar and HorizontalBar get back to the
        // bar through its parent.
        return knob;
    }

    Node* VerticalBar() const { return verticalHandle->getParent(); }
    Node* HorizontalBar() const { return horizontalHandle->getParent(); }
    void MoveTo(float x, float y) { scroll->setInnerContainerPosition(Vec2(x, y)); }

    kiln::RefPtr<Node> root;
    // These pointers own nothing: the nodes and the component live as long as root holds the tree.
    ScrollView* scroll = nullptr;
    Node* content = nullptr;
    Node* verticalHandle = nullptr;
    Node* horizontalHandle = nullptr;
    ScrollComponent* component = nullptr;
};

TEST_F(ScrollComponentTest, TheViewScrollsOnlyAlongTheAxesWhereTheContentOverflows)
{
    const struct
    {
        // With the margins added, 281 wide becomes 301 against a view of 300, and 161 tall becomes
        // 201 against 200, so a single point of overflow turns an axis on.
        Size content;
        Direction direction;
    } cases[] = {
        {{280.0f, 160.0f}, Direction::NONE}, // exactly the view minus the margins
        {{281.0f, 160.0f}, Direction::HORIZONTAL},
        {{280.0f, 161.0f}, Direction::VERTICAL},
        {{400.0f, 400.0f}, Direction::BOTH},
    };
    for (const auto& c : cases)
    {
        Build(c.content);
        const std::string label = std::to_string(c.content.width) + " x " + std::to_string(c.content.height);
        EXPECT_EQ(scroll->getDirection(), c.direction) << label;
        // A view with nothing to scroll takes no touches.
        EXPECT_EQ(scroll->isTouchEnabled(), c.direction != Direction::NONE) << label;
        // The view's built-in bar stays off, as the panel has bars of its own.
        EXPECT_FALSE(scroll->isScrollBarEnabled()) << label;
        const bool vertical = c.direction == Direction::VERTICAL || c.direction == Direction::BOTH;
        const bool horizontal = c.direction == Direction::HORIZONTAL || c.direction == Direction::BOTH;
        EXPECT_EQ(VerticalBar()->isVisible(), vertical) << label;
        EXPECT_EQ(HorizontalBar()->isVisible(), horizontal) << label;

        // The inner container is the content plus margins (at least the view), the content at its top-left.
        const Size inner = scroll->getInnerContainerSize();
        // Content of 281 gives 301 and content of 280 exactly 300; the maximum matters only for
        // content smaller still.
        EXPECT_FLOAT_EQ(inner.width, std::max(c.content.width + 20.0f, 300.0f)) << label;
        EXPECT_FLOAT_EQ(inner.height, std::max(c.content.height + 40.0f, 200.0f)) << label;
        EXPECT_EQ(content->getAnchorPoint(), Vec2(0.0f, 1.0f)) << label;
        // With the anchor at the top left, the position is that corner: 10 in from the left and 20
        // below the top of the container.
        EXPECT_EQ(content->getPosition(), Vec2(10.0f, inner.height - 20.0f)) << label;
        // Shown from its top-left corner.
        EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().x, 0.0f) << label;
        // Content 400 tall gives an inner height of 440 and a start at -240; content that just
        // fits starts at 0.
        EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().y, 200.0f - inner.height) << label;
    }
}

TEST_F(ScrollComponentTest, TheVerticalHandleFollowsTheScrollAndShrinksWhileBouncing)
{
    Build(Size(280.0f, 760.0f)); // inner 800 tall: a range of 600, a handle of 200 * 200 / 800 = 50
    const struct
    {
        // The handle's length is 50 less the distance pulled past an end, but at least 40: at -630
        // the overshoot of 30 would leave 20, and at 20 it would leave 30. The ratio is y / -600,
        // held between 0 and 1, so -300 gives 0.5.
        float y;
        float length;
        float ratio;
    } cases[] = {
        {-600.0f, 50.0f, 1.0f}, // the top of the content: the handle at the top of its track
        {-300.0f, 50.0f, 0.5f}, {0.0f, 50.0f, 0.0f}, // the bottom
        {-605.4f, 45.0f, 1.0f},                      // pulled 5.4 past the top: 44.6, rounded
        {-630.0f, 40.0f, 1.0f},                      // never below the layout's 40
        {20.0f, 40.0f, 0.0f},                        // past the bottom
    };
    for (const auto& c : cases)
    {
        MoveTo(0.0f, c.y);
        EXPECT_FLOAT_EQ(verticalHandle->getContentSize().height, c.length) << c.y;
        EXPECT_FLOAT_EQ(verticalHandle->getContentSize().width, 10.0f) << c.y;
        EXPECT_FLOAT_EQ(verticalHandle->getAnchorPoint().y, c.ratio) << c.y;
        // Anchor and position share the ratio, which keeps the handle inside its track at any
        // length. At 0.5 the middle of the handle sits at 100, so it covers 75 to 125; at 1 its
        // top edge sits at 200.
        EXPECT_FLOAT_EQ(verticalHandle->getPosition().y, 200.0f * c.ratio) << c.y;
    }
    EXPECT_FALSE(HorizontalBar()->isVisible());
}

TEST_F(ScrollComponentTest, TheHorizontalHandleRunsFromTheLeftEnd)
{
    Build(Size(580.0f, 100.0f)); // inner 600 wide: a range of 300, a handle of 300 * 300 / 600 = 150
    EXPECT_FLOAT_EQ(horizontalHandle->getContentSize().width, 150.0f);
    // The horizontal ratio starts at 0, unlike the vertical one, because the container's left edge
    // is at x = 0 when the view opens.
    EXPECT_FLOAT_EQ(horizontalHandle->getAnchorPoint().x, 0.0f);
    EXPECT_FLOAT_EQ(horizontalHandle->getPosition().x, 0.0f);
    MoveTo(-300.0f, 0.0f);
    EXPECT_FLOAT_EQ(horizontalHandle->getAnchorPoint().x, 1.0f);
    // With the anchor at its right edge, the handle of 150 covers 150 to 300, the end of the
    // track.
    EXPECT_FLOAT_EQ(horizontalHandle->getPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(horizontalHandle->getContentSize().height, 10.0f);
}

TEST_F(ScrollComponentTest, OtherListenersOfTheViewHearItsEventsToo)
{
    Build(Size(280.0f, 760.0f));
    std::vector<ScrollView::EventType> heard;
    // The token is the subscription: the listener hears events only while it is held, so dropping
    // the result of Listen would end it at once.
    ScrollEvents::Token token =
        ScrollEvents::Listen(scroll, [&heard](ScrollView::EventType type) { heard.push_back(type); });
    ASSERT_NE(token, nullptr);
    MoveTo(0.0f, -300.0f);
    // Checks only that something arrived; the number and kinds of events are left open.
    EXPECT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(verticalHandle->getAnchorPoint().y, 0.5f) << "the component still hears them";
    token.reset();
    // Forgets the earlier events, so anything in the list after the next move must have come after
    // the token was dropped.
    heard.clear();
    MoveTo(0.0f, -200.0f);
    EXPECT_TRUE(heard.empty()) << "a dropped token stops the listener";
}

TEST_F(ScrollComponentTest, WithoutScrollTheOwnerIsTheViewAndItsFirstChildTheContent)
{
    kiln::RefPtr<ScrollView> view(ScrollView::create());
    view->setContentSize(Size(300.0f, 200.0f));
    Node* only = Node::create();
    only->setContentSize(Size(280.0f, 500.0f));
    view->addChild(only);
    ASSERT_TRUE(view->addComponent(ScrollComponent::Create(kiln::ui::Margin())));
    QethGames::Kiln::RunLoadPass(view.get());
    QethGames::Kiln::RunLayoutPass(view.get());
    EXPECT_EQ(view->getDirection(), Direction::VERTICAL);
    // Without margins the inner container is as tall as the content, 500, so its top-left corner
    // lies at y = 500.
    EXPECT_EQ(only->getPosition(), Vec2(0.0f, 500.0f));

    // An empty view has no content: the layout leaves it as it is.
    kiln::RefPtr<ScrollView> empty(ScrollView::create());
    // Set beforehand as a trace: a layout that treated the view as one without overflow would have
    // changed it to NONE.
    empty->setDirection(Direction::HORIZONTAL);
    ASSERT_TRUE(empty->addComponent(ScrollComponent::Create(kiln::ui::Margin())));
    QethGames::Kiln::RunLoadPass(empty.get());
    QethGames::Kiln::RunLayoutPass(empty.get());
    EXPECT_EQ(empty->getDirection(), Direction::HORIZONTAL);
}

TEST_F(ScrollComponentTest, ABarWithoutAHandleStaysInert)
{
    // Must exist before the load pass, or the message would not be captured.
    kiln::ScopedLogCapture log;
    kiln::RefPtr<Node> bar(Node::create());
    bar->setName("VerticalBar");
    ScrollBarComponent* scrollBar = ScrollBarComponent::Create();
    ASSERT_TRUE(bar->addComponent(scrollBar));
    QethGames::Kiln::RunLoadPass(bar.get());
    EXPECT_EQ(scrollBar->GetHandle(), nullptr);
    EXPECT_TRUE(log.contains("TOOLKIT: scroll bar \"VerticalBar\" has no \"Handle\""));
    // Updating without a handle has to return quietly, although this content of 800 overflows the
    // view of 200.
    scrollBar->Update(Size(300.0f, 800.0f), Size(300.0f, 200.0f), Vec2::ZERO);
}

} // namespace
} // namespace Velmora::Kiln
