/*
 * Exercises the recording device end to end: shader interface parsing, resource creation, texture
 * copies, draw encoding, command buffer completion and drawable rotation. The fixture owns a
 * device, its recording and a queue; tests get a command buffer from the queue, open an encoder
 * over a render pass, set state, draw, end encoding and commit, then compare what the recording
 * kept. A refused call shows up as a null, false or empty result, a log line or an error string,
 * so most refusals are provoked on purpose and matched by their text. Log text is seen only while
 * a LogLines object is alive, so it must be created before the calls it watches.
 */
#include "platform/metal/Metal.h"
#include "platform/metal/Recording.h"
#include "tests/platform/metal/TestShaders.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace platform::metal
{
namespace
{

// Collects the layer's log lines while it lives.
class LogLines
{
public:
    // The handler captures this, so the object must stay where it was built until its destructor
    // removes the handler. Each line is copied into a std::string because a string_view does not
    // own its characters.
    LogLines()
    {
        setLogHandler([this](std::string_view line) { _lines.emplace_back(line); });
    }
    // Without this reset the handler would keep pointing at a destroyed object. It clears the
    // handler and does not bring back an earlier one, so two of these should not overlap.
    ~LogLines() { setLogHandler(nullptr); }
    // Matches a substring within one line, so a test can name just the telling part of a message.
    // Lines stay collected for the object's whole life, so a hit may come from an earlier call.
    bool contains(std::string_view text) const
    {
        for (const std::string& line : _lines)
        {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    std::vector<std::string> _lines;
};

using test::kFirstTexelFragment;
using test::kMatrixVertex;

class RecordingTest : public ::testing::Test
{
protected:
    // The stride is the number of bytes a draw takes from the vertex buffer per vertex. Tests size
    // their buffers from it: with stride 8, a 32-byte buffer holds four vertices.
    std::shared_ptr<RenderPipelineState> pipeline(std::size_t stride)
    {
        return test::firstTexelPipeline(*_device, stride, PixelFormat::RGBA8Unorm);
    }

    std::shared_ptr<Texture> target(std::size_t width, std::size_t height)
    {
        TextureDescriptor descriptor =
            TextureDescriptor::texture2DDescriptor(PixelFormat::RGBA8Unorm, width, height, false);
        descriptor.usage = TextureUsageRenderTarget | TextureUsageShaderRead;
        return _device->newTexture(descriptor);
    }

    // Clears to opaque green, which reads back from an RGBA8 target as the bytes 0, 255, 0, 255.
    RenderPassDescriptor passOver(const std::shared_ptr<Texture>& texture)
    {
        RenderPassDescriptor pass;
        pass.colorAttachments[0].texture = texture;
        pass.colorAttachments[0].loadAction = LoadAction::Clear;
        pass.colorAttachments[0].clearColor = {0, 1, 0, 1};
        return pass;
    }

    // Members are initialised in the order they are declared, so the device must stay first: both
    // the recording reference and the queue are taken from it.
    std::shared_ptr<Device> _device = createRecordingDevice();
    Recording& _recording = *_device->recording();
    std::shared_ptr<CommandQueue> _queue = _device->newCommandQueue();
};

TEST(ShaderInterface, BindingLinesAreRead)
{
    ShaderInterface interface;
    std::string error;
    ASSERT_TRUE(parseShaderInterface(kMatrixVertex, interface, error)) << error;
    EXPECT_EQ(interface.stage, ShaderStage::Vertex);
    EXPECT_EQ(interface.entryName, "xlatMtlMain1");
    ASSERT_EQ(interface.inputs.size(), 1u);
    EXPECT_EQ(interface.inputs[0].name, "a_position");
    ASSERT_EQ(interface.uniforms.size(), 1u);
    EXPECT_EQ(interface.uniforms[0].matrixColumns, 4);
    // One 4 x 4 float matrix: 16 floats of 4 bytes make 64.
    EXPECT_EQ(interface.uniformBlockSize, 64);
    ASSERT_TRUE(parseShaderInterface(kFirstTexelFragment, interface, error));
    ASSERT_EQ(interface.textures.size(), 1u);
    EXPECT_EQ(interface.textures[0].binding, 3);

    const char* bad[] = {
        "void main() {}",                                                        // no entry line
        "#pragma metal entry geometry main\n",                                   // unknown stage
        "#pragma metal entry vertex a\n#pragma metal input a_x -1\n",            // bad location
        "#pragma metal entry vertex a\n#pragma metal uniform u half 1 1 0 0\n",  // bad type
        "#pragma metal entry vertex a\n#pragma metal uniform u float 5 1 0 0\n", // bad shape
        "#pragma metal entry vertex a\n#pragma metal sideways\n",                // unknown line
    };
    for (const char* source : bad)
        EXPECT_FALSE(parseShaderInterface(source, interface, error)) << source;
}

TEST(ShaderInterface, FlatVaryingsAreDeclaredFlatInAGlsl130Stage)
{
    ShaderInterface interface;
    std::string error;
    ASSERT_TRUE(
        parseShaderInterface("#version 100\n#pragma metal entry fragment f\n#pragma metal flat v_slot\n"
                             "#line 1\n",
                             interface, error))
        << error;
    EXPECT_EQ(interface.flats, std::vector<std::string>{"v_slot"});

    const std::string vertex = "#version 100\n#line 1\nattribute float a_slot;\nvarying vec2 v_uv;\n"
                               "varying float v_slot;\nvoid main() { v_slot = a_slot; }\n";
    // Only the named varying changes, to "flat out" because a vertex stage writes it. v_uv keeps
    // its old keyword, and the #line directive and the body pass through untouched.
    EXPECT_EQ(asDesktopStage(vertex, ShaderStage::Vertex, {"v_slot"}, "#version 130"),
              "#version 130\n#line 1\nattribute float a_slot;\nvarying vec2 v_uv;\n"
              "flat out float v_slot;\nvoid main() { v_slot = a_slot; }\n");
    // A fragment stage reads its varyings, so the keyword becomes "flat in". The names are given
    // in another order than the source declares them, the precision qualifiers and odd spacing
    // survive, and the last declaration has no newline after it.
    EXPECT_EQ(asDesktopStage("#version 100\n  varying mediump float v_slot ;\nvarying lowp vec4 v_color;",
                             ShaderStage::Fragment, {"v_color", "v_slot"}, "#version 400 compatibility"),
              "#version 400 compatibility\n  flat in mediump float v_slot ;\nflat in lowp vec4 v_color;");

    // A flat name that cannot be rewritten fails the whole stage instead of being skipped. The
    // third source is refused because the qualifier would also cover v_other, which shares the
    // declaration.
    const std::pair<const char*, const char*> refused[] = {
        {"#version 300 es\nvarying float v_slot;\n", "not a GLSL ES 1.00 stage"},
        {"#version 100\nvarying float v_other;\n", "no declaration"},
        {"#version 100\nvarying float v_slot, v_other;\n", "not a declaration of its own"},
    };
    for (const auto& [source, why] : refused)
        EXPECT_EQ(asDesktopStage(source, ShaderStage::Vertex, {"v_slot"}, "#version 130"), std::nullopt)
            << why;
}

TEST_F(RecordingTest, TheDeviceRefusesWhatItCannotMake)
{
    LogLines log;
    EXPECT_EQ(_device->newBuffer(0, ResourceStorageModeShared), nullptr);
    EXPECT_EQ(
        _device->newTexture(TextureDescriptor::texture2DDescriptor(PixelFormat::RGBA8Unorm, 0, 4, false)),
        nullptr);
    EXPECT_EQ(
        _device->newTexture(TextureDescriptor::texture2DDescriptor(PixelFormat::PVRTC_RGB_4BPP, 8, 8, false)),
        nullptr);
    EXPECT_EQ(
        _device->newTexture(TextureDescriptor::texture2DDescriptor(PixelFormat::RGBA8Unorm, 16385, 1, false)),
        nullptr);
    TextureDescriptor cube = TextureDescriptor::textureCubeDescriptor(PixelFormat::RGBA8Unorm, 4, false);
    // Cube faces are square, so making the height differ from the width of 4 is enough for a
    // refusal.
    cube.height = 8;
    EXPECT_EQ(_device->newTexture(cube), nullptr);
    EXPECT_TRUE(
        log.contains("METAL: newTexture refused (PVRTC_RGB_4BPP, 8 x 8): the format is not supported"));

    std::string error;
    EXPECT_EQ(_device->newLibrary("void main() {}", &error), nullptr);
    EXPECT_EQ(error, "the source names no entry function");
    RenderPipelineDescriptor empty;
    EXPECT_EQ(_device->newRenderPipelineState(empty, &error), nullptr);
    EXPECT_EQ(error, "no vertex function");
    const auto library = _device->newLibrary(kMatrixVertex, &error);
    ASSERT_TRUE(library);
    EXPECT_FALSE(library->newFunction("main"));
    // A full mip chain of 8 x 2 has four levels.
    EXPECT_EQ(TextureDescriptor::texture2DDescriptor(PixelFormat::RGBA8Unorm, 8, 2, true).mipmapLevelCount,
              4u);
}

TEST_F(RecordingTest, TextureRegionsAreChecked)
{
    // The full chain of a 4 x 4 texture is 4 x 4, 2 x 2 and 1 x 1, so levels 0 to 2 exist. Level 0
    // needs 16 bytes per row at 4 bytes a texel, level 1 needs 8.
    const auto texture =
        _device->newTexture(TextureDescriptor::texture2DDescriptor(PixelFormat::RGBA8Unorm, 4, 4, true));
    ASSERT_TRUE(texture);
    std::vector<std::uint8_t> bytes(4 * 4 * 4, 9);
    LogLines log;
    EXPECT_TRUE(texture->replaceRegion({0, 0, 4, 4}, 0, bytes.data(), 16));
    EXPECT_TRUE(texture->replaceRegion({0, 0, 2, 2}, 1, bytes.data(), 8));
    EXPECT_FALSE(texture->replaceRegion({0, 0, 4, 4}, 1, bytes.data(), 16)); // level 1 is 2 x 2
    // Starts inside the level but ends at 3 + 2 = 5, past the width of 4.
    EXPECT_FALSE(texture->replaceRegion({3, 0, 2, 1}, 0, bytes.data(), 16));
    EXPECT_FALSE(texture->replaceRegion({0, 0, 4, 4}, 0, bytes.data(), 8));       // rows too short
    EXPECT_FALSE(texture->replaceRegion({0, 0, 1, 1}, 3, bytes.data(), 4));       // no level 3
    EXPECT_FALSE(texture->replaceRegion({0, 0, 1, 1}, 0, 1, bytes.data(), 4, 4)); // no slice 1
    EXPECT_TRUE(log.contains("METAL: replaceRegion refused: region leaves level 1 (2 x 2)"));

    std::vector<std::uint8_t> back(2 * 2 * 4, 0);
    // Reads level 1 back whole: 2 x 2 texels of 4 bytes are the 16 bytes of value 9 written above.
    // The refused writes in between must have left them alone.
    ASSERT_TRUE(texture->getBytes(back.data(), 8, {0, 0, 2, 2}, 1));
    EXPECT_EQ(back, std::vector<std::uint8_t>(16, 9));

    // ETC2 blocks: an 8 x 8 level is two rows of two blocks.
    const auto etc =
        _device->newTexture(TextureDescriptor::texture2DDescriptor(PixelFormat::ETC2_RGB8, 8, 8, false));
    // Four blocks of 8 bytes each give 32 bytes, and one row of two blocks is 16.
    const std::vector<std::uint8_t> blocks(32, 1);
    EXPECT_TRUE(etc->replaceRegion({0, 0, 8, 8}, 0, blocks.data(), bytesPerRow(PixelFormat::ETC2_RGB8, 8)));
    // The region is one whole block inside the level, so it is the compressed format that is
    // refused for reading back, not the bounds.
    EXPECT_FALSE(etc->getBytes(back.data(), 16, {0, 0, 4, 4}, 0));
    // Partial blocks count as whole ones: 100 texels over 6 round up to 17 blocks, and 17 times 16
    // bytes is 272.
    EXPECT_EQ(bytesPerRow(PixelFormat::ASTC_6x6_LDR, 100), 272u);
}

// An indexed draw reads up to its highest index (0xFFFF, the restart value, reads nothing): the draw is
// kept over exactly that many vertices and refused over one fewer, wherever the highest stands among
// the indices read eight at a time and the tail.
TEST_F(RecordingTest, AnIndexedDrawReadsUpToItsHighestIndexWhereverItStands)
{
    const auto color = target(8, 8);
    const auto state = pipeline(8);
    struct Case
    {
        std::size_t count;
        std::size_t at; // where the highest index stands
        std::uint16_t highest;
    };
    // The counts fall below, on and just past multiples of eight, and the highest index stands at
    // the start, in the middle or at the end, so both the groups of eight and the tail get to hold
    // it. 0x8001 would turn negative if compared as a signed 16-bit value.
    for (const Case& c : {Case{1, 0, 0}, Case{6, 5, 3}, Case{8, 0, 9}, Case{8, 7, 9}, Case{9, 8, 12},
                          Case{17, 3, 40}, Case{24, 23, 1000}, Case{24, 16, 0x8001}})
    {
        const auto indices = _device->newBuffer(c.count * 2, ResourceStorageModeShared);
        auto* index = static_cast<std::uint16_t*>(indices->contents());
        // The filler stays below half of the highest value, so it can never decide the result. For
        // 8 indices and a highest of 9, position 6 gets 6 * 9 / 16 = 3. Every third position, from
        // 1 on, gets the restart value.
        for (std::size_t i = 0; i < c.count; ++i)
            index[i] = i % 3 == 1 ? 0xFFFF : static_cast<std::uint16_t>(i * c.highest / (c.count * 2));
        // Written after the loop because the position may hold the restart value, as position 7
        // does, which would hide the highest index.
        index[c.at] = c.highest;
        for (const std::size_t vertices : {std::size_t{c.highest} + 1, std::size_t{c.highest}})
        {
            // A highest index of 0 leaves no smaller buffer to try: a buffer of zero bytes is
            // refused by the device.
            if (vertices == 0)
                continue;
            // Made anew for each draw, so a refusal logged for an earlier one cannot satisfy the
            // check below.
            LogLines log;
            // Draws pile up in the recording across all passes of both loops, so only the growth
            // since this point tells whether this draw was kept.
            const std::size_t before = _recording.draws().size();
            std::shared_ptr<CommandBuffer> commands = _queue->commandBuffer();
            std::shared_ptr<RenderCommandEncoder> encoder = commands->renderCommandEncoder(passOver(color));
            ASSERT_TRUE(encoder);
            encoder->setRenderPipelineState(state);
            encoder->setVertexBuffer(_device->newBuffer(vertices * 8, ResourceStorageModeShared), 0, 0);
            encoder->drawIndexedPrimitives(PrimitiveType::Triangle, c.count, IndexType::UInt16, indices, 0);
            encoder->endEncoding();
            commands->commit();
            const bool kept = vertices > c.highest;
            EXPECT_EQ(_recording.draws().size(), before + (kept ? 1 : 0))
                << c.count << " indices, " << c.highest << " at " << c.at << ", " << vertices << " vertices";
            EXPECT_EQ(log.contains("vertices leave the vertex buffer"), !kept) << c.count << " indices";
        }
    }
}

TEST_F(RecordingTest, EncodersRecordWhatDrawsUse)
{
    const auto color = target(8, 8);
    const auto state = pipeline(8);
    const auto vertices = _device->newBuffer(8 * 4, ResourceStorageModeShared);
    const auto indices = _device->newBuffer(12, ResourceStorageModeShared);
    auto* index = static_cast<std::uint16_t*>(indices->contents());
    // Gives 0, 1, 2, 3, 0, 1, all within the four vertices of the buffer.
    for (std::uint16_t i = 0; i < 6; ++i)
        index[i] = i % 4;

    LogLines log;
    std::shared_ptr<CommandBuffer> commands = _queue->commandBuffer();
    std::shared_ptr<RenderCommandEncoder> encoder = commands->renderCommandEncoder(passOver(color));
    ASSERT_TRUE(encoder);
    EXPECT_FALSE(commands->renderCommandEncoder(passOver(color))); // one open encoder at a time
    EXPECT_TRUE(
        log.contains("METAL: renderCommandEncoder refused: the buffer is committed or has an open encoder"));
    // Before any scissor is set, the encoder starts with one covering the whole 8 x 8 target.
    EXPECT_EQ(encoder->state().scissor, (ScissorRect{0, 0, 8, 8}));

    // The missing pieces are supplied one at a time, so each refusal has a single cause: first no
    // pipeline, then no vertex buffer, then too many vertices (5 * 8 = 40 bytes out of 32), then
    // too many indices (7 * 2 = 14 bytes out of 12).
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 3);
    EXPECT_TRUE(log.contains("METAL: drawPrimitives refused: no render pipeline state"));
    encoder->setRenderPipelineState(state);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 3);
    EXPECT_TRUE(log.contains("no vertex buffer at index 0"));
    encoder->setVertexBuffer(vertices, 0, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 5);
    EXPECT_TRUE(log.contains("5 vertices leave the vertex buffer"));
    encoder->drawIndexedPrimitives(PrimitiveType::Triangle, 7, IndexType::UInt16, indices, 0);
    EXPECT_TRUE(log.contains("7 indices leave the index buffer"));
    // Index 4 would need a fifth vertex, so this draw is refused as well, which shows in the draw
    // count of two below. The index is then put back so the later indexed draw passes.
    index[5] = 4;
    encoder->drawIndexedPrimitives(PrimitiveType::Triangle, 6, IndexType::UInt16, indices, 0);
    index[5] = 1;

    // Reaches past the target and is clipped to it: from 6 to the edge at 8 leaves 2 x 2, as the
    // first kept draw shows.
    encoder->setScissorRect({6, 6, 10, 10});
    encoder->setFragmentBytes(index, 4, 1);
    encoder->setFragmentBytes(index, 4, 1); // bound already: nothing to record
    // Vertices 1 to 3 end exactly at the last of the four, so this start and count just fit.
    encoder->drawPrimitives(PrimitiveType::Triangle, 1, 3);
    const std::uint8_t other[4] = {9, 8, 7, 6};
    // Same slot and length but different bytes, so this one is recorded. The second draw must
    // carry these bytes, since a draw record holds the state as it stood when the draw was
    // encoded.
    encoder->setFragmentBytes(other, 4, 1);
    encoder->drawIndexedPrimitives(PrimitiveType::Triangle, 6, IndexType::UInt16, indices, 0);
    encoder->endEncoding();
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 3);
    EXPECT_TRUE(log.contains("METAL: drawPrimitives refused: the encoder has ended"));
    commands->commit();

    // Eight draws were issued and two kept; the refused ones leave no draw record.
    const std::vector<const Record*> draws = _recording.draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->draw.vertexStart, 1u);
    EXPECT_EQ(draws[0]->state.scissor, (ScissorRect{6, 6, 2, 2}));
    EXPECT_EQ(draws[0]->state.fragmentBytes[1].size(), 4u);
    EXPECT_EQ(draws[0]->state.pipeline, state);
    EXPECT_EQ(draws[1]->draw.indexBuffer, indices->id());
    EXPECT_EQ(draws[1]->state.fragmentBytes[1], (std::vector<std::uint8_t>{9, 8, 7, 6}));
    EXPECT_EQ(_recording.count(RecordKind::SET_FRAGMENT_BYTES), 2u);
    EXPECT_EQ(_recording.count(RecordKind::COMMIT), 1u);
    // Completion is not deferred here, so the commit alone also completes the buffer, with no poll
    // or wait.
    EXPECT_EQ(_recording.count(RecordKind::COMPLETE), 1u);
    EXPECT_EQ(commands->status(), CommandBufferStatus::Completed);

    // A clear reaches the attachment's bytes.
    std::vector<std::uint8_t> pixel(4);
    // Texel (7, 7) is inside the scissor of both draws and still holds the clear colour.
    ASSERT_TRUE(color->getBytes(pixel.data(), 4, {7, 7, 1, 1}, 0));
    EXPECT_EQ(pixel, (std::vector<std::uint8_t>{0, 255, 0, 255}));
}

