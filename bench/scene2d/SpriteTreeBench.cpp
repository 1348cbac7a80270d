// Visiting and rendering a scene of 10,000 sprites (one texture, or two alternating) through the
// director's renderer: CPU time per frame on the recording device with the draw calls the sprites batch
// into, and frames per second on Mesa headless at the phone's 1242 x 2688, each frame waited for.
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "engine/startup/Startup.h"
#include "platform/metal/Metal.h"
#include "platform/metal/Recording.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace kiln;

constexpr std::size_t kWidth = 1242;
constexpr std::size_t kHeight = 2688;
constexpr std::size_t kSprites = 10000;

// A running scene of 10,000 32 x 32 sprites spread over the screen, on a view of its size over the
// recording device or headless OpenGL.
class SpriteTree
{
public:
    SpriteTree(ViewKind kind, int textureCount)
        : _engine(Startup::start({.view = {.kind = kind, .width = kWidth, .height = kHeight}}))
    {
        if (!_engine)
            return;
        _director = _engine->director();
        _director->setProjection(Director::Projection::_2D);
        for (int i = 0; i < textureCount; ++i)
        {
            const std::vector<std::uint8_t> pixels(32 * 32 * 4, static_cast<std::uint8_t>(100 + 100 * i));
            _textures.push_back(RefPtr<Texture2D>::adopt(new Texture2D()));
            (void)_textures.back()->initWithData(pixels.data(), pixels.size(), backend::PixelFormat::RGBA8,
                                                 backend::PixelFormat::RGBA8, 32, 32, false); // colours only
        }
        _scene = RefPtr<Scene>(Scene::create());
        for (std::size_t i = 0; i < kSprites; ++i)
        {
            Sprite* sprite = Sprite::createWithTexture(_textures[i % _textures.size()].get());
            sprite->setPosition(static_cast<float>(16 + (i * 37) % (kWidth - 32)),
                                static_cast<float>(16 + (i * 101) % (kHeight - 32)));
            _scene->addChild(sprite);
        }
        _scene->onEnter();
        _scene->onEnterTransitionFinished();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    ~SpriteTree()
    {
        if (!_engine)
            return;
        _scene->onExit();
        _scene = nullptr;
        _textures.clear();
    }

    bool started() const { return _engine != nullptr; }

    // One frame as the director draws it; the draw calls it made.
    std::uint64_t frame()
    {
        Renderer* renderer = _director->getRenderer();
        renderer->beginFrame();
        renderer->clear(backend::TargetBufferFlags::ALL, Color4F(0, 0, 0, 1), 1, 0, -10000);
        renderer->resetDrawCounters();
        _scene->render(renderer, Mat4::IDENTITY, nullptr);
        renderer->render();
        renderer->endFrame();
        return renderer->getDrawnBatches();
    }

private:
    std::unique_ptr<Startup> _engine; // ends after the scene and the textures
    Director* _director = nullptr;
    std::vector<RefPtr<Texture2D>> _textures;
    RefPtr<Scene> _scene;
};

void waitForTheDevice()
{
    auto* device = static_cast<backend::DeviceMTL*>(backend::Device::getInstance());
    std::shared_ptr<platform::metal::CommandBuffer> empty = device->getMTLCommandQueue()->commandBuffer();
    empty->commit();
    empty->waitUntilCompleted();
}

void BM_SpriteTreeRecording(benchmark::State& state)
{
    std::uint64_t draws = 0;
    {
        SpriteTree tree(ViewKind::recording, static_cast<int>(state.range(0)));
        if (!tree.started())
        {
            state.SkipWithError("no recording device");
            return;
        }
        for (auto _ : state)
        {
            draws = tree.frame();
            backend::DeviceMTL::getCAMetalLayer()->device()->recording()->clear();
        }
    }
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_SpriteTreeRecording)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SpriteTreeMesa(benchmark::State& state)
{
    std::uint64_t draws = 0;
    {
        SpriteTree tree(ViewKind::headless, static_cast<int>(state.range(0)));
        if (!tree.started())
        {
            state.SkipWithError("no headless OpenGL context");
            return;
        }
        (void)tree.frame(); // warm-up: pipelines and attachments
        waitForTheDevice();
        for (auto _ : state)
        {
            draws = tree.frame();
            waitForTheDevice();
        }
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel("cores=" + std::to_string(std::thread::hardware_concurrency()) +
                   " LP_NUM_THREADS=" + (threads != nullptr ? threads : "default") + ", 1242x2688");
}
BENCHMARK(BM_SpriteTreeMesa)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
