/*
 * Checks how a widget settles its size, scale, layout parameters and clones, and how children
 * resolve percentages against a parent widget. The stub widget reports a fixed 30 x 10 renderer
 * and counts the hooks called on it, so a test sees both the resulting size and whether the engine
 * called back. Tests of a lone widget use the scene graph fixture; those on parents, cloning and
 * seeking use the UI fixture with its scene and simulated touches.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "engine/base/RefPtr.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/Widget.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace kiln::ui
{
namespace
{

// A widget whose renderer is 30 x 10 points, counting its renderer adaptations.
class TestWidget : public Widget
{
public:
    static RefPtr<TestWidget> make()
    {
        auto widget = RefPtr<TestWidget>::adopt(new TestWidget());
        EXPECT_TRUE(widget->init());
        return widget;
    }
    Size getVirtualRendererSize() const override { return Size(30, 10); }
    void applySize(const Size& size) { updateContentSizeWithTextureSize(size); }

    int adapted = 0;
    int renderersMade = 0;
    int sizeChanges = 0;

protected:
    void initRenderer() override { ++renderersMade; }
    void adaptRenderers() override { ++adapted; }
    void onSizeChanged() override
    {
        ++sizeChanges;
        Widget::onSizeChanged();
    }
    Widget* createCloneInstance() override
    {
        // release() gives up ownership without dropping the reference, and autorelease() hands
        // that reference to the pool. Without release() the temporary pointer would drop it at the
        // end of the statement and destroy the widget.
        TestWidget* copy = TestWidget::make().release();
        copy->autorelease();
        return copy;
    }
};

using WidgetTest = testing::SceneGraphTest;

TEST_F(WidgetTest, StartsIgnoringTheCustomSize)
{
    RefPtr<TestWidget> widget = TestWidget::make();
    EXPECT_EQ(widget->renderersMade, 1);
    EXPECT_EQ(widget->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(widget->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(widget->getContentSize(), Size(30, 10));
}

TEST_F(WidgetTest, TheCustomSizeAppliesWhenNotIgnored)
{
    RefPtr<TestWidget> widget = TestWidget::make();
    // The asked size is stored even while ignored: 100 x 50 goes to the custom size and the
    // content stays 30 x 10. Turning ignoring off applies the stored size without another
    // setContentSize.
    widget->setContentSize(Size(100, 50));
    EXPECT_EQ(widget->getCustomSize(), Size(100, 50));
    EXPECT_EQ(widget->getContentSize(), Size(30, 10)) << "ignoring: the renderer's size";
    widget->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(widget->getContentSize(), Size(100, 50));
    // The 7 x 7 lasts in neither mode: it ends as 100 x 50 when the custom size applies and as 30
    // x 10 when that is ignored.
    widget->applySize(Size(7, 7));
    EXPECT_EQ(widget->getContentSize(), Size(100, 50)) << "the custom size ends the update";
    widget->ignoreContentAdaptWithSize(true);
    widget->applySize(Size(7, 7));
    EXPECT_EQ(widget->getContentSize(), Size(30, 10))
        << "applied, then ignored again for the renderer's size";
}

TEST_F(WidgetTest, UnifySizeKeepsTheCustomSize)
{
    RefPtr<TestWidget> widget = TestWidget::make();
    widget->setUnifySizeEnabled(true);
    widget->setContentSize(Size(100, 50));
    EXPECT_EQ(widget->getContentSize(), Size(100, 50));
    // With unify size on, this call leaves the ignore flag true, and the content already follows
    // the custom size, so it stays 100 x 50.
    widget->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(widget->getContentSize(), Size(100, 50));
    EXPECT_TRUE(widget->isIgnoreContentAdaptWithSize()) << "with unify size only the custom size is applied";
}

TEST_F(WidgetTest, VisitsAdaptTheRenderersOfVisibleWidgets)
{
    RefPtr<TestWidget> widget = TestWidget::make();
    widget->visit(director->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_EQ(widget->adapted, 1);
    widget->setVisible(false);
    widget->visit(director->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_EQ(widget->adapted, 1);
}

TEST_F(WidgetTest, TheSameContentSizeAgainChangesNothing)
{
    RefPtr<TestWidget> widget = TestWidget::make();
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize(Size(100, 50));
    // Taken after the first real change, so that only the next call is measured. Floats near 100
    // lie about 7.6e-6 apart, so adding about 6e-8 rounds back to 100 and the size passed is
    // equal.
    const int changes = widget->sizeChanges;
    widget->setContentSize(Size(100.0f + FLT_EPSILON / 2.0f, 50.0f));
    EXPECT_EQ(widget->sizeChanges, changes);
}

TEST_F(WidgetTest, FlippingNegatesTheStoredScaleOnly)
{
    RefPtr<TestWidget> widget = TestWidget::make();
    widget->setScale(2.0f);
    widget->setFlippedX(true);
    EXPECT_EQ(widget->getScaleX(), 2.0f);
    // The qualified call skips the widget's own getter and reads the stored scale: the flip shows
    // there as -2, while callers of the widget keep seeing 2.
    EXPECT_EQ(widget->Node::getScaleX(), -2.0f);
    widget->setScaleY(3.0f);
    widget->setFlippedY(true);
    widget->setFlippedY(false);
    EXPECT_EQ(widget->Node::getScaleY(), 3.0f);
    widget->setFlippedX(false);
    EXPECT_EQ(widget->Node::getScaleX(), 2.0f);
}

TEST_F(WidgetTest, LayoutParametersAreKeptOnePerTypeAndTheLastSetIsCurrent)
{
    RefPtr<TestWidget> widget = TestWidget::make();
    EXPECT_EQ(widget->getLayoutParameter(), nullptr);
    widget->setLayoutParameter(nullptr);
    auto* linear = LinearLayoutParameter::create();
    auto* relative = RelativeLayoutParameter::create();
    widget->setLayoutParameter(linear);
    // The relative parameter becomes current without evicting the linear one, which is still found
    // under its type, 1. The second linear parameter then becomes current in its turn.
    widget->setLayoutParameter(relative);
    EXPECT_EQ(widget->getLayoutParameter(), relative);
    EXPECT_EQ(widget->getLayoutParameterByType(1), linear);
    auto* replacement = LinearLayoutParameter::create();
    widget->setLayoutParameter(replacement);
    EXPECT_EQ(widget->getLayoutParameter(), replacement);
    EXPECT_EQ(static_cast<LayoutParameterProtocol*>(widget.get())->getLayoutParameter(), replacement);
}

using WidgetTreeTest = testing::UiTest;

TEST_F(WidgetTreeTest, PercentSizesAndPositionsFollowTheParentWidget)
{
    RefPtr<Widget> parent(Widget::create());
    parent->ignoreContentAdaptWithSize(false);
    parent->setContentSize(Size(200, 100));
    Widget* child = Widget::create();
    child->ignoreContentAdaptWithSize(false);
    child->setSizeType(Widget::SizeType::PERCENT);
    // Against the 200 x 100 parent this gives 0.5 x 200 = 100 by 0.25 x 100 = 25, and the position
    // below gives 100 and 1.0 x 100 = 100.
    child->setSizePercent(Vec2(0.5f, 0.25f));
    child->setPositionType(Widget::PositionType::PERCENT);
    child->setPositionPercent(Vec2(0.5f, 1.0f));
    parent->addChild(child);
    scene->addChild(parent);
    EXPECT_EQ(child->getContentSize(), Size(100, 25)) << "resolved on entering";
    EXPECT_EQ(child->getPosition(), Vec2(100, 100));

    parent->setContentSize(Size(400, 40));
    EXPECT_EQ(child->getContentSize(), Size(200, 10));
    EXPECT_EQ(child->getPosition(), Vec2(200, 40));

    parent->setContentSize(Size(0, 40));
    EXPECT_EQ(child->getContentSize(), Size(0, 10)) << "a zero extent gives zero, not a division";
    EXPECT_EQ(child->getPosition(), Vec2(0, 40));

    // Absolute children get their fractions from the parent size; a zero extent gives 0.
    Widget* fixed = Widget::create();
    fixed->ignoreContentAdaptWithSize(false);
    fixed->setContentSize(Size(20, 20));
    fixed->setPosition(Vec2(10, 10));
    // The parent is 0 x 40 by now. The size fraction is taken per axis, 0 for x and 20 / 40 = 0.5
    // for y, while the position fraction is expected to be 0 on both axes.
    parent->addChild(fixed);
    EXPECT_EQ(fixed->getSizePercent(), Vec2(0.0f, 0.5f));
    EXPECT_EQ(fixed->getPositionPercent(), Vec2::ZERO);
}

TEST_F(WidgetTreeTest, IgnoringTheSizeRemembersTheAskedSize)
{
    RefPtr<TestWidget> widget = TestWidget::make();
    scene->addChild(widget);
    widget->setContentSize(Size(80, 80));
    EXPECT_EQ(widget->getContentSize(), Size(30, 10));
    EXPECT_EQ(widget->getCustomSize(), Size(80, 80));
    widget->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(widget->getContentSize(), Size(80, 80));
}

TEST_F(WidgetTreeTest, ACloneCopiesTheTreeOfWidgetsWithCallbacksSizesAndParameters)
{
    RefPtr<TestWidget> model = TestWidget::make();
    model->ignoreContentAdaptWithSize(false);
    model->setContentSize(Size(60, 40));
    model->setPosition(Vec2(5, 6));
    model->setName("model");
    model->setTag(7);
    model->setActionTag(9);
    model->setFlippedX(true);
    model->setSizeType(Widget::SizeType::PERCENT);
    model->setPositionType(Widget::PositionType::PERCENT);
    model->setPropagateTouchEvents(false);
    model->setTouchEnabled(true);
    int clicks = 0;
    // The callback is copied with its captured reference, so a click on the clone raises this same
    // counter. The model never enters the scene, so the one click can only be the clone's.
    model->addClickEventListener([&clicks](Ref*) { ++clicks; });
    int cloneEvents = 0;
    model->addEventListener([&cloneEvents](Ref*, int) { ++cloneEvents; });
    auto* linear = LinearLayoutParameter::create();
    linear->setMargin(Margin(1, 2, 3, 4));
    auto* relative = RelativeLayoutParameter::create();
    relative->setRelativeName("r");
    // Linear is set last and so is current in the model, yet the clone is expected to have
    // relative current: the two need not agree on the current parameter.
    model->setLayoutParameter(relative);
    model->setLayoutParameter(linear);
    model->addChild(TestWidget::make());
    model->addChild(Node::create());

    RefPtr<Widget> copy(model->clone());
    ASSERT_NE(dynamic_cast<TestWidget*>(copy.get()), nullptr);
    EXPECT_EQ(copy->getContentSize(), Size(60, 40));
    EXPECT_EQ(copy->getPosition(), Vec2(5, 6));
    EXPECT_EQ(copy->getName(), "model");
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getActionTag(), 9);
    EXPECT_TRUE(copy->isFlippedX());
    EXPECT_EQ(copy->getScaleX(), 1.0f);
    EXPECT_EQ(copy->getSizeType(), Widget::SizeType::PERCENT);
    EXPECT_EQ(copy->getPositionType(), Widget::PositionType::PERCENT);
    EXPECT_FALSE(copy->isPropagateTouchEvents());
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_EQ(copy->getChildrenCount(), 1) << "only widget children are cloned";
    ASSERT_NE(copy->getLayoutParameter(), nullptr);
    EXPECT_EQ(copy->getLayoutParameter()->getLayoutType(), LayoutParameter::Type::RELATIVE)
        << "relative is set last";
    EXPECT_NE(copy->getLayoutParameter(), relative);
    auto* copiedLinear = dynamic_cast<LinearLayoutParameter*>(copy->getLayoutParameterByType(1));
    ASSERT_NE(copiedLinear, nullptr);
    EXPECT_TRUE(copiedLinear->getMargin().equals(Margin(1, 2, 3, 4)));

    copy->setSizeType(Widget::SizeType::ABSOLUTE); // percentages of 0 would resolve to nothing
    copy->setPositionType(Widget::PositionType::ABSOLUTE);
    scene->addChild(copy);
    // With the anchor at the corner, the 60 wide clone would span x 100 to 160 unflipped; flipped
    // it spans 40 to 100. The press at x = 90 hits it only because the flip was copied.
    copy->setAnchorPoint(Vec2::ZERO);
    copy->setPosition(Vec2(100, 100));
    press(90, 110); // flipped about its left edge: it covers x 40 to 100
    release(90, 110);
    EXPECT_EQ(clicks, 1) << "the click callback is copied";
    EXPECT_EQ(cloneEvents, 0);
}

TEST_F(WidgetTreeTest, SeekingByActionTagGoesThroughWidgetsOnly)
{
    RefPtr<Widget> root(Widget::create());
    Widget* middle = Widget::create();
    Widget* deep = Widget::create();
    deep->setActionTag(3);
    middle->addChild(deep);
    root->addChild(middle);
    Node* plain = Node::create();
    Widget* hidden = Widget::create();
    hidden->setActionTag(4);
    // The widget with tag 4 hangs below a plain node, and the search does not pass through one, so
    // it is not found.
    plain->addChild(hidden);
    root->addChild(plain);
    EXPECT_EQ(Helper::seekActionWidgetByActionTag(root, 3), deep);
    EXPECT_EQ(Helper::seekActionWidgetByActionTag(root, 4), nullptr);
    // A widget whose action tag was never set matches 0, and the root is preferred to its
    // descendants, so the root itself comes back. A null root gives null.
    EXPECT_EQ(Helper::seekActionWidgetByActionTag(root, 0), root.get());
    EXPECT_EQ(Helper::seekActionWidgetByActionTag(nullptr, 0), nullptr);
}

} // namespace
} // namespace kiln::ui