TEST_F(RecordingTest, CompletionRunsInCommitOrder)
{
    // From here a commit leaves its buffer in flight, and the poll below completes none of the
    // three. Only a wait moves them on.
    _recording.setDeferredCompletion(true);
    std::vector<int> order;
    std::vector<std::shared_ptr<CommandBuffer>> buffers;
    for (int i = 0; i < 3; ++i)
    {
        buffers.push_back(_queue->commandBuffer());
        // Captures order by reference, so the handlers must run before the test body returns; by
        // its end all three buffers have completed.
        buffers.back()->addCompletedHandler([&order, i](CommandBuffer&) { order.push_back(i); });
        buffers.back()->commit();
    }
    pollCompletedCommandBuffers();
    EXPECT_TRUE(order.empty());
    // Waiting for the second buffer completes the first before it, but leaves the third in flight
    // for the semaphore to use.
    buffers[1]->waitUntilCompleted();
    EXPECT_EQ(order, (std::vector<int>{0, 1}));

    Semaphore frames(1);
    // Takes the only unit, so the next wait has to get one from a completing buffer.
    EXPECT_TRUE(frames.wait());
    // No unit left: the wait completes the buffer still in flight, whose handler signals.
    buffers[2]->addCompletedHandler([&frames](CommandBuffer&) { frames.signal(); });
    EXPECT_TRUE(frames.wait());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    // Nothing left in flight: the wait could never end, so it refuses.
    EXPECT_FALSE(frames.wait());
}

