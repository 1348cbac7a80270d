/*
 * Checks the constraints that fit, move and resize nodes during a layout pass. Each test places
 * nodes under a 300 x 300 root on a 400 x 800 screen with a reduced safe area, attaches
 * constraints and runs one pass from the root. It then compares scale, size or position with
 * values worked out by hand. Table-driven tests clear the previous node or its components before
 * each case, because a constraint left attached would act again in the next pass.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GLView.h"
#include "framework/Kiln/Component.h"
#include "game/Kiln/Constraints.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace Velmora::Kiln
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using kiln::Size;
using kiln::Vec2;

// A view whose safe area leaves out 40 points at the top and 20 at the bottom of a 400 x 800 screen.
class NotchedView : public kiln::GLView
{
public:
    // The origin is at the bottom, so the rectangle starts at y = 20 and ends at 20 + 740 = 760,
    // which is 40 below the top.
    kiln::Rect getSafeAreaRect() const override { return kiln::Rect(0, 20, 400, 740); }
};

class ConstraintsTest : public kiln::testing::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        attachView(400, 800, RefPtr<kiln::GLView>::adopt(new NotchedView()));
        // The root has no parent and stays at the origin unscaled, so its points and screen points
        // coincide. The expected screen and safe area rectangles rely on this.
        root = RefPtr<Node>(Node::create());
        root->setContentSize(Size(300, 300));
    }

    // A node of the size under the root, placed at the position with the anchor.
    Node* Place(Size size, Vec2 position, Vec2 anchor, Node* parent = nullptr)
    {
        // The parent's child list keeps the node alive; removeAllChildren on the root ends the use
        // of pointers returned earlier.
        Node* node = Node::create();
        node->setContentSize(size);
        node->setAnchorPoint(anchor);
        node->setPosition(position);
        (parent != nullptr ? parent : root.get())->addChild(node);
        return node;
    }

    // Constraints on one node run in the order of these calls, so the order in a test is part of
    // what it checks.
    static void Attach(Node* node, kiln::Component* component)
    {
        ASSERT_NE(component, nullptr);
        ASSERT_TRUE(node->addComponent(component));
    }

    void Layout() { QethGames::Kiln::RunLayoutPass(root.get()); }

    RefPtr<Node> root;
};

// ---- Target rectangles ----------------------------------------------------------------------------------

TEST_F(ConstraintsTest, TargetRectanglesComeInTheOwnersSpaceWithTheMarginsApplied)
{
    Node* owner = Place(Size(100, 50), Vec2(150, 150), Vec2(0.5f, 0.5f));
    // Doubled, the owner covers 200 x 100 around (150, 150), which puts its lower-left corner at
    // (50, 100). A root point p becomes (p - corner) / 2 in its space.
    owner->setScale(2.0f);
    Node* child = Place(Size(20, 10), Vec2(10, 5), Vec2(0, 0), owner);
    child->setName("Badge");

    struct Case
    {
        BoundsTarget target;
        kiln::Rect expected;
    };
    Margins margins;
    // Margins shrink a parent target: its left side moves to 10, giving x = (10 - 50) / 2 = -20
    // and width 290 / 2 = 145, and its height becomes 280 / 2 = 140. They enlarge a child target:
    // Badge at (10, 5) with size 20 x 10 becomes (0, 5) with size 30 x 30. A missing child gives
    // the owner's own rectangle, with no margins applied.
    margins.Set(Margins::Left, 10).Set(Margins::Top, 20);
    // The owner's origin lies at (50, 100) in the root, scaled by 2.
    const Case cases[] = {
        {BoundsTarget::Parent, kiln::Rect(-25, -50, 150, 150)},
        {BoundsTarget{"", margins, BoundsTarget::Kind::Parent}, kiln::Rect(-20, -50, 145, 140)},
        {BoundsTarget::Screen, kiln::Rect(-25, -50, 200, 400)},
        {BoundsTarget::SafeArea, kiln::Rect(-25, -40, 200, 370)},
        {BoundsTarget{"Badge", margins, BoundsTarget::Kind::Child}, kiln::Rect(0, 5, 30, 30)},
        {BoundsTarget{"Missing", margins, BoundsTarget::Kind::Child}, kiln::Rect(0, 0, 100, 50)},
    };
    for (const Case& c : cases)
    {
        // For the safe area the result is y = (20 - 100) / 2 = -40 and height 740 / 2 = 370.
        const kiln::Rect rect = c.target.ComputeRect(owner);
        EXPECT_FLOAT_EQ(rect.origin.x, c.expected.origin.x) << static_cast<int>(c.target.kind);
        EXPECT_FLOAT_EQ(rect.origin.y, c.expected.origin.y) << static_cast<int>(c.target.kind);
        EXPECT_FLOAT_EQ(rect.size.width, c.expected.size.width) << static_cast<int>(c.target.kind);
        EXPECT_FLOAT_EQ(rect.size.height, c.expected.size.height) << static_cast<int>(c.target.kind);
    }

    // Without a parent to measure, the target is the node's own size at the origin.
    RefPtr<Node> orphan(Node::create());
    orphan->setContentSize(Size(7, 8));
    EXPECT_EQ(BoundsTarget::Parent.ComputeRect(orphan.get()), kiln::Rect(0, 0, 7, 8));
}

TEST_F(ConstraintsTest, MarginsMergeSideBySide)
{
    Margins first;
    first.Set(Margins::Left, 1);
    Margins second;
    second.Set(Margins::Left, 9).Set(Margins::Top, 4);
    // The receiver's sides win and the argument only fills absent ones: left stays 1 although the
    // second has 9, and top comes from the second.
    const Margins merged = first.Merged(second);
    EXPECT_EQ(merged[Margins::Left], 1.f);
    EXPECT_EQ(merged[Margins::Top], 4.f);
    EXPECT_FALSE(merged[Margins::Right]);
    EXPECT_FALSE(Margins().Any());
}

// ---- Fit ------------------------------------------------------------------------------------------------

TEST_F(ConstraintsTest, FitScalesAboutTheAnchorByTheModesFactorClampedToTheBounds)
{
    // The factor for a side is the distance from the anchor to the target's side over the distance
    // to the node's own side: 150 / 50 = 3 across and 150 / 25 = 6 upwards. AspectFit takes the
    // smaller for both axes, AspectFill the larger, and the free modes keep one per axis. The
    // limits come last, in either order: 3 becomes 4 under {4, 5}, and FitMode::Scale holds it at
    // 1.
    struct Case
    {
        FitMode mode;
        ScaleOptions scale;
        float x, y;
    };
    // Centred in the 300 x 300 root, a 100 x 50 node is 3 times too narrow and 6 times too low.
    const Case cases[] = {
        {FitMode::AspectFit, FitMode::Scale, 1.f, 1.f},
        {FitMode::AspectFit, {0.1f, 10.f, true}, 3.f, 3.f},
        {FitMode::AspectFill, {10.f, 0.1f, true}, 6.f, 6.f},
        {FitMode::FreeFit, {0.1f, 10.f, true}, 3.f, 6.f},
        {FitMode::FreeFill, {0.1f, 10.f, true}, 3.f, 6.f},
        {FitMode::AspectFit, {4.f, 5.f, true}, 4.f, 4.f},
    };
    for (const Case& c : cases)
    {
        // A new node for each case starts at scale 1, so no factor carries over from the case
        // before.
        root->removeAllChildren();
        Node* node = Place(Size(100, 50), Vec2(150, 150), Vec2(0.5f, 0.5f));
        Attach(node, FitBoundsConstraint::Create(BoundsTarget::Parent, c.scale, c.mode));
        Layout();
        EXPECT_FLOAT_EQ(node->getScaleX(), c.x) << c.mode.keepAspect << c.mode.fill << c.scale.second;
        EXPECT_FLOAT_EQ(node->getScaleY(), c.y) << c.mode.keepAspect << c.mode.fill << c.scale.second;
        EXPECT_EQ(node->getPosition(), Vec2(150, 150)) << "the node keeps its place";
    }
}

TEST_F(ConstraintsTest, FitWithoutScalingResizesAndRoundsHalvesAwayFromZero)
{
    Node* parent = Place(Size(16.5f, 16.5f), Vec2(0, 0), Vec2(0, 0));
    Node* node = Place(Size(33, 33), Vec2(0, 0), Vec2(0, 0), parent);
    // With false as the third value the factor goes into the content size and not the scale: 33 x
    // 0.5 = 16.5, rounded to 17. Rounding halves to even would give 16. The two zeros do not limit
    // the result.
    Attach(node, FitBoundsConstraint::Create(BoundsTarget::Parent, {0, 0, false}, FitMode::AspectFit));
    Layout();
    EXPECT_EQ(node->getContentSize(), Size(17, 17));
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.f);
}

TEST_F(ConstraintsTest, APivotOnASideGivesNoFactorForThatSide)
{
    // Anchored at its lower-left corner at (10, 10): only the right (290 / 100) and top (290 / 50) decide.
    Node* node = Place(Size(100, 50), Vec2(10, 10), Vec2(0, 0));
    // The left and bottom sides lie at distance 0 from the anchor, and dividing by that would give
    // no usable factor, so they are left out.
    Attach(node, FitBoundsConstraint::Create(BoundsTarget::Parent, {0.1f, 10.f, true}, FitMode::FreeFit));
    Layout();
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.9f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 5.8f);

    // A node of zero size has its pivot on every side: factors of 1, the scale only clamped.
    Node* empty = Place(Size(0, 0), Vec2(0, 0), Vec2(0.5f, 0.5f));
    // The starting scale of 20 shows that the limits still apply when no side gives a factor: 20
    // times 1 is brought down to 1.
    empty->setScale(20.f);
    Attach(empty, FitBoundsConstraint::Create(BoundsTarget::Parent, FitMode::Scale, FitMode::AspectFit));
    Layout();
    EXPECT_FLOAT_EQ(empty->getScaleX(), 1.f);
}

TEST_F(ConstraintsTest, OnlyThePresentSidesOfTheTargetAreFitted)
{
    // Left and right only, to the safe area: width 400 on a screen the node's parent covers from (0, 0).
    root->setContentSize(Size(400, 800));
    Node* node = Place(Size(100, 100), Vec2(200, 400), Vec2(0.5f, 0.5f));
    Margins sides;
    // Set without a number makes a side present with a margin of 0, which differs from leaving it
    // out. Left and right both give 200 / 50 = 4; top and bottom are absent, so the height keeps
    // its scale of 1.
    sides.Set(Margins::Left).Set(Margins::Right);
    Attach(node, FitBoundsConstraint::Create(BoundsTarget{"", sides, BoundsTarget::Kind::SafeArea},
                                             {0.1f, 10.f, true}, FitMode::FreeFit));
    Layout();
    EXPECT_FLOAT_EQ(node->getScaleX(), 4.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.f);
}

// ---- Move -----------------------------------------------------------------------------------------------

TEST_F(ConstraintsTest, MoveToPutsTheSidesOnTheTargetAndCentresBetweenTwoOpposites)
{
    struct Case
    {
        MoveToBoundsConstraint::Mode mode;
        Margins margins;
        Vec2 start, expected;
    };
    using Mode = MoveToBoundsConstraint::Mode;
    // With margins of 0, the top-right target for a 40 x 20 node is x = 300 - 40 = 260 and y = 300
    // - 20 = 280.
    Margins topRight;
    topRight.Set(Margins::Right).Set(Margins::Top);
    Margins width;
    width.Set(Margins::Left, 10).Set(Margins::Right, 30);
    // From (-50, 2) both sides lie outside the margin of 5, so MoveBy changes both coordinates.
    Margins leftBottom;
    leftBottom.Set(Margins::Left, 5).Set(Margins::Bottom, 5);
    const Case cases[] = {
        // A 40 x 20 badge stuck into the top-right corner of the 300 x 300 root.
        {Mode::MoveTo, topRight, Vec2(0, 0), Vec2(260, 280)},
        // Centred between a left margin of 10 and a right one of 30: x = (10 + 230) / 2.
        {Mode::MoveTo, width, Vec2(0, 50), Vec2(120, 50)},
        // Inside already: MoveBy leaves it; MoveTo moves it onto the sides.
        {Mode::MoveBy, leftBottom, Vec2(100, 100), Vec2(100, 100)},
        {Mode::MoveTo, leftBottom, Vec2(100, 100), Vec2(5, 5)},
        // Outside: MoveBy pushes it in just far enough.
        {Mode::MoveBy, leftBottom, Vec2(-50, 2), Vec2(5, 5)},
        {Mode::MoveBy, topRight, Vec2(290, 100), Vec2(260, 100)},
        // No side present: nothing moves.
        {Mode::MoveTo, Margins(), Vec2(33, 44), Vec2(33, 44)},
    };
    for (const Case& c : cases)
    {
        root->removeAllChildren();
        Node* node = Place(Size(40, 20), c.start, Vec2(0, 0));
        Attach(node, MoveToBoundsConstraint::Create(c.mode,
                                                    BoundsTarget{"", c.margins, BoundsTarget::Kind::Parent}));
        Layout();
        // Axes are handled apart. From (290, 100) the right edge at 330 is pushed back by 30 to x
        // = 260, while the top edge at 120 is inside and y stays 100.
        EXPECT_EQ(node->getPosition(), c.expected) << static_cast<int>(c.mode) << " from " << c.start.x;
    }
}

// ---- Minimum and maximum --------------------------------------------------------------------------------

TEST_F(ConstraintsTest, MinMaxClampsEachAxisAndAMinimumAboveTheMaximumWinsBelowIt)
{
    // The minimum is tested first and the maximum only if the width is not below it. With 100 and
    // 50, a width of 70 becomes 100 and stays there, while 120 passes the minimum and becomes 50.
    // std::clamp has no defined result for such a pair, so it cannot stand in for this order.
    struct Case
    {
        std::optional<float> minWidth, maxWidth;
        float width, expected;
    };
    const Case cases[] = {
        {100.f, 50.f, 20.f, 100.f}, {100.f, 50.f, 70.f, 100.f}, {100.f, 50.f, 120.f, 50.f},
        {{}, {}, 1e30f, 1e30f},     {10.f, {}, 5.f, 10.f},      {{}, 60.f, 61.f, 60.f},
    };
    for (const Case& c : cases)
    {
        root->removeAllChildren();
        Node* node = Place(Size(c.width, 40), Vec2(), Vec2());
        // The height has a maximum only, so 40 becomes 30 in each case, whatever happens to the
        // width.
        Attach(node, MinMaxSizeConstraint::Create(c.minWidth, std::nullopt, c.maxWidth, 30.f));
        Layout();
        EXPECT_FLOAT_EQ(node->getContentSize().width, c.expected) << c.width;
        EXPECT_FLOAT_EQ(node->getContentSize().height, 30.f);
    }
    const MinMaxSizeConstraint* open = MinMaxSizeConstraint::Create({}, {}, {}, {});
    // Absent limits turn into 0 and the largest float, so the same clamping code runs without
    // changing ordinary sizes.
    EXPECT_EQ(open->GetMinimum(), Size(0, 0));
    EXPECT_EQ(open->GetMaximum().width, std::numeric_limits<float>::max());
}

TEST_F(ConstraintsTest, AFitThenAMinimumApplyInTheOrderTheyWereAttached)
{
    Node* parent = Place(Size(40, 40), Vec2(), Vec2());
    Node* node = Place(Size(20, 20), Vec2(), Vec2(), parent);
    Attach(node, FitBoundsConstraint::Create(BoundsTarget::Parent, {0, 0, false}, FitMode::AspectFit));
    Attach(node, MinMaxSizeConstraint::Create(50.f, std::nullopt, std::nullopt, std::nullopt));
    Layout();
    // The other order would give a different size: widened first to 50 x 20, the node would then
    // be fitted by 40 / 50 = 0.8 to 40 x 16.
    EXPECT_EQ(node->getContentSize(), Size(50, 40)) << "fitted to 40 x 40, then widened to the minimum";
}

// ---- Sizes of other nodes -------------------------------------------------------------------------------

TEST_F(ConstraintsTest, ResizingToAChildLaysItOutFirstAndCountsAHiddenOneAsZero)
{
    Node* owner = Place(Size(10, 10), Vec2(), Vec2());
    // The holder puts the label two levels down, so the constraint has to search deeper than the
    // owner's direct children.
    Node* holder = Place(Size(0, 0), Vec2(), Vec2(), owner);
    Node* label = Place(Size(80, 30), Vec2(), Vec2(), holder);
    label->setName("Label");
    // The label's own layout doubles its width, so the owner must measure it afterwards.
    Attach(label, MinMaxSizeConstraint::Create(160.f, std::nullopt, std::nullopt, std::nullopt));
    Attach(owner, ResizeAccordingToChildConstraint::Create(20, 10, "Label", ResizeBoth));
    Layout();
    // 160 + 20 and 30 + 10. Measuring the label before its own layout would give a width of 80 +
    // 20 = 100.
    EXPECT_EQ(owner->getContentSize(), Size(180, 40));

    label->setVisible(false);
    Layout();
    EXPECT_EQ(owner->getContentSize(), Size(20, 10)) << "the margins alone";
}

TEST_F(ConstraintsTest, ResizeConstraintsSetOnlyTheirAxesAndDoNothingWithoutTheirNode)
{
    Node* owner = Place(Size(10, 10), Vec2(), Vec2());
    Node* label = Place(Size(80, 30), Vec2(), Vec2(), owner);
    label->setName("Label");
    // Far lies beside the owner and not below it, so only a search beyond the owner's subtree
    // finds it.
    Node* far = Place(Size(55, 66), Vec2(), Vec2());
    far->setName("Far");
    Node* sibling = Place(Size(100, 120), Vec2(), Vec2());
    sibling->setName("Side");

    struct Case
    {
        const char* what;
        kiln::Component* component;
        Size expected;
    };
    // Child and node constraints add their margin to the measured size, as in 80 + 8 = 88. Sibling
    // constraints take what the sibling leaves of the parent: 300 - 100 - 10 = 190 wide with 1 as
    // the last argument, 300 - 120 - 10 = 170 high with 2.
    const Case cases[] = {
        {"child width", ResizeAccordingToChildConstraint::Create(8, 8, "Label", ResizeWidth), Size(88, 10)},
        {"child height", ResizeAccordingToChildConstraint::Create(8, 8, "Label", ResizeHeight), Size(10, 38)},
        {"missing child", ResizeAccordingToChildConstraint::Create(8, 8, "None", ResizeBoth), Size(10, 10)},
        {"node anywhere", ResizeAccordingToNodeConstraint::Create(1, 2, "Far", ResizeBoth), Size(56, 68)},
        {"node width", ResizeAccordingToNodeConstraint::Create(1, 2, "Far", ResizeWidth), Size(56, 10)},
        {"sibling width", ResizeAccordingToSiblingConstraint::Create("Side", 10, 1), Size(190, 10)},
        {"sibling height", ResizeAccordingToSiblingConstraint::Create("Side", 10, 2), Size(10, 170)},
        {"missing sibling", ResizeAccordingToSiblingConstraint::Create("None", 10, 1), Size(10, 10)},
    };
    for (const Case& c : cases)
    {
        owner->removeAllComponents();
        // Resetting to 10 x 10 makes an untouched axis show up as 10.
        owner->setContentSize(Size(10, 10));
        Attach(owner, c.component);
        Layout();
        EXPECT_EQ(owner->getContentSize(), c.expected) << c.what;
    }

    // The owner is not reset here: the height of 10 expected below is what the last case of the
    // table left. The width is 300 - 0 - 10 = 290.
    sibling->setVisible(false);
    owner->removeAllComponents();
    Attach(owner, ResizeAccordingToSiblingConstraint::Create("Side", 10, 1));
    Layout();
    EXPECT_EQ(owner->getContentSize(), Size(290, 10)) << "a hidden sibling counts as 0";
}

TEST_F(ConstraintsTest, ComponentsAreNamedAfterTheirClasses)
{
    // These are mangled type names as GCC and Clang form them: N and E enclose the nested name,
    // and each number is the length of the part after it, such as 19 for FitBoundsConstraint.
    // Renaming a class or a namespace changes the string.
    EXPECT_EQ(
        FitBoundsConstraint::Create(BoundsTarget::Parent, FitMode::Scale, FitMode::AspectFit)->getName(),
        "N7Velmora4Kiln19FitBoundsConstraintE");
    EXPECT_EQ(MoveToBoundsConstraint::Create(MoveToBoundsConstraint::Mode::MoveTo, {})->getName(),
              "N7Velmora4Kiln22MoveToBoundsConstraintE");
    EXPECT_EQ(MinMaxSizeConstraint::Create({}, {}, {}, {})->getName(),
              "N7Velmora4Kiln20MinMaxSizeConstraintE");
}

} // namespace
} // namespace Velmora::Kiln
