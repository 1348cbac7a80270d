// The graphics backend on OpenGL on Mesa, headless: uploading a 2048 x 2048 RGBA8 texture, and the raw
// frame cost of 10,000 blended 32 x 32 sprites from one dynamic vertex buffer in one draw at 1242 x 2688,
// every frame waited to completion. The labels give the machine's cores and LP_NUM_THREADS (Mesa's
// rasterizer threads).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Buffer.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/DepthStencilState.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/ProgramManager.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/RenderPipeline.h"
#include "engine/renderer/backend/RenderTarget.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "platform/metal/Metal.h"

namespace
{

using namespace kiln;
using namespace kiln::backend;

// Besides sizing the drawable, these set the sprite projection, the viewport and the range in
// which sprite positions wrap, so a change here moves all of them together.
constexpr std::size_t kScreenWidth = 1242;
constexpr std::size_t kScreenHeight = 2688;

// hardware_concurrency() may give 0 when the count is unknown. An unset variable must be replaced
// by text, since a null pointer cannot be appended to a string: "cores=8 LP_NUM_THREADS=default".
std::string machineLabel()
{
    const char* threads = std::getenv("LP_NUM_THREADS");
    return "cores=" + std::to_string(std::thread::hardware_concurrency()) +
           " LP_NUM_THREADS=" + (threads != nullptr ? threads : "default");
}

// The backend on a headless OpenGL device with the reference drawable; null without a context.
DeviceMTL* headlessDevice()
{
    // The initializer runs on the first call only, so both benchmarks share one device. A null
    // result is kept as well: after one failure each later call returns null without a new
    // attempt.
    static DeviceMTL* device = []() -> DeviceMTL*
    {
        auto layer = platform::metal::MetalLayer::create();
        layer->setDevice(platform::metal::createOpenGLDevice());
        if (!layer->device())
            return nullptr;
        layer->setDrawableSize({kScreenWidth, kScreenHeight});
        DeviceMTL::setCAMetalLayer(layer);
        return static_cast<DeviceMTL*>(Device::getInstance());
    }();
    return device;
}

// Waits until the device finished everything submitted so far.
void drain(DeviceMTL& device)
{
    // An empty command buffer serves as a fence: the queue runs its buffers in commit order, so
    // once this one completes, those committed before it have too. Work that is recorded but not
    // yet committed is not covered.
    std::shared_ptr<platform::metal::CommandBuffer> empty = device.getMTLCommandQueue()->commandBuffer();
    empty->commit();
    empty->waitUntilCompleted();
}

void BM_UploadRGBA8Texture2048(benchmark::State& state)
{
    DeviceMTL* device = headlessDevice();
    if (device == nullptr)
    {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    TextureDescriptor descriptor;
    descriptor.width = descriptor.height = 2048;
    auto texture =
        RefPtr<Texture2DBackend>::adopt(static_cast<Texture2DBackend*>(device->newTexture(descriptor)));
    // updateData() gets no byte count, so the vector must hold all 2048 * 2048 texels of 4 bytes,
    // 16,777,216 bytes in total.
    std::vector<std::uint8_t> pixels(2048 * 2048 * 4);
    // The cast keeps the low 8 bits: byte 9 is 279 - 256 = 23. As 31 is odd, each run of 256 bytes
    // holds every value once.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i * 31);
    for (auto _ : state)
    {
        if (!texture->updateData(pixels.data(), 2048, 2048, 0))
            state.SkipWithError("upload refused");
        // Waiting inside the timed loop charges each iteration with its own upload and keeps
        // uploads from piling up.
        drain(*device);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(pixels.size()));
    state.SetLabel(machineLabel());
}
BENCHMARK(BM_UploadRGBA8Texture2048)->Unit(benchmark::kMillisecond);

// Copied byte for byte into the vertex buffer, so member order and sizes must match the vertex
// layout the program reads: 12 bytes of position, 4 of colour and 8 of texture coordinates, 24 in
// all.
struct SpriteVertex
{
    float x, y, z;
    std::uint8_t color[4];
    float u, v;
};

void BM_Frame10000BlendedSprites(benchmark::State& state)
{
    DeviceMTL* device = headlessDevice();
    if (device == nullptr)
    {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    // The indices are 16 bits wide: 10,000 sprites use vertices 0 to 39,999. Above 16,384 sprites
    // the index casts would wrap and quads would reuse earlier vertices.
    constexpr std::size_t sprites = 10000;
    auto commands = RefPtr<CommandBuffer>::adopt(device->newCommandBuffer());
    auto pipeline = RefPtr<RenderPipeline>::adopt(device->newRenderPipeline());
    auto depthStencil = RefPtr<DepthStencilState>::adopt(device->newDepthStencilState());
    auto screen = RefPtr<RenderTarget>::adopt(device->newDefaultRenderTarget(TargetBufferFlags::ALL));
    commands->setRenderPipeline(pipeline.get());
    commands->setDepthStencilState(depthStencil.get());

    TextureDescriptor descriptor;
    descriptor.width = descriptor.height = 32;
    auto texture =
        RefPtr<Texture2DBackend>::adopt(static_cast<Texture2DBackend*>(device->newTexture(descriptor)));
    std::vector<std::uint8_t> texels(32 * 32 * 4);
    for (std::size_t i = 0; i < texels.size(); i += 4)
    {
        // Alpha rises by 8 per column, from 0 at the left to 248 at the right. Texel 33 is column
        // 1 of the second row and gets 8.
        const std::uint8_t alpha = static_cast<std::uint8_t>((i / 4) % 32 * 8);
        texels[i] = texels[i + 1] = texels[i + 2] = alpha; // premultiplied white
        texels[i + 3] = alpha;
    }
    texture->updateData(texels.data(), 32, 32, 0);

    auto sprite = RefPtr<ProgramState>::adopt(
        new ProgramState(Program::getBuiltinProgram(ProgramType::POSITION_TEXTURE_COLOR)));
    // Column by column, with the translation in the last four values. It maps pixels to clip space
    // with the origin at the bottom left: (0, 0) becomes (-1, -1) and (1242, 2688) becomes (1, 1).
    const float mvp[16] = {
        2.0f / kScreenWidth, 0, 0, 0, 0, 2.0f / kScreenHeight, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    sprite->setUniform(sprite->getUniformLocation(Uniform::MVP_MATRIX), mvp, sizeof(mvp));
    sprite->setTexture(texture.get());

    auto vertices = RefPtr<Buffer>::adopt(
        device->newBuffer(sprites * 4 * sizeof(SpriteVertex), BufferType::VERTEX, BufferUsage::DYNAMIC));
    auto indices =
        RefPtr<Buffer>::adopt(device->newBuffer(sprites * 6 * 2, BufferType::INDEX, BufferUsage::STATIC));
    std::vector<std::uint16_t> quadIndices(sprites * 6);
    for (std::size_t i = 0; i < sprites; ++i)
    {
        const auto base = static_cast<std::uint16_t>(i * 4);
        // Two triangles share the diagonal between corners 1 and 2 and wind the same way. Sprite 2
        // gives 8, 9, 10 and 11, 10, 9.
        const std::uint16_t quad[6] = {base,
                                       static_cast<std::uint16_t>(base + 1),
                                       static_cast<std::uint16_t>(base + 2),
                                       static_cast<std::uint16_t>(base + 3),
                                       static_cast<std::uint16_t>(base + 2),
                                       static_cast<std::uint16_t>(base + 1)};
        std::copy(quad, quad + 6, quadIndices.begin() + static_cast<std::ptrdiff_t>(i * 6));
    }
    indices->updateData(quadIndices.data(), quadIndices.size() * 2);

    std::vector<SpriteVertex> quads(sprites * 4);
    PipelineDescriptor blended;
    blended.programState = sprite.get();
    blended.blendDescriptor.blendEnabled = true;
    // The texels already carry their alpha in the colour, so the source is added unscaled; a
    // source alpha factor here would darken the sprites twice.
    blended.blendDescriptor.sourceRGBBlendFactor = blended.blendDescriptor.sourceAlphaBlendFactor =
        BlendFactor::ONE;
    blended.blendDescriptor.destinationRGBBlendFactor = blended.blendDescriptor.destinationAlphaBlendFactor =
        BlendFactor::ONE_MINUS_SRC_ALPHA;
    DepthStencilDescriptor noDepth;
    noDepth.flags = DepthStencilFlags::NONE;
    RenderPassDescriptor pass;
    pass.flags.clear = TargetBufferFlags::ALL;
    pass.clearDepthValue = 1;

    std::size_t frame = 0;
    for (auto _ : state)
    {
        // The sprites move every frame, as a scene's would.
        for (std::size_t i = 0; i < sprites; ++i)
        {
            // The remainder is taken on integers and keeps the whole sprite on screen: x is at
            // most 1209, so its right edge is at most 1241. Sprite 100 in frame 10 lands at x =
            // 3730 % 1210 = 100 and y = 5350 % 2656 = 38.
            const float x = static_cast<float>((i * 37 + frame * 3) % (kScreenWidth - 32));
            const float y = static_cast<float>((i * 53 + frame * 5) % (kScreenHeight - 32));
            const std::uint8_t c = static_cast<std::uint8_t>(128 + i % 128);
            // Corner order is bottom left, bottom right, top left, top right, as the index pattern
            // expects. v is 1 at the bottom, which puts the texture's first row at the top.
            quads[i * 4 + 0] = {x, y, 0, {c, c, c, 255}, 0, 1};
            quads[i * 4 + 1] = {x + 32, y, 0, {c, c, c, 255}, 1, 1};
            quads[i * 4 + 2] = {x, y + 32, 0, {c, c, c, 255}, 0, 0};
            quads[i * 4 + 3] = {x + 32, y + 32, 0, {c, c, c, 255}, 1, 0};
        }
        ++frame;
        commands->beginFrame();
        // Filling the quads and this copy are part of the measured frame, along with the drawing.
        vertices->updateData(quads.data(), quads.size() * sizeof(SpriteVertex));
        commands->beginRenderPass(screen.get(), pass);
        commands->updateDepthStencilState(noDepth);
        commands->updatePipelineState(screen.get(), blended);
        commands->setViewport(0, 0, kScreenWidth, kScreenHeight);
        commands->setScissorRect(false, 0, 0, 0, 0);
        commands->setProgramState(sprite.get());
        commands->setVertexBuffer(vertices.get());
        commands->setIndexBuffer(indices.get());
        // The count is in indices, not sprites or triangles: 60,000 for 20,000 triangles.
        commands->drawElements(PrimitiveType::TRIANGLE, IndexFormat::U_SHORT, sprites * 6, 0);
        commands->endRenderPass();
        commands->endFrame();
        // Without this wait the loop would time little more than recording and submitting.
        drain(*device);
    }
    // kIsRate divides the iteration count by the elapsed time: 120 frames in 2 seconds report 60.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(machineLabel());
}
// Wall time is needed because this thread sleeps in drain() while other threads rasterize; its own
// CPU time would miss that work.
BENCHMARK(BM_Frame10000BlendedSprites)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
