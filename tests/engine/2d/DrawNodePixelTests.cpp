// Draw-node geometry rendered on headless OpenGL (Mesa) into an offscreen target and read back.
#include "engine/2d/DrawNode.h"

#include <cstdlib>
#include <string>

#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/RenderTarget.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace
{
using namespace kiln;
using kiln::testing::SceneGraphTest;

constexpr int kSize = 32;

class DrawNodePixelTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        ASSERT_TRUE(kiln::test::useOpenGLDevice(kSize, kSize)) << "no headless OpenGL context";
        attachView(kSize, kSize);
        director->setProjection(Director::Projection::_2D);
        backend::Device* device = backend::Device::getInstance();
        backend::TextureDescriptor descriptor;
        descriptor.textureUsage = backend::TextureUsage::RENDER_TARGET;
        descriptor.width = kSize;
        descriptor.height = kSize;
        color = RefPtr<backend::TextureBackend>::adopt(device->newTexture(descriptor));
        target = RefPtr<backend::RenderTarget>::adopt(
            device->newRenderTarget(backend::TargetBufferFlags::COLOR0, color.get(), nullptr, nullptr));
        renderer = director->getRenderer();
        renderer->init();
        renderer->setViewport(0, 0, kSize, kSize);
    }
    void TearDown() override
    {
        target = nullptr;
        color = nullptr;
        SceneGraphTest::TearDown();
        kiln::test::releaseDevice();
    }

    // Renders the node over opaque black into the target and reads the target back.
    backend::PixelBuffer frame(Node* node, const char* name)
    {
        renderer->beginFrame();
        renderer->setRenderTarget(target.get());
        renderer->clear(backend::TargetBufferFlags::COLOR0, Color4F(0, 0, 0, 1), 1, 0, -1000);
        node->visit(renderer, Mat4::IDENTITY, 0);
        renderer->render();
        renderer->endFrame();
        auto commands =
            RefPtr<backend::CommandBuffer>::adopt(backend::Device::getInstance()->newCommandBuffer());
        backend::PixelBuffer pixels;
        EXPECT_TRUE(commands->beginFrame());
        commands->capture(target.get(), [&](const backend::PixelBuffer& captured) { pixels = captured; });
        commands->endFrame();
        if (const char* folder = std::getenv("VELMORA_FRAME_DIR"); folder != nullptr)
            kiln::test::writePng(std::string(folder) + "/" + name + ".png", pixels);
        return pixels;
    }

    RefPtr<backend::TextureBackend> color;
    RefPtr<backend::RenderTarget> target;
    Renderer* renderer = nullptr;
};

// The RGBA bytes of pixel (x, y), y counted from the bottom as the projection counts points.
Color4B pixelAt(const backend::PixelBuffer& pixels, int x, int y)
{
    const unsigned char* p = pixels.data.getBytes() + (static_cast<std::size_t>(y) * pixels.width + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

TEST_F(DrawNodePixelTest, ASolidRectCoversExactlyItsPixels)
{
    DrawNode* node = DrawNode::create();
    const Vec2 rect[] = {{4, 8}, {20, 8}, {20, 14}, {4, 14}};
    node->drawPolygon(rect, 4, Color4B(0, 0, 255, 255), 0, Color4B());
    const backend::PixelBuffer pixels = frame(node, "draw-node-rect");
    ASSERT_EQ(pixels.width, kSize);
    ASSERT_EQ(pixels.height, kSize);
    // Rows may come bottom-up or top-down: the rect spans rows 8..13 from one side or the other.
    const bool bottomUp = pixelAt(pixels, 4, 8) == Color4B(0, 0, 255, 255);
    int covered = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const int row = bottomUp ? y : kSize - 1 - y;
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
    const Vec2 rect[] = {{0, 0}, {kSize, 0}, {kSize, kSize}, {0, kSize}};
    // The program scales the colour by its alpha and the opacity: red of alpha 128 at opacity 128 gives
    // 255 x 128/255 x 128/255 = 64 with blend one, one minus source alpha over black.
    node->drawPolygon(rect, 4, Color4B(255, 0, 0, 128), 0, Color4B());
    node->setOpacity(128);
    const Color4B centre = pixelAt(frame(node, "draw-node-opacity"), kSize / 2, kSize / 2);
    EXPECT_NEAR(centre.r, 64, 1);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 0);
}

} // namespace
