// Unchanged frames on a layer that skips them: what counts as a change, what is held until commit, and
// completion of skipped buffers, read back from the recording device.

#include "platform/metal/DeferredWork.h"
#include "platform/metal/Metal.h"
#include "platform/metal/Recording.h"
#include "tests/platform/metal/TestShaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::metal
{
namespace
{

// One frame's inputs: two triangles of a vertex buffer (of which vertices 0 to 3 are drawn), a uniform
// block, a sampled texture and the drawable's clear colour.
struct Scene
{
    std::shared_ptr<Buffer> vertices;
    std::shared_ptr<Buffer> indices;
    std::vector<std::uint8_t> uniforms = std::vector<std::uint8_t>(64, 1);
    std::shared_ptr<Texture> image;
    ClearColor clear{0, 0, 0, 1};
    // A pass into this texture before the drawable's, sampled by the drawable's (null: none).
    std::shared_ptr<Texture> offscreen;
    LoadAction offscreenLoad = LoadAction::Clear;
    bool skippable = true;
};

class FrameSkipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _layer->setDevice(_device);
        _layer->setDrawableSize({16, 16});
        _layer->setSkipsUnchangedFrames(true);
        _pipeline = test::firstTexelPipeline(*_device, 8, PixelFormat::BGRA8Unorm);
        ASSERT_TRUE(_pipeline);
        _scene.vertices = vertexBuffer();
        _scene.indices = _device->newBuffer(12, ResourceStorageModeShared);
        const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        std::memcpy(_scene.indices->contents(), indices, sizeof(indices));
        _scene.image = texture(PixelFormat::RGBA8Unorm);
        const std::uint8_t texel[4] = {255, 0, 0, 255};
        ASSERT_TRUE(_scene.image->replaceRegion({0, 0, 1, 1}, 0, texel, 4));
    }

    // Eight vertices of a square, numbered so that vertices 4 to 7 are never drawn.
    std::shared_ptr<Buffer> vertexBuffer()
    {
        auto buffer = _device->newBuffer(64, ResourceStorageModeShared);
        const float corners[16] = {0, 0, 1, 0, 0, 1, 1, 1, 5, 5, 6, 5, 5, 6, 6, 6};
        std::memcpy(buffer->contents(), corners, sizeof(corners));
        return buffer;
    }

    std::shared_ptr<Texture> texture(PixelFormat format, unsigned int usage = TextureUsageShaderRead)
    {
        TextureDescriptor descriptor = TextureDescriptor::texture2DDescriptor(format, 16, 16, false);
        descriptor.usage = usage;
        return _device->newTexture(descriptor);
    }

    void draw(const std::shared_ptr<RenderCommandEncoder>& encoder, const Scene& scene,
              const std::shared_ptr<Texture>& sampled)
    {
        encoder->setRenderPipelineState(_pipeline);
        encoder->setVertexBuffer(scene.vertices, 0, 0);
        encoder->setVertexBytes(scene.uniforms.data(), scene.uniforms.size(), 1);
        encoder->setFragmentTexture(sampled, 3);
        encoder->drawIndexedPrimitives(PrimitiveType::Triangle, 6, IndexType::UInt16, scene.indices, 0);
        encoder->endEncoding();
    }

    // Encodes and commits one frame of the scene; whether it was drawn (its draws reached the device).
    bool frame(const Scene& scene)
    {
        _recording.clear();
        std::shared_ptr<CommandBuffer> commands = _queue->commandBuffer();
        commands->setSkippable(scene.skippable);
        std::shared_ptr<Texture> sampled = scene.image;
        if (scene.offscreen)
        {
            RenderPassDescriptor pass;
            pass.colorAttachments[0] = {scene.offscreen, 0, scene.offscreenLoad, StoreAction::Store,
                                        scene.clear};
            draw(commands->renderCommandEncoder(pass), scene, scene.image);
            sampled = scene.offscreen;
        }
        std::shared_ptr<Drawable> drawable = _layer->nextDrawable();
        RenderPassDescriptor pass;
        pass.colorAttachments[0] = {drawable->texture(), 0, LoadAction::Clear, StoreAction::Store,
                                    scene.clear};
        draw(commands->renderCommandEncoder(pass), scene, sampled);
        commands->presentDrawable(drawable);
        commands->commit();
        const bool drawn = _recording.count(RecordKind::DRAW_INDEXED_PRIMITIVES) > 0;
        EXPECT_EQ(drawn, !commands->wasSkipped());
        EXPECT_EQ(drawn, _recording.count(RecordKind::PRESENT_DRAWABLE) == 1);
        return drawn;
    }

    std::shared_ptr<Device> _device = createRecordingDevice();
    Recording& _recording = *_device->recording();
    std::shared_ptr<MetalLayer> _layer = MetalLayer::create();
    std::shared_ptr<CommandQueue> _queue = _device->newCommandQueue();
    std::shared_ptr<RenderPipelineState> _pipeline;
    Scene _scene;
};

