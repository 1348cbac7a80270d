// Pixels drawn through the Metal backend on headless OpenGL (Mesa), read back through the capture path
// and compared with what follows from each case. Positions are target pixels with the origin at the
// bottom left, as the renderer gives them; read-backs come top row first. Set VELMORA_FRAME_DIR to a
// folder to get every captured frame as a PNG there.

#include "engine/renderer/backend/metal/CommandBufferMTL.h"
#include "engine/renderer/backend/metal/DeviceInfoMTL.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "engine/renderer/backend/metal/RenderPipelineMTL.h"
#include "engine/renderer/backend/metal/TextureMTL.h"

#include "engine/base/Log.h"
#include "engine/renderer/backend/Buffer.h"
#include "engine/renderer/backend/DepthStencilState.h"
#include "engine/renderer/backend/PixelFormatConversion.h"
#include "engine/renderer/backend/ProgramManager.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/ProgramStateRegistry.h"
#include "engine/renderer/backend/RenderTarget.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kiln::backend
{
namespace
{

using Pixel = std::array<int, 4>;

// The headless device, the default projection in state() and the full-screen quads share this
// size. Many tests also hard-code positions that must lie inside it, such as the depth test's quad
// reaching to 60, so a smaller screen would break them.
constexpr int kWidth = 64;
constexpr int kHeight = 64;

// buffer() uploads these structs as raw bytes, so member order and sizes are the vertex layout the
// textured program reads: 12 bytes of position, 4 of colour, 8 of texture coordinates, 24 in all
// with no padding. Adding or reordering a member changes what the shader receives.
struct SpriteVertex // P3-C4B-T2
{
    float x, y, z;
    std::uint8_t color[4];
    float u, v;
};

// The same rule as for SpriteVertex, with colour as four floats: 12 + 16 = 28 bytes. Float colours
// let a test pass values such as 0.4 without first rounding them to eight bits.
struct ColorVertex // P3-C4F
{
    float x, y, z;
    float color[4];
};

// A rectangle in target pixels (origin bottom left) as two triangles; v = 0 at the top.
std::vector<SpriteVertex> sprite(float x, float y, float w, float h,
                                 std::array<std::uint8_t, 4> color = {255, 255, 255, 255}, float z = 0)
{
    // Texture row 0 is the first row uploaded, and v = 0 sits on the upper edge here, so the first
    // texel of an image appears at the top left of the rectangle.
    const SpriteVertex bl{x, y, z, {color[0], color[1], color[2], color[3]}, 0, 1};
    const SpriteVertex br{x + w, y, z, {color[0], color[1], color[2], color[3]}, 1, 1};
    const SpriteVertex tl{x, y + h, z, {color[0], color[1], color[2], color[3]}, 0, 0};
    const SpriteVertex tr{x + w, y + h, z, {color[0], color[1], color[2], color[3]}, 1, 0};
    // The triangles share the diagonal from bottom right to top left and both run
    // counter-clockwise with y pointing up. Six vertices come out, which is the default count in
    // Draw.
    return {bl, br, tl, br, tr, tl};
}

std::vector<ColorVertex> colored(float x, float y, float w, float h, std::array<float, 4> c, float z = 0)
{
    const ColorVertex bl{x, y, z, {c[0], c[1], c[2], c[3]}};
    const ColorVertex br{x + w, y, z, {c[0], c[1], c[2], c[3]}};
    const ColorVertex tl{x, y + h, z, {c[0], c[1], c[2], c[3]}};
    const ColorVertex tr{x + w, y + h, z, {c[0], c[1], c[2], c[3]}};
    return {bl, br, tl, br, tr, tl};
}

std::array<float, 16> ortho(float width, float height)
{
    // Column-major, with the translation in elements 12 to 14. It maps 0..width and 0..height to
    // -1..1: on a 64 pixel wide target x = 8 gives 8 × 2 / 64 - 1 = -0.75. z passes through
    // unchanged, so the z given to a quad is the depth it is tested with.
    return {2 / width, 0, 0, 0, 0, 2 / height, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
}

// Owns what a frame needs and offers helpers for building it. A typical test makes a program state
// and a vertex buffer, wraps them in a Draw, passes a list of these to frame(), and looks at
// single pixels of the result with at().
class GLPixelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, so
        // TearDown has to cope with a fixture whose members were not filled in.
        ASSERT_TRUE(test::useOpenGLDevice(kWidth, kHeight)) << "no headless OpenGL context";
        _device = Device::getInstance();
        _device->setFrameBufferOnly(false);
        _commands = RefPtr<CommandBuffer>::adopt(_device->newCommandBuffer());
        _pipeline = RefPtr<RenderPipeline>::adopt(_device->newRenderPipeline());
        _depthStencil = RefPtr<DepthStencilState>::adopt(_device->newDepthStencilState());
        // These are attached once, before any frame starts. The updatePipelineState and
        // updateDepthStencilState calls in frame() go through the command buffer and work on the
        // two objects set here.
        _commands->setRenderPipeline(_pipeline.get());
        _commands->setDepthStencilState(_depthStencil.get());
        // ALL asks for depth and stencil along with colour. The stencil and depth tests draw to
        // this target and need both attachments, while the offscreen targets in this fixture have
        // colour only.
        _screen = RefPtr<RenderTarget>::adopt(_device->newDefaultRenderTarget(TargetBufferFlags::ALL));
    }
    void TearDown() override
    {
        _commands = nullptr;
        test::releaseDevice();
    }

    // Every call makes a fresh state, so uniforms and textures set on one do not carry over to
    // another. Width and height must be those of the target drawn to: a 16 pixel quad meant to
    // fill a 16 x 16 target would cover only a quarter of each axis under the default 64 x 64
    // projection.
    RefPtr<ProgramState> state(std::uint32_t type, float width = kWidth, float height = kHeight)
    {
        auto result = RefPtr<ProgramState>::adopt(new ProgramState(Program::getBuiltinProgram(type)));
        const std::array<float, 16> mvp = ortho(width, height);
        result->setUniform(result->getUniformLocation(Uniform::MVP_MATRIX), mvp.data(), sizeof(mvp));
        return result;
    }

    template <typename Vertex> RefPtr<Buffer> buffer(const std::vector<Vertex>& vertices)
    {
        // The byte size follows from the vertex type: a quad takes 6 × 24 = 144 bytes as
        // SpriteVertex and 6 × 28 = 168 as ColorVertex. The type must match the program that will
        // read it, as nothing here checks the pairing.
        auto result = RefPtr<Buffer>::adopt(
            _device->newBuffer(vertices.size() * sizeof(Vertex), BufferType::VERTEX, BufferUsage::STATIC));
        EXPECT_TRUE(result->updateData(vertices.data(), vertices.size() * sizeof(Vertex)));
        return result;
    }

    RefPtr<Texture2DBackend> texture(PixelFormat format, std::uint32_t width, std::uint32_t height,
                                     const void* data, TextureUsage usage = TextureUsage::READ)
    {
        TextureDescriptor descriptor;
        descriptor.textureFormat = format;
        descriptor.width = width;
        descriptor.height = height;
        descriptor.textureUsage = usage;
        // Nearest filtering without wrapping lets a pixel show exactly one texel. Linear filtering
        // would mix neighbours and the expected texel values would no longer hold.
        descriptor.samplerDescriptor = {SamplerFilter::NEAREST, SamplerFilter::NEAREST,
                                        SamplerAddressMode::CLAMP_TO_EDGE, SamplerAddressMode::CLAMP_TO_EDGE};
        auto result =
            RefPtr<Texture2DBackend>::adopt(static_cast<Texture2DBackend*>(_device->newTexture(descriptor)));
        // Null data skips the upload. Render targets use this because a frame fills them, and the
        // mipmap and compressed tests use it because they upload their data themselves. Otherwise
        // data must hold the whole of level 0 in the given format.
        if (data != nullptr)
        {
            EXPECT_TRUE(result->updateData(static_cast<const std::uint8_t*>(data), width, height, 0));
        }
        return result;
    }

    // One draw of the whole buffer.
    struct Draw
    {
        Draw(ProgramState* drawState, Buffer* drawVertices) : state(drawState), vertices(drawVertices) {}

        // Both pointers are plain and own nothing. The caller's RefPtrs have to stay alive until
        // frame() returns, which is why the tests keep states and buffers in locals instead of
        // passing temporaries.
        ProgramState* state = nullptr;
        Buffer* vertices = nullptr;
        // Fits the two triangles made by sprite() and colored(), and the hand-written cube quad. A
        // buffer with another number of vertices needs this set.
        std::size_t count = 6;
        BlendDescriptor blend;
        DepthStencilDescriptor depthStencil = noDepth();
        std::uint32_t stencilReference = 0;
        bool scissor = false;
        std::array<float, 4> scissorRect{};
    };

    static DepthStencilDescriptor noDepth()
    {
        DepthStencilDescriptor descriptor;
        // Turns off both depth and stencil testing, so that draws simply land in list order. Tests
        // that need either one replace the flags or the whole descriptor.
        descriptor.flags = DepthStencilFlags::NONE;
        return descriptor;
    }

    // A frame: clears the target, makes the draws, captures the target and returns its pixels.
    PixelBuffer frame(RenderTarget* target, const std::vector<Draw>& draws,
                      std::array<float, 4> clear = {0, 0, 0, 1}, const char* name = nullptr)
    {
        RenderPassDescriptor pass;
        std::copy(clear.begin(), clear.end(), pass.clearColorValue);
        // Depth starts at the far end and stencil at 0 in every frame, so frames do not depend on
        // each other. The stencil test relies on this 0 to tell unmarked pixels from those marked
        // 1, and the depth test on any z below 1 passing LESS.
        pass.clearDepthValue = 1;
        pass.clearStencilValue = 0;
        pass.flags.clear = TargetBufferFlags::ALL;
        // A screen read needs a drawable that can be read; the layer is framebuffer-only again after it.
        if (target->isDefaultRenderTarget())
            _device->setFrameBufferOnly(false);
        // EXPECT and not ASSERT, because the fatal macros return without a value and can only be
        // used in functions returning void. A failure here is recorded and the rest of the frame
        // still runs.
        EXPECT_TRUE(_commands->beginFrame());
        _commands->beginRenderPass(target, pass);
        // The cast gives access to the size of the current render target, which the viewport below
        // needs. It holds because the device is the Metal one, and it lets the same code serve the
        // 64 x 64 screen and offscreen targets as small as 1 x 1.
        auto* metal = static_cast<CommandBufferMTL*>(_commands.get());
        for (const Draw& draw : draws)
        {
            // All state is set again for every draw, including the values a draw leaves at their
            // defaults. Otherwise a scissor, write mask or stencil reference from one draw would
            // leak into the next.
            _commands->updateDepthStencilState(draw.depthStencil);
            _commands->setStencilReferenceValue(draw.stencilReference);
            PipelineDescriptor pipeline;
            pipeline.programState = draw.state;
            pipeline.blendDescriptor = draw.blend;
            _commands->updatePipelineState(target, pipeline);
            _commands->setViewport(0, 0, metal->getRenderTargetWidth(), metal->getRenderTargetHeight());
            _commands->setScissorRect(draw.scissor, draw.scissorRect[0], draw.scissorRect[1],
                                      draw.scissorRect[2], draw.scissorRect[3]);
            _commands->setProgramState(draw.state);
            _commands->setVertexBuffer(draw.vertices);
            _commands->drawArrays(PrimitiveType::TRIANGLE, 0, draw.count);
        }
        _commands->endRenderPass();
        PixelBuffer captured;
        // The capture is requested after the pass has ended and before endFrame, so it belongs to
        // this frame. A null target stands for the screen. The callback writes to a local by
        // reference, so it must have run by the time this function returns.
        _commands->capture(target->isDefaultRenderTarget() ? nullptr : target,
                           [&](const PixelBuffer& pixels) { captured = pixels; });
        _commands->endFrame();
        if (const char* folder = std::getenv("VELMORA_FRAME_DIR"); folder != nullptr && name != nullptr)
            test::writePng(std::string(folder) + "/" + name + ".png", captured);
        return captured;
    }

    // The texture drawn over a 4 x 4 offscreen target (cleared to transparent black), read back.
    PixelBuffer drawTexture(TextureBackend* image, const char* name = nullptr)
    {
        // The projection matches the 4 x 4 target and the vertex colour is white, so the texture's
        // own colours arrive unchanged. A 2 x 2 image is enlarged to 2 x 2 pixels per texel, and
        // callers can then read one pixel from each quarter.
        RefPtr<ProgramState> textured = state(ProgramType::POSITION_TEXTURE_COLOR, 4, 4);
        textured->setTexture(image);
        RefPtr<Buffer> quad = buffer(sprite(0, 0, 4, 4));
        RefPtr<Texture2DBackend> color =
            texture(PixelFormat::RGBA8, 4, 4, nullptr, TextureUsage::RENDER_TARGET);
        auto target = RefPtr<RenderTarget>::adopt(
            _device->newRenderTarget(TargetBufferFlags::COLOR0, color.get(), nullptr, nullptr));
        return frame(target.get(), {{textured.get(), quad.get()}}, {0, 0, 0, 0}, name);
    }

    // The read-back pixel at (x, y) in target pixels with the origin at the bottom left.
    static Pixel at(const PixelBuffer& pixels, int x, int y)
    {
        // Missing data or a position outside the picture gives -1 in every channel. Colour bytes
        // run from 0 to 255, so an exact comparison with a real colour fails and the message shows
        // the odd value instead of the read running out of bounds.
        if (pixels.data.isNull() || x < 0 || y < 0 || x >= pixels.width || y >= pixels.height)
            return {-1, -1, -1, -1};
        // Rows are stored top first and tightly packed at four bytes per pixel, so y is turned
        // over. In a picture 64 high, y = 0 is row 63 and y = 63 is row 0.
        const unsigned char* p =
            pixels.data.getBytes() + (static_cast<std::size_t>(pixels.height - 1 - y) * pixels.width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // Every channel, alpha included, must lie within the tolerance. The default of 1 absorbs
    // rounding, since a value such as 0.5 × 255 = 127.5 may be stored as 127 or 128.
    static bool near(const Pixel& a, const Pixel& b, int tolerance = 1)
    {
        for (int i = 0; i < 4; ++i)
        {
            if (std::abs(a[i] - b[i]) > tolerance)
                return false;
        }
        return true;
    }

    // Not owned through a reference here: it comes from Device::getInstance() and is let go by
    // test::releaseDevice() in TearDown.
    Device* _device = nullptr;
    RefPtr<CommandBuffer> _commands;
    RefPtr<RenderPipeline> _pipeline;
    RefPtr<DepthStencilState> _depthStencil;
    RefPtr<RenderTarget> _screen;
};

std::string describe(const Pixel& p)
{
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
           std::to_string(p[3]);
}

// ---- Programs -----------------------------------------------------------------------------------------

TEST_F(GLPixelTest, EveryBuiltinProgramLinksOnMesa)
{
    ScopedLogCapture log;
    auto* pipeline = static_cast<RenderPipelineMTL*>(_pipeline.get());
    // Relies on the built-in types being numbered without gaps from 0. Each gets a default
    // pipeline descriptor apart from its program, so the test covers linking and pipeline creation
    // but draws nothing.
    for (std::uint32_t type = 0; type < ProgramType::BUILTIN_COUNT; ++type)
    {
        Program* program = Program::getBuiltinProgram(type);
        ASSERT_NE(program, nullptr) << type;
        auto programState = RefPtr<ProgramState>::adopt(new ProgramState(program));
        PipelineDescriptor descriptor;
        descriptor.programState = programState.get();
        pipeline->update(_screen.get(), descriptor);
        EXPECT_TRUE(pipeline->getMTLRenderPipelineState()) << "program " << type;
    }
    // GoogleTest evaluates the streamed message only when the check fails. front() is therefore
    // reached only if the log contains at least the offending line, and not when nothing was
    // logged.
    EXPECT_FALSE(log.contains("Can not")) << log.lines().front();
    // The separate-alpha substitutes are the programs the registry hands out.
    ProgramStateRegistry* registry = ProgramStateRegistry::getInstance();
    EXPECT_EQ(registry->getProgramType(ProgramType::POSITION_TEXTURE_COLOR, 2),
              ProgramType::POSITION_TEXTURE_COLOR_SEPARATE_ALPHA);
    EXPECT_EQ(registry->getProgramType(ProgramType::GRAY_SCALE, 2), ProgramType::GRAY_SCALE_SEPARATE_ALPHA);
    EXPECT_EQ(registry->getProgramType(ProgramType::HSV, 2), ProgramType::HSV_SEPARATE_ALPHA);
}

// ---- Coverage, blending, masks, scissor, stencil, depth ---------------------------------------------------

TEST_F(GLPixelTest, ASolidQuadCoversExactlyItsPixels)
{
    // Needs no texture, so what is read back depends on coverage, the vertex colour and the clear
    // colour alone.
    RefPtr<ProgramState> colorState = state(ProgramType::POSITION_COLOR);
    RefPtr<Buffer> quad = buffer(colored(8, 16, 16, 24, {1, 0, 0, 1}));
    const PixelBuffer pixels =
        frame(_screen.get(), {{colorState.get(), quad.get()}}, {0, 0, 1, 1}, "solid-quad");
    ASSERT_EQ(pixels.width, kWidth);
    ASSERT_EQ(pixels.height, kHeight);
    int covered = 0;
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            // The bounds are half open because a pixel is covered when its centre is. The quad
            // spans x from 8 to 24: the centre of pixel 23 at 23.5 is inside, that of pixel 24 at
            // 24.5 is not. The same holds for y from 16 to 40.
            const bool inside = x >= 8 && x < 24 && y >= 16 && y < 40;
            const Pixel expected = inside ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255};
            covered += inside;
            // ASSERT stops at the first wrong pixel, so a shifted quad gives one message with its
            // position and not thousands.
            ASSERT_EQ(at(pixels, x, y), expected) << x << ',' << y;
        }
    }
    EXPECT_EQ(covered, 16 * 24);
}

