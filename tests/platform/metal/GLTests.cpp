#include "platform/metal/Metal.h"
#include "tests/platform/metal/TestShaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::metal
{
namespace
{

// Positions in clip space (x right, y up) with a colour; a quad's texture coordinates from position.
constexpr const char* kVertex = "#version 100\n"
                                "#pragma metal entry vertex xlatMtlMain1\n"
                                "#pragma metal input a_position 0\n"
                                "#pragma metal input a_color 1\n"
                                "#pragma metal uniform u_offset float 3 1 2 0\n"
                                "#pragma metal uniform u_scale float 3 3 0 32\n"
                                "#pragma metal uniforms 80\n"
                                "#line 1\n"
                                "attribute vec4 a_position;\n"
                                "attribute vec4 a_color;\n"
                                "uniform vec3 u_offset[2];\n"
                                "uniform mat3 u_scale;\n"
                                "varying vec4 v_color;\n"
                                "varying vec2 v_uv;\n"
                                "void main()\n"
                                "{\n"
                                "    vec3 p = u_scale * a_position.xyz + u_offset[0] + u_offset[1];\n"
                                "    gl_Position = vec4(p.xy, a_position.z, 1.0);\n"
                                "    v_color = a_color;\n"
                                "    v_uv = a_position.xy * 0.5 + 0.5;\n"
                                "}\n";

using test::kColorFragment;

// Samples at v = 1 - (clip y + 1) / 2: the top of the quad reads texture row 0.
constexpr const char* kTextureFragment =
    "#version 100\n"
    "#pragma metal entry fragment xlatMtlMain2\n"
    "#pragma metal texture u_tex0 2d 0 2\n"
    "#pragma metal uniforms 0\n"
    "#line 1\n"
    "precision mediump float;\n"
    "varying vec2 v_uv;\n"
    "uniform sampler2D u_tex0;\n"
    "void main() { gl_FragColor = texture2D(u_tex0, vec2(v_uv.x, 1.0 - v_uv.y)); }\n";

struct Vertex
{
    float position[3];
    std::uint8_t color[4];
};

class GLTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_device = createOpenGLDevice(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_device) << "no headless OpenGL context";
        _queue = s_device->newCommandQueue();
    }

    std::shared_ptr<RenderPipelineState> pipeline(const char* fragment,
                                                  PixelFormat format = PixelFormat::RGBA8Unorm,
                                                  bool depth = false, const char* vertexStage = kVertex)
    {
        RenderPipelineDescriptor descriptor;
        std::string error;
        auto vertexLibrary = s_device->newLibrary(vertexStage, &error);
        EXPECT_TRUE(vertexLibrary) << error;
        auto fragmentLibrary = s_device->newLibrary(fragment, &error);
        EXPECT_TRUE(fragmentLibrary) << error;
        if (!vertexLibrary || !fragmentLibrary)
            return nullptr;
        descriptor.vertexFunction = vertexLibrary->newFunction("xlatMtlMain1");
        descriptor.fragmentFunction = fragmentLibrary->newFunction("xlatMtlMain2");
        VertexDescriptor vertex;
        vertex.attributes[0] = {VertexFormat::Float3, 0, 0};
        vertex.attributes[1] = {VertexFormat::UChar4Normalized, 12, 0};
        vertex.layouts[0].stride = sizeof(Vertex);
        descriptor.vertexDescriptor = vertex;
        descriptor.colorAttachments[0].pixelFormat = format;
        if (depth)
            descriptor.depthAttachmentPixelFormat = PixelFormat::Depth32Float_Stencil8;
        auto state = s_device->newRenderPipelineState(descriptor, &error);
        EXPECT_TRUE(state) << error;
        return state;
    }

    std::shared_ptr<Texture> target(std::size_t width, std::size_t height,
                                    PixelFormat format = PixelFormat::RGBA8Unorm)
    {
        TextureDescriptor descriptor = TextureDescriptor::texture2DDescriptor(format, width, height, false);
        descriptor.usage = TextureUsageRenderTarget | TextureUsageShaderRead;
        return s_device->newTexture(descriptor);
    }

    // Two triangles covering the clip-space rectangle, in one colour.
    std::shared_ptr<Buffer> quad(float left, float bottom, float right, float top,
                                 std::array<std::uint8_t, 4> color, float z = 0)
    {
        const Vertex vertices[6] = {
            {{left, bottom, z}, {color[0], color[1], color[2], color[3]}},
            {{right, bottom, z}, {color[0], color[1], color[2], color[3]}},
            {{left, top, z}, {color[0], color[1], color[2], color[3]}},
            {{right, bottom, z}, {color[0], color[1], color[2], color[3]}},
            {{right, top, z}, {color[0], color[1], color[2], color[3]}},
            {{left, top, z}, {color[0], color[1], color[2], color[3]}},
        };
        auto buffer = s_device->newBuffer(sizeof(vertices), ResourceStorageModeShared);
        std::memcpy(buffer->contents(), vertices, sizeof(vertices));
        return buffer;
    }

    // The identity transform as the vertex stage's uniform block (two vec3 offsets, one mat3).
    static std::vector<std::uint8_t> identityBlock()
    {
        std::vector<float> block(20, 0.0f);
        block[8] = block[13] = block[18] = 1.0f;
        std::vector<std::uint8_t> bytes(80);
        std::memcpy(bytes.data(), block.data(), 80);
        return bytes;
    }

    std::vector<std::uint8_t> read(const std::shared_ptr<Texture>& texture)
    {
        std::vector<std::uint8_t> pixels(texture->width() * texture->height() * 4);
        EXPECT_TRUE(texture->getBytes(pixels.data(), texture->width() * 4,
                                      {0, 0, texture->width(), texture->height()}, 0));
        return pixels;
    }

    static std::array<std::uint8_t, 4> at(const std::vector<std::uint8_t>& pixels, std::size_t width,
                                          std::size_t x, std::size_t y)
    {
        const std::uint8_t* p = pixels.data() + (y * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    std::shared_ptr<RenderCommandEncoder> begin(std::shared_ptr<CommandBuffer>& commands,
                                                const std::shared_ptr<Texture>& color,
                                                ClearColor clear = {0, 0, 0, 1})
    {
        commands = _queue->commandBuffer();
        RenderPassDescriptor pass;
        pass.colorAttachments[0].texture = color;
        pass.colorAttachments[0].loadAction = LoadAction::Clear;
        pass.colorAttachments[0].clearColor = clear;
        return commands->renderCommandEncoder(pass);
    }

    // The buffer's first `count` vertices drawn with the pipeline over the cleared target, waited for;
    // `bind` sets what else the draw uses.
    void drawVertices(const std::shared_ptr<RenderPipelineState>& state,
                      const std::shared_ptr<Buffer>& vertices, std::size_t count,
                      const std::shared_ptr<Texture>& destination,
                      const std::function<void(RenderCommandEncoder&)>& bind = {})
    {
        const std::vector<std::uint8_t> block = identityBlock();
        std::shared_ptr<CommandBuffer> commands;
        auto encoder = begin(commands, destination);
        encoder->setRenderPipelineState(state);
        encoder->setVertexBytes(block.data(), block.size(), 1);
        encoder->setVertexBuffer(vertices, 0, 0);
        if (bind)
            bind(*encoder);
        encoder->drawPrimitives(PrimitiveType::Triangle, 0, count);
        encoder->endEncoding();
        commands->commit();
        commands->waitUntilCompleted();
    }

    // The texture drawn over the whole of the target with the textured pipeline, waited for.
    void drawTexture(const std::shared_ptr<RenderPipelineState>& textured,
                     const std::shared_ptr<Texture>& source, const std::shared_ptr<SamplerState>& sampler,
                     const std::shared_ptr<Texture>& destination)
    {
        drawVertices(textured, quad(-1, -1, 1, 1, {255, 255, 255, 255}), 6, destination,
                     [&](RenderCommandEncoder& encoder)
                     {
                         encoder.setFragmentTexture(source, 2);
                         encoder.setFragmentSamplerState(sampler, 2);
                     });
    }

    inline static std::shared_ptr<Device> s_device;
    std::shared_ptr<CommandQueue> _queue;
};

using Pixel = std::array<std::uint8_t, 4>;

TEST_F(GLTest, ClipSpaceUpIsTheTopRowAndUniformsArrive)
{
    const auto color = target(8, 8);
    const auto state = pipeline(kColorFragment);
    ASSERT_TRUE(state);
    std::shared_ptr<CommandBuffer> commands;
    auto encoder = begin(commands, color, {0, 0, 1, 1});
    encoder->setRenderPipelineState(state);
    // The upper half of clip space, moved by the two offsets (+0.25, -0.25 in x: none) and scaled by 1.
    std::vector<std::uint8_t> block = identityBlock();
    const float offsets[8] = {0.25f, 0, 0, 0, -0.25f, 0, 0, 0};
    std::memcpy(block.data(), offsets, sizeof(offsets));
    encoder->setVertexBytes(block.data(), block.size(), 1);
    encoder->setVertexBuffer(quad(-1, 0, 1, 1, {255, 0, 0, 255}), 0, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
    encoder->endEncoding();
    commands->commit();
    commands->waitUntilCompleted();
    EXPECT_EQ(commands->status(), CommandBufferStatus::Completed);

    const std::vector<std::uint8_t> pixels = read(color);
    for (std::size_t y = 0; y < 8; ++y)
    {
        for (std::size_t x = 0; x < 8; ++x)
            EXPECT_EQ(at(pixels, 8, x, y), y < 4 ? (Pixel{255, 0, 0, 255}) : (Pixel{0, 0, 255, 255}))
                << x << ',' << y;
    }
}

TEST_F(GLTest, AFlatVaryingHoldsTheFirstVertexsValueOverItsTriangle)
{
    // The two stages above, their colour flat.
    const auto flat = [](std::string source)
    {
        source.insert(source.find("#line 1\n"), "#pragma metal flat v_color\n");
        return source;
    };
    const std::string vertexSource = flat(kVertex);
    const std::string fragmentSource = flat(kColorFragment);
    const auto state = pipeline(fragmentSource.c_str(), PixelFormat::RGBA8Unorm, false, vertexSource.c_str());
    ASSERT_TRUE(state);

    // One triangle over the whole target, a colour at each corner.
    const Vertex vertices[3] = {
        {{-1, -1, 0}, {255, 0, 0, 255}}, {{3, -1, 0}, {0, 255, 0, 255}}, {{-1, 3, 0}, {0, 0, 255, 255}}};
    auto buffer = s_device->newBuffer(sizeof(vertices), ResourceStorageModeShared);
    std::memcpy(buffer->contents(), vertices, sizeof(vertices));
    const auto color = target(8, 8);
    drawVertices(state, buffer, 3, color);

    const std::vector<std::uint8_t> pixels = read(color);
    for (std::size_t y = 0; y < 8; ++y)
        for (std::size_t x = 0; x < 8; ++x)
            EXPECT_EQ(at(pixels, 8, x, y), (Pixel{255, 0, 0, 255})) << x << ',' << y;
}

TEST_F(GLTest, AStageOnlyGlslEsTakesLinksWithOneThatDesktopGlslTook)
{
    // "sample" names a variable in GLSL ES 1.00 and is a keyword of desktop GLSL 4.00.
    constexpr const char* kEsOnlyFragment =
        "#version 100\n"
        "#pragma metal entry fragment xlatMtlMain2\n"
        "#pragma metal uniforms 0\n"
        "#line 1\n"
        "precision mediump float;\n"
        "varying vec4 v_color;\n"
        "void main() { float sample = 0.5; gl_FragColor = v_color * sample; }\n";
    const auto state = pipeline(kEsOnlyFragment);
    ASSERT_TRUE(state);
    const auto color = target(4, 4);
    drawVertices(state, quad(-1, -1, 1, 1, {254, 0, 254, 254}), 6, color);
    EXPECT_EQ(at(read(color), 4, 1, 1), (Pixel{127, 0, 127, 127}));
}

TEST_F(GLTest, ViewportScissorAndWindingKeepATopLeftOrigin)
{
    const auto color = target(8, 8);
    const auto state = pipeline(kColorFragment);
    ASSERT_TRUE(state);
    const std::vector<std::uint8_t> block = identityBlock();
    std::shared_ptr<CommandBuffer> commands;
    auto encoder = begin(commands, color);
    encoder->setRenderPipelineState(state);
    encoder->setVertexBytes(block.data(), block.size(), 1);
    // The whole clip space into the top-left 4 x 4 pixels, cut by a scissor to its left 2 columns.
    encoder->setViewport({0, 0, 4, 4, 0, 1});
    encoder->setScissorRect({0, 0, 2, 8});
    encoder->setVertexBuffer(quad(-1, -1, 1, 1, {0, 255, 0, 255}), 0, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
    // The quad's triangles wind counter-clockwise in clip space: culled as back faces when clockwise is
    // front.
    encoder->setViewport({0, 0, 8, 8, 0, 1});
    encoder->setScissorRect({0, 0, 8, 8});
    encoder->setCullMode(CullMode::Back);
    encoder->setFrontFacingWinding(Winding::Clockwise);
    encoder->setVertexBuffer(quad(0, -1, 1, 0, {255, 0, 0, 255}), 0, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
    encoder->setFrontFacingWinding(Winding::CounterClockwise);
    encoder->setVertexBuffer(quad(-1, -1, 0, 0, {255, 255, 0, 255}), 0, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
    encoder->endEncoding();
    commands->commit();
    commands->waitUntilCompleted();

    const std::vector<std::uint8_t> pixels = read(color);
    EXPECT_EQ(at(pixels, 8, 0, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(at(pixels, 8, 1, 3), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(at(pixels, 8, 2, 0), (Pixel{0, 0, 0, 255})); // right of the scissor
    EXPECT_EQ(at(pixels, 8, 3, 2), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(at(pixels, 8, 6, 6), (Pixel{0, 0, 0, 255}));     // culled
    EXPECT_EQ(at(pixels, 8, 1, 6), (Pixel{255, 255, 0, 255})); // front facing
}

TEST_F(GLTest, TextureRowZeroIsSampledAtTheTopAndRenderedTexturesToo)
{
    // A 2 x 2 texture: row 0 red, row 1 blue.
    auto image =
        s_device->newTexture(TextureDescriptor::texture2DDescriptor(PixelFormat::RGBA8Unorm, 2, 2, false));
    const std::uint8_t texels[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    ASSERT_TRUE(image->replaceRegion({0, 0, 2, 2}, 0, texels, 8));
    SamplerDescriptor nearest;
    const auto sampler = s_device->newSamplerState(nearest);
    const auto textured = pipeline(kTextureFragment);
    ASSERT_TRUE(textured);

    // Draw the texture into a render target, then the render target into another.
    const auto first = target(4, 4);
    const auto second = target(4, 4);
    for (const auto& [source, destination] : {std::pair{image, first}, std::pair{first, second}})
    {
        drawTexture(textured, source, sampler, destination);
        const std::vector<std::uint8_t> pixels = read(destination);
        EXPECT_EQ(at(pixels, 4, 1, 0), (Pixel{255, 0, 0, 255}));
        EXPECT_EQ(at(pixels, 4, 1, 3), (Pixel{0, 0, 255, 255}));
    }
}

TEST_F(GLTest, AMipmappedTextureKeepsItsLevelsWhereverTheyAreWrittenMadeAndSampled)
{
    // Level 0 of a chain: the left half white, the right half black.
    auto chain =
        s_device->newTexture(TextureDescriptor::texture2DDescriptor(PixelFormat::RGBA8Unorm, 4, 4, true));
    ASSERT_EQ(chain->mipmapLevelCount(), 3u);
    std::vector<std::uint8_t> texels(4 * 4 * 4, 0);
    for (std::size_t i = 0; i < 16; ++i)
    {
        const std::uint8_t value = i % 4 < 2 ? 255 : 0;
        texels[i * 4] = texels[i * 4 + 1] = texels[i * 4 + 2] = value;
        texels[i * 4 + 3] = 255;
    }
    ASSERT_TRUE(chain->replaceRegion({0, 0, 4, 4}, 0, texels.data(), 16));
    EXPECT_EQ(read(chain), texels);

    // Made from level 0: the last level is the grey of both halves.
    {
        auto commands = _queue->commandBuffer();
        auto blit = commands->blitCommandEncoder();
        blit->generateMipmaps(chain);
        blit->endEncoding();
        commands->commit();
        commands->waitUntilCompleted();
    }
    std::uint8_t last[4] = {};
    ASSERT_TRUE(chain->getBytes(last, 4, {0, 0, 1, 1}, 2));
    EXPECT_NEAR(last[0], 127, 1);
    EXPECT_EQ(last[3], 255);

    // Sampled through a mip filter at a quarter of its size: the last level.
    SamplerDescriptor mipmapped;
    mipmapped.minFilter = SamplerMinMagFilter::Linear;
    mipmapped.mipFilter = SamplerMipFilter::Nearest;
    const auto sampler = s_device->newSamplerState(mipmapped);
    const auto textured = pipeline(kTextureFragment);
    ASSERT_TRUE(textured);
    const auto small = target(1, 1);
    drawTexture(textured, chain, sampler, small);
    EXPECT_NEAR(read(small)[0], 127, 1);

    // A level past 0 written first, and level 0 after it: each reads back as written.
    auto other =
        s_device->newTexture(TextureDescriptor::texture2DDescriptor(PixelFormat::RGBA8Unorm, 4, 4, true));
    const std::vector<std::uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    ASSERT_TRUE(other->replaceRegion({0, 0, 2, 2}, 1, red.data(), 8));
    ASSERT_TRUE(other->replaceRegion({0, 0, 4, 4}, 0, texels.data(), 16));
    std::vector<std::uint8_t> level1(16, 0);
    ASSERT_TRUE(other->getBytes(level1.data(), 8, {0, 0, 2, 2}, 1));
    EXPECT_EQ(level1, red);
    EXPECT_EQ(read(other), texels);
}

// What the device gave storage: level 0 of a chain until a level past it is used, then the whole chain;
// blocks of a compressed format; and the live total loses a texture's share when it goes.
TEST_F(GLTest, TexturesCountTheStorageTheirLevelsWereGiven)
{
    const std::size_t before = Texture::liveStorageBytes();
    auto plain =
        s_device->newTexture(TextureDescriptor::texture2DDescriptor(PixelFormat::RGBA8Unorm, 4, 4, false));
    auto chain =
        s_device->newTexture(TextureDescriptor::texture2DDescriptor(PixelFormat::RGBA8Unorm, 4, 4, true));
    auto blocks =
        s_device->newTexture(TextureDescriptor::texture2DDescriptor(PixelFormat::ETC2_RGB8, 8, 8, false));
    ASSERT_TRUE(plain && chain && blocks);
    EXPECT_EQ(plain->storageBytes(), 4u * 4 * 4);
    EXPECT_EQ(chain->storageBytes(), 4u * 4 * 4) << "levels past 0 have no storage yet";
    EXPECT_EQ(blocks->storageBytes(), 2u * 2 * 8) << "2 x 2 blocks of 8 bytes";
    EXPECT_EQ(Texture::liveStorageBytes() - before, 64u + 64u + 32u);

    const std::vector<std::uint8_t> red(2 * 2 * 4, 255);
    ASSERT_TRUE(chain->replaceRegion({0, 0, 2, 2}, 1, red.data(), 8));
    EXPECT_EQ(chain->storageBytes(), 64u + 16u + 4u) << "the whole chain once level 1 was written";
    EXPECT_EQ(Texture::liveStorageBytes() - before, 64u + 84u + 32u);

    chain.reset();
    blocks.reset();
    EXPECT_EQ(Texture::liveStorageBytes() - before, 64u);
    plain.reset();
    EXPECT_EQ(Texture::liveStorageBytes(), before);
}

TEST_F(GLTest, DepthAndStencilClearsHoldForLaterPassesThatLoadThem)
{
    const auto color = target(8, 8);
    const auto planes = target(8, 8, PixelFormat::Depth32Float_Stencil8);
    const auto state = pipeline(kColorFragment, PixelFormat::RGBA8Unorm, true);
    ASSERT_TRUE(state);
    EXPECT_EQ(planes->storageBytes(), 0u) << "the planes get storage when first used";
    const std::vector<std::uint8_t> block = identityBlock();
    auto pass = [&](LoadAction planeLoad)
    {
        RenderPassDescriptor descriptor;
        descriptor.colorAttachments[0].texture = color;
        descriptor.colorAttachments[0].loadAction = LoadAction::Load;
        descriptor.depthAttachment = {planes, 0, planeLoad, StoreAction::Store, 0.25};
        descriptor.stencilAttachment = {planes, 0, planeLoad, StoreAction::Store, 3};
        return descriptor;
    };
    DepthStencilDescriptor less;
    less.depthCompareFunction = CompareFunction::Less;
    less.depthWriteEnabled = true;
    DepthStencilDescriptor equal;
    StencilDescriptor equalFace;
    equalFace.stencilCompareFunction = CompareFunction::Equal;
    equal.frontFaceStencil = equal.backFaceStencil = equalFace;

    // The first pass clears both planes and draws without touching them; the second loads them, its
    // first draw using neither.
    std::shared_ptr<CommandBuffer> commands = _queue->commandBuffer();
    RenderPassDescriptor first = pass(LoadAction::Clear);
    first.colorAttachments[0].loadAction = LoadAction::Clear;
    first.colorAttachments[0].clearColor = {1, 0, 0, 1};
    auto encoder = commands->renderCommandEncoder(first);
    encoder->setRenderPipelineState(state);
    encoder->setVertexBytes(block.data(), block.size(), 1);
    encoder->setVertexBuffer(quad(-1, -1, 1, 1, {255, 0, 0, 255}), 0, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
    encoder->endEncoding();
    encoder.reset();
    commands->commit();
    commands->waitUntilCompleted();
    EXPECT_EQ(planes->storageBytes(), 0u) << "a pass that only clears the planes leaves them without storage";
    commands = _queue->commandBuffer();
    encoder = commands->renderCommandEncoder(pass(LoadAction::Load));
    encoder->setRenderPipelineState(state);
    encoder->setVertexBytes(block.data(), block.size(), 1);
    encoder->setVertexBuffer(quad(-1, -1, 1, 1, {255, 0, 0, 255}, 0.9f), 0, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
    encoder->setDepthStencilState(s_device->newDepthStencilState(less));
    // Bottom half: nearer than the cleared 0.25 on the left, farther on the right.
    encoder->setVertexBuffer(quad(-1, -1, 0, 0, {0, 255, 0, 255}, 0.1f), 0, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
    encoder->setVertexBuffer(quad(0, -1, 1, 0, {0, 255, 0, 255}, 0.5f), 0, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
    // Top half: drawn only where the stencil holds the cleared 3.
    encoder->setDepthStencilState(s_device->newDepthStencilState(equal));
    encoder->setStencilReferenceValues(3, 3);
    encoder->setVertexBuffer(quad(-1, 0, 0, 1, {0, 0, 255, 255}), 0, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
    encoder->setStencilReferenceValues(2, 2);
    encoder->setVertexBuffer(quad(0, 0, 1, 1, {0, 0, 255, 255}), 0, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
    encoder->endEncoding();
    commands->commit();
    commands->waitUntilCompleted();

    EXPECT_EQ(planes->storageBytes(), 8u * 8 * 8) << "a draw tested them";
    const std::vector<std::uint8_t> pixels = read(color);
    EXPECT_EQ(at(pixels, 8, 1, 1), (Pixel{0, 0, 255, 255})); // stencil 3 passes
    EXPECT_EQ(at(pixels, 8, 6, 1), (Pixel{255, 0, 0, 255})); // stencil 2 fails
    EXPECT_EQ(at(pixels, 8, 1, 6), (Pixel{0, 255, 0, 255})); // nearer than the clear
    EXPECT_EQ(at(pixels, 8, 6, 6), (Pixel{255, 0, 0, 255})); // behind it
}

TEST_F(GLTest, EveryDrawOfAPassOfManyLandsInItsPlace)
{
    // A pass of 32 x 32 draws, each filling one pixel with a colour of its own, in the order drawn over
    // a second round that paints the odd pixels again: the driver is handed them in runs. The vertices are
    // written whole before the pass, then draw by draw as the renderer writes them, so that the buffer's
    // memory grows between draws of the pass.
    constexpr std::size_t side = 32;
    const auto color = target(side, side);
    const auto state = pipeline(kColorFragment);
    ASSERT_TRUE(state);
    const auto colorOf = [](std::size_t i, bool again)
    {
        return Pixel{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 256 * 60),
                     static_cast<std::uint8_t>(again ? 255 : 0), 255};
    };
    std::vector<Vertex> vertices;
    for (int round = 0; round < 2; ++round)
    {
        for (std::size_t i = 0; i < side * side; ++i)
        {
            const float step = 2.0F / side;
            const float left = -1 + static_cast<float>(i % side) * step;
            const float top = 1 - static_cast<float>(i / side) * step;
            const Pixel c = colorOf(i, round == 1);
            for (const auto& [x, y] : {std::pair{left, top - step},
                                       {left + step, top - step},
                                       {left, top},
                                       {left + step, top - step},
                                       {left + step, top},
                                       {left, top}})
                vertices.push_back({{x, y, 0}, {c[0], c[1], c[2], c[3]}});
        }
    }
    const std::vector<std::uint8_t> block = identityBlock();
    for (const bool drawByDraw : {false, true})
    {
        auto buffer = s_device->newBuffer(vertices.size() * sizeof(Vertex), ResourceStorageModeShared);
        if (!drawByDraw)
            std::memcpy(buffer->contents(), vertices.data(), vertices.size() * sizeof(Vertex));
        std::shared_ptr<CommandBuffer> commands;
        auto encoder = begin(commands, color);
        encoder->setRenderPipelineState(state);
        encoder->setVertexBytes(block.data(), block.size(), 1);
        encoder->setVertexBuffer(buffer, 0, 0);
        const auto draw = [&](std::size_t first)
        {
            if (drawByDraw)
            {
                auto* bytes = static_cast<std::uint8_t*>(buffer->contents((first + 6) * sizeof(Vertex)));
                ASSERT_NE(bytes, nullptr);
                std::memcpy(bytes + first * sizeof(Vertex), &vertices[first], 6 * sizeof(Vertex));
            }
            encoder->drawPrimitives(PrimitiveType::Triangle, first, 6);
        };
        for (std::size_t i = 0; i < side * side; ++i)
            draw(i * 6);
        for (std::size_t i = 1; i < side * side; i += 2)
            draw((side * side + i) * 6);
        encoder->endEncoding();
        commands->commit();
        commands->waitUntilCompleted();

        const std::vector<std::uint8_t> pixels = read(color);
        for (std::size_t i = 0; i < side * side; ++i)
            ASSERT_EQ(at(pixels, side, i % side, i / side), colorOf(i, i % 2 == 1))
                << "draw " << i << (drawByDraw ? ", written draw by draw" : "");
    }
}

// A new buffer reads zero wherever its storage comes from, also memory a buffer written before gave back,
// over a last page that is not whole; what is written stays, also while its memory grows.
TEST_F(GLTest, ANewBufferReadsZeroAndKeepsWhatIsWritten)
{
    const std::size_t sizes[] = {4096 * 3 + 5, 64 * 1024, 1536 * 1024};
    for (const std::size_t size : sizes)
    {
        for (int round = 0; round < 2; ++round)
        {
            auto buffer = s_device->newBuffer(size, ResourceStorageModeShared);
            ASSERT_TRUE(buffer) << size;
            auto* bytes = static_cast<std::uint8_t*>(buffer->contents());
            ASSERT_NE(bytes, nullptr) << size;
            EXPECT_EQ(std::count(bytes, bytes + size, 0), static_cast<std::ptrdiff_t>(size))
                << size << " round " << round;
            std::memset(bytes, 0xAB, size);
            EXPECT_EQ(buffer->contents(), bytes);
            EXPECT_EQ(bytes[size - 1], 0xAB);
        }
        // Reached a little further each time: what was written stays, what was not reads zero.
        auto buffer = s_device->newBuffer(size, ResourceStorageModeShared);
        std::size_t written = 0;
        for (std::size_t reach = 1; written < size; reach = std::min(size, reach * 3 + 1))
        {
            auto* bytes = static_cast<std::uint8_t*>(buffer->contents(reach));
            ASSERT_NE(bytes, nullptr) << size << " reach " << reach;
            EXPECT_EQ(std::count(bytes, bytes + written, 0x5C), static_cast<std::ptrdiff_t>(written))
                << size << " reach " << reach;
            EXPECT_EQ(std::count(bytes + written, bytes + reach, 0),
                      static_cast<std::ptrdiff_t>(reach - written))
                << size << " reach " << reach;
            std::memset(bytes + written, 0x5C, reach - written);
            written = reach;
        }
    }
}

TEST_F(GLTest, CompletionWaitsForTheFence)
{
    std::vector<int> order;
    auto first = _queue->commandBuffer();
    first->addCompletedHandler([&](CommandBuffer&) { order.push_back(1); });
    first->commit();
    auto second = _queue->commandBuffer();
    second->addCompletedHandler([&](CommandBuffer&) { order.push_back(2); });
    second->commit();
    second->waitUntilCompleted();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(first->status(), CommandBufferStatus::Completed);
}

TEST_F(GLTest, ACompileErrorComesBackAsText)
{
    std::string error;
    EXPECT_FALSE(s_device->newLibrary("#version 100\n#pragma metal entry vertex xlatMtlMain1\n#line 1\n"
                                      "void main() { gl_Position = nothing; }\n",
                                      &error));
    EXPECT_NE(error.find("nothing"), std::string::npos) << error;
}

} // namespace
} // namespace platform::metal
