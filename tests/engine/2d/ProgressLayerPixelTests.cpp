// Progress timers and colour layers on headless OpenGL: a radial timer covers the quarters its
// percentage has swept clockwise from twelve o'clock, a bar exactly its share from the midpoint; a colour
// layer covers its rectangle and blends by its alpha; a gradient runs from its start to its end colour.

#include <string>
#include <vector>

#include "engine/2d/LayerColor.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/Sprite.h"
#include "engine/platform/Image.h"
#include "engine/renderer/TextureCache.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"

namespace kiln::testing
{
namespace
{

constexpr int kProgressSize = 64;

class ProgressLayerPixelTest : public OffscreenPixelTest
{
protected:
    ProgressLayerPixelTest() : OffscreenPixelTest(kProgressSize) {}

    // A white 32 x 32 sprite in a timer centred on the target: it covers 16..48 on both axes.
    ProgressTimer* timer()
    {
        const std::vector<std::uint8_t> white(32 * 32 * 4, 255);
        auto image = RefPtr<Image>::adopt(new Image());
        EXPECT_TRUE(
            image->initWithRawData(white.data(), static_cast<long long>(white.size()), 32, 32, 8, false));
        Texture2D* texture = director->getTextureCache()->addImageForKey(image.get(), "white32");
        ProgressTimer* progress = ProgressTimer::create(Sprite::createWithTexture(texture));
        progress->setPosition(32, 32);
        return progress;
    }

