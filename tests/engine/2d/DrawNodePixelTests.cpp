// Draw-node geometry rendered on headless OpenGL (Mesa) into an off-screen target and read back.
#include "engine/2d/DrawNode.h"

#include "tests/engine/2d/OffscreenPixelTestSupport.h"

namespace
{
using namespace kiln;
using kiln::testing::OffscreenPixelTest;

constexpr int kDrawSize = 32;

class DrawNodePixelTest : public OffscreenPixelTest
{
protected:
    DrawNodePixelTest() : OffscreenPixelTest(kDrawSize) {}
};

TEST_F(DrawNodePixelTest, ASolidRectCoversExactlyItsPixels)
{
    DrawNode* node = DrawNode::create();
    const Vec2 rect[] = {{4, 8}, {20, 8}, {20, 14}, {4, 14}};
    node->drawPolygon(rect, 4, Color4B(0, 0, 255, 255), 0, Color4B());
    const backend::PixelBuffer pixels = frame(node, "draw-node-rect");
    ASSERT_EQ(pixels.width, kDrawSize);
    ASSERT_EQ(pixels.height, kDrawSize);
    // Rows may come bottom-up or top-down: the rect spans rows 8..13 from one side or the other.
    const bool bottomUp = pixelAt(pixels, 4, 8) == Color4B(0, 0, 255, 255);
    int covered = 0;
    for (int y = 0; y < kDrawSize; ++y)
        for (int x = 0; x < kDrawSize; ++x)
        {
            const int row = bottomUp ? y : kDrawSize - 1 - y;
            const bool inside = x >= 4 && x < 20 && row >= 8 && row < 14;
            const Color4B expected = inside ? Color4B(0, 0, 255, 255) : Color4B(0, 0, 0, 255);
            const Color4B actual = pixelAt(pixels, x, y);
            covered += actual == Color4B(0, 0, 255, 255) ? 1 : 0;
            EXPECT_EQ(actual, expected) << "pixel " << x << ", " << row;
        }
    EXPECT_EQ(covered, 16 * 6);
}

TEST_F(DrawNodePixelTest, OpacityAndPremultipliedColoursBlendOverTheBackground)
{
    DrawNode* node = DrawNode::create();
    const Vec2 rect[] = {{0, 0}, {kDrawSize, 0}, {kDrawSize, kDrawSize}, {0, kDrawSize}};
    // The program scales the colour by its alpha and the opacity: red of alpha 128 at opacity 128 gives
    // 255 x 128/255 x 128/255 = 64 with blend one, one minus source alpha over black.
    node->drawPolygon(rect, 4, Color4B(255, 0, 0, 128), 0, Color4B());
    node->setOpacity(128);
    const Color4B centre = pixelAt(frame(node, "draw-node-opacity"), kDrawSize / 2, kDrawSize / 2);
    EXPECT_NEAR(centre.r, 64, 1);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 0);
}

} // namespace
