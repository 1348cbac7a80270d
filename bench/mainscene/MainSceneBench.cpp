// The main screen on the built bundle at the phone's surface (1242 x 2688 pixels, design width 828, the
// "3x" art): opening it (layout load, the bindings of its vocabulary over a stand-in context, the load and
// layout passes; no drawing), and a frame of it drawn by Mesa (also at 828 x 1792) while a value changes
// every frame. The labels give the machine's cores and LP_NUM_THREADS (Mesa's rasterizer threads).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/DeviceSupport.h"
#include "bench/support/GameStage.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Device.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Animation/AnimationContext.h"
#include "game/MainScene/Context.h"
#include "game/SceneContext.h"
#include "platform/metal/Recording.h"
#include "tests/game/MainScene/FakeContext.h"

namespace
{

constexpr const char* kLayout = "Scenes/MainScene/Layer.ksb";

// The game stage with the scene context's loader and a play-through's child loader bound with the main
// screen's vocabulary.
class MainStage
{
public:
    MainStage(float width, float height) : stage_(width, height, VELMORA_BUNDLE_DIR)
    {
        shell_ = Velmora::SceneContext::Create(stage_.Root(), stage_.Services());
        if (shell_ == nullptr)
            return;
        loader_ = std::make_shared<QethGames::KilnStudio::NodeLoader>(*shell_->nodeLoader);
        context_ = std::make_shared<Velmora::MainScene::Testing::FakeContext>(stage_.Services());
        context_->inventory[2]->value = "Food3";
        context_->inventory[3]->value = "Accommodation1";
        (void)Velmora::MainScene::Context::BindNodeLoader(context_, shell_->animationContext, loader_);
        stage_.Run();
        stage_.Step(0.0f);
    }

    bool Ready() const { return shell_ != nullptr; }

    kiln::Node* Open() const { return loader_->Create(kLayout, kiln::Vec2(stage_.Root()->getContentSize())); }
    kiln::Node* Root() const { return stage_.Root(); }
    Velmora::MainScene::Testing::FakeContext& Context() { return *context_; }
    void Step(float seconds) { stage_.Step(seconds); }
    void Draw() { stage_.Draw(); }

private:
    velmora::bench::GameStage stage_;
    std::shared_ptr<Velmora::SceneContext> shell_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Velmora::MainScene::Testing::FakeContext> context_;
};

void BM_OpenMainScreen(benchmark::State& state)
{
    if (!velmora::bench::useDevice(platform::metal::createRecordingDevice()))
    {
        state.SkipWithError("no recording device");
        return;
    }
    {
        MainStage stage(static_cast<float>(velmora::bench::kPhoneWidth),
                        static_cast<float>(velmora::bench::kPhoneHeight));
        if (!stage.Ready())
        {
            state.SkipWithError("the scene context cannot load its layers: build velmora_resources");
            return;
        }
        // Warm: the layout file, the sheets, the pictures and the fonts are cached by the first opening.
        kiln::RefPtr<kiln::Node> warm(stage.Open());
        if (warm == nullptr)
        {
            state.SkipWithError("no main layout: build velmora_resources");
            return;
        }
        warm = nullptr;
        stage.Step(0.0f);
        for (auto _ : state)
        {
            kiln::RefPtr<kiln::Node> screen(stage.Open());
            benchmark::DoNotOptimize(screen.get());
            state.PauseTiming();
            screen = nullptr;
            stage.Step(0.0f);
            state.ResumeTiming();
        }
    }
    state.SetLabel(velmora::bench::softwareRendererLabel());
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_OpenMainScreen)->Unit(benchmark::kMillisecond);

// A frame (1/60 s of timelines and actions, the screen drawn and waited for) of the main screen, its
// health changing every frame so that its bar, label and panel keep moving.
void BM_MainScreenFrameMesa(benchmark::State& state)
{
    const auto width = static_cast<std::size_t>(state.range(0));
    const auto height = static_cast<std::size_t>(state.range(1));
    if (!velmora::bench::useDevice(platform::metal::createOpenGLDevice(), width, height))
    {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    {
        MainStage stage(static_cast<float>(width), static_cast<float>(height));
        kiln::Node* screen = stage.Ready() ? stage.Open() : nullptr;
        if (screen == nullptr)
        {
            state.SkipWithError("no main layout: build velmora_resources");
            return;
        }
        stage.Root()->addChild(screen);
        stage.Step(1.0f / 60.0f);
        stage.Draw(); // warm-up: pipelines and attachments
        velmora::bench::waitForTheDevice();
        int frame = 0;
        for (auto _ : state)
        {
            Velmora::MainScene::Testing::Change(stage.Context().health,
                                                Velmora::HealthPoints(40.0 + (frame++ % 60)));
            stage.Step(1.0f / 60.0f);
            stage.Draw();
            velmora::bench::waitForTheDevice();
        }
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(velmora::bench::softwareRendererLabel(width, height));
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_MainScreenFrameMesa)
    ->Args({1242, 2688})
    ->Args({828, 1792})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