TEST_F(FrameSkipTest, AFrameIsSkippedOnlyWhenNothingItDrawsChanged)
{
    struct Case
    {
        const char* name;
        std::function<void(Scene&)> change;
        bool drawn;
    };
    const Case cases[] = {
        {"nothing", [](Scene&) {}, false},
        {"the same vertices in another buffer", [&](Scene& scene) { scene.vertices = vertexBuffer(); },
         false},
        {"a vertex the draw does not read",
         [](Scene& scene) { static_cast<float*>(scene.vertices->contents())[9] = 7; }, false},
        {"a vertex the draw reads",
         [](Scene& scene) { static_cast<float*>(scene.vertices->contents())[7] = 2; }, true},
        {"an index", [](Scene& scene) { static_cast<std::uint16_t*>(scene.indices->contents())[5] = 0; },
         true},
        {"a uniform", [](Scene& scene) { scene.uniforms[63] = 2; }, true},
        {"the texels of the sampled texture",
         [](Scene& scene)
         {
             const std::uint8_t texel[4] = {0, 255, 0, 255};
             ASSERT_TRUE(scene.image->replaceRegion({3, 3, 1, 1}, 0, texel, 4));
         },
         true},
        {"another texture", [&](Scene& scene) { scene.image = texture(PixelFormat::RGBA8Unorm); }, true},
        {"the clear colour", [](Scene& scene) { scene.clear.red = 0.5; }, true},
        {"the layer needs display", [&](Scene&) { _layer->setNeedsDisplay(); }, true},
        {"the drawable size",
         [&](Scene&) {
             _layer->setDrawableSize({16, 8});
         },
         true},
        {"a frame that is read back", [](Scene& scene) { scene.skippable = false; }, true},
    };
    for (const Case& c : cases)
    {
        SetUp();
        _layer->setNeedsDisplay();
        Scene scene = _scene;
        ASSERT_TRUE(frame(scene)) << c.name;
        c.change(scene);
        EXPECT_EQ(frame(scene), c.drawn) << c.name;
        // The change is what the screen shows now: the same frame again is skipped.
        scene.skippable = true;
        EXPECT_FALSE(frame(scene)) << c.name;
    }
}

TEST_F(FrameSkipTest, ATextureDrawnInTheFrameCountsByHowItWasDrawn)
{
    // Cleared and drawn again each frame: its contents follow from the frame.
    Scene cleared = _scene;
    cleared.offscreen = texture(PixelFormat::BGRA8Unorm, TextureUsageRenderTarget | TextureUsageShaderRead);
    EXPECT_TRUE(frame(cleared));
    EXPECT_FALSE(frame(cleared));
    // Drawn over what it held: every frame changes it.
    Scene loaded = cleared;
    loaded.offscreenLoad = LoadAction::Load;
    EXPECT_TRUE(frame(loaded));
    EXPECT_TRUE(frame(loaded));
    // Sampled without being drawn again: unchanged until something draws into it.
    Scene sampled = _scene;
    sampled.image = cleared.offscreen;
    EXPECT_TRUE(frame(sampled));
    EXPECT_FALSE(frame(sampled));
    EXPECT_EQ(_layer->presentedFrames(), 4u);
    EXPECT_EQ(_layer->skippedFrames(), 2u);
}