TEST_F(GLPixelTest, BlendingAppliesItsEquationToKnownColours)
{
    struct Case
    {
        const char* name;
        BlendFactor source;
        BlendFactor destination;
        BlendOperation operation;
    };
    const Case cases[] = {
        {"alpha", BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA, BlendOperation::ADD},
        {"premultiplied", BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA, BlendOperation::ADD},
        {"additive", BlendFactor::ONE, BlendFactor::ONE, BlendOperation::ADD},
        {"multiply", BlendFactor::DST_COLOR, BlendFactor::ZERO, BlendOperation::ADD},
        {"subtract", BlendFactor::ONE, BlendFactor::ONE, BlendOperation::SUBTRACT},
        {"reverse-subtract", BlendFactor::ONE, BlendFactor::ONE, BlendOperation::REVERSE_SUBTRACT},
        {"inverse-destination", BlendFactor::ONE_MINUS_DST_COLOR, BlendFactor::ZERO, BlendOperation::ADD},
    };
    // The same numbers are passed as floats to the quad and to the clear colour below. Change them
    // together, or the expected values no longer describe what is drawn.
    const std::array<double, 4> source = {0.8, 0.4, 0.2, 0.6};
    const std::array<double, 4> destination = {0.2, 0.5, 1.0, 1.0};
    // Works out on the CPU the factor the GPU should apply to a channel. ZERO ends in the default
    // branch, and so would any factor not listed, so a new case with another factor needs its own
    // branch here.
    auto factor = [&](BlendFactor f, int channel)
    {
        switch (f)
        {
        case BlendFactor::ONE:
            return 1.0;
        case BlendFactor::SRC_ALPHA:
            return source[3];
        case BlendFactor::ONE_MINUS_SRC_ALPHA:
            return 1 - source[3];
        case BlendFactor::DST_COLOR:
            return destination[channel];
        case BlendFactor::ONE_MINUS_DST_COLOR:
            return 1 - destination[channel];
        default:
            return 0.0;
        }
    };
    RefPtr<ProgramState> colorState = state(ProgramType::POSITION_COLOR);
    RefPtr<Buffer> quad = buffer(colored(0, 0, kWidth, kHeight, {0.8f, 0.4f, 0.2f, 0.6f}));
    for (const Case& c : cases)
    {
        Draw draw{colorState.get(), quad.get()};
        draw.blend.blendEnabled = true;
        // RGB and alpha get the same factors and operation, which lets the loop below treat alpha
        // as just another channel.
        draw.blend.sourceRGBBlendFactor = draw.blend.sourceAlphaBlendFactor = c.source;
        draw.blend.destinationRGBBlendFactor = draw.blend.destinationAlphaBlendFactor = c.destination;
        draw.blend.rgbBlendOperation = draw.blend.alphaBlendOperation = c.operation;
        const PixelBuffer pixels =
            frame(_screen.get(), {draw}, {0.2f, 0.5f, 1.0f, 1.0f}, (std::string("blend-") + c.name).c_str());
        Pixel expected;
        for (int channel = 0; channel < 4; ++channel)
        {
            const double s = source[channel] * factor(c.source, channel);
            const double d = destination[channel] * factor(c.destination, channel);
            double value = c.operation == BlendOperation::ADD        ? s + d
                           : c.operation == BlendOperation::SUBTRACT ? s - d
                                                                     : d - s;
            // An eight-bit target cannot hold values outside 0..1, so the result is clamped as the
            // GPU does. Red under \"alpha\" is 0.8 × 0.6 + 0.2 × 0.4 = 0.56, giving 143. Blue
            // under \"additive\" is 0.2 + 1.0 = 1.2 and stops at 255. Green under \"subtract\" is
            // 0.4 - 0.5 and becomes 0.
            value = std::clamp(value, 0.0, 1.0);
            expected[channel] = static_cast<int>(std::lround(value * 255));
        }
        const Pixel drawn = at(pixels, 32, 32);
        // The tolerance is 2 since rounding can happen twice: once when the clear colour is stored
        // in eight bits and again when the blended result is.
        EXPECT_TRUE(near(drawn, expected, 2))
            << c.name << ": " << describe(drawn) << " for " << describe(expected);
    }
}

