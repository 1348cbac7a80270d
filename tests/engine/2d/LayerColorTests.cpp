/*
 * Checks the quads of plain and gradient colour layers. A layer stretches one shared white texture
 * over its size and keeps its look in the four corner colours, so the tests change size, colour,
 * opacity or direction and then read the corners back. Colours stay straight, with the opacity in
 * the alpha alone. The fixture attaches a window of 320 x 480, from which a layer created without
 * a size takes its own.
 */
#include "engine/2d/LayerColor.h"
#include "tests/engine/2d/SpriteTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;

class LayerColorTest : public SpriteTest
{
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        attachView(320, 480);
    }
};

TEST_F(LayerColorTest, StartsTransparentOverTheWindowWithItsCornerAtItsPosition)
{
    LayerColor* layer = LayerColor::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize(), Size(320, 480));
    EXPECT_EQ(layer->getQuad().tl.colors, Color4B(0, 0, 0, 0)) << "nothing shows until coloured";
    EXPECT_EQ(layer->getTexture(), director->getTextureCache()->getTextureForKey(Sprite::WHITE_TEXTURE_KEY));

    layer->setPosition(10, 20);
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The anchor reads 0.5 but does not shift the layer. A node that honoured it would start at
    // (10 - 160, 20 - 240) = (-150, -220).
    EXPECT_EQ(layer->getBoundingBox().origin, Vec2(10, 20));

    layer->setColor(Color3B(255, 0, 0));
    layer->setOpacity(128);
    EXPECT_EQ(layer->getQuad().br.colors, Color4B(255, 0, 0, 128));
}

TEST_F(LayerColorTest, ResizingStretchesTheWhiteTexture)
{
    LayerColor* layer = LayerColor::create(Color4B(1, 2, 3, 4), 40, 30);
    EXPECT_THAT(xy(layer->getQuad().tr), ElementsAre(40, 30));
    layer->setContentSize(Size(100, 50));
    EXPECT_THAT(xy(layer->getQuad().bl), ElementsAre(0, 0));
    EXPECT_THAT(xy(layer->getQuad().tr), ElementsAre(100, 50));
    // The texture coordinates stay at the texture's edges whatever the size, so the image is
    // stretched and not repeated. v is 1 at the bottom, as it counts downwards.
    EXPECT_EQ(layer->getQuad().tr.texCoords.u, 1.0f);
    EXPECT_EQ(layer->getQuad().bl.texCoords.v, 1.0f);
}

TEST_F(LayerColorTest, GradientCornersFollowTheVector)
{
    struct Case
    {
        // The direction from the start colour to the end colour. A corner's colour depends on how
        // far along it the corner lies: for (1, 1) the bottom left is the start, the top right the
        // end, and the other two are halfway, 255 / 2 = 127.5, truncated to 127.
        Vec2 vector;
        Color4B bl, br, tl, tr;
    };
    const Color4B red(255, 0, 0, 255);
    const Color4B blue(0, 0, 255, 255);
    const Case cases[] = {
        {Vec2(0, -1), blue, blue, red, red}, // the default: start at the top
        {Vec2(1, 0), red, blue, red, blue},
        {Vec2(1, 1), red, Color4B(127, 0, 127, 255), Color4B(127, 0, 127, 255), blue},
    };
    for (const Case& c : cases)
    {
        LayerGradient* gradient = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
        ASSERT_NE(gradient, nullptr);
        gradient->setVector(c.vector);
        const TexturedQuad& q = gradient->getQuad();
        SCOPED_TRACE(::testing::Message() << "vector " << c.vector.x << ", " << c.vector.y);
        EXPECT_EQ(q.bl.colors, c.bl);
        EXPECT_EQ(q.br.colors, c.br);
        EXPECT_EQ(q.tl.colors, c.tl);
        EXPECT_EQ(q.tr.colors, c.tr);
    }
}

TEST_F(LayerColorTest, AZeroVectorKeepsTheCornersAndOpacityScalesBothEnds)
{
    LayerGradient* gradient = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 200));
    // A copy, since a reference would follow the layer's quad and compare it with itself.
    const TexturedQuad before = gradient->getQuad();
    // A zero vector names no direction, so the corners keep the colours they had.
    gradient->setVector(Vec2(0, 0));
    EXPECT_EQ(gradient->getQuad().tl.colors, before.tl.colors);
    EXPECT_EQ(gradient->getQuad().bl.colors, before.bl.colors);

    gradient->setVector(Vec2(0, -1));
    gradient->setOpacity(128);
    EXPECT_EQ(gradient->getQuad().tl.colors, Color4B(255, 0, 0, 128)) << "255 x 128 / 255";
    EXPECT_EQ(gradient->getQuad().bl.colors, Color4B(0, 0, 255, 100)) << "200 x 128 / 255";
    EXPECT_EQ(gradient->getDescription(), "<LayerGradient | Tag = -1>");

    // The layer's opacity of 128 still applies to ends changed later: the new end has 255 x 128 /
    // 255 = 128, and the start 0 x 128 / 255 = 0.
    gradient->setEndColor(Color3B(0, 255, 0));
    gradient->setEndOpacity(255);
    gradient->setStartOpacity(0);
    EXPECT_EQ(gradient->getQuad().bl.colors, Color4B(0, 255, 0, 128));
    EXPECT_EQ(gradient->getQuad().tl.colors, Color4B(255, 0, 0, 0));
}

} // namespace
} // namespace kiln::testing