TEST_F(FrameSkipTest, WorkIsHeldOnlyWhileALayerSkipsAndSkippedBuffersCompleteInTurn)
{
    _recording.setDeferredCompletion(true);
    std::vector<int> completed;
    const auto commit = [&](int number)
    {
        std::shared_ptr<CommandBuffer> commands = _queue->commandBuffer();
        EXPECT_TRUE(commands->defersWork());
        std::shared_ptr<Drawable> drawable = _layer->nextDrawable();
        RenderPassDescriptor pass;
        pass.colorAttachments[0] = {drawable->texture(), 0, LoadAction::Clear, StoreAction::Store, {}};
        commands->renderCommandEncoder(pass)->endEncoding();
        // Nothing reaches the device before the commit.
        EXPECT_EQ(_recording.count(RecordKind::BEGIN_RENDER_PASS), 0u);
        commands->presentDrawable(drawable);
        commands->addCompletedHandler([&completed, number](CommandBuffer&) { completed.push_back(number); });
        commands->commit();
        _recording.clear();
        return commands;
    };
    std::shared_ptr<CommandBuffer> first = commit(1);
    std::shared_ptr<CommandBuffer> second = commit(2);
    EXPECT_FALSE(first->wasSkipped());
    EXPECT_TRUE(second->wasSkipped());
    EXPECT_TRUE(completed.empty()) << "the skipped buffer waits for the one before it";
    second->waitUntilCompleted();
    EXPECT_EQ(completed, (std::vector<int>{1, 2}));

    _layer->setSkipsUnchangedFrames(false);
    std::shared_ptr<CommandBuffer> direct = _queue->commandBuffer();
    EXPECT_FALSE(direct->defersWork());
    RenderPassDescriptor pass;
    pass.colorAttachments[0] = {
        _layer->nextDrawable()->texture(), 0, LoadAction::Clear, StoreAction::Store, {}};
    direct->renderCommandEncoder(pass)->endEncoding();
    EXPECT_EQ(_recording.count(RecordKind::BEGIN_RENDER_PASS), 1u) << "drawn as encoded";
    direct->commit();
    direct->waitUntilCompleted();
}

TEST_F(FrameSkipTest, WorkClearedForTheNextFrameHoldsNothingOfTheFrameBefore)
{
    _layer->setDrawsDamageOnly(true);
    const auto record = [&](DeferredWork& work, const Scene& scene)
    {
        std::shared_ptr<Texture> sampled = scene.image;
        if (scene.offscreen)
        {
            RenderPassDescriptor pass;
            pass.colorAttachments[0] = {scene.offscreen, 0, LoadAction::Clear, StoreAction::Store,
                                        scene.clear};
            draw(work.renderEncoder(pass, 16, 16), scene, scene.image);
            sampled = scene.offscreen;
        }
        RenderPassDescriptor pass;
        pass.colorAttachments[0] = {_layer->nextDrawable()->texture(), 0, LoadAction::Clear,
                                    StoreAction::Store, scene.clear};
        draw(work.renderEncoder(pass, 16, 16), scene, sampled);
    };
    // The frame before: a pass into a texture the drawable's pass samples, another clear colour.
    Scene before = _scene;
    before.offscreen = texture(PixelFormat::BGRA8Unorm, TextureUsageRenderTarget | TextureUsageShaderRead);
    before.clear.red = 0.5;
    DeferredWork reused;
    record(reused, before);
    const FrameDigest digestBefore = reused.digest();
    reused.clear();
    // The calls' storage stays for the next frame, but not what they bound.
    EXPECT_EQ(before.offscreen.use_count(), 1);
    record(reused, _scene);
    DeferredWork fresh;
    record(fresh, _scene);

    EXPECT_NE(digestBefore, fresh.digest());
    EXPECT_EQ(reused.digest(), fresh.digest());
    const std::vector<DrawnItem>* reusedItems = reused.drawnInto(_layer.get());
    const std::vector<DrawnItem>* freshItems = fresh.drawnInto(_layer.get());
    ASSERT_NE(reusedItems, nullptr);
    ASSERT_NE(freshItems, nullptr);
    // The drawable's clear and its one draw.
    EXPECT_EQ(freshItems->size(), 2u);
    EXPECT_EQ(*reusedItems, *freshItems);

    // Replayed, the reused work runs this frame's calls only, as the fresh one does.
    const auto replayed = [&](const DeferredWork& work)
    {
        _recording.clear();
        std::shared_ptr<CommandBuffer> commands = _queue->commandBuffer();
        commands->setSkippable(false);
        work.replay([&](const RenderPassDescriptor& pass, std::size_t, std::size_t)
                    { return commands->renderCommandEncoder(pass); },
                    [&] { return commands->blitCommandEncoder(); });
        commands->commit();
        std::vector<std::string> calls;
        for (Record record : _recording.records())
        {
            record.commandBuffer = 0; // each replay is a buffer of its own
            calls.push_back(record.describe());
        }
        return calls;
    };
    const std::vector<std::string> fromFresh = replayed(fresh);
    EXPECT_EQ(std::count_if(fromFresh.begin(), fromFresh.end(),
                            [](const std::string& call) { return call.find("DRAW") != std::string::npos; }),
              1);
    EXPECT_EQ(replayed(reused), fromFresh);
}