TEST_F(GLPixelTest, WriteMasksKeepTheUnwrittenChannels)
{
    RefPtr<ProgramState> colorState = state(ProgramType::POSITION_COLOR);
    // White with alpha 0 differs from both clear colours in the channels being written, so a
    // written channel can be told from a kept one.
    RefPtr<Buffer> quad = buffer(colored(0, 0, kWidth, kHeight, {1, 1, 1, 0}));
    Draw draw{colorState.get(), quad.get()};
    draw.blend.writeMask = ColorWriteMask::RED | ColorWriteMask::GREEN;
    const PixelBuffer pixels = frame(_screen.get(), {draw}, {0, 0, 0.5f, 1});
    // Red and green come from the quad. Blue keeps the cleared 0.5, stored as about 128, and alpha
    // keeps 1. The second frame swaps the roles: blue becomes 255 and alpha 0, while red stays at
    // 128 and green at 0.
    EXPECT_TRUE(near(at(pixels, 10, 10), {255, 255, 128, 255}, 1)) << describe(at(pixels, 10, 10));
    draw.blend.writeMask = ColorWriteMask::BLUE | ColorWriteMask::ALPHA;
    const PixelBuffer second = frame(_screen.get(), {draw}, {0.5f, 0, 0, 1});
    EXPECT_TRUE(near(at(second, 10, 10), {128, 0, 255, 0}, 1)) << describe(at(second, 10, 10));
}

