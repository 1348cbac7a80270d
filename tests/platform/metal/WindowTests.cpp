// The windowed path: an SDL2 window through the graphics layer, a frame drawn and presented, and the
// window's own framebuffer read back. Runs under a display (the test command gives it one with Xvfb);
// without a display it is skipped, and with one a window that does not open is a failure.

#include "platform/metal/Metal.h"
#include "platform/metal/Window.h"
#include "tests/platform/metal/TestShaders.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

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

// A process has one OpenGL context: its tests share one window and its device.
struct Shared
{
    std::shared_ptr<Window> window;
    std::shared_ptr<Device> device;
};

const Shared& shared()
{
    static const Shared made = []
    {
        Shared opened;
        opened.window = Window::create("Velmora window test", 64, 48);
        if (opened.window)
            opened.device = createOpenGLDevice(opened.window);
        return opened;
    }();
    return made;
}

TEST(Window, AFrameInTheWindowHasTheHeadlessPixels)
{
    if (!haveDisplay())
        GTEST_SKIP() << "no display";
    const std::shared_ptr<Window>& window = shared().window;
    ASSERT_TRUE(window) << "a display is set but no window opened";
    const std::shared_ptr<Device>& device = shared().device;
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

// The same frame drawn offscreen and straight into the window's back buffer (a framebuffer-only layer
// of the window's size): depth and stencil from the window's own planes, the viewport and the scissor
// turned to the window's rows, culling by the same winding.
class WindowSurface : public ::testing::Test
{
protected:
    struct Vertex3
    {
        float position[3];
        float color[4];
    };

    void SetUp() override
    {
        if (!haveDisplay())
            GTEST_SKIP() << "no display";
        window = shared().window;
        ASSERT_TRUE(window) << "a display is set but no window opened";
        device = shared().device;
        ASSERT_TRUE(device);
        size = window->drawableSize();
        ASSERT_GT(size.width, 0u);
        window->setKeepsPresentedFrame(true);

        RenderPipelineDescriptor pipeline;
        std::string error;
        pipeline.vertexFunction = device->newLibrary(kVertex, &error)->newFunction("xlatMtlMain1");
        pipeline.fragmentFunction =
            device->newLibrary(test::kColorFragment, &error)->newFunction("xlatMtlMain2");
        VertexDescriptor vertex;
        vertex.attributes[0] = {VertexFormat::Float3, 0, 0};
        vertex.attributes[1] = {VertexFormat::Float4, 12, 0};
        vertex.layouts[0].stride = sizeof(Vertex3);
        pipeline.vertexDescriptor = vertex;
        pipeline.colorAttachments[0].pixelFormat = PixelFormat::BGRA8Unorm;
        pipeline.depthAttachmentPixelFormat = PixelFormat::Depth24Unorm_Stencil8;
        pipeline.stencilAttachmentPixelFormat = PixelFormat::Depth24Unorm_Stencil8;
        state = device->newRenderPipelineState(pipeline, &error);
        ASSERT_TRUE(state) << error;

        TextureDescriptor planes = TextureDescriptor::texture2DDescriptor(PixelFormat::Depth24Unorm_Stencil8,
                                                                          size.width, size.height, false);
        planes.usage = TextureUsageRenderTarget;
        planes.resourceOptions = ResourceStorageModePrivate;
        depthStencil = device->newTexture(planes);
        ASSERT_TRUE(depthStencil);

        DepthStencilDescriptor less;
        less.depthCompareFunction = CompareFunction::Less;
        less.depthWriteEnabled = true;
        StencilDescriptor mark;
        mark.depthStencilPassOperation = StencilOperation::Replace;
        less.frontFaceStencil = mark;
        less.backFaceStencil = mark;
        markingDepth = device->newDepthStencilState(less);
        DepthStencilDescriptor marked;
        StencilDescriptor equal;
        equal.stencilCompareFunction = CompareFunction::Equal;
        marked.frontFaceStencil = equal;
        marked.backFaceStencil = equal;
        onMarked = device->newDepthStencilState(marked);
        always = device->newDepthStencilState(DepthStencilDescriptor{});

        // Quads across the picture at a depth and colour, in clip space; a turned one is wound both ways.
        const auto quad = [](float bottom, float top, float z, std::array<float, 4> c, bool turned)
        {
            std::array<Vertex3, 6> q = {{{{-1, bottom, z}, {c[0], c[1], c[2], c[3]}},
                                         {{1, bottom, z}, {c[0], c[1], c[2], c[3]}},
                                         {{-1, top, z}, {c[0], c[1], c[2], c[3]}},
                                         {{1, bottom, z}, {c[0], c[1], c[2], c[3]}},
                                         {{1, top, z}, {c[0], c[1], c[2], c[3]}},
                                         {{-1, top, z}, {c[0], c[1], c[2], c[3]}}}};
            if (turned)
                std::swap(q[4], q[5]);
            return q;
        };
        std::vector<Vertex3> all;
        for (const auto& q : {quad(0, 1, 0.5F, {1, 0, 0, 1}, false), quad(-1, 1, 0.8F, {0, 1, 0, 1}, false),
                              quad(-1, 1, 0, {1, 1, 0, 1}, false), quad(-1, 1, 0, {1, 1, 1, 1}, false),
                              quad(-1, 1, 0, {0, 1, 1, 1}, true)})
            all.insert(all.end(), q.begin(), q.end());
        vertices = device->newBuffer(all.size() * sizeof(Vertex3), ResourceStorageModeShared);
        std::memcpy(vertices->contents(), all.data(), all.size() * sizeof(Vertex3));
        queue = device->newCommandQueue();
    }

    // Over a blue clear: the upper half red, marking the stencil, nearer than the green drawn over
    // everything next; yellow on the marked half scissored to the left; white scissored to the lowest
    // quarter's right; cyan in a viewport of the lower left quarter, one of its triangles culled.
    void encodeFrame(CommandBuffer& commands, const std::shared_ptr<Texture>& target)
    {
        RenderPassDescriptor pass;
        pass.colorAttachments[0].texture = target;
        pass.colorAttachments[0].loadAction = LoadAction::Clear;
        pass.colorAttachments[0].clearColor = {0, 0, 1, 1};
        pass.depthAttachment.texture = depthStencil;
        pass.depthAttachment.loadAction = LoadAction::Clear;
        pass.depthAttachment.clearDepth = 1;
        pass.stencilAttachment.texture = depthStencil;
        pass.stencilAttachment.loadAction = LoadAction::Clear;
        pass.stencilAttachment.clearStencil = 0;
        std::shared_ptr<RenderCommandEncoder> encoder = commands.renderCommandEncoder(pass);
        const std::size_t w = size.width;
        const std::size_t h = size.height;
        encoder->setRenderPipelineState(state);
        encoder->setVertexBuffer(vertices, 0, 0);
        encoder->setDepthStencilState(markingDepth);
        encoder->setStencilReferenceValues(1, 1);
        encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
        encoder->setStencilReferenceValues(0, 0);
        encoder->drawPrimitives(PrimitiveType::Triangle, 6, 6);
        encoder->setStencilReferenceValues(1, 1);
        encoder->setDepthStencilState(onMarked);
        encoder->setScissorRect({0, 0, w / 2, h});
        encoder->drawPrimitives(PrimitiveType::Triangle, 12, 6);
        encoder->setDepthStencilState(always);
        encoder->setScissorRect({w / 2, h - h / 4, w - w / 2, h / 4});
        encoder->drawPrimitives(PrimitiveType::Triangle, 18, 6);
        encoder->setScissorRect({0, 0, w, h});
        encoder->setViewport({0, static_cast<double>(h / 2), static_cast<double>(w / 2),
                              static_cast<double>(h - h / 2), 0, 1});
        encoder->setCullMode(CullMode::Back);
        encoder->setFrontFacingWinding(Winding::CounterClockwise);
        encoder->drawPrimitives(PrimitiveType::Triangle, 24, 6);
        encoder->endEncoding();
    }

    // What the window shows after a frame on a layer, framebuffer-only or not; `read` receives the
    // drawable's texels (R, G, B, A), none where it cannot be read.
    std::vector<std::uint8_t> present(bool framebufferOnly, std::vector<std::uint8_t>* read)
    {
        auto layer = MetalLayer::create();
        layer->setDevice(device);
        layer->setWindow(window);
        layer->setFramebufferOnly(framebufferOnly);
        layer->setDrawableSize(size);
        std::shared_ptr<Drawable> drawable = layer->nextDrawable();
        if (!drawable)
            return {};
        std::shared_ptr<CommandBuffer> commands = queue->commandBuffer();
        encodeFrame(*commands, drawable->texture());
        commands->presentDrawable(drawable);
        commands->commit();
        commands->waitUntilCompleted();
        if (read != nullptr)
            *read = texels(*drawable->texture());
        return window->presentedFrame();
    }

    std::vector<std::uint8_t> texels(Texture& texture) const
    {
        std::vector<std::uint8_t> bytes(size.width * size.height * 4);
        if (!texture.getBytes(bytes.data(), size.width * 4, {0, 0, size.width, size.height}, 0))
            return {};
        for (std::size_t i = 0; i < bytes.size(); i += 4)
            std::swap(bytes[i], bytes[i + 2]);
        return bytes;
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<Device> device;
    Size size;
    std::shared_ptr<RenderPipelineState> state;
    std::shared_ptr<Texture> depthStencil;
    std::shared_ptr<DepthStencilState> markingDepth;
    std::shared_ptr<DepthStencilState> onMarked;
    std::shared_ptr<DepthStencilState> always;
    std::shared_ptr<Buffer> vertices;
    std::shared_ptr<CommandQueue> queue;
};

TEST_F(WindowSurface, AFrameDrawnStraightIntoTheWindowShowsWhatTheOffscreenFrameShows)
{
    std::vector<std::uint8_t> offscreen;
    const std::vector<std::uint8_t> copied = present(false, &offscreen);
    ASSERT_FALSE(offscreen.empty());
    EXPECT_EQ(copied, offscreen);
    const auto pixel = [&](std::size_t x, std::size_t y)
    {
        const std::uint8_t* p = offscreen.data() + (y * size.width + x) * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    const std::size_t w = size.width;
    const std::size_t h = size.height;
    const auto red = std::array<int, 4>{255, 0, 0, 255};
    const auto green = std::array<int, 4>{0, 255, 0, 255};
    const auto yellow = std::array<int, 4>{255, 255, 0, 255};
    const auto white = std::array<int, 4>{255, 255, 255, 255};
    const auto cyan = std::array<int, 4>{0, 255, 255, 255};
    EXPECT_EQ(pixel(1, 1), yellow);                // on the marked half, left of the scissor's edge
    EXPECT_EQ(pixel(w / 2 - 2, h / 2 + 1), green); // unmarked: the yellow leaves it
    EXPECT_EQ(pixel(w - 2, 1), red);               // nearer than the green
    EXPECT_EQ(pixel(w - 2, h / 2 + 1), green);
    EXPECT_EQ(pixel(w - 2, h - 1), white);
    EXPECT_NE(pixel(1, h / 2 + 1) == cyan, pixel(w / 2 - 2, h - 2) == cyan) << "one triangle of two culled";

    // Drawn straight into the window, twice, and an offscreen frame after that: each the same.
    for (int frame = 0; frame < 2; ++frame)
    {
        std::vector<std::uint8_t> none;
        EXPECT_EQ(present(true, &none), offscreen) << "frame " << frame;
        EXPECT_TRUE(none.empty()) << "a framebuffer-only drawable gives no texels";
    }
    TextureDescriptor color =
        TextureDescriptor::texture2DDescriptor(PixelFormat::BGRA8Unorm, size.width, size.height, false);
    color.usage = TextureUsageRenderTarget;
    std::shared_ptr<Texture> target = device->newTexture(color);
    std::shared_ptr<CommandBuffer> commands = queue->commandBuffer();
    encodeFrame(*commands, target);
    commands->commit();
    commands->waitUntilCompleted();
    EXPECT_EQ(texels(*target), offscreen);
}

// What the X server shows in the window (R, G, B, A bytes, rows top first); empty off X11.
std::vector<std::uint8_t> onScreen(const Window& window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window.handle(), &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return {};
    const Size size = window.drawableSize();
    XImage* image =
        XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned int>(size.width),
                  static_cast<unsigned int>(size.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    std::vector<std::uint8_t> shown;
    shown.reserve(size.width * size.height * 4);
    const auto channel = [](unsigned long pixel, unsigned long mask)
    {
        if (mask == 0)
            return std::uint8_t{0};
        while ((mask & 1) == 0)
        {
            mask >>= 1;
            pixel >>= 1;
        }
        return static_cast<std::uint8_t>((pixel & mask) * 255 / mask);
    };
    for (std::size_t y = 0; y < size.height; ++y)
        for (std::size_t x = 0; x < size.width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, static_cast<int>(x), static_cast<int>(y));
            shown.insert(shown.end(), {channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                                       channel(pixel, image->blue_mask), 255});
        }
    XDestroyImage(image);
    return shown;
}

// A layer that draws only what changed, in the window: each frame is a clear and some of five quads
// (each told to the encoder as a piece of its own). A frame that changed in part is shown in that part
// alone, and the screen then equals, byte for byte, the same frame drawn and shown whole; drawables of
// the window's size (after the first part, drawn straight into the back buffer) and of three times it
// (drawn into the kept drawable and scaled down by a filtering blit). A frame read back, or one the
// window cannot show in part, after parts drawn into the window holds the whole picture.
TEST(Window, AFrameShownInPartEqualsItShownWhole)
{
    if (!haveDisplay())
        GTEST_SKIP() << "no display";
    const std::shared_ptr<Window>& window = shared().window;
    ASSERT_TRUE(window) << "a display is set but no window opened";
    const std::shared_ptr<Device>& device = shared().device;
    ASSERT_TRUE(device);
    EXPECT_TRUE(window->showsParts()) << "Mesa's GLX copies a part of the back buffer to the screen";
    ASSERT_FALSE(onScreen(*window).empty());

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

    // Quads in clip space (left, bottom, right, top): the moving one in three places, the one removed,
    // one that stays. Edges off the pixel grid, so the filtering blit mixes them with the clear.
    struct Quad
    {
        std::array<float, 4> box;
        std::array<float, 4> colour;
    };
    const Quad quads[] = {{{-0.83F, 0.47F, -0.52F, 0.81F}, {1, 0, 0, 1}},
                          {{-0.61F, 0.39F, -0.29F, 0.74F}, {1, 0, 0, 1}},
                          {{-0.44F, 0.21F, -0.13F, 0.58F}, {1, 0, 0, 1}},
                          {{0.31F, -0.63F, 0.62F, -0.27F}, {0, 1, 0, 0.6F}},
                          {{0.28F, 0.37F, 0.71F, 0.79F}, {1, 1, 1, 1}}};
    std::vector<Vertex> all;
    for (const Quad& q : quads)
    {
        const auto [l, b, r, t] = q.box;
        const auto [red, green, blue, alpha] = q.colour;
        for (const auto& [x, y] : {std::pair{l, b}, {r, b}, {l, t}, {r, b}, {r, t}, {l, t}})
            all.push_back({{x, y}, {red, green, blue, alpha}});
    }
    std::shared_ptr<Buffer> vertices =
        device->newBuffer(all.size() * sizeof(Vertex), ResourceStorageModeShared);
    std::memcpy(vertices->contents(), all.data(), all.size() * sizeof(Vertex));
    std::shared_ptr<CommandQueue> queue = device->newCommandQueue();

    struct Frame
    {
        const char* name;
        std::vector<std::size_t> quads;
    };
    const Frame frames[] = {{"the first frame", {0, 3, 4}},     {"a move after a whole frame", {1, 3, 4}},
                            {"a move after a part", {2, 3, 4}}, {"a removal", {2, 4}},
                            {"one come back", {2, 3, 4}},       {"a move back", {0, 3, 4}}};
    const Size shown = window->drawableSize();
    for (const std::size_t scale : {1, 3})
    {
        SCOPED_TRACE("drawables of " + std::to_string(scale) + "x the window");
        auto layer = MetalLayer::create();
        layer->setDevice(device);
        layer->setWindow(window);
        layer->setFramebufferOnly(false);
        layer->setDrawsDamageOnly(true);
        const Size size{shown.width * scale, shown.height * scale};
        layer->setDrawableSize(size);
        // Draws a frame; `read`: the drawable's texels after it (its frame is read back).
        const auto draw = [&](const Frame& frame, std::vector<std::uint8_t>* read = nullptr)
        {
            std::shared_ptr<Drawable> drawable = layer->nextDrawable();
            ASSERT_TRUE(drawable);
            std::shared_ptr<CommandBuffer> commands = queue->commandBuffer();
            commands->setSkippable(read == nullptr);
            RenderPassDescriptor pass;
            pass.colorAttachments[0].texture = drawable->texture();
            pass.colorAttachments[0].loadAction = LoadAction::Clear;
            pass.colorAttachments[0].clearColor = {0.1, 0.2, 0.7, 1};
            std::shared_ptr<RenderCommandEncoder> encoder = commands->renderCommandEncoder(pass);
            encoder->setRenderPipelineState(state);
            encoder->setVertexBuffer(vertices, 0, 0);
            for (const std::size_t q : frame.quads)
            {
                encoder->addDrawnPiece(quads[q].box, q + 1);
                encoder->drawPrimitives(PrimitiveType::Triangle, q * 6, 6);
            }
            encoder->endEncoding();
            commands->presentDrawable(drawable);
            commands->commit();
            commands->waitUntilCompleted();
            if (read == nullptr)
                return;
            read->assign(size.width * size.height * 4, 0);
            ASSERT_TRUE(drawable->texture()->getBytes(read->data(), size.width * 4,
                                                      {0, 0, size.width, size.height}, 0));
        };

        std::vector<std::vector<std::uint8_t>> inPart;
        std::vector<std::vector<std::uint8_t>> inPartRead;
        for (const Frame& frame : frames)
        {
            SCOPED_TRACE(frame.name);
            const std::uint64_t parts = window->partsShown();
            const std::uint64_t inBack = window->partsDrawnInBack();
            draw(frame);
            const std::optional<ScissorRect> damage = layer->lastDamage();
            ASSERT_TRUE(damage);
            if (&frame == &frames[0])
            {
                EXPECT_EQ(*damage, (ScissorRect{0, 0, size.width, size.height}));
                EXPECT_EQ(window->partsShown(), parts) << "a first frame is shown whole";
                continue;
            }
            EXPECT_GT(damage->width * damage->height, 0U);
            EXPECT_LE(2 * damage->width * damage->height, size.width * size.height) << "drawn in part";
            EXPECT_EQ(window->partsShown(), parts + (window->showsParts() ? 1 : 0)) << "shown in part";
            // After a swap the back buffer holds nothing to draw over: the first part goes by the kept one.
            const bool straight = window->showsParts() && scale == 1 && &frame != &frames[1];
            EXPECT_EQ(window->partsDrawnInBack(), inBack + (straight ? 1 : 0)) << "drawn into the window";
            inPart.push_back(onScreen(*window));
        }
        // After those parts, a changed frame read back, and one while the window waits for the display
        // (which shows only whole frames): each has the whole picture, in the drawable and on screen.
        draw(frames[1], &inPartRead.emplace_back());
        inPart.push_back(onScreen(*window));
        draw(frames[2]);
        draw(frames[3]);
        window->setSwapInterval(1);
        draw(frames[4]);
        window->setSwapInterval(0);
        inPart.push_back(onScreen(*window));
        // Each of those frames again, drawn and shown whole.
        const auto whole = [&](std::size_t i, std::vector<std::uint8_t>* read = nullptr)
        {
            const std::uint64_t parts = window->partsShown();
            layer->setNeedsDisplay();
            draw(frames[i], read);
            EXPECT_EQ(window->partsShown(), parts) << "shown whole";
            std::vector<std::uint8_t> screen = onScreen(*window);
            EXPECT_EQ(screen.size(), shown.width * shown.height * 4);
            return screen;
        };
        for (std::size_t i = 1; i < std::size(frames); ++i)
        {
            SCOPED_TRACE(frames[i].name);
            EXPECT_EQ(inPart[i - 1], whole(i));
        }
        std::vector<std::uint8_t> read;
        EXPECT_EQ(inPart[std::size(frames) - 1], whole(1, &read)) << "read back";
        EXPECT_EQ(inPartRead[0], read) << "the drawable read back";
        EXPECT_EQ(inPart[std::size(frames)], whole(4)) << "while waiting for the display";
        const std::vector<std::uint8_t> last = onScreen(*window);
        const auto pixel = [&](float x, float y)
        {
            const auto column = static_cast<std::size_t>((x + 1) / 2 * static_cast<float>(shown.width));
            const auto row = static_cast<std::size_t>((1 - y) / 2 * static_cast<float>(shown.height));
            const std::uint8_t* p = last.data() + (row * shown.width + column) * 4;
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        EXPECT_EQ(pixel(-0.3F, 0.4F), (std::array<int, 3>{255, 0, 0})) << "the moved quad where it went";
        EXPECT_EQ(pixel(-0.7F, 0.65F), (std::array<int, 3>{26, 51, 178})) << "the clear where it was";
        EXPECT_EQ(pixel(0.47F, -0.45F), (std::array<int, 3>{0, 255, 0})) << "the one come back";
        EXPECT_EQ(pixel(0.5F, 0.6F), (std::array<int, 3>{255, 255, 255}));
    }
}

} // namespace
} // namespace platform::metal
