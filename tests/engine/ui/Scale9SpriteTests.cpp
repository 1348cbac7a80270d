/*
 * Checks how a nine-slice sprite picks its insets, cuts its image and stretches the parts, mostly
 * by reading back the vertices it would draw. Most tests start from a sprite of the 90 x 60 panel
 * image and change its insets, size, rendering type or state. Others build images on disk whose
 * border marks supply the insets, alone or as frames of a sheet. Insets are kept in the
 * coordinates of the untrimmed frame, while the centre rectangle is the part of them that lies in
 * the trimmed image.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/ui/Scale9Sprite.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace kiln::ui
{
namespace
{

using ::testing::ElementsAre;

const std::string PANEL_PNG = std::string(VELMORA_FIXTURES_DIR) + "/panel.png"; // 90 x 60

// Compares each component with a tolerance of 0.001, for rectangles whose values can carry float
// rounding.
void expectNear(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3f);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3f);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f);
}

// The widths of the drawn columns (left to right) or heights of the rows (bottom to top), read from the
// vertices the sprite queues: three for the nine-slice grid, one for the single quad.
std::vector<float> drawnSpans(const Scale9Sprite* sprite, bool columns)
{
    const Triangles& mesh = sprite->getPolygonInfo().triangles;
    const auto at = [&](unsigned int i)
    { return columns ? mesh.verts[i].vertices.x : mesh.verts[i].vertices.y; };
    if (sprite->getRenderMode() == Sprite::RenderMode::SLICE9)
    {
        // The grid has 4 x 4 vertices, stored row by row from the bottom. Columns are read from
        // vertices 0, 1, 2 and 3, rows from 0, 4, 8 and 12; each span is the difference between
        // two neighbours.
        const unsigned int step = columns ? 1 : 4;
        return {at(step) - at(0), at(2 * step) - at(step), at(3 * step) - at(2 * step)};
    }
    // Outside nine-slice mode the single quad is measured instead, so the result has one entry and
    // expectSpans() also notices a wrong render mode.
    const TexturedQuad& quad = sprite->getQuad();
    return {columns ? quad.br.vertices.x - quad.bl.vertices.x : quad.tl.vertices.y - quad.bl.vertices.y};
}

void expectSpans(const std::vector<float>& actual, const std::vector<float>& expected)
{
    // Stops before the loop when the counts differ, as it would otherwise index past the end of
    // the shorter list. The return leaves only this helper, so the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "span " << i;
}

// Tells which shader program the sprite currently draws with, which shows the grey state taking
// effect and not just being stored.
std::uint32_t programType(const Scale9Sprite* sprite)
{
    return sprite->getProgramState()->getProgram()->getProgramType();
}

class Scale9SpriteTest : public testing::SceneGraphTest
{
protected:
    // A sliced sprite of the whole 90 x 60 panel with the insets.
    RefPtr<Scale9Sprite> panel(const Rect& insets = Rect::ZERO)
    {
        RefPtr<Scale9Sprite> sprite(Scale9Sprite::create());
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(sprite->initWithFile(insets, PANEL_PNG));
        return sprite;
    }
};

TEST_F(Scale9SpriteTest, ZeroInsetsMeanThirdsOfTheFrame)
{
    // Thirds of 90 x 60 give a centre of 30 x 20 at (30, 20). The right inset is what remains, 90
    // - 30 - 30 = 30, and the bottom one 60 - 20 - 20 = 20.
    RefPtr<Scale9Sprite> sprite = panel();
    EXPECT_EQ(sprite->getContentSize(), Size(90, 60));
    EXPECT_EQ(sprite->getCapInsets(), Rect(30, 20, 30, 20));
    expectNear(sprite->getCenterRect(), Rect(30, 20, 30, 20));
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::SLICE9);
    EXPECT_EQ(sprite->getInsetLeft(), 30.0f);
    EXPECT_EQ(sprite->getInsetRight(), 30.0f);
    EXPECT_EQ(sprite->getInsetTop(), 20.0f);
    EXPECT_EQ(sprite->getInsetBottom(), 20.0f);
}

TEST_F(Scale9SpriteTest, InsetsOutsideTheFrameAreClamped)
{
    // 10 + 200 passes the width of 90 and 5 + 80 the height of 60. The origin is kept and only the
    // size shrinks.
    RefPtr<Scale9Sprite> sprite = panel(Rect(10, 5, 200, 80));
    EXPECT_EQ(sprite->getCapInsets(), Rect(10, 5, 1, 1)) << "too wide and too tall: one point";
    // Here 95 and 61 lie outside the frame while the size of 10 x 10 fits, so the origin is
    // replaced and the size stays.
    sprite->setCapInsets(Rect(95, 61, 10, 10));
    EXPECT_EQ(sprite->getCapInsets(), Rect(0, 0, 10, 10)) << "origins past the frame go to 0";
}

TEST_F(Scale9SpriteTest, TrimmedFramesGetTheirCentreMovedIntoTheTrimmedRectangle)
{
    RefPtr<Scale9Sprite> source = panel();
    // A 60 x 40 frame trimmed from a 90 x 60 image, its centre offset (5, -3) from the untrimmed centre.
    RefPtr<SpriteFrame> frame(SpriteFrame::createWithTexture(source->getTexture(), Rect(10, 10, 60, 40),
                                                             false, Vec2(5, -3), Size(90, 60)));
    RefPtr<Scale9Sprite> sprite(Scale9Sprite::create());
    ASSERT_TRUE(sprite->initWithSpriteFrame(frame, Rect(30, 20, 30, 20)));
    // The trimmed rectangle starts at x = (90 - 60) / 2 + 5 = 20 and y = (60 - 40) / 2 + 3 = 13,
    // as the offset's y points up and the rectangle's y down. Subtracting that from (30, 20) gives
    // (10, 7).
    expectNear(sprite->getCenterRect(), Rect(10, 7, 30, 20));
    // These insets reach from 1 to 89 and from 1 to 59, around the whole trimmed area of 20 to 80
    // by 13 to 53.
    sprite->setCapInsets(Rect(1, 1, 88, 58));
    expectNear(sprite->getCenterRect(), Rect(0, 0, 60, 40)); // clipped to the trimmed rectangle
    EXPECT_EQ(sprite->getCapInsets(), Rect(1, 1, 88, 58)) << "the insets stay in the untrimmed frame";
}

TEST_F(Scale9SpriteTest, InsetsSetWhilePlainApplyWhenSlicingStarts)
{
    RefPtr<Scale9Sprite> sprite = panel();
    sprite->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::QUAD) << "one quad";
    // While the sprite is drawn as one quad the insets are only stored; applying them at once
    // would switch it back to nine slices.
    sprite->setCapInsets(Rect(10, 10, 70, 40));
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::QUAD);
    sprite->setRenderingType(Scale9Sprite::RenderingType::SLICE);
    EXPECT_EQ(sprite->getRenderMode(), Sprite::RenderMode::SLICE9);
    expectNear(sprite->getCenterRect(), Rect(10, 10, 70, 40));

    // Polygon info moves the sprite out of both the quad and the nine-slice mode. The two calls
    // that follow must then leave the type and the stretching as they were.
    sprite->setPolygonInfo(PolygonInfo());
    sprite->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    sprite->setScale9Enabled(false);
    EXPECT_EQ(sprite->getRenderingType(), Scale9Sprite::RenderingType::SLICE) << "polygons ignore both";
    EXPECT_TRUE(sprite->isStretchEnabled());
}

TEST_F(Scale9SpriteTest, InitialisersKeepTheInsetsTheSpriteHad)
{
    RefPtr<Scale9Sprite> sprite = panel(Rect(10, 10, 70, 40));
    // This overload takes no insets, so loading must not fall back to thirds of the frame.
    ASSERT_TRUE(sprite->initWithFile(PANEL_PNG));
    EXPECT_EQ(sprite->getCapInsets(), Rect(10, 10, 70, 40));
}

TEST_F(Scale9SpriteTest, SlicesShareTheContentSize)
{
    RefPtr<Scale9Sprite> sprite = panel(Rect(10, 20, 50, 20)); // columns 10 | 50 | 30, rows 20 | 20 | 20
    struct Case
    {
        Size content;
        bool flippedX;
        std::vector<float> widths;
        std::vector<float> heights;
    };
    // The caps keep their size while they fit: 200 - 10 - 30 leaves 160 for the middle column. At
    // 30 wide the caps of 10 and 30 do not fit, so the middle drops to 0 and each cap gets half,
    // 15, whatever its own size. Flipping swaps the outer columns.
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
        expectSpans(drawnSpans(sprite, true), c.widths);
        expectSpans(drawnSpans(sprite, false), c.heights);
    }
    // Undoes the flip left by the last case. The content size of 200 x 100 stays and is what the
    // checks below rely on.
    sprite->setFlippedX(false);
    sprite->setScale9Enabled(false);
    expectSpans(drawnSpans(sprite, true), {90}); // one quad, no stretching when switched off
    EXPECT_NEAR(sprite->getQuad().bl.vertices.x, 55.0f, 1e-3f) << "centred in the content size";
    sprite->setRenderingType(Scale9Sprite::RenderingType::SLICE);
    sprite->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    // With stretching on again, the single quad covers the full width of 200 instead of the
    // image's 90.
    sprite->setStretchEnabled(true);
    expectSpans(drawnSpans(sprite, true), {200});
}

TEST_F(Scale9SpriteTest, GreyAndNormalSwitchPrograms)
{
    RefPtr<Scale9Sprite> sprite = panel();
    EXPECT_EQ(programType(sprite), Scale9Sprite::PROGRAM_NORMAL);
    sprite->setState(Scale9Sprite::State::GRAY);
    EXPECT_EQ(programType(sprite), Scale9Sprite::PROGRAM_GRAY);
    // Loading an image sets the sprite up anew, so the grey program has to be chosen again from
    // the stored state.
    ASSERT_TRUE(sprite->initWithFile(PANEL_PNG));
    EXPECT_EQ(programType(sprite), Scale9Sprite::PROGRAM_GRAY) << "a new image keeps the grey look";
    sprite->setState(Scale9Sprite::State::NORMAL);
    EXPECT_EQ(programType(sprite), Scale9Sprite::PROGRAM_NORMAL);
}

TEST_F(Scale9SpriteTest, SourceSpritesWithoutATextureAreRefused)
{
    ScopedLogCapture log;
    // Created but never initialised, so it has no texture to hand on.
    RefPtr<Scale9Sprite> empty(Scale9Sprite::create());
    RefPtr<Scale9Sprite> sprite(Scale9Sprite::create());
    EXPECT_FALSE(sprite->init(empty, Rect(0, 0, 10, 10), Rect::ZERO));
    EXPECT_TRUE(log.contains("UI: nine-slice sprite from a sprite without a texture refused"));
    // The update path has a refusal and a message of its own, apart from init().
    EXPECT_FALSE(sprite->updateWithSprite(empty, Rect(0, 0, 10, 10), false, Rect::ZERO));
    EXPECT_TRUE(log.contains("UI: nine-slice update from a sprite without a texture refused"));
    EXPECT_FALSE(sprite->hasImage());

    RefPtr<Scale9Sprite> source = panel();
    // A sprite that was refused twice can still be initialised. The failed loads below then have a
    // picture to preserve.
    ASSERT_TRUE(sprite->init(source, Rect::ZERO, Rect::ZERO));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 90, 60)) << "a zero rectangle is the whole texture";
    EXPECT_FALSE(sprite->initWithFile("missing.png"));
    EXPECT_TRUE(log.contains("UI: image \"missing.png\" could not be loaded"));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 90, 60)) << "a failed load keeps what was shown";
    EXPECT_FALSE(sprite->initWithSpriteFrameName("nope"));
    EXPECT_TRUE(log.contains("UI: sprite frame \"nope\" is not in the frame cache"));
}

TEST_F(Scale9SpriteTest, ANinePatchImageSuppliesItsOwnInsetsFromThenOn)
{
    // 12 x 12 with its one-pixel border: the top row marks columns 4..7, the left column rows 3..8.
    std::vector<unsigned char> rgba(12 * 12 * 4, 255);
    // Byte 3 of each pixel is its alpha: opaque means marked, transparent means unmarked. Pixel i
    // of the top row is at i * 4, and the first pixel of row i at i * 12 * 4.
    for (int i = 0; i < 12; ++i)
    {
        rgba[static_cast<std::size_t>(i * 4 + 3)] = i >= 4 && i < 8 ? 255 : 0;      // top row
        rgba[static_cast<std::size_t>(i * 12 * 4 + 3)] = i >= 3 && i < 9 ? 255 : 0; // left column
    }
    // The ".9.png" ending matters: the sheet test below shows that the same marks under a plain
    // name are not used.
    const std::string path = ::testing::TempDir() + "/scale9_patch.9.png";
    ASSERT_TRUE(test::writePng(path, rgba.data(), 12, 12));

    RefPtr<Scale9Sprite> sprite(Scale9Sprite::create());
    ASSERT_TRUE(sprite->initWithFile(Rect(1, 1, 2, 2), path));
    EXPECT_TRUE(sprite->isNinePatch());
    // The drawn part is 10 x 10, the 12 x 12 image without one pixel on each side.
    expectNear(sprite->getTextureRect(), Rect(1.3f, 1.3f, 10, 10)); // the border is not drawn
    // Columns 4 to 7 become x 4 and width 4, rows 3 to 8 become y 3 and height 6. They count from
    // the corner of the image with its border included.
    EXPECT_EQ(sprite->getCapInsets(), Rect(4, 3, 4, 6)) << "the image's insets, not the ones asked for";
    ASSERT_TRUE(sprite->initWithFile(path, Rect::ZERO, Rect(2, 2, 1, 1)));
    EXPECT_EQ(sprite->getCapInsets(), Rect(4, 3, 4, 6));
}

TEST_F(Scale9SpriteTest, NinePatchFramesOfASheetGetTheInsetsTheirBorderMarks)
{
    // A 24 x 12 sheet of two 12 x 12 images, both with the border marks above (columns 4..7, rows
    // 3..8), but only one named as a nine-patch image.
    std::vector<unsigned char> rgba(24 * 12 * 4, 255);
    // Rows are now 24 pixels long and the second image starts 12 pixels in. Its top mark at i = 4
    // is pixel 16, byte 67; its left mark at i = 3 is pixel 84, byte 339.
    for (int image = 0; image < 2; ++image)
        for (int i = 0; i < 12; ++i)
        {
            rgba[static_cast<std::size_t>((image * 12 + i) * 4 + 3)] = i >= 4 && i < 8 ? 255 : 0;
            rgba[static_cast<std::size_t>((i * 24 + image * 12) * 4 + 3)] = i >= 3 && i < 9 ? 255 : 0;
        }
    const std::string folder = ::testing::TempDir();
    ASSERT_TRUE(test::writePng(folder + "/patches.png", rgba.data(), 24, 12));
    // Describes one 12 x 12 frame at the given x. The original size equals the frame size, so no
    // trimming plays a part.
    const auto frame = [](int x)
    {
        return "<dict><key>x</key><integer>" + std::to_string(x) +
               "</integer><key>y</key><integer>0</integer><key>width</key><integer>12</integer>"
               "<key>height</key><integer>12</integer><key>originalWidth</key><integer>12</integer>"
               "<key>originalHeight</key><integer>12</integer></dict>";
    };
    const std::string sheet = folder + "/patches.plist";
    {
        // The inner block closes the stream, so the sheet is completely written before the cache
        // reads it.
        std::ofstream out(sheet);
        out << "<?xml version=\"1.0\"?><plist><dict><key>frames</key><dict><key>button.9.png</key>"
            << frame(0) << "<key>plain.png</key>" << frame(12)
            << "</dict><key>metadata</key><dict><key>format</key><integer>0</integer>"
               "<key>textureFileName</key><string>patches.png</string></dict></dict></plist>";
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    SpriteFrame* button = SpriteFrameCache::getInstance()->getSpriteFrameByName("button.9.png");
    SpriteFrame* plain = SpriteFrameCache::getInstance()->getSpriteFrameByName("plain.png");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(plain, nullptr);
    // The texture is asked with the frame, because one texture holds several images that can each
    // have insets of their own.
    EXPECT_EQ(button->getTexture()->getCapInsets(button), Rect(4, 3, 4, 6));
    EXPECT_EQ(plain->getTexture()->getCapInsets(plain), Rect::ZERO);

    RefPtr<Scale9Sprite> patch(Scale9Sprite::create());
    ASSERT_TRUE(patch->initWithSpriteFrameName("button.9.png"));
    EXPECT_TRUE(patch->isNinePatch());
    EXPECT_EQ(patch->getCapInsets(), Rect(4, 3, 4, 6));
    expectNear(patch->getTextureRect(), Rect(1.3f, 1.3f, 10, 10)); // the marks are not drawn
    // Carries the same marks in its pixels, so only the name of the frame can make the difference.
    RefPtr<Scale9Sprite> whole(Scale9Sprite::create());
    ASSERT_TRUE(whole->initWithSpriteFrameName("plain.png"));
    EXPECT_FALSE(whole->isNinePatch());
}

TEST_F(Scale9SpriteTest, CopiesTakeFrameInsetsAndLook)
{
    RefPtr<Scale9Sprite> model = panel(Rect(10, 10, 70, 40));
    // Size, colour and state all differ from what a newly loaded panel would have, so a copy that
    // took over only the texture would fail the checks.
    model->setPreferredSize(Size(120, 70));
    model->setColor(Color3B(1, 2, 3));
    model->setState(Scale9Sprite::State::GRAY);
    // The target has no image of its own; copyTo() has to set up everything.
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
