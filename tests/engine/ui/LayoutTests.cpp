/*
 * Checks where layouts place their children, how they clip, draw backgrounds, clone and pass
 * focus, then how the layout component sizes and places nodes, and last two string and rectangle
 * helpers. The layout tests share one 200 x 100 layout in the scene, give it children, run a pass
 * and compare the result with positions worked out by hand. The y axis points up and a position
 * refers to the anchor, so a child hanging from the top sits at the height minus its margin and
 * its own height. Two scissor tests visit the scene and execute the queued callbacks themselves,
 * which lets them read the scissor state between commands. The component tests reuse the fixture
 * and put a shared switch back afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/DrawNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/Log.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Scale9Sprite.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace kiln::ui
{
namespace
{

using Gravity = LinearLayoutParameter::LinearGravity;
using Align = RelativeLayoutParameter::RelativeAlign;

// The 200 x 100 size set in SetUp is built into many expected positions below, so changing it
// means working those out again.
class LayoutTest : public testing::UiTest
{
protected:
    void SetUp() override
    {
        // The base must run first, because the scene that receives the layout comes from it.
        UiTest::SetUp();
        layout = Layout::create();
        layout->setContentSize(Size(200, 100));
        scene->addChild(layout);
    }

    // A widget of the size with anchor (0, 0) unless given.
    static Widget* box(const Size& size, const Vec2& anchor = Vec2::ZERO)
    {
        Widget* widget = Widget::create();
        widget->ignoreContentAdaptWithSize(false);
        widget->setContentSize(size);
        widget->setAnchorPoint(anchor);
        return widget;
    }

    // The parameter is attached before addChild, so the layout finds one on the child and has no
    // need to supply its own. Margins are given in the order left, top, right, bottom.
    Widget* addLinear(const Size& size, const Margin& margin, Gravity gravity = Gravity::NONE,
                      const Vec2& anchor = Vec2::ZERO)
    {
        Widget* widget = box(size, anchor);
        auto* parameter = LinearLayoutParameter::create();
        parameter->setMargin(margin);
        parameter->setGravity(gravity);
        widget->setLayoutParameter(parameter);
        layout->addChild(widget);
        return widget;
    }

    // Siblings find each other through `name`, which is stored in the layout parameter and not in
    // the widget. `relativeTo` holds the name of the sibling to align with, and that sibling may
    // be added later.
    Widget* addRelative(const Size& size, Align align, const std::string& name, const std::string& relativeTo,
                        const Margin& margin = Margin())
    {
        Widget* widget = box(size);
        auto* parameter = RelativeLayoutParameter::create();
        parameter->setAlign(align);
        parameter->setRelativeName(name);
        parameter->setRelativeToWidgetName(relativeTo);
        parameter->setMargin(margin);
        widget->setLayoutParameter(parameter);
        layout->addChild(widget);
        return widget;
    }

    Layout* layout = nullptr;
};

TEST_F(LayoutTest, VerticalLayoutsStackFromTheTopWithMarginsAndGravity)
{
    layout->setLayoutType(Layout::Type::VERTICAL);
    // Tops and bottoms follow from the height of 100: 100 - 5 - 10 puts the first at 85, its
    // bottom margin leaves 80, and 80 - 5 - 10 puts the second at 65, leaving 60 for the next
    // child.
    Widget* first = addLinear(Size(10, 10), Margin(0, 5, 0, 5));
    Widget* second = addLinear(Size(10, 10), Margin(0, 5, 0, 5));
    // The centre anchor shifts the expected position by half the size: the right edge at 200 gives
    // x = 200 - 10, and the top at 60 gives y = 60 - 5.
    Widget* right = addLinear(Size(20, 10), Margin(0, 0, 0, 0), Gravity::RIGHT, Vec2(0.5f, 0.5f));
    // The left margin is added after centring: (200 - 20) / 2 + 3 = 93. The previous child ended
    // at 50, so this one lies at 40.
    Widget* centred = addLinear(Size(20, 10), Margin(3, 0, 0, 0), Gravity::CENTER_HORIZONTAL);
    // Runs the pass at once, so the positions can be read without drawing a frame.
    layout->forceDoLayout();
    EXPECT_EQ(first->getPosition(), Vec2(0, 85));
    EXPECT_EQ(second->getPosition(), Vec2(0, 65));
    EXPECT_EQ(right->getPosition(), Vec2(190, 55));
    EXPECT_EQ(centred->getPosition(), Vec2(93, 40));
}

TEST_F(LayoutTest, HorizontalLayoutsUseThePlacedRightBoundarySoScaleCounts)
{
    layout->setLayoutType(Layout::Type::HORIZONTAL);
    Widget* first = addLinear(Size(30, 10), Margin(5, 0, 5, 0));
    // Scaling leaves the content size at 30 x 10 but makes the placed box 60 x 20. A pass that
    // added up content sizes would put the second child at 40 and not at 70.
    first->setScale(2.0f);
    Widget* second = addLinear(Size(30, 10), Margin(0, 0, 0, 0), Gravity::BOTTOM);
    Widget* third = addLinear(Size(30, 10), Margin(0, 0, 0, 0), Gravity::CENTER_VERTICAL);
    layout->forceDoLayout();
    EXPECT_EQ(first->getPosition(), Vec2(5, 80)) << "top by default, 20 high when scaled";
    EXPECT_EQ(second->getPosition(), Vec2(70, 0)) << "after 5 + 60 + 5";
    // Starts where the unscaled second child ends, 70 + 30, and is centred in the height: (100 -
    // 10) / 2 = 45.
    EXPECT_EQ(third->getPosition(), Vec2(100, 45));
    // The pass also keeps the position percentage in step: 70 of 200 is 0.35.
    EXPECT_EQ(second->getPositionPercent(), Vec2(0.35f, 0.0f)) << "set through the widget";
}

TEST_F(LayoutTest, CentredLinearLayoutsCentreTheWholeRun)
{
    layout->setLayoutType(Layout::Type::CENTER_VERTICAL);
    // Both margins count towards the run: two children of 10 + 30 + 10 make 100, the full height.
    // The first therefore has its top at 90 and its bottom at 60, and the second lies 50 lower.
    Widget* a = addLinear(Size(10, 30), Margin(0, 10, 0, 10));
    Widget* b = addLinear(Size(10, 30), Margin(0, 10, 0, 10));
    layout->forceDoLayout();
    EXPECT_EQ(a->getPosition(), Vec2(0, 60)) << "the run fills the height exactly: margin at the top edge";
    EXPECT_EQ(b->getPosition(), Vec2(0, 10));

    // The same children are placed again along the other axis. Their left and right margins are
    // zero, so the run is 20 wide and starts at (200 - 20) / 2 = 90, while the top margin still
    // gives y = 100 - 10 - 30 = 60.
    layout->setLayoutType(Layout::Type::CENTER_HORIZONTAL);
    layout->forceDoLayout();
    EXPECT_EQ(a->getPosition(), Vec2(90, 60));
    EXPECT_EQ(b->getPosition(), Vec2(100, 60));
}

TEST_F(LayoutTest, RelativeAlignmentsAgainstTheParent)
{
    layout->setLayoutType(Layout::Type::RELATIVE);
    // Four different values show which side each alignment reads: left 1, top 2, right 3, bottom
    // 4. For the 10 x 20 widget the top gives 100 - 2 - 20 = 78 and the right gives 200 - 3 - 10 =
    // 187. On a centred axis the margins do not count, which leaves 95 and 40.
    const Margin margin(1, 2, 3, 4);
    struct Case
    {
        Align align;
        Vec2 expected;
    };
    const std::vector<Case> cases = {
        {Align::NONE, Vec2(1, 78)},
        {Align::PARENT_TOP_LEFT, Vec2(1, 78)},
        {Align::PARENT_TOP_CENTER_HORIZONTAL, Vec2(95, 78)},
        {Align::PARENT_TOP_RIGHT, Vec2(187, 78)},
        {Align::PARENT_LEFT_CENTER_VERTICAL, Vec2(1, 40)},
        {Align::CENTER_IN_PARENT, Vec2(95, 40)},
        {Align::PARENT_RIGHT_CENTER_VERTICAL, Vec2(187, 40)},
        {Align::PARENT_LEFT_BOTTOM, Vec2(1, 4)},
        {Align::PARENT_BOTTOM_CENTER_HORIZONTAL, Vec2(95, 4)},
        {Align::PARENT_RIGHT_BOTTOM, Vec2(187, 4)},
    };
    for (const Case& c : cases)
    {
        // Names the alignment by its number in a failure message, since the cases share the same
        // assertion line.
        SCOPED_TRACE(static_cast<int>(c.align));
        // Clears the widget of the previous case, so that each alignment is measured on its own.
        layout->removeAllChildren();
        Widget* widget = addRelative(Size(10, 20), c.align, "", "", margin);
        layout->forceDoLayout();
        EXPECT_EQ(widget->getPosition(), c.expected);
    }
}

TEST_F(LayoutTest, RelativeAlignmentsAgainstASiblingDeclaredLater)
{
    layout->setLayoutType(Layout::Type::RELATIVE);
    struct Case
    {
        Align align;
        Vec2 expected;
    };
    // The sibling is 40 x 20 at (100, 50): boundaries L 100, R 140, B 50, T 70.
    const std::vector<Case> cases = {
        {Align::LOCATION_ABOVE_LEFTALIGN, Vec2(100, 70)},
        {Align::LOCATION_ABOVE_CENTER, Vec2(115, 70)},
        {Align::LOCATION_ABOVE_RIGHTALIGN, Vec2(130, 70)},
        {Align::LOCATION_LEFT_OF_TOPALIGN, Vec2(90, 60)},
        {Align::LOCATION_LEFT_OF_CENTER, Vec2(90, 55)},
        {Align::LOCATION_LEFT_OF_BOTTOMALIGN, Vec2(90, 50)},
        {Align::LOCATION_RIGHT_OF_TOPALIGN, Vec2(140, 60)},
        {Align::LOCATION_RIGHT_OF_CENTER, Vec2(140, 55)},
        {Align::LOCATION_RIGHT_OF_BOTTOMALIGN, Vec2(140, 50)},
        {Align::LOCATION_BELOW_LEFTALIGN, Vec2(100, 40)},
        {Align::LOCATION_BELOW_CENTER, Vec2(115, 40)},
        {Align::LOCATION_BELOW_RIGHTALIGN, Vec2(130, 40)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.align));
        layout->removeAllChildren();
        // The dependent widget is added before the sibling it names, so one walk through the
        // children in order could not place it. The pass has to come back to it once the sibling
        // has its position.
        Widget* placed = addRelative(Size(10, 10), c.align, "", "anchor");
        // Aligned to the bottom left, the sibling gets its position from the margins alone: left
        // 100 and bottom 50.
        addRelative(Size(40, 20), Align::PARENT_LEFT_BOTTOM, "anchor", "", Margin(100, 0, 0, 50));
        layout->forceDoLayout();
        EXPECT_EQ(placed->getPosition(), c.expected);
    }
}

TEST_F(LayoutTest, RelativeNamesThatMatchNothingOrFormACycle)
{
    layout->setLayoutType(Layout::Type::RELATIVE);
    Widget* lost = addRelative(Size(10, 10), Align::LOCATION_BELOW_CENTER, "", "nobody", Margin(0, 3, 0, 0));
    // The two widgets name each other, so neither can go first. The pass must still end, and it
    // leaves them where they were.
    Widget* a = addRelative(Size(10, 10), Align::LOCATION_RIGHT_OF_CENTER, "a", "b");
    Widget* b = addRelative(Size(10, 10), Align::LOCATION_RIGHT_OF_CENTER, "b", "a");
    // Positions other than the origin are set beforehand, so that a widget left alone can be told
    // from one placed at (0, 0).
    a->setPosition(Vec2(7, 7));
    b->setPosition(Vec2(8, 8));
    layout->forceDoLayout();
    EXPECT_EQ(lost->getPosition(), Vec2(0, -3)) << "its margins from (0, 0)";
    EXPECT_EQ(a->getPosition(), Vec2(7, 7)) << "a cycle is never placed";
    EXPECT_EQ(b->getPosition(), Vec2(8, 8));
}

TEST_F(LayoutTest, ChildrenTakeTheLayoutsGlobalZOrderAndMissingParameters)
{
    layout->setGlobalZOrder(4.0f);
    Widget* child = box(Size(10, 10));
    // A value other than the layout's 4 shows that adding the child overwrites its own order.
    child->setGlobalZOrder(9.0f);
    auto* kept = LinearLayoutParameter::create();
    Widget* withParameter = box(Size(10, 10));
    withParameter->setLayoutParameter(kept);
    layout->addChild(child);
    layout->addChild(withParameter);
    EXPECT_EQ(child->getGlobalZOrder(), 4.0f);
    EXPECT_EQ(child->getLayoutParameter(), nullptr) << "absolute layouts supply nothing";

    // Changing the type makes the layout supply a linear parameter to the child that has none,
    // while a fitting parameter already present stays the same object.
    layout->setLayoutType(Layout::Type::VERTICAL);
    EXPECT_NE(dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter()), nullptr);
    EXPECT_EQ(withParameter->getLayoutParameter(), kept);
    // The linear parameter supplied a moment ago is of the wrong kind for a relative layout, so it
    // is replaced and not kept.
    layout->setLayoutType(Layout::Type::RELATIVE);
    EXPECT_NE(dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter()), nullptr);
}

TEST_F(LayoutTest, TheLayoutPassRunsOnVisitsWhileDirty)
{
    layout->setLayoutType(Layout::Type::VERTICAL);
    Widget* child = addLinear(Size(10, 10), Margin());
    EXPECT_TRUE(layout->isLayoutDirty());
    // One turn of the main loop visits the scene, and the visit runs the pending pass and clears
    // the flag. Here no call to forceDoLayout helps.
    director->mainLoop(0.0f);
    EXPECT_FALSE(layout->isLayoutDirty());
    EXPECT_EQ(child->getPosition(), Vec2(0, 90));
    // A new size makes the layout dirty again, but the child moves only with the next visit: 300 -
    // 10 = 290.
    layout->setContentSize(Size(200, 300));
    EXPECT_TRUE(layout->isLayoutDirty());
    director->mainLoop(0.0f);
    EXPECT_EQ(child->getPosition(), Vec2(0, 290));
}

TEST_F(LayoutTest, ClippingRectanglesIntersectUpTheChainOfLayouts)
{
    layout->setPosition(Vec2(100, 100));
    layout->setClippingEnabled(true);
    layout->setClippingType(Layout::ClippingType::SCISSOR);
    Layout* inner = Layout::create();
    inner->setContentSize(Size(100, 100));
    // In world space the inner layout covers 250 to 350 by 150 to 250 and the outer one 100 to 300
    // by 100 to 200, so the overlap is 50 x 50. The inner layout keeps the default stencil type,
    // and the rectangle is worked out for it all the same.
    inner->setPosition(Vec2(150, 50));
    inner->setClippingEnabled(true);
    layout->addChild(inner);
    EXPECT_EQ(inner->getClippingRect(), Rect(250, 150, 50, 50));

    Layout* outside = Layout::create();
    outside->setContentSize(Size(10, 10));
    // Lies wholly beyond the outer rectangle, where subtracting the edges would give a negative
    // size. The size becomes zero and the origin stays at the layout's own corner.
    outside->setPosition(Vec2(500, 500));
    outside->setClippingEnabled(true);
    layout->addChild(outside);
    EXPECT_EQ(outside->getClippingRect(), Rect(600, 600, 0, 0)) << "never negative";

    // The search for clipping layouts goes from parent to parent and stops at the first that is
    // not a layout. The result is therefore the full 500 x 500, although the outer layout above
    // also clips.
    Node* plain = Node::create();
    layout->addChild(plain);
    Layout* underPlain = Layout::create();
    underPlain->setContentSize(Size(500, 500));
    underPlain->setClippingEnabled(true);
    plain->addChild(underPlain);
    EXPECT_EQ(underPlain->getClippingRect(), Rect(100, 100, 500, 500)) << "a plain node ends the chain";
}

// The callback commands of a visit's group queue, in order, found from the group command in `queueId`.
std::vector<CallbackCommand*> scissorCallbacks(Renderer* renderer, int queueId,
                                               std::vector<int>* nestedQueues)
{
    std::vector<CallbackCommand*> callbacks;
    const RenderQueue* queue = renderer->getRenderQueue(queueId);
    // Looks just at commands with a global z order of zero, so a layout given another order would
    // not be found here. Group queue ids are appended to `nestedQueues` without clearing it.
    for (RenderCommand* command : queue->getSubQueue(RenderQueue::GLOBALZ_ZERO))
    {
        if (command->getType() == RenderCommand::Type::GROUP_COMMAND)
            nestedQueues->push_back(static_cast<GroupCommand*>(command)->getQueueId());
        else if (command->getType() == RenderCommand::Type::CALLBACK_COMMAND)
            callbacks.push_back(static_cast<CallbackCommand*>(command));
    }
    return callbacks;
}

TEST_F(LayoutTest, ScissorClippingSwitchesTheRenderersScissorAroundTheChildren)
{
    layout->setPosition(Vec2(100, 100));
    layout->setClippingType(Layout::ClippingType::SCISSOR);
    layout->setClippingEnabled(true);
    Layout* inner = Layout::create();
    inner->setContentSize(Size(100, 100));
    inner->setPosition(Vec2(150, 50));
    inner->setClippingType(Layout::ClippingType::SCISSOR);
    inner->setClippingEnabled(true);
    layout->addChild(inner);

    Renderer* renderer = director->getRenderer();
    // A known starting state, which the last callback is expected to bring back.
    renderer->setScissorTest(false);
    // The visit queues the commands without executing them, so the callbacks can be run one at a
    // time below.
    scene->visit(renderer, Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);

    std::vector<int> outerQueues;
    (void)scissorCallbacks(renderer, 0, &outerQueues);
    ASSERT_EQ(outerQueues.size(), 1u) << "the outer layout draws in a group of its own";
    std::vector<int> innerQueues;
    std::vector<CallbackCommand*> outer = scissorCallbacks(renderer, outerQueues[0], &innerQueues);
    // One callback goes before the children and sets the scissor, the other goes after them and
    // restores it.
    ASSERT_EQ(outer.size(), 2u);
    ASSERT_EQ(innerQueues.size(), 1u);
    std::vector<int> none;
    std::vector<CallbackCommand*> nested = scissorCallbacks(renderer, innerQueues[0], &none);
    ASSERT_EQ(nested.size(), 2u);

    // Reads the renderer anew on each call, so it shows the rectangle left by the callback that
    // has just run.
    auto scissor = [renderer]
    {
        const Renderer::ScissorRect& r = renderer->getScissorRect();
        return Rect(r.x, r.y, r.width, r.height);
    };
    outer[0]->execute();
    EXPECT_TRUE(renderer->getScissorTest());
    EXPECT_EQ(scissor(), Rect(100, 100, 200, 100));
    nested[0]->execute();
    EXPECT_EQ(scissor(), Rect(250, 150, 50, 50)) << "the intersection of both";
    // The closing callback must restore the state it found and not simply switch the scissor off,
    // or whatever the outer layout draws after the inner one would no longer be clipped.
    nested[1]->execute();
    EXPECT_TRUE(renderer->getScissorTest());
    EXPECT_EQ(scissor(), Rect(100, 100, 200, 100)) << "the outer rectangle again";
    outer[1]->execute();
    EXPECT_FALSE(renderer->getScissorTest()) << "off again as it was";
}

TEST_F(LayoutTest, TheScissorRectangleGoesThroughTheViewsScaleAndOffset)
{
    // A 960 x 800 frame showing the 960 x 640 design letter-boxed: scale 1, the picture 80 pixels up.
    GLView* glView = director->getOpenGLView();
    glView->setFrameSize(960, 800);
    // The fit takes the smaller of 960 / 960 and 800 / 640, which is 1, and splits the 160 spare
    // pixels evenly above and below.
    glView->setDesignResolutionSize(960, 640, static_cast<int>(ResolutionPolicy::FIT));
    ASSERT_EQ(glView->getViewportRect(), Rect(0, 80, 960, 640));
    layout->setPosition(Vec2(100, 100));
    layout->setClippingType(Layout::ClippingType::SCISSOR);
    layout->setClippingEnabled(true);

    Renderer* renderer = director->getRenderer();
    renderer->setScissorTest(false);
    scene->visit(renderer, Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
    std::vector<int> queues;
    (void)scissorCallbacks(renderer, 0, &queues);
    ASSERT_EQ(queues.size(), 1u);
    std::vector<int> none;
    std::vector<CallbackCommand*> callbacks = scissorCallbacks(renderer, queues[0], &none);
    ASSERT_EQ(callbacks.size(), 2u);
    callbacks[0]->execute();
    const Renderer::ScissorRect& pixels = renderer->getScissorRect();
    // The renderer holds frame pixels: y is 100 x 1 + 80 = 180, and the size is unchanged at scale
    // 1.
    EXPECT_EQ(Rect(pixels.x, pixels.y, pixels.width, pixels.height), Rect(100, 180, 200, 100));
    EXPECT_EQ(glView->getScissorRect(), Rect(100, 100, 200, 100)) << "back in design points";
    callbacks[1]->execute();
    EXPECT_FALSE(renderer->getScissorTest());
}

TEST_F(LayoutTest, TheStencilExistsWhileStencilClippingIsOn)
{
    EXPECT_EQ(layout->getClippingStencil(), nullptr);
    // No type has been set, so enabling alone creates the stencil: stencil clipping is the
    // default.
    layout->setClippingEnabled(true);
    ASSERT_NE(layout->getClippingStencil(), nullptr);
    EXPECT_EQ(layout->getClippingStencil()->getContentSize(), Size(200, 100));
    // Six vertices are two triangles, which cover the rectangle.
    EXPECT_EQ(layout->getClippingStencil()->getTriangles().count, 6) << "one filled rectangle";
    // The stencil must follow the size of the layout, or clipping would go on using the old
    // bounds.
    layout->setContentSize(Size(50, 60));
    EXPECT_EQ(layout->getClippingStencil()->getContentSize(), Size(50, 60));
    layout->setClippingType(Layout::ClippingType::SCISSOR);
    EXPECT_EQ(layout->getClippingStencil(), nullptr);
    // Changing the type drops the stencil but leaves clipping on, so going back to the stencil
    // type below makes a new one.
    EXPECT_TRUE(layout->isClippingEnabled());
    layout->setClippingType(Layout::ClippingType::STENCIL);
    EXPECT_NE(layout->getClippingStencil(), nullptr);
    layout->setClippingEnabled(false);
    EXPECT_EQ(layout->getClippingStencil(), nullptr);
}

TEST_F(LayoutTest, BackgroundRenderersFollowTheColourType)
{
    // Colours and opacity are set before there is a renderer, so the layout has to remember them
    // and hand them over when the colour type creates one.
    layout->setBackgroundColor(Color3B(10, 20, 30));
    layout->setBackgroundGradientColors(Color3B(1, 2, 3), Color3B(4, 5, 6));
    layout->setBackgroundColorOpacity(128);
    layout->setBackgroundColorType(Layout::BackgroundColorType::SOLID);
    LayerColor* solid = layout->getBackgroundColorRenderer();
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(solid->getOpacity(), 128);
    EXPECT_EQ(solid->getContentSize(), Size(200, 100));
    // A negative local order draws the colour behind the layout's ordinary children, which start
    // at zero.
    EXPECT_EQ(solid->getLocalZOrder(), -2);

    layout->setBackgroundColorType(Layout::BackgroundColorType::GRADIENT);
    EXPECT_EQ(layout->getBackgroundColorRenderer(), nullptr);
    LayerGradient* gradient = layout->getBackgroundGradientRenderer();
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->getStartColor(), Color3B(1, 2, 3));
    EXPECT_EQ(gradient->getEndColor(), Color3B(4, 5, 6));
    EXPECT_EQ(gradient->getVector(), Vec2(0, -1));
    // The renderer already exists now, so the change must reach it directly. The same pointer is
    // used again to show that no new one is needed.
    layout->setBackgroundColorVector(Vec2(1, 0));
    EXPECT_EQ(gradient->getVector(), Vec2(1, 0));
    EXPECT_EQ(gradient->getOpacity(), 128);
    layout->setContentSize(Size(30, 40));
    EXPECT_EQ(gradient->getContentSize(), Size(30, 40));
    layout->setBackgroundColorType(Layout::BackgroundColorType::NONE);
    EXPECT_EQ(layout->getBackgroundGradientRenderer(), nullptr);
    // The renderers live among the protected children, and going back to NONE must leave none of
    // them behind.
    EXPECT_EQ(layout->getProtectedChildren().size(), 0u);
}

TEST_F(LayoutTest, NineSliceBackgroundWithoutAnImageMakesAnEmptyRenderer)
{
    layout->setBackgroundImage("");
    EXPECT_EQ(layout->getBackgroundImage(), nullptr) << "an empty name is ignored";
    // The insets are given before nine-slice drawing is on and before there is an image to apply
    // them to.
    layout->setBackgroundImageCapInsets(Rect(1, 1, 2, 2));
    layout->setBackgroundImageScale9Enabled(true);
    Scale9Sprite* image = layout->getBackgroundImage();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->hasImage());
    EXPECT_EQ(image->getRenderingType(), Scale9Sprite::RenderingType::SLICE);
    EXPECT_EQ(image->getContentSize(), Size(200, 100));
    // The renderer is centred in the layout, at half of 200 x 100.
    EXPECT_EQ(image->getPosition(), Vec2(100, 50));
}

TEST_F(LayoutTest, ACloneCopiesBackgroundClippingAndLayoutSettings)
{
    layout->setBackgroundColorType(Layout::BackgroundColorType::SOLID);
    layout->setBackgroundColor(Color3B(9, 8, 7));
    layout->setBackgroundColorOpacity(100);
    layout->setBackgroundImageScale9Enabled(true);
    // Set to something other than white, so that the check on the clone can tell a copied colour
    // from the default.
    layout->setBackgroundImageColor(Color3B(1, 1, 1));
    layout->setLayoutType(Layout::Type::HORIZONTAL);
    layout->setClippingType(Layout::ClippingType::SCISSOR);
    layout->setClippingEnabled(true);
    layout->setLoopFocus(true);
    layout->addChild(box(Size(5, 5)));

    // The clone has no parent to keep it, so the RefPtr holds it while it is checked.
    RefPtr<Widget> copy(layout->clone());
    auto* cloned = dynamic_cast<Layout*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getDescription(), "Layout");
    EXPECT_EQ(cloned->getBackgroundColorType(), Layout::BackgroundColorType::SOLID);
    EXPECT_EQ(cloned->getBackgroundColor(), Color3B(9, 8, 7));
    EXPECT_EQ(cloned->getBackgroundColorOpacity(), 100);
    EXPECT_TRUE(cloned->isBackgroundImageScale9Enabled());
    EXPECT_EQ(cloned->getBackgroundImageColor(), Color3B::WHITE) << "the image colour is not copied";
    EXPECT_EQ(cloned->getLayoutType(), Layout::Type::HORIZONTAL);
    EXPECT_TRUE(cloned->isClippingEnabled());
    EXPECT_EQ(cloned->getClippingType(), Layout::ClippingType::SCISSOR);
    EXPECT_TRUE(cloned->isLoopFocus());
    // Children are cloned along with the settings.
    EXPECT_EQ(cloned->getChildrenCount(), 1);
}

TEST_F(LayoutTest, FocusMovesAlongAVerticalLayoutAndLoopsWhenAsked)
{
    layout->setLayoutType(Layout::Type::VERTICAL);
    std::vector<Widget*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(addLinear(Size(50, 20), Margin()));
    layout->forceDoLayout();
    items[0]->requestFocus();
    // The call does more than search: it also moves the focus to the widget it returns, so the
    // order of these checks matters.
    EXPECT_EQ(items[0]->findNextFocusedWidget(Widget::FocusDirection::DOWN, items[0]), items[1]);
    EXPECT_TRUE(items[1]->isFocused());
    EXPECT_EQ(items[1]->findNextFocusedWidget(Widget::FocusDirection::DOWN, items[1]), items[2]);
    EXPECT_EQ(items[2]->findNextFocusedWidget(Widget::FocusDirection::DOWN, items[2]), items[2])
        << "the last item keeps the focus without looping";
    EXPECT_EQ(items[2]->findNextFocusedWidget(Widget::FocusDirection::UP, items[2]), items[1]);

    // With the middle item out of play, moving up from the last must reach the first.
    items[1]->setFocusEnabled(false);
    items[2]->requestFocus();
    EXPECT_EQ(items[2]->findNextFocusedWidget(Widget::FocusDirection::UP, items[2]), items[0])
        << "a widget that takes no focus is passed over";

    // Going up from the first item now wraps round to the last instead of staying put.
    layout->setLoopFocus(true);
    EXPECT_EQ(items[0]->findNextFocusedWidget(Widget::FocusDirection::UP, items[0]), items[2]);
    EXPECT_EQ(Widget::getCurrentFocusedWidget(), items[2]);
}

// ---- Layout component -----------------------------------------------------------------------------------

class LayoutComponentTest : public LayoutTest
{
protected:
    void TearDown() override
    {
        // The switch is static and outlives the fixture, so it is turned on again here even if a
        // test ended while it was off.
        Helper::changeLayoutSystemActiveState(true);
        LayoutTest::TearDown();
    }
};

TEST_F(LayoutComponentTest, PercentWidthWithoutAParentWaitsForTheRefresh)
{
    Node* node = Node::create();
    node->setContentSize(Size(10, 10));
    LayoutComponent* component = LayoutComponent::findOrCreate(node);
    ASSERT_NE(component, nullptr);
    // A second call must return the component already attached and not add another.
    EXPECT_EQ(LayoutComponent::findOrCreate(node), component);
    component->setPercentWidthEnabled(true);
    component->setPercentWidth(0.5f);
    // There is no parent width to take a fraction of yet, so the size stays until the node has a
    // parent and is refreshed.
    EXPECT_EQ(node->getContentSize(), Size(10, 10));
    layout->addChild(node);
    component->refreshLayout();
    EXPECT_EQ(node->getContentSize(), Size(100, 10));
    // With a parent present the setter acts at once: 200 x 0.25 = 50. The margins are worked out
    // again too, which leaves 200 - 0 - 50 = 150 on the right.
    component->setPercentWidth(0.25f);
    EXPECT_EQ(node->getContentSize(), Size(50, 10));
    EXPECT_EQ(component->getLeftMargin(), 0.0f);
    EXPECT_EQ(component->getRightMargin(), 150.0f);
}

TEST_F(LayoutComponentTest, EdgesMarginsAndStretching)
{
    Node* node = Node::create();
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setContentSize(Size(20, 10));
    layout->addChild(node);
    LayoutComponent* component = LayoutComponent::findOrCreate(node);
    component->setHorizontalEdge(LayoutComponent::HorizontalEdge::Right);
    component->setRightMargin(10);
    component->setVerticalEdge(LayoutComponent::VerticalEdge::Top);
    component->setTopMargin(5);
    component->refreshLayout();
    // The margins count from the node's edges and not from its anchor: x is 200 - 10 - 10 and y is
    // 100 - 5 - 5, where the last term is half the size.
    EXPECT_EQ(node->getPosition(), Vec2(180, 90));

    component->setHorizontalEdge(LayoutComponent::HorizontalEdge::Center);
    component->setStretchWidthEnabled(true);
    // Together the margins take 250 of the 200 points, so the width would come to -50. It stops at
    // zero, and the node sits at its left margin.
    component->setLeftMargin(150);
    component->setRightMargin(100);
    component->refreshLayout();
    EXPECT_EQ(node->getContentSize().width, 0.0f) << "narrower than the margins: zero, not negative";
    EXPECT_EQ(node->getPositionX(), 150.0f);
}

TEST_F(LayoutComponentTest, SettersSwitchTheirOpposites)
{
    LayoutComponent* component = LayoutComponent::create();
    component->setPercentWidthEnabled(true);
    // A width cannot be both a fraction of the parent and stretched between margins, so switching
    // one on switches the other off. The same holds below for a position percentage and an edge.
    component->setStretchWidthEnabled(true);
    EXPECT_FALSE(component->isPercentWidthEnabled());
    component->setPercentWidthEnabled(true);
    EXPECT_FALSE(component->isStretchWidthEnabled());
    component->setPositionPercentXEnabled(true);
    component->setHorizontalEdge(LayoutComponent::HorizontalEdge::Left);
    EXPECT_FALSE(component->isPositionPercentXEnabled());
    component->setPositionPercentXEnabled(true);
    EXPECT_EQ(component->getHorizontalEdge(), LayoutComponent::HorizontalEdge::None);
    component->setPositionPercentYEnabled(true);
    component->setVerticalEdge(LayoutComponent::VerticalEdge::Bottom);
    EXPECT_FALSE(component->isPositionPercentYEnabled());
}

TEST_F(LayoutComponentTest, ARefreshCarriesDownUnlessTheSystemIsOff)
{
    Widget* parent = box(Size(50, 50));
    layout->addChild(parent);
    Widget* child = box(Size(5, 5));
    parent->addChild(child);
    LayoutComponent* childComponent = LayoutComponent::findOrCreate(child);
    childComponent->setPercentWidthEnabled(true);
    // The parent is 50 wide at this moment, so the child becomes 50 wide. The parent's own
    // fraction below widens the parent to 100 without passing the change down.
    childComponent->setPercentWidth(1.0f);
    LayoutComponent* parentComponent = LayoutComponent::findOrCreate(parent);
    parentComponent->setPercentWidthEnabled(true);
    parentComponent->setPercentWidth(0.5f);

    Helper::changeLayoutSystemActiveState(false);
    parentComponent->refreshLayout();
    EXPECT_EQ(parent->getContentSize().width, 100.0f) << "its own owner is still placed";
    EXPECT_EQ(child->getContentSize().width, 50.0f) << "the child was sized when its fraction was set";
    Helper::changeLayoutSystemActiveState(true);
    // With the system on, the refresh goes on to the children, and the full fraction now gives the
    // parent's new width of 100.
    parentComponent->refreshLayout();
    EXPECT_EQ(child->getContentSize().width, 100.0f);
}

TEST_F(LayoutComponentTest, WidgetsDelegateTheirPercentagesToTheComponent)
{
    Widget* widget = box(Size(10, 10));
    layout->addChild(widget);
    widget->setLayoutComponentEnabled(true);
    widget->setSizePercent(Vec2(0.5f, 0.5f));
    // The fractions are taken of the 200 x 100 parent. The position below works the same way: a
    // quarter of 200 and half of 100.
    EXPECT_EQ(widget->getContentSize(), Size(100, 50));
    widget->setPositionType(Widget::PositionType::PERCENT);
    widget->setPositionPercent(Vec2(0.25f, 0.5f));
    EXPECT_EQ(widget->getPosition(), Vec2(50, 50));
    EXPECT_EQ(widget->getPositionPercent(), Vec2(0.25f, 0.5f));
}

TEST(UiHelperTest, SubstringsCountCodePoints)
{
    // Four code points in seven bytes: é takes two and € takes three, so counting bytes would cut
    // a character apart.
    const std::string text = "h\xC3\xA9l\xE2\x82\xAC"; // h é l €
    EXPECT_EQ(Helper::getSubStringOfUTF8String(text, 1, 2), "\xC3\xA9l");
    EXPECT_EQ(Helper::getSubStringOfUTF8String(text, 2, 10), "l\xE2\x82\xAC") << "cut at the end";
    // Starting exactly at the end, or beyond it, gives an empty string and is no error.
    EXPECT_EQ(Helper::getSubStringOfUTF8String(text, 4, 1), "");
    EXPECT_EQ(Helper::getSubStringOfUTF8String(text, 5, 1), "");
    // The capture must exist before the call whose message it is to catch.
    ScopedLogCapture log;
    EXPECT_EQ(Helper::getSubStringOfUTF8String("\xFF\xFE", 0, 1), "");
    EXPECT_TRUE(log.contains("UI: substring of text that is not valid UTF-8 refused"));
}

TEST(UiHelperTest, CapInsetsAreRestrictedToTheTexture)
{
    EXPECT_EQ(Helper::restrictCapInsetRect(Rect(2, 3, 10, 10), Size(20, 20)), Rect(2, 3, 10, 10));
    // The width of 30 exceeds the texture's 20, so that axis collapses to one point at the middle,
    // 20 / 2 = 10. The other axis fits and keeps its values, so the two are judged separately.
    EXPECT_EQ(Helper::restrictCapInsetRect(Rect(2, 3, 30, 10), Size(20, 20)), Rect(10, 3, 1, 10));
    // With no texture size the middle is 0, and the width stays at 0 as well, not at the one point
    // used above.
    EXPECT_EQ(Helper::restrictCapInsetRect(Rect(2, 3, 30, 30), Size(0, 0)), Rect(0, 0, 0, 0));
}

} // namespace
} // namespace kiln::ui
