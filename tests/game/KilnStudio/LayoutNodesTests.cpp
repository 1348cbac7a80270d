/*
 * Exercises the node helpers against a live scene graph: blend functions, gradient opacities, text
 * colour keys, re-parenting and recursive timeline playback. A typical test builds a small tree,
 * holds its top node in a RefPtr, calls a helper on it and reads the result back from the nodes.
 * Children are kept as raw pointers, so they stay valid only while the tree above them lives. Many
 * cases end with an input the helper cannot serve, such as a plain node, a null pointer or an
 * unmatched name, and expect the tree to stay as it was.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Text.h"
#include "game/KilnStudio/HandlerArguments.h"
#include "game/KilnStudio/LayoutNodes.h"
#include "tests/engine/2d/SpriteTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"

namespace Velmora::KilnStudio
{
namespace
{

using kiln::BlendFunc;
using kiln::Node;
using kiln::RefPtr;
using kiln::backend::BlendFactor;
using kiln::ui::Layout;

const BlendFunc kAdditive{BlendFactor::SRC_ALPHA, BlendFactor::ONE};
// ONE, ZERO writes the source colour over the destination unmixed, so it stands for blending
// switched off. It differs from kAdditive in both factors, which lets the tests tell which of the
// two a renderer holds.
const BlendFunc kDisabled{BlendFactor::ONE, BlendFactor::ZERO};

class LayoutNodesTest : public kiln::testing::SpriteTest
{
protected:
    // A node with the name under the parent.
    static Node* Named(Node* parent, const std::string& name)
    {
        // The node gets its name before it joins the parent. The returned pointer is borrowed: the
        // parent's child list is what keeps the node alive.
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node);
        return node;
    }

    // Collects the direct children only, in the order of the child list; a node without children
    // gives an empty vector.
    static std::vector<std::string> Names(const Node* node)
    {
        std::vector<std::string> names;
        for (const Node* child : node->getChildren())
            names.push_back(child->getName());
        return names;
    }
};

// ---- Extended layout ------------------------------------------------------------------------------------

TEST_F(LayoutNodesTest, AnExtendedLayoutBlendsItsBackgroundRenderersAlike)
{
    RefPtr<ExtendedLayout> bare(ExtendedLayout::create());
    EXPECT_EQ(bare->getBlendFunc(), kDisabled) << "no background: blending off";
    // The layout keeps no blend function of its own. The setter passes the value to background
    // renderers, and with none there the getter still reports kDisabled.
    bare->setBlendFunc(kAdditive);
    EXPECT_EQ(bare->getBlendFunc(), kDisabled) << "and nothing to set";

    RefPtr<ExtendedLayout> panel(ExtendedLayout::create());
    panel->setBackgroundColorType(Layout::BackgroundColorType::GRADIENT);
    texture(4, 4, "panel.png");
    panel->setBackgroundImage("panel.png");
    ASSERT_NE(panel->getBackgroundGradientRenderer(), nullptr);
    ASSERT_NE(panel->getBackgroundImage(), nullptr);
    // Putting the image at kDisabled first makes sure that the additive value read below came from
    // the SetBlendFunc call and was not there already.
    panel->getBackgroundImage()->setBlendFunc(kDisabled);
    SetBlendFunc(panel.get(), kAdditive);
    EXPECT_EQ(panel->getBackgroundGradientRenderer()->getBlendFunc(), kAdditive);
    EXPECT_EQ(panel->getBackgroundImage()->getBlendFunc(), kAdditive);
    // Now the two renderers disagree, gradient additive and image disabled, so the getter's answer
    // shows which one it reads first.
    panel->getBackgroundImage()->setBlendFunc(kDisabled);
    EXPECT_EQ(panel->getBlendFunc(), kAdditive) << "the gradient's, before the image's";

    RefPtr<ExtendedLayout> solid(ExtendedLayout::create());
    solid->setBackgroundColorType(Layout::BackgroundColorType::SOLID);
    solid->setBlendFunc(kAdditive);
    EXPECT_EQ(solid->getBackgroundColorRenderer()->getBlendFunc(), kAdditive);
    EXPECT_EQ(solid->getBlendFunc(), kAdditive);
}

TEST_F(LayoutNodesTest, SetBlendFuncChangesOnlyNodesWithABlendFunction)
{
    RefPtr<kiln::Sprite> sprite(kiln::Sprite::createWithTexture(texture(4, 4, "sprite.png")));
    SetBlendFunc(sprite.get(), kAdditive);
    EXPECT_EQ(sprite->getBlendFunc(), kAdditive);
    RefPtr<Node> plain(Node::create());
    SetBlendFunc(plain.get(), kAdditive); // no blend function: nothing happens
    // A null node is accepted and ignored, so callers may pass on the result of a failed lookup.
    SetBlendFunc(nullptr, kAdditive);
}

TEST_F(LayoutNodesTest, GradientOpacitiesTakeTheLowBytesOnLayoutsWithAGradientOnly)
{
    RefPtr<ExtendedLayout> panel(ExtendedLayout::create());
    panel->setBackgroundColorType(Layout::BackgroundColorType::GRADIENT);
    // Opacities are cut to their low byte, not clamped: 300 is 256 + 44 and gives 44, while -1 has
    // all low bits set and gives 255.
    SetGradientOpacity(panel.get(), 300, -1);
    EXPECT_EQ(panel->getBackgroundGradientRenderer()->getStartOpacity(), 44);
    EXPECT_EQ(panel->getBackgroundGradientRenderer()->getEndOpacity(), 255);

    RefPtr<Layout> solid(Layout::create());
    solid->setBackgroundColorType(Layout::BackgroundColorType::SOLID);
    SetGradientOpacity(solid.get(), 1, 2);
    // The call must not create a gradient renderer as a side effect on a layout that is filled
    // with a solid colour.
    EXPECT_EQ(solid->getBackgroundGradientRenderer(), nullptr);
    RefPtr<Node> plain(Node::create());
    SetGradientOpacity(plain.get(), 1, 2);
}

// ---- Text colour ----------------------------------------------------------------------------------------

TEST_F(LayoutNodesTest, ATextColorChildKeysTheTextColourOfItsTextParent)
{
    RefPtr<kiln::ui::Text> text(kiln::ui::Text::create("Title", "Thonburi", 20));
    LabelTextColor* colour = LabelTextColor::create();
    // The colour node acts on its parent, so it has to be attached before its colour and opacity
    // are set for the text to take them over.
    text->addChild(colour);
    colour->setColor(kiln::Color3B(255, 0, 0));
    colour->setOpacity(128);
    EXPECT_EQ(text->getTextColor(), kiln::Color4B(255, 0, 0, 128));

    // A cascaded opacity of the parent multiplies in.
    text->setCascadeOpacityEnabled(true);
    // Only the parent is touched here, yet the text colour changes: the cascade reaches the child,
    // whose own 128 is scaled by the parent's 128, and 128 * 128 / 255 is about 64.
    text->setOpacity(128);
    EXPECT_EQ(text->getTextColor(), kiln::Color4B(255, 0, 0, 64));

    RefPtr<LabelTextColor> alone(LabelTextColor::create());
    alone->setColor(kiln::Color3B(0, 255, 0)); // no parent: nothing to colour
    RefPtr<Node> plain(Node::create());
    plain->addChild(LabelTextColor::create());
    // The setter is called through a Node pointer, so it is the override in the colour node that
    // has to check what kind of parent it has.
    plain->getChildren().at(0)->setColor(kiln::Color3B(0, 0, 255)); // not a text: nothing
}

TEST_F(LayoutNodesTest, AGreyScaleEffectChangesItsVisibilityOnlyWhenTheFlagDiffers)
{
    RefPtr<GreyScaleEffect> effect(GreyScaleEffect::create());
    effect->setVisible(false);
    EXPECT_FALSE(effect->isVisible());
    // Setting the same flag a second time must leave the effect hidden; the call after it shows
    // that a differing flag still gets through.
    effect->setVisible(false);
    EXPECT_FALSE(effect->isVisible());
    effect->setVisible(true);
    EXPECT_TRUE(effect->isVisible());
}

// ---- Re-parenting ---------------------------------------------------------------------------------------

TEST_F(LayoutNodesTest, ChangeParentMovesTheFirstNamedDescendantUnderTheOtherKeepingItsPlace)
{
    RefPtr<Node> root(Node::create());
    Node* row = Named(root.get(), "Row");
    Node* icon = Named(row, "Icon");
    // Order 5 and position (3, 4) are not the defaults, so a move that re-added the node with
    // default values would show in the checks below.
    icon->setLocalZOrder(5);
    icon->setPosition(3, 4);
    Node* slot = Named(root.get(), "Slot");
    // The target already has a child with a higher order, so the icon joins an occupied parent and
    // must still keep its own 5.
    Named(slot, "Existing")->setLocalZOrder(9);

    // The first name is the node to move and the second its new parent; both are looked up below
    // the root, at any depth. Icon is found two levels down.
    ChangeParent(root.get(), "Icon", "Slot");
    EXPECT_EQ(icon->getParent(), slot);
    EXPECT_EQ(icon->getLocalZOrder(), 5);
    EXPECT_EQ(icon->getPosition(), kiln::Vec2(3, 4));
    // The icon must have left its old parent's list as well, since a node may stand under one
    // parent only.
    EXPECT_THAT(Names(row), ::testing::IsEmpty());

    // Names that match nothing (a leading space is part of the name) change nothing.
    ChangeParent(root.get(), "Icon", " Slot");
    ChangeParent(root.get(), "Missing", "Row");
    EXPECT_EQ(icon->getParent(), slot);
    ChangeParent(root.get(), "Root", "Slot"); // the node itself is not searched
    EXPECT_EQ(slot->getParent(), root.get());
}

TEST_F(LayoutNodesTest, ChangeParentRefusesAMoveThatWouldMakeACycle)
{
    RefPtr<Node> root(Node::create());
    Node* outer = Named(root.get(), "Outer");
    Node* inner = Named(outer, "Inner");
    kiln::ScopedLogCapture log;
    // Moving Outer under its own child would cut both off from the root and leave them holding
    // each other. The next call is the shortest such cycle, a node under itself.
    ChangeParent(root.get(), "Outer", "Inner");
    ChangeParent(root.get(), "Outer", "Outer");
    // A refusal happens before anything is detached, so both nodes are still where they were
    // built.
    EXPECT_EQ(outer->getParent(), root.get());
    EXPECT_EQ(inner->getParent(), outer);
    EXPECT_TRUE(
        log.contains("LAYOUT: ChangeParent(Outer,Inner) refused: the new parent lies inside the child"));
}

// ---- Animations -----------------------------------------------------------------------------------------

TEST_F(LayoutNodesTest, PlayAnimationRecursivePlaysTheTimelineOnceOnEveryNodeThatHasIt)
{
    RefPtr<Node> root(Node::create());
    Testing::AttachTimeline(root.get(), {"Idle", "Open"}, 10);
    // A node with no timeline at all stands between the root and Deep, so the walk has to go on
    // through nodes that have nothing to play.
    Node* bare = Named(root.get(), "Bare");
    Node* deep = Named(bare, "Deep");
    // The names are in the opposite order to the root's, so playing by index instead of by name
    // would start Open here.
    Testing::AttachTimeline(deep, {"Open", "Idle"}, 10);
    Node* other = Named(root.get(), "Other");
    Testing::AttachTimeline(other, {"Open"}, 10);

    PlayAnimationRecursive(root.get(), "Idle");
    EXPECT_EQ(Testing::Playing(root.get()), "Idle");
    EXPECT_EQ(Testing::Playing(deep), "Idle");
    EXPECT_EQ(Testing::Playing(other), "") << "a node without the timeline plays nothing";
    // Stepping by 30 goes well past the 10 given when the clips were attached, so a looping clip
    // would still be playing and one played once has ended.
    Testing::StepClips(root.get(), 30);
    EXPECT_EQ(Testing::Playing(root.get()), "") << "played once, not looped";
}

} // namespace
} // namespace Velmora::KilnStudio
