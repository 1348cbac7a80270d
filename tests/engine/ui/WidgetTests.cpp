#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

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

protected:
    void initRenderer() override { ++renderersMade; }
    void adaptRenderers() override { ++adapted; }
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
    widget->setContentSize(Size(100, 50));
    EXPECT_EQ(widget->getCustomSize(), Size(100, 50));
    EXPECT_EQ(widget->getContentSize(), Size(30, 10)) << "ignoring: the renderer's size";
    widget->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(widget->getContentSize(), Size(100, 50));
    widget->applySize(Size(7, 7));
    EXPECT_EQ(widget->getContentSize(), Size(100, 50)) << "the custom size ends the update";
    widget->ignoreContentAdaptWithSize(true);
    widget->applySize(Size(7, 7));
    EXPECT_EQ(widget->getContentSize(), Size(30, 10)) << "applied, then ignored again for the renderer's size";
}

TEST_F(WidgetTest, UnifySizeKeepsTheCustomSize)
{
    RefPtr<TestWidget> widget = TestWidget::make();
    widget->setUnifySizeEnabled(true);
    widget->setContentSize(Size(100, 50));
    EXPECT_EQ(widget->getContentSize(), Size(100, 50));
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

} // namespace
} // namespace kiln::ui
