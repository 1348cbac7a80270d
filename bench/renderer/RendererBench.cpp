// The renderer's frame: 10,000 blended 32 x 32 sprite quads, each its own quad command, from one texture
// (they batch into one draw) and from two alternating textures (every quad breaks the batch).
//   - CPU time per frame of renderer and backend on the recording device (no GPU work at all);
//   - frames per second on OpenGL on Mesa, headless, at 1242 x 2688, every frame waited to completion.
// The "draws" counter is the draw calls of one frame; the labels give the machine's cores and
// LP_NUM_THREADS (Mesa's rasterizer threads).

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/backend/Texture.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "platform/metal/Metal.h"
#include "platform/metal/Recording.h"

namespace
{

using namespace kiln;
using namespace kiln::backend;

constexpr std::size_t kScreenWidth = 1242;
constexpr std::size_t kScreenHeight = 2688;
constexpr std::size_t kSprites = 10000;

std::string machineLabel()
{
    const char* threads = std::getenv("LP_NUM_THREADS");
    return "cores=" + std::to_string(std::thread::hardware_concurrency()) +
           " LP_NUM_THREADS=" + (threads != nullptr ? threads : "default");
}

// Replaces the backend device with one over `device` drawing at the screen size; null without one.
DeviceMTL* useDevice(std::shared_ptr<platform::metal::Device> device)
{
    Device::destroyInstance();
    if (!device)
        return nullptr;
    auto layer = platform::metal::MetalLayer::create();
    layer->setDevice(std::move(device));
    layer->setDrawableSize({kScreenWidth, kScreenHeight});
    DeviceMTL::setCAMetalLayer(layer);
    return static_cast<DeviceMTL*>(Device::getInstance());
}

void drain(DeviceMTL& device)
{
    std::shared_ptr<platform::metal::CommandBuffer> empty = device.getMTLCommandQueue()->commandBuffer();
    empty->commit();
    empty->waitUntilCompleted();
}

// The sprites, their commands, two textures with a program state each, and a renderer over the device.
class SpriteFrame
{
public:
    explicit SpriteFrame(Device& device)
        : _quads(kSprites), _commands(std::make_unique<QuadCommand[]>(kSprites))
    {
        const std::array<float, 16> mvp = {
            2.0f / kScreenWidth, 0, 0, 0, 0, 2.0f / kScreenHeight, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        for (int i = 0; i < 2; ++i)
        {
            TextureDescriptor descriptor;
            descriptor.width = descriptor.height = 32;
            _textures[i] = RefPtr<TextureBackend>::adopt(device.newTexture(descriptor));
            std::vector<std::uint8_t> pixels(32 * 32 * 4, static_cast<std::uint8_t>(100 + 100 * i));
            (void)static_cast<Texture2DBackend*>(_textures[i].get())
                ->updateData(pixels.data(), 32, 32, 0); // a failed upload only changes colours
            _states[i] = RefPtr<ProgramState>::adopt(
                new ProgramState(Program::getBuiltinProgram(ProgramType::POSITION_TEXTURE_COLOR)));
            _states[i]->setUniform(_states[i]->getUniformLocation(Uniform::MVP_MATRIX), mvp.data(),
                                   sizeof(mvp));
            _states[i]->setTexture(_textures[i].get());
        }
        for (std::size_t i = 0; i < kSprites; ++i)
        {
            const float x = static_cast<float>((i * 37) % (kScreenWidth - 32));
            const float y = static_cast<float>((i * 101) % (kScreenHeight - 32));
            const Color4B color{255, 255, 255, 200};
            TexturedQuad& quad = _quads[i];
            quad.bl = {{x, y, 0}, color, {0, 1}};
            quad.br = {{x + 32, y, 0}, color, {1, 1}};
            quad.tl = {{x, y + 32, 0}, color, {0, 0}};
            quad.tr = {{x + 32, y + 32, 0}, color, {1, 0}};
        }
        _renderer.init();
        _renderer.setViewport(0, 0, kScreenWidth, kScreenHeight);
        _renderer.setDepthTest(false);
    }

    // One frame; the draw calls it made.
    std::uint64_t draw(int textureCount)
    {
        _renderer.resetDrawCounters();
        _renderer.beginFrame();
        _renderer.clear(TargetBufferFlags::ALL, {0, 0, 0, 1}, 1, 0, -10000);
        const BlendFunc blend{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
        for (std::size_t i = 0; i < kSprites; ++i)
        {
            const std::size_t which = i % static_cast<std::size_t>(textureCount);
            QuadCommand& command = _commands[i];
            command.getPipelineDescriptor().programState = _states[which].get();
            command.init(0, _textures[which].get(), blend, &_quads[i], 1, Mat4::IDENTITY, 0);
            _renderer.addCommand(&command);
        }
        _renderer.render();
        _renderer.endFrame();
        return _renderer.getDrawnBatches();
    }

private:
    std::vector<TexturedQuad> _quads;
    std::unique_ptr<QuadCommand[]> _commands;
    std::array<RefPtr<TextureBackend>, 2> _textures;
    std::array<RefPtr<ProgramState>, 2> _states;
    Renderer _renderer;
};

void BM_RendererFrameRecording(benchmark::State& state)
{
    const int textures = static_cast<int>(state.range(0));
    DeviceMTL* device = useDevice(platform::metal::createRecordingDevice());
    std::uint64_t draws = 0;
    {
        SpriteFrame frame(*device);
        platform::metal::Recording& recording = *DeviceMTL::getCAMetalLayer()->device()->recording();
        // Warm-up: the first frame makes the depth-stencil texture and grows the log to a frame's size.
        (void)frame.draw(textures); // its draw count is the same as every frame's
        recording.clear();
        for (auto _ : state)
        {
            draws = frame.draw(textures);
            recording.clear();
        }
    }
    state.counters["draws"] = static_cast<double>(draws);
    state.SetLabel(std::to_string(kSprites) + " quads, " + std::to_string(textures) + " texture(s)");
    Device::destroyInstance();
}
BENCHMARK(BM_RendererFrameRecording)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_RendererFrameMesa(benchmark::State& state)
{
    const int textures = static_cast<int>(state.range(0));
    DeviceMTL* device = useDevice(platform::metal::createOpenGLDevice());
    if (device == nullptr)
    {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    std::uint64_t draws = 0;
    {
        SpriteFrame frame(*device);
        (void)frame.draw(textures); // warm-up: compiles the pipeline, makes the attachments
        drain(*device);
        for (auto _ : state)
        {
            draws = frame.draw(textures);
            drain(*device);
        }
    }
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(machineLabel() + ", " + std::to_string(textures) + " texture(s), 1242x2688");
    Device::destroyInstance();
}
BENCHMARK(BM_RendererFrameMesa)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
