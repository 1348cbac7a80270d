// Render textures on headless OpenGL: what is drawn between begin and end lands in the texture, reads
// back where it was drawn and shows upright through the texture's sprite; the queued switches put the
// director's matrices, the viewport and the target back.

#include <string>

#include "engine/2d/LayerColor.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "tests/engine/2d/OffscreenPixelTestSupport.h"

namespace kiln::testing
{
namespace
{

constexpr int kTextureSize = 64;

class RenderTexturePixelTest : public OffscreenPixelTest
{
protected:
    RenderTexturePixelTest() : OffscreenPixelTest(kTextureSize) {}

    // The render texture's colour texture, rows top first.
    backend::PixelBuffer readBack(RenderTexture* texture)
    {
        auto commands =
            RefPtr<backend::CommandBuffer>::adopt(backend::Device::getInstance()->newCommandBuffer());
        backend::PixelBuffer pixels;
        EXPECT_TRUE(commands->beginFrame());
        commands->capture(texture->getRenderTarget(),
                          [&](const backend::PixelBuffer& captured) { pixels = captured; });
        commands->endFrame();
        return pixels;
    }

    // The RGBA bytes of texture pixel (x, y), y from the bottom as points count.
    static Color4B texel(const backend::PixelBuffer& pixels, int x, int y) { return pixelAt(pixels, x, y); }
};

TEST_F(RenderTexturePixelTest, WhatIsDrawnBetweenBeginAndEndLandsInTheTextureAndShowsThroughItsSprite)
{
    RefPtr<RenderTexture> texture(RenderTexture::create(32, 32));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getTexture()->getPixelWidth(), 32);
    // Red in the bottom-left quarter of the texture, green in its top-right corner, over clear blue.
    RefPtr<LayerColor> red(LayerColor::create(Color4B(255, 0, 0, 255), 16, 16));
    RefPtr<LayerColor> green(LayerColor::create(Color4B(0, 255, 0, 255), 8, 8));
    green->setPosition(24, 24);
    // The sprite shows the texture at (16, 16) on the screen.
    texture->setPosition(32, 32);

    const Mat4 projection = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    const backend::PixelBuffer screen = frame(
        [&]
        {
            texture->beginWithClear(0, 0, 1, 1);
            red->visit(renderer, Mat4::IDENTITY, 0);
            green->visit(renderer, Mat4::IDENTITY, 0);
            texture->end();
            texture->visit(renderer, Mat4::IDENTITY, 0);
        },
        "render_texture_screen");
    EXPECT_EQ(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION), projection);
    EXPECT_EQ(renderer->getRenderTarget(), target.get()) << "the target of before is current again";
    EXPECT_EQ(renderer->getViewport().w, static_cast<unsigned int>(kTextureSize));

    const backend::PixelBuffer drawn = readBack(texture.get());
    ASSERT_EQ(drawn.width, 32);
    ASSERT_EQ(drawn.height, 32);
    if (const char* folder = std::getenv("VELMORA_FRAME_DIR"); folder != nullptr)
        kiln::test::writePng(std::string(folder) + "/render_texture.png", drawn);
    EXPECT_EQ(texel(drawn, 0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(texel(drawn, 15, 15), Color4B(255, 0, 0, 255));
    EXPECT_EQ(texel(drawn, 16, 15), Color4B(0, 0, 255, 255)) << "the clear colour";
    EXPECT_EQ(texel(drawn, 24, 24), Color4B(0, 255, 0, 255));
    EXPECT_EQ(texel(drawn, 31, 31), Color4B(0, 255, 0, 255));
    EXPECT_EQ(texel(drawn, 23, 31), Color4B(0, 0, 255, 255));

    // On the screen the sprite covers 16..48 on both axes, upright.
    EXPECT_EQ(pixelAt(screen, 16, 16), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(screen, 31, 31), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(screen, 44, 44), Color4B(0, 255, 0, 255));
    EXPECT_EQ(pixelAt(screen, 36, 20), Color4B(0, 0, 255, 255));
    EXPECT_EQ(pixelAt(screen, 15, 15), kBlack);
    EXPECT_EQ(pixelAt(screen, 48, 48), kBlack);

    // The content stays until drawn over: begin then end at once changes nothing.
    (void)frame(
        [&]
        {
            texture->begin();
            texture->end();
        },
        "render_texture_again");
    EXPECT_EQ(texel(readBack(texture.get()), 0, 0), Color4B(255, 0, 0, 255));
}

TEST_F(RenderTexturePixelTest, ANewTextureIsTransparentAndOnlyItsSpriteIsDrawn)
{
    RefPtr<RenderTexture> texture(RenderTexture::create(16, 16));
    ASSERT_NE(texture, nullptr);
    // Children besides the sprite are not drawn by visiting the render texture.
    texture->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 64, 64));
    const backend::PixelBuffer screen = frame(texture.get(), "render_texture_new");
    const backend::PixelBuffer drawn = readBack(texture.get());
    ASSERT_EQ(drawn.width, 16);
    EXPECT_EQ(texel(drawn, 8, 8), Color4B(0, 0, 0, 0)) << "cleared to transparent black when made";
    EXPECT_EQ(pixelAt(screen, 4, 4), kBlack);
    EXPECT_EQ(pixelAt(screen, 40, 40), kBlack);
}

