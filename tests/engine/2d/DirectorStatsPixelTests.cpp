// The director's frame on headless OpenGL with the statistics display on: the scene draws into the
// view's viewport and the three statistics labels show their glyph cells over it at the bottom left.

#include <gtest/gtest.h>

#include <string>

#include "engine/2d/LabelAtlas.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/StatsTexture.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/Device.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace kiln::testing
{
namespace
{

constexpr int kWidth = 256;
constexpr int kHeight = 128;

// The glyph image's cells: 12 x 32 pixels, characters from '.' on, row by row.
constexpr int kCellWidth = 12;
constexpr int kCellHeight = 32;

struct Rgba
{
    int r = 0, g = 0, b = 0, a = 0;
};

class DirectorStatsPixelTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        ASSERT_TRUE(kiln::test::useOpenGLDevice(kWidth, kHeight)) << "no headless OpenGL context";
        attachView(kWidth, kHeight);
        glyphs = RefPtr<Image>::adopt(newStatsGlyphImage());
        ASSERT_NE(glyphs, nullptr);
    }

    void TearDown() override
    {
        glyphs = nullptr;
        SceneGraphTest::TearDown();
        kiln::test::releaseDevice();
    }

    // Runs `frames` director frames and reads the last one back as it leaves for the view (rows top first).
    backend::PixelBuffer runFrames(Scene* scene, int frames)
    {
        director->runWithScene(scene);
        backend::PixelBuffer pixels;
        int frame = 0;
        EventListenerCustom* listener = director->getEventDispatcher()->addCustomEventListener(
            Director::EVENT_AFTER_DRAW,
            [&](EventCustom*)
            {
                if (++frame != frames)
                    return;
                director->getRenderer()->getCommandBuffer()->capture(
                    nullptr, [&](const backend::PixelBuffer& captured) { pixels = captured; });
            });
        for (int i = 0; i < frames; ++i)
        {
            // The drawable a frame takes must be readable (a read-back makes it drawing-only again).
            if (i == frames - 1)
                backend::Device::getInstance()->setFrameBufferOnly(false);
            director->mainLoop(0.1f);
        }
        director->getEventDispatcher()->removeEventListener(listener);
        if (const char* folder = std::getenv("VELMORA_FRAME_DIR"); folder != nullptr)
            kiln::test::writePng(std::string(folder) + "/director-stats.png", pixels);
        return pixels;
    }

    // The glyph image's texel of `ch` at (x, y) inside its cell, y from the cell's top; cells past the
    // image's rows (the space) sample its transparent last row.
    Rgba glyphTexel(char ch, int x, int y) const
    {
        const int perRow = glyphs->getWidth() / kCellWidth;
        const int cell = (static_cast<unsigned char>(ch) - '.') & 0xFF;
        const int u = (cell % perRow) * kCellWidth + x;
        int v = (cell / perRow) * kCellHeight + y;
        if (v >= glyphs->getHeight())
            v = glyphs->getHeight() - 1;
        const unsigned char* p =
            glyphs->getData() + (static_cast<std::size_t>(v) * glyphs->getWidth() + u) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // A label's text drawn with its bottom-left corner at (0, bottom), one cell per byte, pixel for texel.
    void paintLabel(std::vector<Rgba>& frame, const std::string& text, int bottom) const
    {
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            for (int y = 0; y < kCellHeight; ++y)
            {
                for (int x = 0; x < kCellWidth; ++x)
                {
                    const int px = static_cast<int>(i) * kCellWidth + x;
                    const int py = bottom + kCellHeight - 1 - y;
                    if (px >= kWidth || py >= kHeight)
                        continue;
                    const Rgba texel = glyphTexel(text[i], x, y);
                    Rgba& out = frame[static_cast<std::size_t>(py) * kWidth + px];
                    // Premultiplied over what is there: source + destination x (1 - source alpha).
                    out.r = texel.r + out.r * (255 - texel.a) / 255;
                    out.g = texel.g + out.g * (255 - texel.a) / 255;
                    out.b = texel.b + out.b * (255 - texel.a) / 255;
                    out.a = texel.a + out.a * (255 - texel.a) / 255;
                }
            }
        }
    }

    RefPtr<Image> glyphs;
};

TEST_F(DirectorStatsPixelTest, TheStatisticsLabelsShowOverTheSceneAtTheBottomLeft)
{
    director->setStatsDisplay(true);
    Scene* scene = Scene::create();
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 255), 40, 30);
    layer->setPosition(Vec2(200, 90));
    scene->addChild(layer);
    const backend::PixelBuffer pixels = runFrames(scene, 3);
    ASSERT_EQ(pixels.width, kWidth);
    ASSERT_EQ(pixels.height, kHeight);

    LabelAtlas* rate = director->getFPSLabel();
    LabelAtlas* calls = director->getDrawnBatchesLabel();
    LabelAtlas* vertices = director->getDrawnVerticesLabel();
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->getString(), "00.0") << "no refresh before half a second";
    EXPECT_EQ(calls->getString(), "GL calls:     1") << "the layer's one draw";
    EXPECT_EQ(vertices->getString(), "GL verts:     6") << "its six indices";

    // Over the director's opaque black: the layer, then the three labels 22 points apart.
    std::vector<Rgba> expected(static_cast<std::size_t>(kWidth) * kHeight, Rgba{0, 0, 0, 255});
    for (int y = 90; y < 120; ++y)
        for (int x = 200; x < 240; ++x)
            expected[static_cast<std::size_t>(y) * kWidth + x] = {0, 0, 255, 255};
    paintLabel(expected, rate->getString(), 0);
    paintLabel(expected, calls->getString(), 22);
    paintLabel(expected, vertices->getString(), 44);

    int glyphPixels = 0;
    int wrong = 0;
    std::string firstWrong;
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const Rgba& want = expected[static_cast<std::size_t>(y) * kWidth + x];
            const unsigned char* got =
                pixels.data.getBytes() + (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4;
            glyphPixels += want.r == 255 && want.g == 255;
            const bool near = std::abs(got[0] - want.r) <= 2 && std::abs(got[1] - want.g) <= 2 &&
                              std::abs(got[2] - want.b) <= 2 && std::abs(got[3] - want.a) <= 2;
            if (!near && wrong++ == 0)
                firstWrong = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                             std::to_string(got[0]) + "," + std::to_string(got[1]) + "," +
                             std::to_string(got[2]) + "," + std::to_string(got[3]) + ", wanted " +
                             std::to_string(want.r) + "," + std::to_string(want.g) + "," +
                             std::to_string(want.b) + "," + std::to_string(want.a);
        }
    }
    EXPECT_GT(glyphPixels, 500) << "the case has glyphs to find";
    EXPECT_EQ(wrong, 0) << "first: " << firstWrong;
}

} // namespace
} // namespace kiln::testing
