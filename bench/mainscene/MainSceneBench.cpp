// The main screen on the built bundle at the phone's surface (1242 x 2688 pixels, design width 828, the
// "3x" art): opening it (layout load, the bindings of its vocabulary over a stand-in context, the load and
// layout passes; no drawing), and a frame of it drawn by Mesa (also at 828 x 1792) while a value changes
// every frame. The labels give the machine's cores and LP_NUM_THREADS (Mesa's rasterizer threads).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/DeviceSupport.h"
#include "bench/support/GameStage.h"
#include "bench/support/ScreenOpening.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Animation/AnimationContext.h"
#include "game/MainScene/Context.h"
#include "game/SceneContext/SceneContext.h"
#include "tests/game/MainScene/FakeContext.h"

namespace
{

constexpr const char* kLayout = "Scenes/MainScene/Layer.ksb";

// The main screen from the play-through's child loader bound with the main screen's vocabulary over a
// stand-in context, which `context` receives.
velmora::bench::ScreenMaker
MainScreen(std::shared_ptr<Velmora::MainScene::Testing::FakeContext>* context = nullptr)
{
    return [context](velmora::bench::GameStage& stage, const std::shared_ptr<Velmora::SceneContext>& shell,
                     const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
    {
        auto fake = std::make_shared<Velmora::MainScene::Testing::FakeContext>(stage.Services());
        fake->inventory[2]->value = "Food3";
        fake->inventory[3]->value = "Accommodation1";
        (void)Velmora::MainScene::Context::BindNodeLoader(fake, shell->animationContext, loader);
        if (context != nullptr)
            *context = fake;
        return [fake, loader](const kiln::Vec2& size) { return loader->Create(kLayout, size); };
    };
}

void BM_OpenMainScreen(benchmark::State& state)
{
    velmora::bench::OpenRepeatedly(state, MainScreen());
    state.SetLabel(velmora::bench::softwareRendererLabel());
}
BENCHMARK(BM_OpenMainScreen)->Unit(benchmark::kMillisecond);

// A frame (1/60 s of timelines and actions, the screen drawn and waited for) of the main screen, its
// health changing every frame so that its bar, label and panel keep moving.
void BM_MainScreenFrameMesa(benchmark::State& state)
{
    const velmora::bench::ScreenSurface surface{true, static_cast<std::size_t>(state.range(0)),
                                                static_cast<std::size_t>(state.range(1))};
    std::shared_ptr<Velmora::MainScene::Testing::FakeContext> context;
    int frame = 0;
    velmora::bench::OnOpenScreen(state, MainScreen(&context), surface,
                                 [&](velmora::bench::GameStage& stage, kiln::Node*)
                                 {
                                     Velmora::MainScene::Testing::Change(
                                         context->health, Velmora::HealthPoints(40.0 + (frame++ % 60)));
                                     velmora::bench::DrawFrame(stage);
                                 });
}
BENCHMARK(BM_MainScreenFrameMesa)
    ->Args({1242, 2688})
    ->Args({828, 1792})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