TEST_F(FrameSkipTest, ReplayOverAnAreaLeavesOutTheDrawsWhollyOutsideIt)
{
    _layer->setDrawsDamageOnly(true);
    DeferredWork work;
    RenderPassDescriptor pass;
    pass.colorAttachments[0] = {_layer->nextDrawable()->texture(), 0, LoadAction::Clear, StoreAction::Store,
                                _scene.clear};
    std::shared_ptr<RenderCommandEncoder> encoder = work.renderEncoder(pass, 16, 16);
    encoder->setRenderPipelineState(_pipeline);
    encoder->setVertexBuffer(_scene.vertices, 0, 0);
    encoder->setFragmentTexture(_scene.image, 3);
    // Told of one piece each: the lower left corner, then the upper right (clip space, y up).
    encoder->addDrawnPiece({-1.0f, -1.0f, -0.75f, -0.75f}, 1);
    encoder->drawIndexedPrimitives(PrimitiveType::Triangle, 6, IndexType::UInt16, _scene.indices, 0);
    encoder->addDrawnPiece({0.75f, 0.75f, 1.0f, 1.0f}, 2);
    encoder->drawIndexedPrimitives(PrimitiveType::Triangle, 6, IndexType::UInt16, _scene.indices, 0);
    // Told of none: the draw may touch its whole scissor.
    encoder->drawIndexedPrimitives(PrimitiveType::Triangle, 6, IndexType::UInt16, _scene.indices, 0);
    // Told of two, in both corners: the box of them both spans the middle, which neither reaches.
    encoder->addDrawnPiece({-1.0f, -1.0f, -0.75f, -0.75f}, 3);
    encoder->addDrawnPiece({0.75f, 0.75f, 1.0f, 1.0f}, 4);
    encoder->drawIndexedPrimitives(PrimitiveType::Triangle, 6, IndexType::UInt16, _scene.indices, 0);
    encoder->endEncoding();

    const auto draws = [&](const std::optional<ScissorRect>& area)
    {
        _recording.clear();
        std::shared_ptr<CommandBuffer> commands = _queue->commandBuffer();
        commands->setSkippable(false);
        work.replay([&](const RenderPassDescriptor& replayed, std::size_t, std::size_t)
                    { return commands->renderCommandEncoder(replayed); },
                    [&] { return commands->blitCommandEncoder(); }, area);
        commands->commit();
        return _recording.count(RecordKind::DRAW_INDEXED_PRIMITIVES);
    };
    const struct
    {
        const char* name;
        std::optional<ScissorRect> area;
        std::size_t draws;
    } cases[] = {
        {"no area", std::nullopt, 4},
        {"over the lower left corner", ScissorRect{0, 12, 4, 4}, 3},
        {"over the upper right corner", ScissorRect{12, 0, 4, 4}, 3},
        {"over the middle", ScissorRect{6, 6, 4, 4}, 1},
        {"over everything", ScissorRect{0, 0, 16, 16}, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draws(c.area), c.draws);
    }
}

