/*
 * Checks the vertex colours of gradient tiles, the adoption of a pattern child, and how a
 * background hands its four colours to a gradient panel and a tile sprite. The fixture builds
 * small node trees over generated textures, and the tests read quads and node properties directly
 * without drawing. Quads reflect a new offset or picture only after UpdateQuads, while colour
 * changes reach existing quads at once. The named child nodes are looked up by the load pass, so
 * tests that need them run it first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Layout.h"
#include "framework/Kiln/Component.h"
#include "game/KilnStudio/Backgrounds.h"
#include "game/KilnStudio/LayoutNodes.h"
#include "tests/engine/2d/SpriteTestSupport.h"

namespace Velmora::KilnStudio
{
namespace
{

using kiln::Color4B;
using kiln::Node;
using kiln::RefPtr;
using kiln::Size;
using kiln::ui::Layout;

const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

class BackgroundsTest : public kiln::testing::SpriteTest
{
protected:
    // A tile sprite of the size over a 20 x 20 texture, its quads built.
    RefPtr<TileSprite> Tiles(Size size, bool premultiplied = false)
    {
        RefPtr<TileSprite> tiles(TileSprite::create());
        // The two variants need different names because texture() returns the same texture again
        // for a known name; the pattern test compares against "tile" that way.
        tiles->setTexture(texture(20, 20, premultiplied ? "tile-p" : "tile", premultiplied));
        tiles->setContentSize(size);
        tiles->UpdateQuads();
        return tiles;
    }

    // The colour of every vertex at height y.
    static std::vector<Color4B> ColoursAt(const TileSprite& tiles, float y)
    {
        // Heights are compared exactly, so y must be a tile edge that a float represents without
        // error. With no vertex at y the list is empty.
        std::vector<Color4B> colours;
        for (const kiln::TexturedQuad& quad : tiles.GetQuads())
            for (const kiln::TexturedVertex* vertex : {&quad.bl, &quad.br, &quad.tl, &quad.tr})
                if (vertex->vertices.y == y)
                    colours.push_back(vertex->colors);
        return colours;
    }

    // A background holding a gradient panel "Color" and tiles "Tiles" below an extra level.
    RefPtr<BackgroundWithTilesAndGradient> Background(bool withColor, bool withTiles)
    {
        RefPtr<BackgroundWithTilesAndGradient> background(BackgroundWithTilesAndGradient::create());
        Node* group = Node::create();
        // With the group in between, the named nodes are grandchildren of the background, so a
        // search among direct children alone would miss them.
        background->addChild(group);
        if (withColor)
        {
            ExtendedLayout* color = ExtendedLayout::create();
            color->setName("Color");
            color->setBackgroundColorType(Layout::BackgroundColorType::GRADIENT);
            group->addChild(color);
        }
        if (withTiles)
        {
            // The local reference ends with this block; from then on the group keeps the sprite
            // alive as its child.
            RefPtr<TileSprite> tiles = Tiles(Size(40, 100));
            tiles->setName("Tiles");
            group->addChild(tiles.get());
        }
        return background;
    }
};

// ---- Tile sprite ----------------------------------------------------------------------------------------

TEST_F(BackgroundsTest, TilesRunFromTheStartColourAtTheBottomToTheEndColourAtTheTop)
{
    RefPtr<TileSprite> tiles = Tiles(Size(40, 100));
    tiles->SetGradientColors(kRed, kBlue);
    EXPECT_THAT(ColoursAt(*tiles, 0), ::testing::Each(kRed));
    EXPECT_THAT(ColoursAt(*tiles, 100), ::testing::Each(kBlue));
    // At 20 of 100, t = 0.2: red is 255 * 0.8 = 204 and blue 255 * 0.2 = 51.
    EXPECT_THAT(ColoursAt(*tiles, 20), ::testing::Each(Color4B(204, 0, 51, 255)));
    // Each() also matches an empty list, so this line proves that there were vertices at 20 to
    // compare.
    EXPECT_FALSE(ColoursAt(*tiles, 20).empty());

    // Shifted up by 5, the 20 high tiles have edges at 5, 25, 45 ...: at 25, t = 0.25.
    RefPtr<TileSprite> shallow = Tiles(Size(40, 100));
    // The quads were already built without an offset, so the edges move only with the UpdateQuads
    // below.
    shallow->SetTileOffset(0, 5);
    shallow->SetGradientColors(kRed, kBlue);
    shallow->UpdateQuads();
    // Red is 255 * 0.75 = 191.25 and blue 255 * 0.25 = 63.75; the expected 191 and 63 show that
    // fractions are cut off, not rounded.
    EXPECT_THAT(ColoursAt(*shallow, 25), ::testing::Each(Color4B(191, 0, 63, 255)));
    EXPECT_FALSE(ColoursAt(*shallow, 25).empty());
}

TEST_F(BackgroundsTest, TheNodesColourAndOpacityTintBothEndsAndPremultiplyWhenItsTextureIs)
{
    RefPtr<TileSprite> tiles = Tiles(Size(40, 100));
    // Equal ends take the height out of the result, so only the tint can change the colour.
    tiles->SetGradientColors(Color4B(200, 100, 50, 255), Color4B(200, 100, 50, 255));
    EXPECT_THAT(ColoursAt(*tiles, 0), ::testing::Each(Color4B(200, 100, 50, 255)));
    // Green and blue are multiplied by 255 / 255 and stay 100 and 50; only red is dimmed. The
    // quads are not rebuilt, so the setters must recolour the existing vertices.
    tiles->setColor(kiln::Color3B(128, 255, 255));
    tiles->setOpacity(128);
    // Red 200 * 128 / 255 = 100.39, alpha 255 * 128 / 255 = 128.
    EXPECT_THAT(ColoursAt(*tiles, 0), ::testing::Each(Color4B(100, 100, 50, 128)));

    RefPtr<TileSprite> premultiplied = Tiles(Size(40, 100), true);
    // The tint is multiplied by alpha only in this mode, so the expectation below means nothing
    // without it.
    ASSERT_TRUE(premultiplied->isOpacityModifyRGB());
    premultiplied->setOpacity(128);
    // White at opacity 128, premultiplied by that alpha: 255 * 128 / 255.
    EXPECT_THAT(ColoursAt(*premultiplied, 100), ::testing::Each(Color4B(128, 128, 128, 128)));
}

TEST_F(BackgroundsTest, ASpriteWithoutHeightShowsItsBottomColour)
{
    RefPtr<TileSprite> flat = Tiles(Size(40, 100));
    flat->setContentSize(Size(40, 0)); // the quads stay until the next visit rebuilds them
    // With height 0 there is no position to divide by, so even the top vertices must get the start
    // colour.
    flat->SetGradientColors(kRed, kBlue);
    // An empty quad list would let the loop pass without checking anything.
    ASSERT_FALSE(flat->GetQuads().empty());
    for (const kiln::TexturedQuad& quad : flat->GetQuads())
        EXPECT_EQ(quad.tl.colors, kRed);
}

TEST_F(BackgroundsTest, APatternChildGivesItsPictureScaleAndOffsetAndLeaves)
{
    RefPtr<TileSprite> tiles(TileSprite::create());
    tiles->setContentSize(Size(100, 100));
    kiln::Texture2D* sheet = texture(64, 64, "sheet");
    kiln::Sprite* pattern =
        kiln::Sprite::createWithSpriteFrame(kiln::SpriteFrame::create(sheet, kiln::Rect(0, 0, 16, 8)));
    pattern->setName("Pattern");
    // Scaling the 16 x 8 frame by 2 and 0.5 gives tiles of 32 x 4.
    pattern->setScale(2.0f, 0.5f);
    pattern->setPosition(3, 4);
    tiles->addChild(pattern);
    // The load pass moves the picture, scale and offset to the parent and removes the child, so
    // the pattern pointer is not used after this.
    QethGames::Kiln::RunLoadPass(tiles.get());
    EXPECT_EQ(tiles->getChildrenCount(), 0);
    ASSERT_NE(tiles->GetSpriteFrame(), nullptr);
    EXPECT_EQ(tiles->GetSpriteFrame()->getRect(), kiln::Rect(0, 0, 16, 8))
        << "the frame, not its whole sheet";
    // The column left of the offset starts at 3 - 32 = -29 and is cut at the sprite's edge, so the
    // first quad covers only 0 to 3.
    tiles->UpdateQuads();
    // Tiles of 32 x 4 shifted by (3, 4): the first column ends at 3, the next at 35.
    EXPECT_FLOAT_EQ(tiles->GetQuads().front().br.vertices.x, 3);

    RefPtr<TileSprite> plain = Tiles(Size(40, 40));
    // Set before the load pass, to show that loading without a pattern child keeps the gradient
    // too.
    plain->SetGradientColors(kRed, kRed);
    QethGames::Kiln::RunLoadPass(plain.get());
    EXPECT_EQ(plain->GetSpriteFrame()->getTexture(), texture(20, 20, "tile"))
        << "no pattern: its own picture";
    EXPECT_THAT(ColoursAt(*plain, 0), ::testing::Each(kRed));
}

// ---- Background -----------------------------------------------------------------------------------------

TEST_F(BackgroundsTest, ColoursSetBeforeLoadWaitForTheTwoNodesAndOnlyTheLastSetCounts)
{
    RefPtr<BackgroundWithTilesAndGradient> background = Background(true, true);
    // Blue everywhere, so that anything left over from this first call would show up in the checks
    // below.
    background->SetColors(kBlue, kBlue, kBlue, kBlue);
    // The first two colours are the panel's start and end, the last two the tiles' start and end.
    background->SetColors(Color4B(10, 20, 30, 40), Color4B(50, 60, 70, 80), kRed, kBlue);
    QethGames::Kiln::RunLoadPass(background.get());
    Layout* color = background->GetColorNode();
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->getBackgroundStartColor(), kiln::Color3B(10, 20, 30));
    EXPECT_EQ(color->getBackgroundEndColor(), kiln::Color3B(50, 60, 70));
    // A Color3B has no alpha, so the alphas 40 and 80 are found as opacities on the gradient
    // renderer.
    EXPECT_EQ(color->getBackgroundGradientRenderer()->getStartOpacity(), 40);
    EXPECT_EQ(color->getBackgroundGradientRenderer()->getEndOpacity(), 80);
    ASSERT_NE(background->GetTilesNode(), nullptr);
    EXPECT_EQ(background->GetTilesNode()->GetStartColor(), kRed);
    EXPECT_EQ(background->GetTilesNode()->GetEndColor(), kBlue);

    // After load the colours go straight to the nodes.
    background->SetColors(kRed, kRed, kBlue, kRed);
    EXPECT_EQ(color->getBackgroundStartColor(), kiln::Color3B(255, 0, 0));
    EXPECT_EQ(background->GetTilesNode()->GetStartColor(), kBlue);
}

TEST_F(BackgroundsTest, WithoutTilesOnlyTheGradientChanges)
{
    RefPtr<BackgroundWithTilesAndGradient> background = Background(true, false);
    QethGames::Kiln::RunLoadPass(background.get());
    // The two tile colours have no node to go to and are dropped; the panel still gets its own.
    background->SetColors(kRed, kBlue, kBlue, kBlue);
    EXPECT_EQ(background->GetColorNode()->getBackgroundEndColor(), kiln::Color3B(0, 0, 255));
    EXPECT_EQ(background->GetTilesNode(), nullptr);

    // Nodes of the names but of other classes are not taken.
    RefPtr<BackgroundWithTilesAndGradient> impostor(BackgroundWithTilesAndGradient::create());
    Node* fake = Node::create();
    // The name matches but the class is a plain Node, so the lookup must also check the type.
    fake->setName("Tiles");
    impostor->addChild(fake);
    QethGames::Kiln::RunLoadPass(impostor.get());
    EXPECT_EQ(impostor->GetTilesNode(), nullptr);
    // Nothing is compared here: the call only has to return with neither node present.
    impostor->SetColors(kRed, kRed, kRed, kRed);
}

TEST_F(BackgroundsTest, ALayoutsGradientTakesTheColoursAndTheirAlphas)
{
    RefPtr<Layout> panel(Layout::create());
    SetLayoutGradientColors(panel.get(), kRed, Color4B(0, 255, 0, 7));
    EXPECT_EQ(panel->getBackgroundEndColor(), kiln::Color3B(0, 255, 0)) << "stored without a gradient layer";
    panel->setBackgroundColorType(Layout::BackgroundColorType::GRADIENT);
    // Repeated now that the renderer exists, because the alpha 7 can be read only from there.
    SetLayoutGradientColors(panel.get(), kRed, Color4B(0, 255, 0, 7));
    EXPECT_EQ(panel->getBackgroundGradientRenderer()->getEndColor(), kiln::Color3B(0, 255, 0));
    EXPECT_EQ(panel->getBackgroundGradientRenderer()->getEndOpacity(), 7);
}

} // namespace
} // namespace Velmora::KilnStudio