TEST_F(RecordingTest, TheLayerHandsOutThreeDrawablesInTurn)
{
    auto layer = MetalLayer::create();
    EXPECT_FALSE(layer->nextDrawable()); // no device
    layer->setDevice(_device);
    EXPECT_FALSE(layer->nextDrawable()); // no size
    layer->setDrawableSize({16, 8});
    std::vector<std::shared_ptr<Texture>> textures;
    // Each drawable is dropped at once and none is presented, yet the textures still rotate: the
    // fourth request returns to the first texture.
    for (int i = 0; i < 4; ++i)
        textures.push_back(layer->nextDrawable()->texture());
    EXPECT_NE(textures[0], textures[1]);
    EXPECT_NE(textures[1], textures[2]);
    EXPECT_EQ(textures[3], textures[0]);
    EXPECT_EQ(textures[0]->pixelFormat(), PixelFormat::BGRA8Unorm);
    EXPECT_TRUE(textures[0]->isFramebufferOnly());
    std::uint8_t pixel[4];
    LogLines log;
    // A framebuffer-only texture refuses to be read on the CPU, even for a region well inside it.
    EXPECT_FALSE(textures[0]->getBytes(pixel, 4, {0, 0, 1, 1}, 0));

    // Both settings take effect on the next drawable: it is 4 wide and no longer framebuffer-only.
    layer->setFramebufferOnly(false);
    layer->setDrawableSize({4, 4});
    const std::shared_ptr<Drawable> readable = layer->nextDrawable();
    EXPECT_EQ(readable->texture()->width(), 4u);
    EXPECT_FALSE(readable->texture()->isFramebufferOnly());

    std::shared_ptr<CommandBuffer> commands = _queue->commandBuffer();
    commands->presentDrawable(readable);
    commands->commit();
    ASSERT_EQ(_recording.count(RecordKind::PRESENT_DRAWABLE), 1u);
    // The present record names the drawable by the id of its texture.
    EXPECT_EQ(_recording.ofKind(RecordKind::PRESENT_DRAWABLE)[0]->object, readable->texture()->id());
}

} // namespace
} // namespace platform::metal
