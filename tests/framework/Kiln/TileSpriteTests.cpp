/*
 * Checks how TileSprite fills its content area with repeated copies of a sprite frame, first by
 * the quads it builds and then by the pixels it draws. Size, offset, scale and frame decide the
 * tile positions, and tiles that cross the content edge are cut together with their texture
 * coordinates. Geometry changes take effect when the quads are rebuilt, by UpdateQuads or by the
 * next visit, so the quad tests call one of them before looking. The pixel tests render offscreen
 * and let the visit do the rebuild.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/2d/SpriteFrame.h"
#include "framework/Kiln/TileSprite.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"
#include "tests/engine/2d/SpriteTestSupport.h"

namespace QethGames::Kiln
{
namespace
{

using kiln::Color4B;
using kiln::Rect;
using kiln::RefPtr;
using kiln::Size;
using kiln::SpriteFrame;
using kiln::TexturedQuad;
using kiln::Vec2;
using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::Pointwise;

// The x extent of each quad and the u range it samples.
std::vector<float> Spans(const std::vector<TexturedQuad>& quads)
{
    std::vector<float> spans;
    for (const TexturedQuad& q : quads)
    {
        // Four numbers per quad: left x, right x, left u, right u. A left u greater than the right
        // u means a mirrored tile.
        spans.insert(spans.end(), {q.bl.vertices.x, q.br.vertices.x, q.bl.texCoords.u, q.br.texCoords.u});
    }
    return spans;
}

class TileSpriteTest : public kiln::testing::SpriteTest
{
protected:
    // Builds the quads at once, so that tests can read them without a visit. The returned RefPtr
    // keeps the sprite alive, as it has no parent.
    RefPtr<TileSprite> tiles(SpriteFrame* frame, Size content)
    {
        RefPtr<TileSprite> sprite(TileSprite::create());
        sprite->SetSpriteFrame(frame);
        sprite->setContentSize(content);
        sprite->UpdateQuads();
        return sprite;
    }
    SpriteFrame* whole(int size, bool premultiplied = false)
    {
        // The name carries the size and the alpha kind, such as tile100 and tile100p, so that the
        // two kinds of one size stay separate textures.
        kiln::Texture2D* t =
            texture(size, size, "tile" + std::to_string(size) + (premultiplied ? "p" : ""), premultiplied);
        return SpriteFrame::create(t, Rect(0, 0, static_cast<float>(size), static_cast<float>(size)));
    }
};

TEST_F(TileSpriteTest, TilesAreClippedAtTheContentEdge)
{
    // 250 / 100 gives two whole columns and half a third. The last spans x 200 to 250 and samples
    // u 0 to 0.5, so the picture is cut and not squeezed.
    auto sprite = tiles(whole(100), {250, 100});
    // The corners first, then the bottom edge's run.
    EXPECT_THAT(Spans(sprite->GetQuads()),
                Pointwise(FloatEq(), std::vector<float>{0, 100, 0, 1, 200, 250, 0, 0.5f, 100, 200, 0, 1}));
    for (const TexturedQuad& q : sprite->GetQuads())
    {
        EXPECT_FLOAT_EQ(q.bl.vertices.y, 0);
        EXPECT_FLOAT_EQ(q.tl.vertices.y, 100);
        // Texture v runs downwards while y runs upwards, so the lower vertices carry v = 1.
        EXPECT_FLOAT_EQ(q.bl.texCoords.v, 1) << "the picture's bottom row";
        EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0);
    }
}

TEST_F(TileSpriteTest, AnOffsetShiftsThePatternByWholeSteps)
{
    auto sprite = tiles(whole(100), {250, 100});
    // The offset of 30 would leave a gap on the left, so a column is added one step earlier, at 30
    // - 100 = -70. Of it, x 0 to 30 is visible, from u = 70 / 100. The columns at 30 and 130 are
    // whole, and the one at 230 keeps 20 / 100.
    sprite->SetTileOffset(30, 0);
    sprite->UpdateQuads();
    // Columns from x0 = -70: the first shows the picture's right 0.3, the last its left 0.2.
    EXPECT_THAT(Spans(sprite->GetQuads()),
                Pointwise(FloatEq(), std::vector<float>{0, 30, 0.7f, 1, 230, 250, 0, 0.2f, 30, 130, 0, 1, 130,
                                                        230, 0, 1}));
}

TEST_F(TileSpriteTest, ANegativeScaleMirrorsEveryTileInPlace)
{
    auto sprite = tiles(whole(100), {250, 100});
    // The x extents match the unscaled case and just the u range is reversed. The cut third tile
    // starts from the picture's right edge, so it runs from u 1 to 0.5.
    sprite->SetTileScale(-1, 1);
    sprite->UpdateQuads();
    EXPECT_THAT(Spans(sprite->GetQuads()),
                Pointwise(FloatEq(), std::vector<float>{0, 100, 1, 0, 200, 250, 1, 0.5f, 100, 200, 1, 0}));
}

TEST_F(TileSpriteTest, NoContentNoTilesAndTrimmedFramesLeaveGaps)
{
    EXPECT_TRUE(tiles(whole(100), {0, 0})->GetQuads().empty());

    // An 80 by 80 picture centred in a 100 by 100 cell.
    SpriteFrame* trimmed = SpriteFrame::createWithTexture(texture(100, 100, "trimmed"), Rect(10, 10, 80, 80),
                                                          false, Vec2(0, 0), Size(100, 100));
    // The step between tiles is the untrimmed 100, not the picture's 80. The pictures span 10 to
    // 90, 110 to 190 and 210 to 290, the last cut at 250, which leaves 20 points between
    // neighbours.
    auto sprite = tiles(trimmed, {250, 100});
    ASSERT_EQ(sprite->GetQuads().size(), 3u);
    std::vector<float> xs;
    for (const TexturedQuad& q : sprite->GetQuads())
        xs.insert(xs.end(), {q.bl.vertices.x, q.br.vertices.x, q.bl.vertices.y, q.tl.vertices.y});
    EXPECT_THAT(xs,
                Pointwise(FloatEq(), std::vector<float>{10, 90, 10, 90, 210, 250, 10, 90, 110, 190, 10, 90}));
}

TEST_F(TileSpriteTest, AFrameRotatedInTheSheetSamplesAcrossIt)
{
    // A 40 by 20 picture stored turned in a 64 by 64 sheet, occupying 20 by 40 texels at (0, 0).
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture(64, 64, "sheet"), Rect(0, 0, 40, 20), true,
                                                        Vec2(0, 0), Size(40, 20));
    // Since the picture is stored turned, moving right across the sprite moves along the sheet's
    // v, up to 40 / 64, and moving up it moves along u, up to 20 / 64. Swapping the two would
    // sample texels outside the picture.
    auto sprite = tiles(frame, {40, 20});
    ASSERT_EQ(sprite->GetQuads().size(), 1u);
    const TexturedQuad& q = sprite->GetQuads()[0];
    const float u = 20.0f / 64;
    const float v = 40.0f / 64;
    EXPECT_THAT(kiln::testing::uv(q.bl), Pointwise(FloatEq(), std::vector<float>{0, 0}));
    EXPECT_THAT(kiln::testing::uv(q.br), Pointwise(FloatEq(), std::vector<float>{0, v}));
    EXPECT_THAT(kiln::testing::uv(q.tl), Pointwise(FloatEq(), std::vector<float>{u, 0}));
    EXPECT_THAT(kiln::testing::uv(q.tr), Pointwise(FloatEq(), std::vector<float>{u, v}));
}

TEST_F(TileSpriteTest, ColoursArePremultipliedForPremultipliedTexturesAlsoAfterARebuild)
{
    // Colour channels are scaled by the opacity here: 200 * 128 / 255 is about 100.4 and becomes
    // 100, and likewise 100 becomes 50 and 50 becomes 25.
    auto sprite = tiles(whole(100, true), {250, 100});
    EXPECT_EQ(sprite->getBlendFunc().src, kiln::backend::BlendFactor::ONE);
    EXPECT_TRUE(sprite->isOpacityModifyRGB());
    sprite->setColor(kiln::Color3B(200, 100, 50));
    sprite->setOpacity(128);
    // There is no UpdateQuads before this check: colour and opacity reach the existing quads
    // directly.
    for (const TexturedQuad& q : sprite->GetQuads())
        EXPECT_EQ(q.tr.colors, Color4B(100, 50, 25, 128));
    // The wider content needs a fourth quad, so the colour has to be applied to newly built quads
    // as well as to those that were there when it was set.
    sprite->setContentSize({400, 100});
    sprite->UpdateQuads();
    ASSERT_EQ(sprite->GetQuads().size(), 4u);
    for (const TexturedQuad& q : sprite->GetQuads())
        EXPECT_EQ(q.bl.colors, Color4B(100, 50, 25, 128));

    auto straight = tiles(whole(100), {100, 100});
    EXPECT_EQ(straight->getBlendFunc().src, kiln::backend::BlendFactor::SRC_ALPHA);
    straight->setOpacity(128);
    // With straight alpha the colour stays at full strength and the blend factor SRC_ALPHA does
    // the scaling when drawing.
    EXPECT_EQ(straight->GetQuads()[0].bl.colors, Color4B(255, 255, 255, 128));
}

TEST_F(TileSpriteTest, ATextureBecomesAWholeFrameAndChangesRebuildAtTheNextVisit)
{
    RefPtr<TileSprite> sprite(TileSprite::create());
    EXPECT_EQ(sprite->getTexture(), nullptr);
    kiln::Texture2D* t = texture(50, 50, "whole");
    sprite->setTexture(t);
    EXPECT_EQ(sprite->getTexture(), t);
    EXPECT_EQ(sprite->GetSpriteFrame()->getRect(), Rect(0, 0, 50, 50));
    sprite->setContentSize({120, 50});
    // Setting the size alone builds nothing. The visit below does, and 120 / 50 gives two whole
    // tiles and one cut to 20 points.
    EXPECT_TRUE(sprite->GetQuads().empty());
    sprite->visit(director->getRenderer(), kiln::Mat4::IDENTITY, 0);
    EXPECT_EQ(sprite->GetQuads().size(), 3u);
    // Removing the texture leaves the content size in place, so the visit has to cope with an area
    // to fill and no picture to fill it with.
    sprite->setTexture(nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    sprite->visit(director->getRenderer(), kiln::Mat4::IDENTITY, 0); // draws nothing
}

TEST(TileGrid, StepsThatAreNotPositiveGiveNoTiles)
{
    // Zero and infinity would break a division of the area by the step. NaN needs care of its own,
    // as it compares false with everything and would pass a check written as step <= 0.
    for (Vec2 step : {Vec2(0, 10), Vec2(10, -1), Vec2(std::numeric_limits<float>::infinity(), 10),
                      Vec2(std::numeric_limits<float>::quiet_NaN(), 10)})
    {
        const Tile::TileGrid grid(Rect(0, 0, 10, 10), step, Size(100, 100));
        EXPECT_EQ(grid.GetColumns() * grid.GetRows(), 0) << step.x << "," << step.y;
    }
    // 1242 / 16 is 77.625, so a partial 78th column is counted, while 2688 / 16 is exactly 168 and
    // must not gain an extra row.
    const Tile::TileGrid grid(Rect(0, 0, 16, 16), Vec2(16, 16), Size(1242, 2688));
    EXPECT_EQ(grid.GetColumns(), 78);
    EXPECT_EQ(grid.GetRows(), 168);
}

// ---- Pixels ---------------------------------------------------------------------------------------------

class TileSpritePixelTest : public kiln::testing::OffscreenPixelTest
{
protected:
    TileSpritePixelTest() : OffscreenPixelTest(16) {}

    // A 4 by 4 picture: red top left, green top right, blue bottom left, white bottom right.
    kiln::Texture2D* quadrants()
    {
        const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255),
            white(255, 255, 255, 255);
        std::vector<std::uint8_t> rgba;
        for (int row = 0; row < 4; ++row)
        {
            for (int column = 0; column < 4; ++column)
            {
                // Rows are written from the top of the picture down, whereas the probes below
                // count y from the bottom. Rows 0 and 1 therefore show up at y 2 and 3 of a tile.
                const Color4B c = row < 2 ? (column < 2 ? red : green) : (column < 2 ? blue : white);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        }
        // The adopting pointer takes over the reference that new starts with, instead of adding a
        // second one that nobody would release.
        auto image = RefPtr<kiln::Image>::adopt(new kiln::Image());
        EXPECT_TRUE(image->initWithRawData(rgba.data(), static_cast<long long>(rgba.size()), 4, 4, 8, false));
        return director->getTextureCache()->addImageForKey(image.get(), "quadrants");
    }
};

TEST_F(TileSpritePixelTest, ThePictureRepeatsAndIsCutAtTheEdges)
{
    RefPtr<TileSprite> sprite(TileSprite::create());
    sprite->setTexture(quadrants());
    // 10 by 6 is no multiple of the 4 by 4 picture, so both the third column and the second row
    // are cut in half.
    sprite->setContentSize({10, 6});
    const auto pixels = frame(sprite.get(), "tile-sprite");
    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), white(255, 255, 255, 255);
    const Color4B black(0, 0, 0, 255);
    struct Probe
    {
        int x, y;
        Color4B colour;
    };
    for (const Probe& p : std::vector<Probe>{
             {1, 1, blue},
             {3, 1, white},
             {1, 3, red},
             {3, 3, green}, // the first tile
             {5, 1, blue},
             {7, 3, green}, // the second
             {9, 1, blue},
             {9, 3, red},
             {10, 1, black}, // the third, cut at x = 10
             {1, 5, blue},
             {3, 5, white},
             {1, 6, black},
             {9, 5, blue}, // the top row, cut at y = 6
         })
    {
        // Tiles start at x 0, 4 and 8. Pixel 5 is thus in the left half of the second tile, 9 is
        // the last covered column, and 10 already shows the background.
        EXPECT_EQ(pixelAt(pixels, p.x, p.y), p.colour) << p.x << "," << p.y;
    }

    // There is no explicit rebuild: drawing the next frame has to pick up the new scale. Pixel (1,
    // 1) then changes from blue to white, since the halves swap inside the tile.
    sprite->SetTileScale(-1, 1);
    const auto mirrored = frame(sprite.get(), "tile-sprite-mirrored");
    EXPECT_EQ(pixelAt(mirrored, 1, 1), white);
    EXPECT_EQ(pixelAt(mirrored, 3, 3), red);
    EXPECT_EQ(pixelAt(mirrored, 9, 1), white) << "the mirrored picture's left half";
}

// More tiles than one quad command can index: every one of them still shows.
class ManyTilesPixelTest : public kiln::testing::OffscreenPixelTest
{
protected:
    ManyTilesPixelTest() : OffscreenPixelTest(128) {}
};

TEST_F(ManyTilesPixelTest, MoreTilesThanOneCommandHoldsAllShow)
{
    const std::vector<std::uint8_t> green{0, 255, 0, 255};
    auto image = RefPtr<kiln::Image>::adopt(new kiln::Image());
    ASSERT_TRUE(image->initWithRawData(green.data(), 4, 1, 1, 8, false));
    RefPtr<TileSprite> sprite(TileSprite::create());
    // One texel per tile makes the content 128 * 128 = 16384 quads.
    sprite->setTexture(director->getTextureCache()->addImageForKey(image.get(), "green"));
    sprite->setContentSize({128, 128});
    const auto pixels = frame(sprite.get(), "many-tiles");
    // Guards the test itself: if the command limit were raised above the number of tiles, the
    // probes would pass without a second command being needed.
    ASSERT_GT(sprite->GetQuads().size(), kiln::QuadCommand::kMaxQuads);
    // Probes reach both far corners and the upper rows, where tiles lost beyond the first command
    // would leave the background showing.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {127, 127}, {64, 120}, {100, 126}})
        EXPECT_EQ(pixelAt(pixels, x, y), Color4B(0, 255, 0, 255)) << x << "," << y;
}

} // namespace
} // namespace QethGames::Kiln
