/*
 * Checks how an atlas node divides its texture into items and how opacity and colour combine.
 * Textures are set up under a name with the fixture's texture() helper, and nodes are then created
 * from that name.
 */
#include "engine/2d/AtlasNode.h"
#include "engine/renderer/TextureAtlas.h"
#include "tests/engine/2d/SpriteTestSupport.h"

namespace kiln::testing
{
namespace
{

class AtlasNodeTest : public SpriteTest
{
};

TEST_F(AtlasNodeTest, CountsTheItemsThatFitTheTexture)
{
    // Only whole items count: 256 / 17 is about 15.06, which gives 15. An item wider than the
    // texture gives 0 per row, yet the node is still created.
    const struct
    {
        int width, height, perRow, perColumn;
    } cases[] = {{16, 32, 16, 2}, {17, 32, 15, 2}, {256, 64, 1, 1}, {300, 64, 0, 1}};
    texture(256, 64, "digits.png");
    for (const auto& c : cases)
    {
        AtlasNode* node = AtlasNode::create("digits.png", c.width, c.height, 5);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getItemsPerRow(), c.perRow) << c.width;
        EXPECT_EQ(node->getItemsPerColumn(), c.perColumn) << c.height;
        EXPECT_EQ(node->getQuadsToDraw(), 5u);
        EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 5u);
    }
    EXPECT_EQ(AtlasNode::create("missing.png", 16, 16, 1), nullptr);
}

TEST_F(AtlasNodeTest, OpacityModifiesTheColourOfPremultipliedTexturesOnly)
{
    AtlasNode* straight = AtlasNode::create("straight.png", 8, 8, 1);
    ASSERT_EQ(straight, nullptr) << "not cached yet";
    texture(64, 64, "straight.png", false);
    texture(64, 64, "premultiplied.png", true);

    straight = AtlasNode::create("straight.png", 8, 8, 1);
    EXPECT_EQ(straight->getBlendFunc().src, backend::BlendFactor::SRC_ALPHA);
    EXPECT_EQ(straight->getBlendFunc().dst, backend::BlendFactor::ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(straight->isOpacityModifyRGB());
    straight->setOpacity(128);
    straight->setColor(Color3B(200, 100, 50));
    // The colour stays as set, because the SRC_ALPHA blend factor applies the opacity when
    // drawing.
    EXPECT_EQ(straight->getDisplayedColor(), Color3B(200, 100, 50));

    AtlasNode* premultiplied = AtlasNode::create("premultiplied.png", 8, 8, 1);
    EXPECT_EQ(premultiplied->getBlendFunc().src, backend::BlendFactor::ONE);
    EXPECT_TRUE(premultiplied->isOpacityModifyRGB());
    premultiplied->setOpacity(128);
    premultiplied->setColor(Color3B(200, 100, 50));
    // The channels are scaled by 128 / 255: 200 becomes about 100.4 and shows as 100, 100 gives 50
    // and 50 gives 25.
    EXPECT_EQ(premultiplied->getDisplayedColor(), Color3B(100, 50, 25));
    EXPECT_EQ(premultiplied->getColor(), Color3B(200, 100, 50)) << "the colour as set";
    // The new displayed colour comes from the colour as set, not from the dimmed one, so full
    // opacity restores it exactly.
    premultiplied->setOpacity(255);
    EXPECT_EQ(premultiplied->getDisplayedColor(), Color3B(200, 100, 50)) << "an opacity change recolours";
}

} // namespace
} // namespace kiln::testing
