// The windowed path: an SDL2 window through the graphics layer, a frame drawn and presented, and the
// window's own framebuffer read back. Runs under a display (the test command gives it one with Xvfb);
// without a display it is skipped, and with one a window that does not open is a failure.

#include "platform/metal/Metal.h"
#include "platform/metal/Window.h"
#include "tests/platform/metal/TestShaders.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform::metal
{
namespace
{

constexpr const char* kVertex = "#version 100\n"
                                "#pragma metal entry vertex xlatMtlMain1\n"
                                "#pragma metal input a_position 0\n"
                                "#pragma metal input a_color 1\n"
                                "#pragma metal uniforms 0\n"
                                "#line 1\n"
                                "attribute vec4 a_position;\n"
                                "attribute vec4 a_color;\n"
                                "varying vec4 v_color;\n"
                                "void main() { gl_Position = a_position; v_color = a_color; }\n";

struct Vertex
{
    float position[2];
    float color[4];
};

bool haveDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

TEST(Window, AFrameInTheWindowHasTheHeadlessPixels)
{
    if (!haveDisplay())
        GTEST_SKIP() << "no display";
    std::shared_ptr<Window> window = Window::create("Velmora window test", 64, 48);
    ASSERT_TRUE(window) << "a display is set but no window opened";
    std::shared_ptr<Device> device = createOpenGLDevice(window);
    ASSERT_TRUE(device);
    const Size size = window->drawableSize();
    ASSERT_GT(size.width, 0u);

    auto layer = MetalLayer::create();
    layer->setDevice(device);
    layer->setWindow(window);
    layer->setFramebufferOnly(false);
    layer->setDrawableSize(size);
    window->setKeepsPresentedFrame(true);

    RenderPipelineDescriptor pipeline;
    std::string error;
    pipeline.vertexFunction = device->newLibrary(kVertex, &error)->newFunction("xlatMtlMain1");
    pipeline.fragmentFunction = device->newLibrary(test::kColorFragment, &error)->newFunction("xlatMtlMain2");
    VertexDescriptor vertex;
    vertex.attributes[0] = {VertexFormat::Float2, 0, 0};
    vertex.attributes[1] = {VertexFormat::Float4, 8, 0};
    vertex.layouts[0].stride = sizeof(Vertex);
    pipeline.vertexDescriptor = vertex;
    pipeline.colorAttachments[0].pixelFormat = PixelFormat::BGRA8Unorm;
    std::shared_ptr<RenderPipelineState> state = device->newRenderPipelineState(pipeline, &error);
    ASSERT_TRUE(state) << error;

    // The upper half of the picture red, over a blue clear.
    const Vertex quad[6] = {{{-1, 0}, {1, 0, 0, 1}}, {{1, 0}, {1, 0, 0, 1}}, {{-1, 1}, {1, 0, 0, 1}},
                            {{1, 0}, {1, 0, 0, 1}},  {{1, 1}, {1, 0, 0, 1}}, {{-1, 1}, {1, 0, 0, 1}}};
    std::shared_ptr<Buffer> vertices = device->newBuffer(sizeof(quad), ResourceStorageModeShared);
    std::memcpy(vertices->contents(), quad, sizeof(quad));

    std::shared_ptr<Drawable> drawable = layer->nextDrawable();
    ASSERT_TRUE(drawable);
    std::shared_ptr<CommandQueue> queue = device->newCommandQueue();
    std::shared_ptr<CommandBuffer> commands = queue->commandBuffer();
    RenderPassDescriptor pass;
    pass.colorAttachments[0].texture = drawable->texture();
    pass.colorAttachments[0].loadAction = LoadAction::Clear;
    pass.colorAttachments[0].clearColor = {0, 0, 1, 1};
    std::shared_ptr<RenderCommandEncoder> encoder = commands->renderCommandEncoder(pass);
    encoder->setRenderPipelineState(state);
    encoder->setVertexBuffer(vertices, 0, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
    encoder->endEncoding();
    commands->presentDrawable(drawable);
    commands->commit();
    commands->waitUntilCompleted();

    // The headless read of the drawable: B, G, R, A bytes.
    std::vector<std::uint8_t> headless(size.width * size.height * 4);
    ASSERT_TRUE(
        drawable->texture()->getBytes(headless.data(), size.width * 4, {0, 0, size.width, size.height}, 0));
    for (std::size_t i = 0; i < headless.size(); i += 4)
        std::swap(headless[i], headless[i + 2]);

    const std::vector<std::uint8_t>& shown = window->presentedFrame();
    ASSERT_EQ(window->presentedFrameSize().width, size.width);
    ASSERT_EQ(shown.size(), headless.size());
    EXPECT_EQ(shown, headless);
    const auto pixel = [&](std::size_t x, std::size_t y)
    {
        const std::uint8_t* p = shown.data() + (y * size.width + x) * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(3, 0), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(3, size.height / 2 - 1), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(3, size.height / 2), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(3, size.height - 1), (std::array<int, 4>{0, 0, 255, 255}));
}

} // namespace
} // namespace platform::metal
