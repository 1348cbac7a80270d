// Sprites drawn on headless OpenGL (Mesa) into an off-screen target and read back: texels land where the
// sprite's geometry puts them.

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/2d/LabelAtlas.h"
#include "engine/2d/Sprite.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/RenderTarget.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace
{
using namespace kiln;
using kiln::testing::SceneGraphTest;

constexpr int kSize = 64;

class SpritePixelTest : public SceneGraphTest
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

    Texture2D* texture(int width, int height, const std::vector<std::uint8_t>& rgba, const std::string& key)
    {
        auto image = RefPtr<Image>::adopt(new Image());
        EXPECT_TRUE(image->initWithRawData(rgba.data(), static_cast<long long>(rgba.size()), width, height, 8, false));
        Texture2D* result = director->getTextureCache()->addImageForKey(image.get(), key);
        result->useNearestFiltering();
        return result;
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
        auto commands = RefPtr<backend::CommandBuffer>::adopt(backend::Device::getInstance()->newCommandBuffer());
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

// The RGBA bytes of pixel (x, y), y counted from the bottom as the projection counts points; read-backs
// come top row first.
Color4B pixelAt(const backend::PixelBuffer& pixels, int x, int y)
{
    const std::size_t row = static_cast<std::size_t>(pixels.height - 1 - y);
    const unsigned char* p = pixels.data.getBytes() + (row * pixels.width + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

TEST_F(SpritePixelTest, ASpriteShowsItsTexelsWhereTheyFall)
{
    // Rows top first: red, green over blue, white.
    const std::vector<std::uint8_t> texels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    Sprite* sprite = Sprite::createWithTexture(texture(2, 2, texels, "four"));
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(8, 8);
    sprite->setScale(16); // each texel 16 x 16 pixels, the sprite from 8 to 40
    backend::PixelBuffer pixels = frame(sprite, "sprite_texels");
    ASSERT_EQ(pixels.width, kSize);
    EXPECT_EQ(pixelAt(pixels, 16, 32), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(pixels, 32, 32), Color4B(0, 255, 0, 255));
    EXPECT_EQ(pixelAt(pixels, 16, 16), Color4B(0, 0, 255, 255));
    EXPECT_EQ(pixelAt(pixels, 32, 16), Color4B(255, 255, 255, 255));
    EXPECT_EQ(pixelAt(pixels, 8, 8), Color4B(0, 0, 255, 255)) << "the first pixel is covered";
    EXPECT_EQ(pixelAt(pixels, 40, 40), Color4B(0, 0, 0, 255)) << "the pixel past the last is not";

    sprite->setFlippedX(true);
    pixels = frame(sprite, "sprite_flipped");
    EXPECT_EQ(pixelAt(pixels, 16, 32), Color4B(0, 255, 0, 255));
    EXPECT_EQ(pixelAt(pixels, 32, 16), Color4B(0, 0, 255, 255));
}

TEST_F(SpritePixelTest, ACharacterMapLabelDrawsOneCellPerCharacter)
{
    // Two 1 x 1 cells: 'A' red, 'B' green.
    const std::vector<std::uint8_t> cells = {255, 0, 0, 255, 0, 255, 0, 255};
    LabelAtlas* label = LabelAtlas::create("BA", texture(2, 1, cells, "cells"), 1, 1, 'A');
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(8, 8);
    label->setScale(8); // each cell 8 x 8 pixels
    const backend::PixelBuffer pixels = frame(label, "label_atlas");
    EXPECT_EQ(pixelAt(pixels, 12, 12), Color4B(0, 255, 0, 255)) << "'B' first";
    EXPECT_EQ(pixelAt(pixels, 20, 12), Color4B(255, 0, 0, 255)) << "then 'A'";
    EXPECT_EQ(pixelAt(pixels, 28, 12), Color4B(0, 0, 0, 255)) << "nothing past the text";
}

} // namespace
