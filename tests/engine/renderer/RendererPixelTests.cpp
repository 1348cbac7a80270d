// Frames drawn through the renderer on headless OpenGL (Mesa) and read back through the command
// buffer's capture, compared with what follows from each case: exact coverage, the blend equation on
// known colours, scissor, stencil clipping, depth and known texels. Set VELMORA_FRAME_DIR to a folder to
// get each frame as a PNG there.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/StencilStateManager.h"
#include "engine/renderer/TextureSlotPrograms.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "tests/engine/renderer/RendererTestSupport.h"

namespace kiln::testing
{
namespace
{

using backend::BlendFactor;
using Pixel = std::array<int, 4>;

// Fixture that turns a list of queued commands into pixels and compares them with computed ones. A
// test passes frame() a function that queues quads and callbacks; the commands run later, inside
// render(), and the image comes back through the capture. Anything a queued command points to must
// therefore live until frame() returns. at(), coverage() and region() then read the image with the
// origin at the bottom left, the same axes the quads are placed in.
class RendererPixelTest : public RendererFixture
{
protected:
    // Being fatal, this stops the test body when there is no context to draw with.
    void SetUp() override { ASSERT_TRUE(start(true)) << "no headless OpenGL context"; }

    // A frame cleared to `clear`, with the commands `add` queues, read back.
    backend::PixelBuffer frame(const std::function<void()>& add, Color4F clear = {0, 0, 0, 1},
                               const char* name = nullptr)
    {
        device->setFrameBufferOnly(false); // each read-back leaves the layer framebuffer-only again
        renderer->beginFrame();
        // Depth is cleared to the far end, 1, and stencil to 0, so no frame depends on the one
        // before. The order of -10000 sorts the clear ahead of the quads, which the tests queue at
        // order 0 or 1.
        renderer->clear(backend::TargetBufferFlags::ALL, clear, 1, 0, -10000);
        add();
        // Queued commands are carried out here, so the capture has to come after it and inside the
        // same frame.
        renderer->render();
        backend::PixelBuffer pixels;
        // The callback writes to a local by reference, so it has to have run by the time this
        // function returns. Callers compare the size with kSide to notice a frame that was not
        // read back.
        renderer->getCommandBuffer()->capture(nullptr, [&](const backend::PixelBuffer& captured)
                                              { pixels = captured; });
        renderer->endFrame();
        // Both the folder and a name are needed, so frames without a name are not written.
        if (const char* folder = std::getenv("VELMORA_FRAME_DIR"); folder != nullptr && name != nullptr)
            test::writePng(std::string(folder) + "/" + name + ".png", pixels);
        return pixels;
    }