TEST_F(FrameSkipTest, ReplayOverAnAreaLeavesOutThePassesALaterCoverHides)
{
    _layer->setDrawsDamageOnly(true);
    const std::shared_ptr<Texture> drawable = _layer->nextDrawable()->texture();
    const std::shared_ptr<Texture> planes =
        texture(PixelFormat::Depth32Float, TextureUsageRenderTarget | TextureUsageShaderRead);
    const std::shared_ptr<Texture> copied = texture(PixelFormat::RGBA8Unorm);
    const std::shared_ptr<Texture> second =
        texture(PixelFormat::BGRA8Unorm, TextureUsageRenderTarget | TextureUsageShaderRead);
    const auto pass = [&](LoadAction colour, bool clearsDepth, bool secondColour)
    {
        RenderPassDescriptor descriptor;
        descriptor.colorAttachments[0] = {drawable, 0, colour, StoreAction::Store, _scene.clear};
        if (clearsDepth)
            descriptor.depthAttachment = {planes, 0, LoadAction::Clear, StoreAction::Store, 1.0};
        if (secondColour)
            descriptor.colorAttachments[1] = {second, 0, LoadAction::Clear, StoreAction::Store, _scene.clear};
        return descriptor;
    };
    const auto drawInto = [&](DeferredWork& work, const RenderPassDescriptor& descriptor, bool covering)
    {
        std::shared_ptr<RenderCommandEncoder> encoder = work.renderEncoder(descriptor, 16, 16);
        encoder->setRenderPipelineState(_pipeline);
        encoder->setVertexBuffer(_scene.vertices, 0, 0);
        encoder->setFragmentTexture(_scene.image, 3);
        if (covering)
            encoder->addCoveredBox({-1.0f, -1.0f, 1.0f, 1.0f});
        encoder->drawIndexedPrimitives(PrimitiveType::Triangle, 6, IndexType::UInt16, _scene.indices, 0);
        encoder->endEncoding();
    };
    // A clearing pass with a draw, then one that loads and covers everything; the passes that begin in
    // the replay, by their colour's load action, and the draws done.
    const ScissorRect part{4, 4, 4, 4};
    const LoadAction load = LoadAction::Load;
    const LoadAction clear = LoadAction::Clear;
    const struct
    {
        const char* name;
        bool blitBetween;
        bool firstClearsDepth;
        bool firstWritesASecondColour;
        std::optional<ScissorRect> area;
        std::vector<LoadAction> begun;
        std::size_t draws;
    } cases[] = {
        {"hidden", false, false, false, part, {load}, 1},
        {"no area", false, false, false, std::nullopt, {clear, load}, 2},
        {"a blit between", true, false, false, part, {clear, load}, 2},
        {"depth cleared first", false, true, false, part, {load, load}, 1},
        {"a second colour written first", false, false, true, part, {clear, load}, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DeferredWork work;
        drawInto(work, pass(clear, c.firstClearsDepth, c.firstWritesASecondColour), false);
        if (c.blitBetween)
        {
            std::shared_ptr<BlitCommandEncoder> blit = work.blitEncoder();
            blit->copyFromTexture(_scene.image, 0, 0, {0, 0}, {16, 16}, copied, 0, 0, {0, 0});
            blit->endEncoding();
        }
        drawInto(work, pass(load, false, false), true);

        _recording.clear();
        std::shared_ptr<CommandBuffer> commands = _queue->commandBuffer();
        commands->setSkippable(false);
        const bool fromCover = work.replay([&](const RenderPassDescriptor& replayed, std::size_t, std::size_t)
                                           { return commands->renderCommandEncoder(replayed); },
                                           [&] { return commands->blitCommandEncoder(); }, c.area);
        commands->commit();
        std::vector<LoadAction> begun;
        for (const Record& record : _recording.records())
            if (record.kind == RecordKind::BEGIN_RENDER_PASS)
                begun.push_back(record.pass.colorAttachments[0].loadAction);
        EXPECT_EQ(begun, c.begun);
        EXPECT_EQ(_recording.count(RecordKind::DRAW_INDEXED_PRIMITIVES), c.draws);
        EXPECT_EQ(fromCover, c.area.has_value());
    }
}

} // namespace
} // namespace platform::metal
