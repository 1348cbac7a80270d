/*
 * Checks how a side layout, built from a comma-separated argument, sizes its owner node and places
 * the children in a row or column. Each test fills the owner with children, adds the layout as a
 * component and runs a layout pass, which is when sizes, anchors and positions change. Along the
 * stack the owner is resized to fit; across it the layout starts from the owner's present size and
 * adds the margins. The last test sets this against the box layout, which takes the same argument
 * but measures its children.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/BoxLayout.h"
#include "game/Kiln/Constraints.h"
#include "game/KilnStudio/HandlerArguments.h"
#include "game/KilnStudio/SideLayout.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace Velmora::KilnStudio
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using kiln::Size;
using kiln::Vec2;

class SideLayoutTest : public kiln::testing::SceneGraphTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the first node is created. Every test then starts with
        // a fresh owner that has no size, children or components.
        SceneGraphTest::SetUp();
        owner = RefPtr<Node>(Node::create());
    }

    // Returns a borrowed pointer; the owner keeps the child, so replacing the owner ends the life
    // of its children too.
    Node* Child(Size size)
    {
        Node* child = Node::create();
        child->setContentSize(size);
        owner->addChild(child);
        return child;
    }

    void Layout() { QethGames::Kiln::RunLayoutPass(owner.get()); }

    RefPtr<Node> owner;
};

TEST_F(SideLayoutTest, AColumnKeepsTheNodesWidthAndStacksFromTheTop)
{
    owner->setContentSize(Size(200, 0));
    Node* a = Child(Size(50, 20));
    Node* b = Child(Size(80, 30));
    // The fields are the direction, the spacing, the alignment across the stack, the two side
    // margins, then the bottom and the top margin. The last two follow from the positions below:
    // the first child's top edge is at 62 in a height of 65, which leaves 3 above it.
    ASSERT_TRUE(owner->addComponent(CreateSideLayout("v,10,0,5,5,2,3")));
    Layout();
    // Width 200 + 5 + 5; height 20 + 10 + 30 + 2 + 3.
    EXPECT_EQ(owner->getContentSize(), Size(210, 65));
    EXPECT_EQ(a->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(a->getPosition(), Vec2(5, 62));
    // The second child hangs below the first: 62 - 20 - 10 = 32. Its height of 30 then ends at 2,
    // the bottom margin.
    EXPECT_EQ(b->getPosition(), Vec2(5, 32));
}

TEST_F(SideLayoutTest, TheCrossAxisMarginsAddUpOnEveryPassUnlessSomethingResetsTheSize)
{
    owner->setContentSize(Size(200, 0));
    Child(Size(50, 20));
    ASSERT_TRUE(owner->addComponent(CreateSideLayout("v,0,0.5,10,10,0,0")));
    Layout();
    EXPECT_FLOAT_EQ(owner->getContentSize().width, 220);
    // The width is read back and grown again, so a pass is not idempotent: 200 becomes 220, then
    // 240.
    Layout();
    EXPECT_FLOAT_EQ(owner->getContentSize().width, 240);

    // A constraint before it resets the width for every pass.
    RefPtr<Node> parent(Node::create());
    parent->setContentSize(Size(200, 500));
    RefPtr<Node> fitted(Node::create());
    parent->addChild(fitted);
    fitted->addChild(Node::create());
    Kiln::Margins width;
    width.Set(Kiln::Margins::Left).Set(Kiln::Margins::Right);
    ASSERT_TRUE(fitted->addComponent(
        Kiln::FitBoundsConstraint::Create(Kiln::BoundsTarget{"", width, Kiln::BoundsTarget::Kind::Parent},
                                          {0, 0, false}, Kiln::FitMode::FreeFit)));
    // The width of 100 is there to be overwritten. In each pass the constraint sets the parent's
    // 200 first and the layout then adds 10 + 10, so two passes still give 220. Added in the other
    // order, the components would not give this result.
    fitted->setContentSize(Size(100, 10));
    ASSERT_TRUE(fitted->addComponent(CreateSideLayout("v,0,0.5,10,10,0,0")));
    QethGames::Kiln::RunLayoutPass(parent.get());
    QethGames::Kiln::RunLayoutPass(parent.get());
    EXPECT_FLOAT_EQ(fitted->getContentSize().width, 220);
}

TEST_F(SideLayoutTest, RowsAndReversedStacksPlaceByAlignmentAndBoundingBoxes)
{
    struct Case
    {
        std::string argument;
        Size size;
        // Index 0 belongs to the wide child and index 1 to the tall one, in the order they are
        // added.
        std::vector<Vec2> anchors, positions;
    };
    // Children 40 x 10 (scaled by 2, so 80 x 20 as boxes) and 20 x 30, on a node 100 x 60.
    const Case cases[] = {
        // A row from the left, centred across: y = 0 + 0.5 * 60.
        {"", Size(100, 60), {{0, .5f}, {0, .5f}}, {{0, 30}, {80, 30}}},
        // Reversed from the right with gaps of 5, against the top.
        {"r,5,1", Size(105, 60), {{1, 1}, {1, 1}}, {{105, 60}, {20, 60}}},
        // A column reversed from the bottom, against the left.
        {"vr,0,0", Size(100, 50), {{0, 0}, {0, 0}}, {{0, 0}, {0, 20}}},
        // A column from the top, against the right.
        {"v,0,1", Size(100, 50), {{1, 1}, {1, 1}}, {{100, 50}, {100, 30}}},
    };
    // In the case "r,5,1" the width is 80 + 5 + 20 = 105. The first child has its right edge at
    // 105 and the second at 105 - 80 - 5 = 20; alignment 1 puts both top edges at the height of
    // 60.
    for (const Case& c : cases)
    {
        // A new owner for each case keeps the resized node and the component of the case before
        // out of this one.
        owner = RefPtr<Node>(Node::create());
        owner->setContentSize(Size(100, 60));
        Node* wide = Child(Size(40, 10));
        // The content size stays 40 x 10; only the bounding box doubles, and that is what the
        // stack has to measure.
        wide->setScale(2.f);
        Node* tall = Child(Size(20, 30));
        ASSERT_TRUE(owner->addComponent(CreateSideLayout(c.argument)));
        Layout();
        EXPECT_EQ(owner->getContentSize(), c.size) << c.argument;
        EXPECT_EQ(wide->getAnchorPoint(), c.anchors[0]) << c.argument;
        EXPECT_EQ(tall->getAnchorPoint(), c.anchors[1]) << c.argument;
        EXPECT_EQ(wide->getPosition(), c.positions[0]) << c.argument;
        EXPECT_EQ(tall->getPosition(), c.positions[1]) << c.argument;
    }
}

TEST_F(SideLayoutTest, HiddenAndIgnoredChildrenStayPutAndAnEmptyStackIsTheMarginsLessTheSpacing)
{
    owner->setContentSize(Size(100, 100));
    Node* hidden = Child(Size(30, 30));
    hidden->setVisible(false);
    hidden->setPosition(7, 8);
    Node* ignored = Child(Size(30, 30));
    QethGames::Kiln::IgnoreInBoxLayout(ignored);
    ignored->setPosition(9, 9);
    ASSERT_TRUE(owner->addComponent(CreateSideLayout("v,4,0.5,0,0,1,2")));
    Layout();
    // The spacing is counted once less than the children placed, so with none it is taken off: -4
    // + 1 + 2 = -1. The height is not clamped at zero.
    EXPECT_EQ(owner->getContentSize(), Size(100, -4 + 1 + 2));
    EXPECT_EQ(hidden->getPosition(), Vec2(7, 8));
    EXPECT_EQ(hidden->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(ignored->getPosition(), Vec2(9, 9));
}

TEST_F(SideLayoutTest, TheBoxLayoutMeasuresItsWidestChildInsteadOfKeepingTheSize)
{
    owner->setContentSize(Size(500, 0));
    Child(Size(50, 20));
    Child(Size(80, 30));
    // The same argument as in the column test gives the same height of 65, but the width is 80 + 5
    // + 5 = 90 and the owner's 500 plays no part.
    QethGames::Kiln::BoxLayout* box = CreateBoxLayout("v,10,0,5,5,2,3");
    ASSERT_NE(box, nullptr);
    // The expected name has the form of a mangled C++ type name, in which each part follows its
    // length, as in 4Kiln. Code that looks the component up by name needs this exact string.
    EXPECT_EQ(box->getName(), "N9QethGames4Kiln9BoxLayoutE");
    ASSERT_TRUE(owner->addComponent(box));
    Layout();
    EXPECT_EQ(owner->getContentSize(), Size(90, 65));
    EXPECT_EQ(CreateSideLayout("")->getName(), "N7Velmora10KilnStudio10SideLayoutE");
}

} // namespace
} // namespace Velmora::KilnStudio