    // "" when the pixels inside the 32 x 32 square at (16, 16) are white exactly where `covered` says.
    template <typename Covered>
    static std::string coverage(const backend::PixelBuffer& pixels, Covered covered)
    {
        for (int y = 16; y < 48; ++y)
        {
            for (int x = 16; x < 48; ++x)
            {
                // Pixels next to the sweep's edge are partly covered: only the clear ones count.
                const int c = covered(x, y);
                if (c < 0)
                    continue;
                const Color4B got = pixelAt(pixels, x, y);
                if (got != (c != 0 ? kWhite : kBlack))
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                           std::to_string(got.r);
            }
        }
        return "";
    }
};

TEST_F(ProgressLayerPixelTest, ARadialTimerCoversTheQuartersItHasSwept)
{
    ProgressTimer* progress = timer();
    progress->setType(ProgressTimer::Type::RADIAL);
    const struct
    {
        float percentage;
        // Which quarters are covered: top right, bottom right, bottom left, top left.
        bool quarters[4];
    } cases[] = {{0, {false, false, false, false}},
                 {25, {true, false, false, false}},
                 {50, {true, true, false, false}},
                 {100, {true, true, true, true}}};
    for (const auto& c : cases)
    {
        progress->setPercentage(c.percentage);
        const backend::PixelBuffer pixels = frame(progress, "progress_radial");
        const std::string wrong = coverage(pixels,
                                           [&](int x, int y)
                                           {
                                               // The pixels touching the quarter lines are partly covered.
                                               if (x == 31 || x == 32 || y == 31 || y == 32)
                                                   return -1;
                                               const bool right = x >= 32;
                                               const bool top = y >= 32;
                                               const int quarter = right ? (top ? 0 : 1) : (top ? 3 : 2);
                                               return c.quarters[quarter] ? 1 : 0;
                                           });
        EXPECT_EQ(wrong, "") << c.percentage << " %";
        EXPECT_EQ(pixelAt(pixels, 8, 8), kBlack) << "nothing outside the sprite";
    }
}

TEST_F(ProgressLayerPixelTest, ABarCoversExactlyItsShareFromTheMidpoint)
{
    ProgressTimer* progress = timer();
    progress->setType(ProgressTimer::Type::BAR);
    const struct
    {
        Vec2 midpoint;
        Vec2 rate;
        float percentage;
        int x0, x1, y0, y1; // the covered rectangle
    } cases[] = {
        {{0, 0}, {1, 0}, 25, 16, 24, 16, 48},       // from the left edge, horizontally
        {{0.5f, 0.5f}, {1, 0}, 50, 24, 40, 16, 48}, // from the centre both ways
        {{0, 1}, {0, 1}, 25, 16, 48, 40, 48},       // down from the top edge
        {{0, 0}, {1, 0}, 100, 16, 48, 16, 48},      {{0, 0}, {1, 0}, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        progress->setMidpoint(c.midpoint);
        progress->setBarChangeRate(c.rate);
        progress->setPercentage(c.percentage);
        const backend::PixelBuffer pixels = frame(progress, "progress_bar");
        EXPECT_EQ(coverage(pixels, [&](int x, int y)
                           { return x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1 ? 1 : 0; }),
                  "")
            << c.percentage << " % from (" << c.midpoint.x << ", " << c.midpoint.y << ")";
    }
}

TEST_F(ProgressLayerPixelTest, ATimersColourReachesThePixelsAtOnce)
{
    ProgressTimer* progress = timer();
    progress->setType(ProgressTimer::Type::BAR);
    progress->setMidpoint(Vec2(0, 0));
    progress->setBarChangeRate(Vec2(1, 0));
    progress->setPercentage(100);
    (void)frame(progress, "progress_colour_before");
    progress->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(pixelAt(frame(progress, "progress_colour"), 30, 30), Color4B(255, 0, 0, 255));
}

TEST_F(ProgressLayerPixelTest, AColourLayerCoversItsRectangleAndBlendsByItsAlpha)
{
    LayerColor* green = LayerColor::create(Color4B(0, 255, 0, 255), 40, 20);
    green->setPosition(8, 12);
    // Red at half opacity over the green's right part and the black beside it.
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 128), 16, 8);
    red->setPosition(32, 4); // in the green's space: 40..56 by 16..24 on the target
    green->addChild(red);
    const backend::PixelBuffer pixels = frame(green, "layer_color");
    EXPECT_EQ(pixelAt(pixels, 8, 12), Color4B(0, 255, 0, 255));
    EXPECT_EQ(pixelAt(pixels, 47, 31), Color4B(0, 255, 0, 255));
    EXPECT_EQ(pixelAt(pixels, 48, 12), kBlack);
    EXPECT_EQ(pixelAt(pixels, 7, 12), kBlack);
    EXPECT_EQ(pixelAt(pixels, 8, 32), kBlack);
    // The white texture is not premultiplied: (255, 0, 0, 128) blends by source alpha a = 128 / 255 and
    // 1 - a, alpha too: over green 255 a, 255 (1 - a), alpha 128 a + 255 (1 - a) = 191; over black likewise.
    EXPECT_EQ(pixelAt(pixels, 44, 20), Color4B(128, 127, 0, 191));
    EXPECT_EQ(pixelAt(pixels, 50, 20), Color4B(128, 0, 0, 191));
    EXPECT_EQ(pixelAt(pixels, 56, 20), kBlack);
}

TEST_F(ProgressLayerPixelTest, AGradientRunsFromItsStartColourToItsEndColourAlongTheVector)
{
    LayerGradient* gradient = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
    ASSERT_NE(gradient, nullptr);
    gradient->setContentSize(Size(kProgressSize, kProgressSize));
    // The default vector (0, -1) runs downwards: red along the top edge, blue along the bottom.
    backend::PixelBuffer pixels = frame(gradient, "layer_gradient");
    for (int y : {0, 16, 32, 48, 63})
    {
        const float t = (static_cast<float>(y) + 0.5f) / kProgressSize; // red's share at the pixel's centre
        const Color4B got = pixelAt(pixels, 20, y);
        EXPECT_NEAR(got.r, 255 * t, 2) << "row " << y;
        EXPECT_NEAR(got.b, 255 * (1 - t), 2) << "row " << y;
        EXPECT_EQ(got.g, 0);
        EXPECT_EQ(pixelAt(pixels, 50, y), got) << "constant across each row";
    }

    gradient->setVector(Vec2(1, 0));
    pixels = frame(gradient, "layer_gradient_across");
    const Color4B left = pixelAt(pixels, 0, 30);
    const Color4B right = pixelAt(pixels, 63, 30);
    EXPECT_NEAR(left.r, 255 * (1 - 0.5f / kProgressSize), 2) << "red on the left";
    EXPECT_NEAR(right.b, 255 * (1 - 0.5f / kProgressSize), 2) << "blue on the right";
}

} // namespace
} // namespace kiln::testing