class RenderTextureTest : public RecordingDeviceTest
{
protected:
    RenderTextureTest() : RecordingDeviceTest(kTextureSize) {}
};

TEST_F(RenderTextureTest, SizesFollowTheScaleAndClearFlagsNeedADepthStencilTexture)
{
    director->getRenderer()->beginFrame();
    director->setContentScaleFactor(2);
    RenderTexture* plain = RenderTexture::create(100, 50);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getFullViewport(), Rect(0, 0, 200, 100));
    EXPECT_EQ(plain->getTexture()->getPixelWidth(), 200);
    EXPECT_EQ(plain->getDepthStencilTexture(), nullptr);
    EXPECT_EQ(plain->getRenderTargetFlags(), backend::TargetBufferFlags::COLOR0);
    plain->beginWithClear(0, 0, 0, 0, 1, 0);
    plain->end();
    EXPECT_EQ(plain->getClearFlags(), backend::TargetBufferFlags::COLOR0)
        << "colour only without depth-stencil";

    RenderTexture* deep =
        RenderTexture::create(10, 10, backend::PixelFormat::RGBA8, backend::PixelFormat::D32FS8);
    ASSERT_NE(deep, nullptr);
    ASSERT_NE(deep->getDepthStencilTexture(), nullptr);
    EXPECT_EQ(deep->getRenderTargetFlags(), backend::TargetBufferFlags::ALL);
    deep->beginWithClear(0, 0, 0, 0, 1);
    deep->end();
    EXPECT_EQ(deep->getClearFlags(), backend::TargetBufferFlags::COLOR0 | backend::TargetBufferFlags::DEPTH);

    // Shared: the renderer's one off-screen target, its attachments those of the last one made.
    RenderTexture* first = RenderTexture::create(8, 8, true);
    RenderTexture* second = RenderTexture::create(8, 8, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getRenderTarget(), director->getRenderer()->getOffscreenTarget());
    EXPECT_EQ(second->getRenderTarget(), first->getRenderTarget());
    EXPECT_EQ(first->getRenderTarget()->getColorAttachment(0).texture.get(),
              second->getTexture()->getBackendTexture());
    EXPECT_NE(first->getDepthStencilTexture(), nullptr);
    director->getRenderer()->render();
    director->getRenderer()->endFrame();
}

TEST_F(RenderTextureTest, BeginningTwiceBeforeTheEndIsRefused)
{
    ScopedLogCapture log;
    director->getRenderer()->beginFrame();
    RenderTexture* texture = RenderTexture::create(8, 8);
    ASSERT_NE(texture, nullptr);
    const std::size_t depth = director->getMatrixStackSize(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    texture->begin();
    texture->begin();
    EXPECT_TRUE(log.contains("RENDERTEXTURE: begun again before it ended; refused"));
    texture->end();
    EXPECT_EQ(director->getMatrixStackSize(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION), depth)
        << "one begin, one end: the stacks are balanced";
    texture->end();
    EXPECT_TRUE(log.contains("RENDERTEXTURE: ended without a begin; refused"));
    EXPECT_EQ(director->getMatrixStackSize(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION), depth);
    director->getRenderer()->render();
    director->getRenderer()->endFrame();
    EXPECT_EQ(RenderTexture::create(0, 8), nullptr);
}

} // namespace
} // namespace kiln::testing