    // (x, y) with the origin at the bottom left.
    static Pixel at(const backend::PixelBuffer& pixels, int x, int y)
    {
        // Rows are stored from the top down, so y is flipped: in a frame 64 high, y 0 is read from
        // row 63. The point must lie inside the frame, as nothing is checked here.
        const unsigned char* p =
            pixels.data.getBytes() + (static_cast<std::size_t>(pixels.height - 1 - y) * pixels.width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // Every pixel is `inside` within the rectangle and `outside` elsewhere; the first mismatch, if any.
    static std::string coverage(const backend::PixelBuffer& pixels, int x0, int y0, int x1, int y1,
                                Pixel inside, Pixel outside, int tolerance = 1)
    {
        // Comes before the loops because at() would otherwise read outside an empty or smaller
        // buffer.
        if (pixels.width != kSide || pixels.height != kSide)
            return "no frame read back";
        for (int y = 0; y < kSide; ++y)
        {
            for (int x = 0; x < kSide; ++x)
            {
                // x1 and y1 are the first column and row outside, so a quad at 8 that is 20 wide
                // is passed as 8 to 28.
                const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                const Pixel want = in ? inside : outside;
                const Pixel got = at(pixels, x, y);
                for (int c = 0; c < 4; ++c)
                {
                    // The tolerance applies to each channel on its own, alpha included, and is in
                    // steps of 1/255.
                    if (std::abs(got[c] - want[c]) > tolerance)
                        return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                               std::to_string(got[0]) + "," + std::to_string(got[1]) + "," +
                               std::to_string(got[2]) + "," + std::to_string(got[3]);
                }
            }
        }
        return "";
    }

    // Every pixel of the rectangle is `colour`; the first mismatch, if any.
    static std::string region(const backend::PixelBuffer& pixels, int x0, int y0, int x1, int y1,
                              Pixel colour)
    {
        for (int y = y0; y < y1; ++y)
        {
            for (int x = x0; x < x1; ++x)
            {
                // An exact match, with no tolerance. The rectangle must lie within the frame,
                // since the size is not checked as it is in coverage().
                if (at(pixels, x, y) != colour)
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs";
            }
        }
        return "";
    }

    // Queues a function to run between draws, in its place among the queued commands. It runs
    // during render() and not at this call, so what it captures must still exist then.
    void callback(std::function<void()> function)
    {
        CallbackCommand* command = renderer->nextCallbackCommand();
        command->func = std::move(function);
        renderer->addCommand(command);
    }
};

TEST_F(RendererPixelTest, ASolidQuadCoversExactlyItsPixels)
{
    backend::ProgramState* state = programState();
    const auto pixels = frame(
        [&] {
            addQuad(quadAt(8, 12, 20, 30, {255, 0, 0, 255}), whiteTexture(), state);
        },
        {0, 0, 1, 1}, "solid");
    // The quad starts at (8, 12) and is 20 by 30, hence 28 and 42 as the ends. With tolerance 0,
    // one column too many or a blended edge fails.
    EXPECT_EQ(coverage(pixels, 8, 12, 28, 42, {255, 0, 0, 255}, {0, 0, 255, 255}, 0), "");
}

TEST_F(RendererPixelTest, BlendingFollowsTheEquationOnKnownColours)
{
    // One blend function with the colour it must give. The name also becomes the file name of the
    // written frame.
    struct Case
    {
        const char* name;
        BlendFunc blend;
        Pixel expected; // source (255, 0, 0, 128) over destination (0, 0, 255, 255)
    };
    // Alpha: red is 255 * 128 / 255 = 128, blue is 255 * 127 / 255 = 127, and alpha is 64 + 127 =
    // 191, because the alpha channel goes through the same factors. Premultiplied keeps the full
    // red and gets alpha 128 + 127 = 255. Additive would reach alpha 64 + 255 = 319 and is clamped
    // to 255. Opaque stores the source as it is, with its alpha of 128.
    const Case cases[] = {
        {"alpha",
         {BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA},
         {128, 0, 127, 128 * 128 / 255 + 127}},
        {"premultiplied", {BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA}, {255, 0, 127, 255}},
        {"additive", {BlendFactor::SRC_ALPHA, BlendFactor::ONE}, {128, 0, 255, 255}},
        {"opaque", {BlendFactor::ONE, BlendFactor::ZERO}, {255, 0, 0, 128}},
    };
    backend::ProgramState* state = programState();
    for (const Case& c : cases)
    {
        const auto pixels = frame(
            [&] {
                addQuad(quadAt(0, 0, 32, 32, {255, 0, 0, 128}), whiteTexture(), state, c.blend);
            },
            {0, 0, 1, 1}, c.name);
        // A tolerance of 2 leaves room for rounding in the blend. The area outside the quad has to
        // keep the clear colour.
        EXPECT_EQ(coverage(pixels, 0, 0, 32, 32, c.expected, {0, 0, 255, 255}, 2), "") << c.name;
    }
}

TEST_F(RendererPixelTest, TheScissorRectangleLimitsDrawingAndCanBeTurnedOff)
{
    backend::ProgramState* state = programState();
    auto pixels = frame(
        [&]
        {
            // The scissor is changed from callbacks because the quads are drawn later, in
            // render(). Called directly, both changes would be over before the first quad was
            // drawn.
            callback(
                [&]
                {
                    renderer->setScissorTest(true);
                    // x, y, width, height: the rectangle covers x 10 to 25 and y 20 to 27.
                    renderer->setScissorRect(10, 20, 16, 8);
                });
            addQuad(quadAt(0, 0, 64, 64, {0, 255, 0, 255}), whiteTexture(), state);
            callback([&] { renderer->setScissorTest(false); });
            // Order 1 places this quad after the callback that turns the scissor off. It lies
            // wholly outside the rectangle, so it shows just when the scissor is really off.
            addQuad(quadAt(0, 0, 4, 4, {255, 255, 255, 255}), whiteTexture(), state,
                    {BlendFactor::ONE, BlendFactor::ZERO}, 1);
        },
        {0, 0, 0, 1}, "scissor");
    EXPECT_EQ(at(pixels, 12, 22), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(at(pixels, 2, 2), (Pixel{255, 255, 255, 255})) << "drawn with the scissor off again";
    // Outside both: the clear colour.
    EXPECT_EQ(at(pixels, 9, 22), (Pixel{0, 0, 0, 255}));
    // These two are the first column to the right of the rectangle and the first row above it;
    // (25, 27) below is the last pixel inside, so the far edges are known to the pixel.
    EXPECT_EQ(at(pixels, 26, 22), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(at(pixels, 12, 28), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(at(pixels, 25, 27), (Pixel{0, 255, 0, 255}));
}

TEST_F(RendererPixelTest, StencilClippingDrawsContentOnlyUnderTheShapeOrOutsideWhenInverted)
{
    backend::ProgramState* state = programState();
    for (bool inverted : {false, true})
    {
        // A new manager for each pass, declared outside the queued function because the callbacks
        // use it during render().
        StencilStateManager clip;
        clip.setInverted(inverted);
        const auto pixels = frame(
            [&]
            {
                // The order of the steps matters: begin, shape, onAfterDrawShape, content,
                // onAfterDrawContent. beginStencilDraw is called while queueing, but the other two
                // must go through callbacks so that they take effect between the draws.
                clip.beginStencilDraw(0);
                addQuad(quadAt(16, 16, 16, 24, {255, 0, 0, 255}), whiteTexture(),
                        state); // the shape: never visible
                callback([&] { clip.onAfterDrawShape(); });
                // The content covers the whole target, so which pixels turn green depends on the
                // stencil alone.
                addQuad(quadAt(0, 0, 64, 64, {0, 255, 0, 255}), whiteTexture(), state);
                callback([&] { clip.onAfterDrawContent(); });
            },
            {0, 0, 0, 1}, inverted ? "stencil-inverted" : "stencil");
        const Pixel green{0, 255, 0, 255};
        const Pixel black{0, 0, 0, 255};
        // The shape spans x 16 to 31 and y 16 to 39. Inverting swaps the two expected colours, and
        // as neither is red, a visible shape fails both passes.
        EXPECT_EQ(coverage(pixels, 16, 16, 32, 40, inverted ? black : green, inverted ? green : black, 0), "")
            << (inverted ? "inverted" : "plain");
    }
}

TEST_F(RendererPixelTest, NestedClipsIntersectAndLevelsBeyondTheStencilBitsKeepTheEnclosingClip)
{
    ScopedLogCapture log;
    backend::ProgramState* state = programState();
    // One level more than there are stencil bits, so the last one has no bit left and must be
    // refused.
    const int levels = StencilStateManager::kStencilBits + 1;
    // The managers are created before the frame and outlive it, since the callbacks queued for
    // them run in render().
    std::vector<std::unique_ptr<StencilStateManager>> clips;
    for (int i = 0; i < levels; ++i)
        clips.push_back(std::make_unique<StencilStateManager>());
    const auto pixels = frame(
        [&]
        {
            // Level i's shape covers x from i to 39 + i: the first eight leave x 7..39.
            for (int i = 0; i < levels; ++i)
            {
                StencilStateManager* clip = clips[static_cast<std::size_t>(i)].get();
                clip->beginStencilDraw(0);
                addQuad(quadAt(static_cast<float>(i), 8, 40, 32, {255, 0, 0, 255}), whiteTexture(), state);
                // The pointer is captured by value: `clip` is local to this loop pass and would be
                // gone by the time the callback runs.
                callback([clip] { clip->onAfterDrawShape(); });
            }
            addQuad(quadAt(0, 0, 64, 64, {0, 255, 0, 255}), whiteTexture(), state);
            // Levels are closed from the innermost out, the reverse of how they were opened. The
            // refused level gets its closing call too, so callers need not know that it was
            // refused.
            for (int i = levels - 1; i >= 0; --i)
            {
                StencilStateManager* clip = clips[static_cast<std::size_t>(i)].get();
                callback([clip] { clip->onAfterDrawContent(); });
            }
            // Drawn after every level: unclipped.
            addQuad(quadAt(60, 60, 4, 4, {0, 0, 255, 255}), whiteTexture(), state,
                    {BlendFactor::ONE, BlendFactor::ZERO}, 1);
        },
        {0, 0, 0, 1}, "stencil-nested");
    EXPECT_EQ(at(pixels, 7, 20), (Pixel{0, 255, 0, 255}))
        << "the refused ninth level (from x 8) does not clip";
    EXPECT_EQ(at(pixels, 39, 20), (Pixel{0, 255, 0, 255}));
    // The eighth shape starts at x 7, so 6 is outside it, and the first ends at 39, so 40 is
    // outside that one. The shapes also end at y 39, which leaves (20, 41) black.
    EXPECT_EQ(at(pixels, 6, 20), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(at(pixels, 40, 20), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(at(pixels, 20, 41), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(at(pixels, 61, 61), (Pixel{0, 0, 255, 255}));
    EXPECT_TRUE(log.contains("refused"));
}

TEST_F(RendererPixelTest, OpaqueThreeDCommandsAreDepthTested)
{
    backend::ProgramState* state = programState();
    const BlendFunc opaque{BlendFactor::ONE, BlendFactor::ZERO};
    const auto pixels = frame(
        [&]
        {
            // The near quad is queued first; the far one, drawn after it, loses where they overlap.
            addQuad(quadAt(0, 0, 32, 32, {255, 0, 0, 255}, 0.25f), whiteTexture(), state, opaque, 0,
                    RenderCommand::FLAGS_RENDER_AS_3D, false);
            addQuad(quadAt(16, 16, 32, 32, {0, 0, 255, 255}, 0.75f), whiteTexture(), state, opaque, 0,
                    RenderCommand::FLAGS_RENDER_AS_3D, false);
        },
        {0, 0, 0, 1}, "depth");
    // The quads overlap from 16 to 31 on both axes. By drawing order alone this pixel would be
    // blue, so red here comes from the depth test.
    EXPECT_EQ(at(pixels, 20, 20), (Pixel{255, 0, 0, 255}));
    // Outside the overlap the far quad passes against the cleared depth of 1, which shows that it
    // was drawn at all.
    EXPECT_EQ(at(pixels, 40, 40), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(at(pixels, 8, 8), (Pixel{255, 0, 0, 255}));
}

TEST_F(RendererPixelTest, ATexturedQuadShowsItsTexels)
{
    // Row 0 (top): red, green; row 1: blue, white half transparent.
    backend::TextureBackend* image =
        texture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128});
    backend::ProgramState* state = programState();
    const auto pixels = frame(
        [&] {
            // ONE, ZERO writes texels unblended, so the half transparent one can be read back with
            // its alpha of 128. At 16 by 16, the quad gives each of the four texels a block of 8
            // by 8 pixels.
            addQuad(quadAt(8, 8, 16, 16), image, state, {BlendFactor::ONE, BlendFactor::ZERO});
        },
        {0, 0, 0, 1}, "texels");
    // Row 0 of the image is its top, so with the origin at the bottom left it fills the upper
    // half, y 16 to 23.
    EXPECT_EQ(region(pixels, 8, 16, 16, 24, {255, 0, 0, 255}), "") << "top left";
    EXPECT_EQ(region(pixels, 16, 16, 24, 24, {0, 255, 0, 255}), "") << "top right";
    EXPECT_EQ(region(pixels, 8, 8, 16, 16, {0, 0, 255, 255}), "") << "bottom left";
    EXPECT_EQ(region(pixels, 16, 8, 24, 16, {255, 255, 255, 128}), "") << "bottom right";
    EXPECT_EQ(at(pixels, 7, 8), (Pixel{0, 0, 0, 255}));
    // The quad ends before x 24, so this is the first column outside, at its topmost row.
    EXPECT_EQ(at(pixels, 24, 23), (Pixel{0, 0, 0, 255}));
}

// A sprite quad over a picture amid clear margins is drawn over the box its texels show only: the same
// pixels as drawn whole, which the alpha-test program with nothing below its threshold does.
TEST_F(RendererPixelTest, AQuadDrawnOverTheBoxItsTexelsShowLooksAsDrawnWhole)
{
    // 16 x 16 zeros around a 5 x 4 box of premultiplied colours, some translucent.
    std::vector<std::uint8_t> texels(16 * 16 * 4, 0);
    // The box is off centre, x 7 to 11 and y 5 to 8, so that a flipped or swapped axis in the
    // trimming would change the picture.
    for (int y = 5; y < 9; ++y)
        for (int x = 7; x < 12; ++x)
        {
            // Even columns are opaque; odd ones run from 146 in row 5 to 176 in row 8.
            const auto alpha = static_cast<std::uint8_t>(x % 2 == 0 ? 255 : 96 + y * 10);
            std::uint8_t* texel = &texels[static_cast<std::size_t>((y * 16 + x) * 4)];
            // Each colour is a fraction of alpha, as premultiplied texels must be. At x 7, y 5
            // alpha is 146, which gives 146 * 7 / 12 = 85 red, 146 * 5 / 9 = 81 green and 73 blue.
            texel[0] = static_cast<std::uint8_t>(alpha * x / 12);
            texel[1] = static_cast<std::uint8_t>(alpha * y / 9);
            texel[2] = alpha / 2;
            texel[3] = alpha;
        }
    backend::TextureBackend* image = texture(16, 16, texels);
    const backend::SamplerDescriptor linear{backend::SamplerFilter::LINEAR, backend::SamplerFilter::LINEAR,
                                            backend::SamplerAddressMode::CLAMP_TO_EDGE,
                                            backend::SamplerAddressMode::CLAMP_TO_EDGE};
    // Linear filtering mixes neighbouring texels, so the picture fades out up to a texel beyond
    // the box centres. A box cut without that margin would lose the fringe and show up in the
    // comparison.
    image->updateSamplerDescriptor(linear);
    // A ground of several colours lets an error in the blended alpha show as well as one in the
    // colour.
    backend::TextureBackend* ground =
        texture(2, 2, {200, 30, 30, 255, 30, 200, 30, 255, 30, 30, 200, 255, 90, 90, 90, 255});
    ground->updateSamplerDescriptor(linear);
    backend::ProgramState* sprite = programState();
    backend::ProgramState* whole = programState(backend::ProgramType::POSITION_TEXTURE_COLOR_ALPHA_TEST);
    // No alpha is below -1, so the test discards nothing and this program draws the full quad as
    // the reference.
    const float never = -1.0f;
    whole->setUniform(whole->getUniformLocation("u_alpha_value"), &never, sizeof(never));
    backend::ProgramState* under = programState();

    // 44 x 44 about the target's centre, turned by `degrees`, tinted.
    const auto turned = [](float degrees)
    {
        // Placed around the origin so that the rotation below needs no shift first; the 32 is
        // added afterwards.
        TexturedQuad quad = quadAt(-22, -22, 44, 44, {255, 230, 200, 220});
        const float angle = degrees * 3.14159265f / 180.0f;
        for (TexturedVertex* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br})
        {
            // A copy, because the new x and y both need the old x and y. At 90 degrees the corner
            // (-22, -22) goes to (54, 10).
            const Vec3 p = corner->vertices;
            corner->vertices = Vec3(32 + p.x * std::cos(angle) - p.y * std::sin(angle),
                                    32 + p.x * std::sin(angle) + p.y * std::cos(angle), 0);
        }
        return quad;
    };
    for (const float degrees : {0.0f, 30.0f, 90.0f})
    {
        std::array<backend::PixelBuffer, 2> pixels;
        std::array<std::uint64_t, 2> trimmed{};
        int i = 0;
        // The sprite program comes first, so index 0 is the trimmed frame and index 1 the whole
        // one.
        for (backend::ProgramState* state : {sprite, whole})
        {
            // Reset before each frame, so that the count read after it belongs to that frame
            // alone.
            renderer->resetDrawCounters();
            pixels[i] = frame(
                [&]
                {
                    addQuad(quadAt(0, 0, kSide, kSide), ground, under);
                    addQuad(turned(degrees), image, state);
                });
            trimmed[i++] = renderer->getTrimmedQuads();
        }
        // Shows that the comparison means something: the sprite frame trimmed one quad and the
        // reference none. The ground quad, drawn in both, is not counted.
        EXPECT_EQ(trimmed, (std::array<std::uint64_t, 2>{1, 0})) << degrees << " degrees";
        // The sizes are checked first because at() does not check its coordinates.
        ASSERT_EQ(pixels[0].width, kSide);
        ASSERT_EQ(pixels[1].width, kSide);
        // Counts channels, not pixels, that are more than one step apart, so one wrong pixel can
        // add up to 4.
        int differing = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
            {
                const Pixel a = at(pixels[0], x, y);
                const Pixel b = at(pixels[1], x, y);
                for (int c = 0; c < 4; ++c)
                    differing += std::abs(a[c] - b[c]) > 1 ? 1 : 0;
            }
        EXPECT_EQ(differing, 0) << degrees << " degrees";
    }
}

TEST_F(RendererPixelTest, AQuadOverWhiteTexelsLooksAsDrawnThroughThem)
{
    // The same white twice; the mipmapped one is never told white, so it is drawn through its texels.
    const backend::SamplerDescriptor linear{backend::SamplerFilter::LINEAR, backend::SamplerFilter::LINEAR,
                                            backend::SamplerAddressMode::CLAMP_TO_EDGE,
                                            backend::SamplerAddressMode::CLAMP_TO_EDGE};
    std::array<backend::TextureBackend*, 2> whites{};
    for (backend::TextureBackend*& image : whites)
    {
        // 2 by 2 texels of 4 bytes, all 255: opaque white, which leaves a vertex colour unchanged
        // when multiplied with it.
        image = texture(2, 2, std::vector<std::uint8_t>(16, 255));
        image->updateSamplerDescriptor(linear);
    }
    // The mipmaps are made before either frame, so the two textures already take their different
    // paths on the first draw.
    whites[1]->generateMipmaps();
    backend::TextureBackend* ground =
        texture(2, 2, {200, 30, 30, 255, 30, 200, 30, 255, 30, 30, 200, 255, 90, 90, 90, 255});
    backend::ProgramState* under = programState();
    // A translucent gradient over the whole target.
    TexturedQuad gradient = quadAt(0, 0, kSide, kSide, {250, 40, 10, 200});
    // Each corner gets its own colour and alpha, so both ways of drawing must interpolate alike
    // and not merely agree on one flat colour.
    gradient.tr.colors = {20, 240, 60, 120};
    gradient.bl.colors = {90, 90, 250, 255};
    gradient.br.colors = {255, 255, 255, 30};
    std::array<backend::PixelBuffer, 2> pixels;
    for (std::size_t i = 0; i < 2; ++i)
        pixels[i] = frame(
            [&]
            {
                // The opaque ground gives the translucent gradient something uneven to blend with,
                // the same in both frames.
                addQuad(quadAt(0, 0, kSide, kSide), ground, under);
                addQuad(gradient, whites[i], programState());
            });
    ASSERT_EQ(pixels[0].width, kSide);
    ASSERT_EQ(pixels[1].width, kSide);
    // Counts channels that differ by more than the allowed steps, over the whole target.
    int differing = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            for (int c = 0; c < 4; ++c)
                differing += std::abs(at(pixels[0], x, y)[c] - at(pixels[1], x, y)[c]) > 2 ? 1 : 0;
    // Within 2 steps: a software rasterizer may blend a sampled draw's colours in 8 bits, the other's in
    // floats.
    EXPECT_EQ(differing, 0);
}

// Texture `i` of the slot tests: row 0 (top) (i * 13, 0, 0), (i * 13, 255, 0); row 1 (i * 13, 0, 255),
// (i * 13, 255, 255).
std::vector<std::uint8_t> slotTexels(int i)
{
    // i must stay at 19 or below: 19 * 13 is 247, while 20 * 13 is 260 and would wrap to 4. The
    // red value tells the textures apart, and green and blue tell the texels apart.
    const auto r = static_cast<std::uint8_t>(i * 13);
    return {r, 0, 0, 255, r, 255, 0, 255, r, 0, 255, 255, r, 255, 255, 255};
}

// The four texels of slot texture `i` over the 8 x 8 cell at (x, y).
std::string showsSlotTexture(const backend::PixelBuffer& pixels, int x, int y, int i)
{
    // Kept as an int, without the narrowing in slotTexels, so the two agree as long as i * 13 fits
    // a byte.
    const int r = i * 13;
    // Each entry pairs a texel's colour with the offset of its 4 by 4 block from the cell's bottom
    // left. Row 0 is the top of the image, hence the y offset of 4 for the first two.
    const std::array<std::pair<Pixel, std::array<int, 2>>, 4> quarters = {{
        {{r, 0, 0, 255}, {0, 4}},
        {{r, 255, 0, 255}, {4, 4}},
        {{r, 0, 255, 255}, {0, 0}},
        {{r, 255, 255, 255}, {4, 0}},
    }};
    for (const auto& [colour, corner] : quarters)
    {
        for (int py = 0; py < 4; ++py)
        {
            for (int px = 0; px < 4; ++px)
            {
                const int cx = x + corner[0] + px;
                const int cy = y + corner[1] + py;
                // The same flip of rows as in the fixture's at(), which a free function cannot
                // reach.
                const unsigned char* p =
                    pixels.data.getBytes() +
                    (static_cast<std::size_t>(pixels.height - 1 - cy) * pixels.width + cx) * 4;
                if (Pixel{p[0], p[1], p[2], p[3]} != colour)
                    return "texture " + std::to_string(i) + " at " + std::to_string(cx) + "," +
                           std::to_string(cy);
            }
        }
    }
    return "";
}

TEST_F(RendererPixelTest, SpritesOverManyTexturesDrawTogetherAsTheyDrawApart)
{
    // 20 sprites over 18 textures (two used twice), more than one draw's slots.
    constexpr int kTextures = TextureSlotPrograms::kMaxSlots + 2;
    std::vector<backend::ProgramState*> programStates;
    std::vector<backend::TextureBackend*> images;
    for (int i = 0; i < kTextures; ++i)
    {
        // Each texture has a program state of its own, so sprites that share a texture share a
        // state too.
        programStates.push_back(programState());
        images.push_back(texture(2, 2, slotTexels(i)));
    }
    // Sprites 18 and 19 go back to textures 3 and 4, which were already used in the first draw.
    const auto textureOf = [](int sprite) { return sprite < kTextures ? sprite : sprite - kTextures + 3; };
    const auto sprites = [&]
    {
        for (int sprite = 0; sprite < kTextures + 2; ++sprite)
        {
            const int i = textureOf(sprite);
            // Eight cells of 8 by 8 pixels to a row: sprite 19 is in column 3 of row 2, at (24,
            // 16). No cells overlap, so each sprite can be checked by itself.
            addQuad(quadAt(static_cast<float>(sprite % 8 * 8), static_cast<float>(sprite / 8 * 8), 8, 8),
                    images[static_cast<std::size_t>(i)], programStates[static_cast<std::size_t>(i)]);
        }
    };
    renderer->resetDrawCounters();
    const backend::PixelBuffer together = frame(sprites, {0, 0, 0, 1}, "slots-together");
    // The first 16 sprites fill the 16 slots of one draw. Textures 16, 17, 3 and 4 go into the
    // second, where 3 and 4 need a slot again.
    EXPECT_EQ(renderer->getDrawnBatches(), 2u);
    for (int sprite = 0; sprite < kTextures + 2; ++sprite)
        EXPECT_EQ(showsSlotTexture(together, sprite % 8 * 8, sprite / 8 * 8, textureOf(sprite)), "");

    // The same sprites are now drawn the plain way as a reference. Neighbours in the queue never
    // share a texture, so no two merge and there is one draw per sprite.
    renderer->setBatchesAcrossTextures(false);
    renderer->resetDrawCounters();
    const backend::PixelBuffer apart = frame(sprites);
    EXPECT_EQ(renderer->getDrawnBatches(), static_cast<std::uint64_t>(kTextures + 2));
    // Equal sizes have to be certain before memcmp, which reads the same number of bytes from
    // both.
    ASSERT_EQ(apart.data.getSize(), together.data.getSize());
    // Byte for byte: joining textures into one draw may not change even a rounding step.
    EXPECT_EQ(std::memcmp(apart.data.getBytes(), together.data.getBytes(), apart.data.getSize()), 0);
}

TEST_F(RendererPixelTest, BothWaysOfPickingTheSlotTextureSampleTheSlotsTexels)
{
    backend::ProgramState* base = programState();
    // Slots 0, 1 and 2 hold the textures with red 13, 91 and 247, far enough apart to name the one
    // that was sampled.
    backend::TextureBackend* images[3] = {texture(2, 2, slotTexels(1)), texture(2, 2, slotTexels(7)),
                                          texture(2, 2, slotTexels(19))};
    for (const bool indexed : {true, false})
    {
        // Three images for four slots, so a draw that leaves a slot unfilled is covered too. The
        // object lives through the frame below, which draws with a state obtained from it.
        TextureSlotPrograms programs(4, indexed);
        backend::ProgramState* slotted = programs.slottedState(base, images, 3);
        ASSERT_NE(slotted, nullptr) << indexed;
        // Three quads side by side, sampling slots 2, 0 and 1.
        std::vector<TextureSlotPrograms::SlottedVertex> vertices;
        std::vector<std::uint16_t> indices;
        // Out of order on purpose: if the slot number were ignored, or taken from the quad's
        // position, the wrong texture would show.
        const float slots[3] = {2, 0, 1};
        for (int quad = 0; quad < 3; ++quad)
        {
            const TexturedQuad corners = quadAt(static_cast<float>(quad * 8), 0, 8, 8);
            // The number of the quad's first vertex, 4 per quad. For the third it is 8, so its
            // indices are 8, 9, 10, 11, 10, 9.
            const auto first = static_cast<std::uint16_t>(vertices.size());
            // The order tl, bl, tr, br has to match the index pattern below, which makes the
            // triangles tl, bl, tr and br, tr, bl. The slot is repeated on all four corners, so it
            // stays constant across the quad.
            for (const TexturedVertex& corner : {corners.tl, corners.bl, corners.tr, corners.br})
                vertices.push_back({corner, slots[quad]});
            for (const int index : {0, 1, 2, 3, 2, 1})
                indices.push_back(static_cast<std::uint16_t>(first + index));
        }
        CustomCommand command;
        command.init(0);
        // Makes the command draw through its index buffer; the 12 vertices alone do not spell out
        // the six triangles.
        command.setDrawType(CustomCommand::DrawType::ELEMENT);
        command.getPipelineDescriptor().programState = slotted;
        // Creation fixes the size and the draw count, and the update after it fills in the data,
        // so the counts passed here must be those of the filled vectors.
        command.createVertexBuffer(sizeof(TextureSlotPrograms::SlottedVertex), vertices.size(),
                                   backend::BufferUsage::STATIC);
        command.updateVertexBuffer(vertices.data(), vertices.size() * sizeof(vertices[0]));
        command.createIndexBuffer(backend::IndexFormat::U_SHORT, indices.size(),
                                  backend::BufferUsage::STATIC);
        command.updateIndexBuffer(indices.data(), indices.size() * sizeof(indices[0]));
        // The queue gets the address of a local command, which is fine because frame() renders
        // before it returns.
        const backend::PixelBuffer pixels = frame([&] { renderer->addCommand(&command); }, {0, 0, 0, 1},
                                                  indexed ? "slots-indexed" : "slots-chained");
        // The first quad asked for slot 2, which holds texture 19. The next two asked for slots 0
        // and 1 and so show textures 1 and 7.
        EXPECT_EQ(showsSlotTexture(pixels, 0, 0, 19), "") << indexed;
        EXPECT_EQ(showsSlotTexture(pixels, 8, 0, 1), "") << indexed;
        EXPECT_EQ(showsSlotTexture(pixels, 16, 0, 7), "") << indexed;
    }
}

} // namespace
} // namespace kiln::testing
