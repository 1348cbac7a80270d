#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/2d/SpriteFrame.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Scale9Sprite.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace kiln::ui
{
namespace
{

using ::testing::ElementsAre;

const std::string PANEL = std::string(VELMORA_FIXTURES_DIR) + "/panel.png"; // 90 x 60

void expectSlices(const std::array<float, 3>& actual, const std::array<float, 3>& expected)
{
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "slice " << i;
}

class Scale9SpriteTest : public testing::SceneGraphTest
{
protected:
    // A sliced sprite of the whole 90 x 60 panel with the insets.
    RefPtr<Scale9Sprite> panel(const Rect& insets = Rect::ZERO)
    {
        RefPtr<Scale9Sprite> sprite(Scale9Sprite::create());
        EXPECT_TRUE(sprite->initWithFile(insets, PANEL));
        return sprite;
    }
};

TEST_F(Scale9SpriteTest, ZeroInsetsMeanThirdsOfTheFrame)
{
    RefPtr<Scale9Sprite> sprite = panel();
    EXPECT_EQ(sprite->getContentSize(), Size(90, 60));
    EXPECT_EQ(sprite->getCapInsets(), Rect(30, 20, 30, 20));
    EXPECT_EQ(sprite->getCenterRect(), Rect(30, 20, 30, 20));
    EXPECT_EQ(sprite->getInsetLeft(), 30.0f);
    EXPECT_EQ(sprite->getInsetRight(), 30.0f);
    EXPECT_EQ(sprite->getInsetTop(), 20.0f);
    EXPECT_EQ(sprite->getInsetBottom(), 20.0f);
}

TEST_F(Scale9SpriteTest, InsetsOutsideTheFrameAreClamped)
{
    RefPtr<Scale9Sprite> sprite = panel(Rect(10, 5, 200, 80));
    EXPECT_EQ(sprite->getCapInsets(), Rect(10, 5, 1, 1)) << "too wide and too tall: one point";
    sprite->setCapInsets(Rect(95, 61, 10, 10));
    EXPECT_EQ(sprite->getCapInsets(), Rect(0, 0, 10, 10)) << "origins past the frame go to 0";
}

TEST_F(Scale9SpriteTest, TrimmedFramesGetTheirCentreMovedIntoTheTrimmedRectangle)
{
    RefPtr<Scale9Sprite> source = panel();
    // A 60 x 40 frame trimmed from a 90 x 60 image, its centre offset (5, -3) from the untrimmed centre.
    RefPtr<SpriteFrame> frame(SpriteFrame::createWithTexture(source->getTexture(), Rect(10, 10, 60, 40), false,
                                                              Vec2(5, -3), Size(90, 60)));
    RefPtr<Scale9Sprite> sprite(Scale9Sprite::create());
    ASSERT_TRUE(sprite->initWithSpriteFrame(frame, Rect(30, 20, 30, 20)));
    EXPECT_EQ(sprite->getCenterRect(), Rect(10, 7, 30, 20));
    sprite->setCapInsets(Rect(1, 1, 88, 58));
    EXPECT_EQ(sprite->getCenterRect(), Rect(0, 0, 60, 40)) << "clipped to the trimmed rectangle";
    EXPECT_EQ(sprite->getCapInsets(), Rect(1, 1, 88, 58)) << "the insets stay in the untrimmed frame";
}

TEST_F(Scale9SpriteTest, InsetsSetWhilePlainApplyWhenSlicingStarts)
{
    RefPtr<Scale9Sprite> sprite = panel();
    sprite->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    EXPECT_EQ(sprite->getCenterRect(), Rect(0, 0, 90, 60)) << "one quad";
    sprite->setCapInsets(Rect(10, 10, 70, 40));
    EXPECT_EQ(sprite->getCenterRect(), Rect(0, 0, 90, 60));
    sprite->setRenderingType(Scale9Sprite::RenderingType::SLICE);
    EXPECT_EQ(sprite->getCenterRect(), Rect(10, 10, 70, 40));

    sprite->setPolygonMode(true);
    sprite->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    sprite->setScale9Enabled(false);
    EXPECT_EQ(sprite->getRenderingType(), Scale9Sprite::RenderingType::SLICE) << "polygons ignore both";
    EXPECT_TRUE(sprite->isStretchEnabled());
}

TEST_F(Scale9SpriteTest, InitialisersKeepTheInsetsTheSpriteHad)
{
    RefPtr<Scale9Sprite> sprite = panel(Rect(10, 10, 70, 40));
    ASSERT_TRUE(sprite->initWithFile(PANEL));
    EXPECT_EQ(sprite->getCapInsets(), Rect(10, 10, 70, 40));
}

TEST_F(Scale9SpriteTest, SlicesShareTheContentSize)
{
    RefPtr<Scale9Sprite> sprite = panel(Rect(10, 20, 50, 20)); // columns 10 | 50 | 30, rows 20 | 20 | 20
    struct Case
    {
        Size content;
        bool flippedX;
        std::array<float, 3> widths;
        std::array<float, 3> heights;
    };
    const Case cases[] = {
        {Size(90, 60), false, {10, 50, 30}, {20, 20, 20}},
        {Size(200, 100), false, {10, 160, 30}, {20, 60, 20}},
        {Size(30, 30), false, {15, 0, 15}, {15, 0, 15}},
        {Size(200, 100), true, {30, 160, 10}, {20, 60, 20}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.content.width);
        sprite->setFlippedX(c.flippedX);
        sprite->setPreferredSize(c.content);
        expectSlices(sprite->getSliceWidths(), c.widths);
        expectSlices(sprite->getSliceHeights(), c.heights);
    }
    sprite->setScale9Enabled(false);
    expectSlices(sprite->getSliceWidths(), {0, 90, 0}); // no stretching when switched off
    sprite->setRenderingType(Scale9Sprite::RenderingType::SLICE);
    sprite->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    sprite->setStretchEnabled(true);
    expectSlices(sprite->getSliceWidths(), {0, 200, 0});
}

TEST_F(Scale9SpriteTest, GreyAndNormalSwitchPrograms)
{
    RefPtr<Scale9Sprite> sprite = panel();
    EXPECT_EQ(sprite->getProgramType(), Scale9Sprite::PROGRAM_NORMAL);
    sprite->setState(Scale9Sprite::State::GRAY);
    EXPECT_EQ(sprite->getProgramType(), Scale9Sprite::PROGRAM_GRAY);
    sprite->setState(Scale9Sprite::State::NORMAL);
    EXPECT_EQ(sprite->getProgramType(), Scale9Sprite::PROGRAM_NORMAL);
}

TEST_F(Scale9SpriteTest, SourceSpritesWithoutATextureAreRefused)
{
    ScopedLogCapture log;
    RefPtr<Scale9Sprite> empty(Scale9Sprite::create());
    RefPtr<Scale9Sprite> sprite(Scale9Sprite::create());
    EXPECT_FALSE(sprite->init(empty, Rect(0, 0, 10, 10), Rect::ZERO));
    EXPECT_TRUE(log.contains("UI: nine-slice sprite from a sprite without a texture refused"));
    EXPECT_FALSE(sprite->updateWithSprite(empty, Rect(0, 0, 10, 10), false, Rect::ZERO));
    EXPECT_TRUE(log.contains("UI: nine-slice update from a sprite without a texture refused"));
    EXPECT_EQ(sprite->getTexture(), nullptr);

    RefPtr<Scale9Sprite> source = panel();
    ASSERT_TRUE(sprite->init(source, Rect::ZERO, Rect::ZERO));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 90, 60)) << "a zero rectangle is the whole texture";
    EXPECT_FALSE(sprite->initWithFile("missing.png"));
    EXPECT_TRUE(log.contains("UI: image \"missing.png\" not found"));
    EXPECT_FALSE(sprite->initWithSpriteFrameName("nope"));
    EXPECT_TRUE(log.contains("UI: sprite frame \"nope\" is not in the frame cache"));
}

TEST_F(Scale9SpriteTest, CopiesTakeFrameInsetsAndLook)
{
    RefPtr<Scale9Sprite> model = panel(Rect(10, 10, 70, 40));
    model->setPreferredSize(Size(120, 70));
    model->setColor(Color3B(1, 2, 3));
    model->setState(Scale9Sprite::State::GRAY);
    RefPtr<Scale9Sprite> copy(Scale9Sprite::create());
    model->copyTo(copy);
    EXPECT_EQ(copy->getTexture(), model->getTexture());
    EXPECT_EQ(copy->getCapInsets(), Rect(10, 10, 70, 40));
    EXPECT_EQ(copy->getContentSize(), Size(120, 70));
    EXPECT_EQ(copy->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(copy->getState(), Scale9Sprite::State::GRAY);
}

} // namespace
} // namespace kiln::ui
