#pragma once

// Nodes rendered on headless OpenGL (Mesa) into an off-screen square target (colour, depth and stencil)
// and read back:
//
//   class MyPixelTest : public kiln::testing::OffscreenPixelTest
//   {
//   protected:
//       MyPixelTest() : OffscreenPixelTest(32) {}
//   };
//   const backend::PixelBuffer pixels = frame(node, "name");   // VELMORA_FRAME_DIR=/tmp/f writes PNGs
//   EXPECT_EQ(pixelAt(pixels, x, y), Color4B(...));            // y from the bottom, as points count
//
// The projection is 2D: a point is a pixel with the origin at the bottom left.

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/RenderTarget.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace kiln::testing
{

// Opaque colours the pixel tests draw and expect.
inline const Color4B kBlack(0, 0, 0, 255);
inline const Color4B kWhite(255, 255, 255, 255);
inline const Color4B kRed(255, 0, 0, 255);
inline const Color4B kGreen(0, 255, 0, 255);
inline const Color4B kBlue(0, 0, 255, 255);
inline const Color4B kYellow(255, 255, 0, 255);

class OffscreenPixelTest : public SceneGraphTest
{
protected:
    explicit OffscreenPixelTest(int size) : _size(size) {}

    void SetUp() override
    {
        SceneGraphTest::SetUp();
        ASSERT_TRUE(kiln::test::useOpenGLDevice(_size, _size)) << "no headless OpenGL context";
        attachView(static_cast<float>(_size), static_cast<float>(_size));
        director->setProjection(Director::Projection::_2D);
        backend::Device* device = backend::Device::getInstance();
        backend::TextureDescriptor descriptor;
        descriptor.textureUsage = backend::TextureUsage::RENDER_TARGET;
        descriptor.width = _size;
        descriptor.height = _size;
        color = RefPtr<backend::TextureBackend>::adopt(device->newTexture(descriptor));
        descriptor.textureFormat = backend::PixelFormat::D32FS8;
        depthStencil = RefPtr<backend::TextureBackend>::adopt(device->newTexture(descriptor));
        target = RefPtr<backend::RenderTarget>::adopt(device->newRenderTarget(
            backend::TargetBufferFlags::COLOR0 | backend::TargetBufferFlags::DEPTH_AND_STENCIL, color.get(),
            depthStencil.get(), depthStencil.get()));
        renderer = director->getRenderer();
        renderer->init();
        renderer->setViewport(0, 0, _size, _size);
    }

    void TearDown() override
    {
        target = nullptr;
        color = nullptr;
        depthStencil = nullptr;
        SceneGraphTest::TearDown();
        kiln::test::releaseDevice();
    }

    // Renders the node over opaque black into the target and reads the target back.
    backend::PixelBuffer frame(Node* node, const char* name)
    {
        return frame([&] { node->visit(renderer, Mat4::IDENTITY, 0); }, name);
    }

    // The same with whatever `queue` adds to the renderer.
    backend::PixelBuffer frame(const std::function<void()>& queue, const char* name)
    {
        renderer->beginFrame();
        renderer->setRenderTarget(target.get());
        renderer->clear(backend::TargetBufferFlags::ALL, Color4F(0, 0, 0, 1), 1, 0, -1000);
        queue();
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

    // The RGBA bytes of pixel (x, y), y counted from the bottom; read-backs come top row first.
    static Color4B pixelAt(const backend::PixelBuffer& pixels, int x, int y)
    {
        const std::size_t row = static_cast<std::size_t>(pixels.height - 1 - y);
        const unsigned char* p =
            pixels.data.getBytes() + (row * static_cast<std::size_t>(pixels.width) + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }

    RefPtr<backend::TextureBackend> color;
    RefPtr<backend::TextureBackend> depthStencil;
    RefPtr<backend::RenderTarget> target;
    Renderer* renderer = nullptr;

private:
    int _size;
};

// A scene-graph test over the recording device (no pixels) and a headless view of `size` points.
class RecordingDeviceTest : public SceneGraphTest
{
protected:
    explicit RecordingDeviceTest(int size) : _size(size) {}

    void SetUp() override
    {
        SceneGraphTest::SetUp();
        kiln::test::useRecordingDevice(static_cast<std::size_t>(_size), static_cast<std::size_t>(_size));
        attachView(static_cast<float>(_size), static_cast<float>(_size));
    }
    void TearDown() override
    {
        SceneGraphTest::TearDown();
        kiln::test::releaseDevice();
    }

private:
    int _size;
};

} // namespace kiln::testing
