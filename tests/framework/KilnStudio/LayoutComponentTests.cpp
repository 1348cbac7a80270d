/*
 * Checks the component that hands a node's edge layout to the layout pass, so that a parent's
 * refresh inside the pass does not also move its children. The fixture sets edges and margins on
 * engine components only; each test attaches the studio components it needs, and then lays out one
 * node or runs the pass from the root.
 */
#include <gtest/gtest.h>

#include "engine/ui/LayoutComponent.h"
#include "framework/KilnStudio/LayoutComponent.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace QethGames::KilnStudio
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using kiln::Vec2;
using Edges = kiln::ui::LayoutComponent;

// A 200 by 100 root; a panel pinned 10 points from its right edge; a child pinned 5 points from the
// panel's left edge.
class StudioLayoutComponentTest : public kiln::testing::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        root->setContentSize({200, 100});
        panel->setContentSize({50, 50});
        root->addChild(panel);
        panel->addChild(child);
        Edges* panelEdges = Edges::findOrCreate(panel);
        panelEdges->setHorizontalEdge(Edges::HorizontalEdge::Right);
        panelEdges->setRightMargin(10);
        Edges* childEdges = Edges::findOrCreate(child);
        childEdges->setHorizontalEdge(Edges::HorizontalEdge::Left);
        childEdges->setLeftMargin(5);
    }

    // Only the root is held here; the panel and its child live through the tree built in SetUp.
    RefPtr<Node> root{Node::create()};
    Node* panel = Node::create();
    Node* child = Node::create();
};

TEST_F(StudioLayoutComponentTest, OnlyNodesWithTheEngineComponentGetOneAndOnlyOne)
{
    AttachLayoutComponent(root.get());
    EXPECT_EQ(root->getComponent(LayoutComponent::Key()), nullptr);
    // This is the mangled type name, with each part preceded by its length, so renaming the class
    // or a namespace changes the key.
    EXPECT_EQ(LayoutComponent::Key(), "N9QethGames10KilnStudio15LayoutComponentE");

    AttachLayoutComponent(panel);
    auto* first = Kiln::GetComponent<LayoutComponent>(panel);
    ASSERT_NE(first, nullptr);
    AttachLayoutComponent(panel);
    EXPECT_EQ(Kiln::GetComponent<LayoutComponent>(panel), first);

    // Another component under the engine's name is not taken for it.
    RefPtr<Node> impostor(Node::create());
    auto* foreign = kiln::Component::create();
    foreign->setName(Edges::COMPONENT_NAME);
    impostor->addComponent(foreign);
    AttachLayoutComponent(impostor.get());
    EXPECT_EQ(impostor->getComponent(LayoutComponent::Key()), nullptr);
}

TEST_F(StudioLayoutComponentTest, EachNodeIsLaidOutByThePassAndNotByItsParentsRefresh)
{
    AttachLayoutComponent(panel);
    AttachLayoutComponent(child);
    ASSERT_TRUE(Kiln::GetComponent<LayoutComponent>(panel)->Layout());
    // 200 wide, less the margin of 10 and the panel's own 50, gives 140.
    EXPECT_EQ(panel->getPosition(), Vec2(140, 0));
    EXPECT_EQ(child->getPosition(), Vec2(0, 0)) << "no cascade inside the pass";
    EXPECT_TRUE(kiln::ui::Helper::isLayoutSystemActive());

    Kiln::RunLayoutPass(root.get());
    EXPECT_EQ(child->getPosition(), Vec2(5, 0));

    // Outside the pass the engine refresh cascades as usual.
    child->setPosition(0, 0);
    Edges::findOrCreate(panel)->refreshLayout();
    EXPECT_EQ(child->getPosition(), Vec2(5, 0));
}

TEST_F(StudioLayoutComponentTest, TheLayoutSystemIsOnAfterwardsWhateverItWasBefore)
{
    AttachLayoutComponent(panel);
    // The pass does not restore the earlier state: it starts with the system off and leaves it on.
    kiln::ui::Helper::changeLayoutSystemActiveState(false);
    Kiln::RunLayoutPass(root.get());
    EXPECT_TRUE(kiln::ui::Helper::isLayoutSystemActive());
    EXPECT_EQ(panel->getPosition(), Vec2(140, 0));
}

} // namespace
} // namespace QethGames::KilnStudio