TEST_F(GLPixelTest, TheScissorCutsTheDraw)
{
    RefPtr<ProgramState> colorState = state(ProgramType::POSITION_COLOR);
    RefPtr<Buffer> quad = buffer(colored(0, 0, kWidth, kHeight, {0, 1, 0, 1}));
    Draw draw{colorState.get(), quad.get()};
    draw.scissor = true;
    // x, y, width and height from the bottom left: columns 16 to 39 and rows 8 to 19. The
    // rectangle is off centre on purpose of the check, as one measured from the top would land on
    // rows 44 to 55 and fail.
    draw.scissorRect = {16, 8, 24, 12};
    const PixelBuffer pixels = frame(_screen.get(), {draw}, {0, 0, 0, 1}, "scissor");
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const bool inside = x >= 16 && x < 40 && y >= 8 && y < 20;
            // The parentheses around Pixel{...} are needed: the preprocessor does not treat braces
            // as grouping, so the commas inside would split the macro's arguments.
            ASSERT_EQ(at(pixels, x, y), inside ? (Pixel{0, 255, 0, 255}) : (Pixel{0, 0, 0, 255}))
                << x << ',' << y;
        }
    }
}

TEST_F(GLPixelTest, StencilMasksTheSecondDraw)
{
    RefPtr<ProgramState> colorState = state(ProgramType::POSITION_COLOR);
    RefPtr<Buffer> mask = buffer(colored(16, 16, 16, 16, {1, 1, 1, 1}));
    RefPtr<Buffer> full = buffer(colored(0, 0, kWidth, kHeight, {1, 1, 0, 1}));

    Draw write{colorState.get(), mask.get()};
    // Colour writes are off, so this draw leaves its mark in the stencil buffer only. The black
    // expected outside the mask and the yellow inside then come from the clear and the second
    // draw.
    write.blend.writeMask = ColorWriteMask::NONE;
    write.depthStencil.flags = DepthStencilFlags::STENCIL_TEST;
    // Front and back faces get the same settings, so the result does not depend on which winding
    // counts as the front.
    for (StencilDescriptor* side :
         {&write.depthStencil.frontFaceStencil, &write.depthStencil.backFaceStencil})
    {
        side->stencilCompareFunction = CompareFunction::ALWAYS;
        side->depthStencilPassOperation = StencilOperation::REPLACE;
        side->readMask = side->writeMask = 0xFF;
    }
    // REPLACE writes this reference into columns and rows 16 to 31. It must differ from the
    // cleared 0, or marked and unmarked pixels would look the same to the second draw.
    write.stencilReference = 1;

    Draw test{colorState.get(), full.get()};
    test.depthStencil.flags = DepthStencilFlags::STENCIL_TEST;
    for (StencilDescriptor* side : {&test.depthStencil.frontFaceStencil, &test.depthStencil.backFaceStencil})
    {
        side->stencilCompareFunction = CompareFunction::EQUAL;
        side->readMask = 0xFF;
    }
    test.stencilReference = 1;

    const PixelBuffer pixels = frame(_screen.get(), {write, test}, {0, 0, 0, 1}, "stencil");
    // The samples sit on the border of the mask: 31 is the last marked column and row, while 15
    // and 32 are the first unmarked columns on either side.
    EXPECT_EQ(at(pixels, 20, 20), (Pixel{255, 255, 0, 255}));
    EXPECT_EQ(at(pixels, 31, 31), (Pixel{255, 255, 0, 255}));
    EXPECT_EQ(at(pixels, 15, 20), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(at(pixels, 32, 31), (Pixel{0, 0, 0, 255}));
    // NOT_EQUAL shows the rest.
    for (StencilDescriptor* side : {&test.depthStencil.frontFaceStencil, &test.depthStencil.backFaceStencil})
        side->stencilCompareFunction = CompareFunction::NOT_EQUAL;
    // The new frame clears the stencil, so the mask has to be drawn again ahead of the test draw.
    // Unmarked pixels hold 0, which differs from the reference 1, and now they get the yellow.
    const PixelBuffer inverted = frame(_screen.get(), {write, test});
    EXPECT_EQ(at(inverted, 20, 20), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(at(inverted, 40, 40), (Pixel{255, 255, 0, 255}));
}

TEST_F(GLPixelTest, DepthKeepsTheNearerSurface)
{
    RefPtr<ProgramState> colorState = state(ProgramType::POSITION_COLOR);
    // The quads overlap from 20 to 40 on both axes. The nearer one is drawn first, so the later
    // draw would cover it if depth were ignored. These local names hide the near() helper for the
    // rest of this test, which compares exactly.
    RefPtr<Buffer> near = buffer(colored(0, 0, 40, 40, {1, 0, 0, 1}, 0.25f));
    RefPtr<Buffer> far = buffer(colored(20, 20, 40, 40, {0, 0, 1, 1}, 0.75f));
    DepthStencilDescriptor depth;
    depth.depthCompareFunction = CompareFunction::LESS;
    depth.flags = DepthStencilFlags::DEPTH_TEST | DepthStencilFlags::DEPTH_WRITE;
    Draw first{colorState.get(), near.get()};
    first.depthStencil = depth;
    Draw second{colorState.get(), far.get()};
    second.depthStencil = depth;
    const PixelBuffer pixels = frame(_screen.get(), {first, second}, {0, 0, 0, 1}, "depth");
    // At (30, 30) the second quad's 0.75 is not less than the stored 0.25 and is rejected. At (50,
    // 50) it meets only the cleared 1 and passes.
    EXPECT_EQ(at(pixels, 30, 30), (Pixel{255, 0, 0, 255})); // the far quad is behind
    EXPECT_EQ(at(pixels, 50, 50), (Pixel{0, 0, 255, 255}));
    // Without the depth test the later draw covers.
    first.depthStencil = second.depthStencil = noDepth();
    const PixelBuffer flat = frame(_screen.get(), {first, second});
    EXPECT_EQ(at(flat, 30, 30), (Pixel{0, 0, 255, 255}));
}

// ---- Textures ---------------------------------------------------------------------------------------

TEST_F(GLPixelTest, EveryUncompressedFormatSamplesItsTexels)
{
    // Texels top left, top right, bottom left, bottom right, as RGBA8.
    const std::uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 64, 255, 255, 255, 0};
    struct Case
    {
        PixelFormat format;
        std::vector<std::uint8_t> bytes; // the same texels in the format
        std::array<Pixel, 4> expected;
    };
    // Copies the converted bytes into a vector, so each case holds its own data after the
    // conversion result has gone out of scope.
    auto convert = [&](PixelFormat format)
    {
        const ConvertedPixels converted = convertPixelData(rgba, 16, PixelFormat::RGBA8, format);
        return std::vector<std::uint8_t>(converted.data, converted.data + converted.length);
    };
    // Five- and six-bit channels come back as v × 255 / 31 (or 63); four-bit ones as v × 17.
    const Case cases[] = {
        {PixelFormat::RGBA8,
         convert(PixelFormat::RGBA8),
         {Pixel{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 64}, {255, 255, 255, 0}}},
        {PixelFormat::BGRA8,
         {0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 64, 255, 255, 255, 0},
         {Pixel{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 64}, {255, 255, 255, 0}}},
        {PixelFormat::R5G6B5,
         convert(PixelFormat::R5G6B5),
         {Pixel{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}},
        {PixelFormat::RGBA4,
         convert(PixelFormat::RGBA4),
         {Pixel{255, 0, 0, 255}, {0, 255, 0, 136}, {0, 0, 255, 68}, {255, 255, 255, 0}}},
        {PixelFormat::RGB5A1,
         convert(PixelFormat::RGB5A1),
         {Pixel{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 0}, {255, 255, 255, 0}}},
        {PixelFormat::A8,
         convert(PixelFormat::A8),
         {Pixel{0, 0, 0, 255}, {0, 0, 0, 128}, {0, 0, 0, 64}, {0, 0, 0, 0}}},
        // Grey: lum of red 76, green 150, blue 29, white 255; read as red only.
        {PixelFormat::L8,
         convert(PixelFormat::L8),
         {Pixel{76, 0, 0, 255}, {150, 0, 0, 255}, {29, 0, 0, 255}, {255, 0, 0, 255}}},
        {PixelFormat::RG8,
         {255, 0, 0, 255, 0, 0, 255, 255},
         {Pixel{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 0, 255}, {255, 255, 0, 255}}},
    };
    for (const Case& c : cases)
    {
        RefPtr<Texture2DBackend> image = texture(c.format, 2, 2, c.bytes.data());
        const PixelBuffer pixels =
            drawTexture(image.get(), (std::string("format-") + getPixelFormatInfo(c.format).name).c_str());
        ASSERT_EQ(pixels.width, 4);
        // One pixel per texel, in the order of the texel list: top left, top right, bottom left,
        // bottom right. The upper texels are found at y = 3 because at() counts from the bottom.
        const std::array<Pixel, 4> drawn = {at(pixels, 0, 3), at(pixels, 2, 3), at(pixels, 0, 0),
                                            at(pixels, 2, 0)};
        for (int i = 0; i < 4; ++i)
        {
            // Colours are expected in full even where alpha is 0, as in 255, 255, 255, 0. The
            // texel must therefore replace the target's content, so this relies on the default
            // BlendDescriptor leaving the source unblended.
            EXPECT_TRUE(near(drawn[i], c.expected[i], 1))
                << getPixelFormatInfo(c.format).name << " texel " << i << ": " << describe(drawn[i]);
        }
    }
}

TEST_F(GLPixelTest, ConvertedImagesDrawTheirColours)
{
    // RGB8 and LA8 have no texture format of their own: they are converted to RGBA8 before upload.
    const std::uint8_t rgb[12] = {200, 100, 50, 10, 20, 30, 0, 0, 0, 255, 255, 255};
    const std::uint8_t la[8] = {100, 255, 200, 128, 0, 0, 255, 64};
    struct Case
    {
        PixelFormat format;
        const std::uint8_t* bytes;
        std::size_t length;
        std::array<Pixel, 4> expected;
    };
    const Case cases[] = {
        {PixelFormat::RGB8,
         rgb,
         sizeof(rgb),
         {Pixel{200, 100, 50, 255}, {10, 20, 30, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}},
        {PixelFormat::LA8,
         la,
         sizeof(la),
         {Pixel{100, 100, 100, 255}, {200, 200, 200, 128}, {0, 0, 0, 0}, {255, 255, 255, 64}}},
    };
    for (const Case& c : cases)
    {
        const ConvertedPixels converted = convertPixelData(c.bytes, c.length, c.format, PixelFormat::RGBA8);
        // The texture below is created as RGBA8 and takes the bytes as they are. Had the
        // conversion returned another format, the upload would read them with the wrong size per
        // texel, so the test stops here.
        ASSERT_EQ(converted.format, PixelFormat::RGBA8);
        RefPtr<Texture2DBackend> image = texture(PixelFormat::RGBA8, 2, 2, converted.data);
        const PixelBuffer pixels = drawTexture(image.get());
        const std::array<Pixel, 4> drawn = {at(pixels, 0, 3), at(pixels, 2, 3), at(pixels, 0, 0),
                                            at(pixels, 2, 0)};
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(near(drawn[i], c.expected[i], 1))
                << getPixelFormatInfo(c.format).name << ' ' << describe(drawn[i]);
    }
}

TEST_F(GLPixelTest, MipLevelsReadBackLevelByLevel)
{
    // Levels uploaded by hand, each a colour of its own.
    RefPtr<Texture2DBackend> levels = texture(PixelFormat::RGBA8, 8, 8, nullptr);
    const std::array<std::array<std::uint8_t, 4>, 4> colours = {
        {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}}};
    for (std::size_t level = 0; level < 4; ++level)
    {
        // The sides are 8, 4, 2 and 1, a full chain for an 8 x 8 texture. A level's buffer must
        // have exactly side × side texels.
        const std::size_t side = 8 >> level;
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < side * side; ++i)
            bytes.insert(bytes.end(), colours[level].begin(), colours[level].end());
        ASSERT_TRUE(levels->updateData(bytes.data(), side, side, level));
    }
    auto* layerTexture = static_cast<platform::metal::Texture*>(levels->getHandler(0));
    for (std::size_t level = 0; level < 4; ++level)
    {
        const std::size_t side = 8 >> level;
        std::vector<std::uint8_t> back(side * side * 4);
        ASSERT_TRUE(layerTexture->getBytes(back.data(), side * 4, {0, 0, side, side}, level));
        // Only the first texel is compared, which is enough because each level was filled with one
        // colour and no two levels share it.
        EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.begin() + 4),
                  std::vector<std::uint8_t>(colours[level].begin(), colours[level].end()))
            << "level " << level;
    }

    // Generated levels average the level above: left half red, right half blue.
    std::vector<std::uint8_t> halves;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            halves.insert(halves.end(), {static_cast<std::uint8_t>(x < 2 ? 255 : 0), 0,
                                         static_cast<std::uint8_t>(x < 2 ? 0 : 255), 255});
    RefPtr<Texture2DBackend> generated = texture(PixelFormat::RGBA8, 4, 4, halves.data());
    generated->generateMipmaps();
    auto* generatedTexture = static_cast<platform::metal::Texture*>(generated->getHandler(0));
    std::vector<std::uint8_t> level1(2 * 2 * 4);
    ASSERT_TRUE(generatedTexture->getBytes(level1.data(), 8, {0, 0, 2, 2}, 1));
    // Each level 1 texel averages a 2 x 2 block lying wholly in one half, so pure red and pure
    // blue are expected with no tolerance. Level 2 averages both: 255 / 2 = 127.5 may round either
    // way, hence the tolerance there.
    EXPECT_EQ(std::vector<std::uint8_t>(level1.begin(), level1.begin() + 8),
              (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
    std::vector<std::uint8_t> level2(4);
    ASSERT_TRUE(generatedTexture->getBytes(level2.data(), 4, {0, 0, 1, 1}, 2));
    EXPECT_TRUE(near({level2[0], level2[1], level2[2], level2[3]}, {128, 0, 128, 255}, 1));

    // Sampling reads level 0 only: the texture drawn on one pixel shows a level-0 texel, not the average.
    RefPtr<ProgramState> textured = state(ProgramType::POSITION_TEXTURE_COLOR, 1, 1);
    textured->setTexture(levels.get());
    // Eight texels fall on one pixel, for which a mipmapped filter would normally choose level
    // log2(8) = 3, the yellow one. Red shows that level 0 was read. As that whole level is red, it
    // does not matter which texel is nearest.
    levels->updateSamplerDescriptor({SamplerFilter::NEAREST, SamplerFilter::NEAREST_MIPMAP_NEAREST,
                                     SamplerAddressMode::CLAMP_TO_EDGE, SamplerAddressMode::CLAMP_TO_EDGE});
    RefPtr<Buffer> quad = buffer(sprite(0, 0, 1, 1));
    RefPtr<Texture2DBackend> color = texture(PixelFormat::RGBA8, 1, 1, nullptr, TextureUsage::RENDER_TARGET);
    auto target = RefPtr<RenderTarget>::adopt(
        _device->newRenderTarget(TargetBufferFlags::COLOR0, color.get(), nullptr, nullptr));
    const PixelBuffer pixels = frame(target.get(), {{textured.get(), quad.get()}});
    EXPECT_EQ(at(pixels, 0, 0), (Pixel{255, 0, 0, 255}));
}

TEST_F(GLPixelTest, ARenderTargetIsSampledTheRightWayUp)
{
    // Into a texture: red on the upper half (in target pixels), green on the lower.
    RefPtr<Texture2DBackend> color =
        texture(PixelFormat::RGBA8, 16, 16, nullptr, TextureUsage::RENDER_TARGET);
    auto offscreen = RefPtr<RenderTarget>::adopt(
        _device->newRenderTarget(TargetBufferFlags::COLOR0, color.get(), nullptr, nullptr));
    RefPtr<ProgramState> colorState = state(ProgramType::POSITION_COLOR, 16, 16);
    RefPtr<Buffer> top = buffer(colored(0, 8, 16, 8, {1, 0, 0, 1}));
    RefPtr<Buffer> bottom = buffer(colored(0, 0, 16, 8, {0, 1, 0, 1}));
    const PixelBuffer drawn =
        frame(offscreen.get(), {{colorState.get(), top.get()}, {colorState.get(), bottom.get()}});
    // Read back top first: row 0 is red.
    EXPECT_EQ(drawn.data.getBytes()[0], 255);
    EXPECT_EQ(at(drawn, 4, 12), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(at(drawn, 4, 3), (Pixel{0, 255, 0, 255}));

    // Sampled as a sprite (v = 0 at its top) on the screen: still red above green.
    RefPtr<ProgramState> textured = state(ProgramType::POSITION_TEXTURE_COLOR);
    textured->setTexture(color.get());
    RefPtr<Buffer> quad = buffer(sprite(16, 16, 32, 32));
    const PixelBuffer screen =
        frame(_screen.get(), {{textured.get(), quad.get()}}, {0, 0, 0, 1}, "render-target");
    // The sprite spans 16 to 48, so its middle is at y = 32: row 40 lies in the upper half and row
    // 20 in the lower. If the texture were sampled upside down, the two colours would change
    // places.
    EXPECT_EQ(at(screen, 30, 40), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(at(screen, 30, 20), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(at(screen, 8, 8), (Pixel{0, 0, 0, 255}));
}

TEST_F(GLPixelTest, CubeFacesAreLookedUpByDirection)
{
    TextureDescriptor descriptor;
    descriptor.textureType = TextureType::TEXTURE_CUBE;
    descriptor.width = descriptor.height = 2;
    auto cube = RefPtr<TextureCubemapBackend>::adopt(
        static_cast<TextureCubemapBackend*>(_device->newTexture(descriptor)));
    // Six different colours in the order of the face indices, +X, -X, +Y, -Y, +Z, -Z, which the
    // rotations below follow too. A mixed-up pair of faces then shows as a wrong colour.
    const std::array<Pixel, 6> faces = {{{255, 0, 0, 255},
                                         {0, 255, 0, 255},
                                         {0, 0, 255, 255},
                                         {255, 255, 0, 255},
                                         {0, 255, 255, 255},
                                         {255, 0, 255, 255}}};
    for (int face = 0; face < 6; ++face)
    {
        std::vector<std::uint8_t> texels;
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 4; ++c)
                texels.push_back(static_cast<std::uint8_t>(
                    faces[static_cast<std::size_t>(face)][static_cast<std::size_t>(c)]));
        ASSERT_TRUE(cube->updateFaceData(static_cast<TextureCubeFace>(face), texels.data()));
    }
    // Rotations that turn +Z (the quad's direction) to each axis, as column-major 4 x 4 matrices.
    const std::array<std::array<float, 16>, 6> rotations = {{
        {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1},  // +X
        {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1},  // -X
        {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1},  // +Y
        {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1},  // -Y
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},   // +Z
        {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}, // -Z
    }};
    // A small quad in the middle of clip space looking along +Z.
    const float quad[18] = {-0.1f, -0.1f, 1, 0.1f, -0.1f, 1, -0.1f, 0.1f, 1,
                            0.1f,  -0.1f, 1, 0.1f, 0.1f,  1, -0.1f, 0.1f, 1};
    auto vertices =
        RefPtr<Buffer>::adopt(_device->newBuffer(sizeof(quad), BufferType::VERTEX, BufferUsage::STATIC));
    ASSERT_TRUE(vertices->updateData(quad, sizeof(quad)));
    for (int face = 0; face < 6; ++face)
    {
        // Built directly and not through state(), since the quad is already given in clip space
        // and needs no projection.
        auto sky =
            RefPtr<ProgramState>::adopt(new ProgramState(Program::getBuiltinProgram(ProgramType::SKYBOX_3D)));
        sky->setUniform(sky->getUniformLocation("u_cameraRot"),
                        rotations[static_cast<std::size_t>(face)].data(), 64);
        const float white[4] = {1, 1, 1, 1};
        sky->setUniform(sky->getUniformLocation("u_color"), white, sizeof(white));
        sky->setTextureForLocation(sky->getUniformLocation("u_Env"), 0, cube.get());
        const PixelBuffer pixels = frame(_screen.get(), {{sky.get(), vertices.get()}}, {0, 0, 0, 1},
                                         face == 0 ? "cube-positive-x" : nullptr);
        EXPECT_EQ(at(pixels, 32, 32), faces[static_cast<std::size_t>(face)]) << "face " << face;
        // The quad reaches 0.1 × 32 = 3.2 pixels from the centre, so (32, 32) is covered and (4,
        // 4) keeps the clear colour.
        EXPECT_EQ(at(pixels, 4, 4), (Pixel{0, 0, 0, 255}));
    }
}

TEST_F(GLPixelTest, CompressedFormatsMesaSamples)
{
    struct Case
    {
        PixelFormat format;
        std::vector<std::uint8_t> block; // one 4 x 4 block of one colour
        Pixel expected;
    };
    const Case cases[] = {
        // ETC1 differential mode, base colour 16 (5 bits) in each channel = 132, table 0, every index +2.
        {PixelFormat::ETC1, {0x80, 0x80, 0x80, 0x02, 0, 0, 0, 0}, {134, 134, 134, 255}},
        {PixelFormat::ETC2, {0x80, 0x80, 0x80, 0x02, 0, 0, 0, 0}, {134, 134, 134, 255}},
        // BC1: colour 0 pure red (565), colour 1 pure blue, every index 0.
        {PixelFormat::BC1, {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, {255, 0, 0, 255}},
        // ASTC 4x4 void-extent block of one colour: red, opaque.
        {PixelFormat::ASTC4x4,
         {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF},
         {255, 0, 0, 255}},
    };
    for (const Case& c : cases)
    {
        RefPtr<Texture2DBackend> image = texture(c.format, 4, 4, nullptr);
        // A count of 0 is how an unsupported format shows itself, as the checks at the end of this
        // test do expect for two formats. Stopping here avoids uploading a block into nothing.
        ASSERT_EQ(image->getCount(), 1) << getPixelFormatInfo(c.format).name;
        ASSERT_TRUE(image->updateCompressedData(c.block.data(), 4, 4, c.block.size(), 0));
        const PixelBuffer pixels = drawTexture(image.get());
        // One block covers the whole 4 x 4 image with a single colour, so any one pixel can stand
        // for all of them.
        EXPECT_TRUE(near(at(pixels, 1, 1), c.expected, 1))
            << getPixelFormatInfo(c.format).name << ": " << describe(at(pixels, 1, 1));
    }
    // Formats Mesa cannot sample get no texture; the device says so.
    ScopedLogCapture log;
    EXPECT_EQ(texture(PixelFormat::PVRTC4, 8, 8, nullptr)->getCount(), 0);
    EXPECT_EQ(texture(PixelFormat::ATC, 8, 8, nullptr)->getCount(), 0);
    EXPECT_FALSE(_device->getDeviceInfo()->checkForFeatureSupported(FeatureType::PVRTC));
    EXPECT_FALSE(_device->getDeviceInfo()->checkForFeatureSupported(FeatureType::ATITC));
}

TEST_F(GLPixelTest, FramesKeepComingWithThreeInFlight)
{
    RefPtr<ProgramState> colorState = state(ProgramType::POSITION_COLOR);
    RefPtr<Buffer> quad = buffer(colored(0, 0, 8, 8, {1, 1, 1, 1}));
    // Eight frames in a row exceed the three of the test's name, so whatever a frame holds while
    // in flight has to be given back and used again. Nothing is captured in between, so no
    // read-back makes the loop wait for the GPU.
    for (int frameIndex = 0; frameIndex < 8; ++frameIndex)
    {
        RenderPassDescriptor pass;
        pass.flags.clear = TargetBufferFlags::COLOR0;
        ASSERT_TRUE(_commands->beginFrame());
        _commands->beginRenderPass(_screen.get(), pass);
        PipelineDescriptor pipeline;
        pipeline.programState = colorState.get();
        _commands->updatePipelineState(_screen.get(), pipeline);
        _commands->setProgramState(colorState.get());
        _commands->setVertexBuffer(quad.get());
        _commands->drawArrays(PrimitiveType::TRIANGLE, 0, 6);
        _commands->endRenderPass();
        _commands->endFrame();
    }
    // A last frame through the normal path shows that the command buffer still draws and captures
    // after the run. It clears first, so the white pixel comes from this frame's own draw.
    const PixelBuffer pixels = frame(_screen.get(), {{colorState.get(), quad.get()}});
    EXPECT_EQ(at(pixels, 4, 4), (Pixel{255, 255, 255, 255}));
}

} // namespace
} // namespace kiln::backend
