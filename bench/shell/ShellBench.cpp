// The scene framework on the built bundle at the phone's surface (1242 x 2688 pixels, design width 828,
// the "3x" art), as the application sizes it: opening the confirmation dialog (layout load, bindings,
// load and layout passes; no drawing), a push by priority that replaces two scenes and the pop that
// builds the covered one again, and a frame of the start scene under a confirmation dialog and the money
// gain dialog drawn by Mesa (also at 828 x 1792). The labels give the machine's cores and LP_NUM_THREADS
// (Mesa's rasterizer threads).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "bench/support/DeviceSupport.h"
#include "bench/support/GameStage.h"
#include "engine/renderer/backend/Device.h"
#include "framework/Kiln/NodeFactory.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Animation/AnimationContext.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Utils/ValueDispatcher.h"
#include "platform/metal/Recording.h"

namespace
{

using Velmora::Scene::Location;

struct PlainCoins
{
    std::string Print(Velmora::Coins coins) const { return std::to_string(coins.Get()); }
};

// The running root scene of the application on a surface of the size: the view sized as the application
// delegate sizes it, the scene context on a root of the visible size and the start scene pushed.
class ShellStage
{
public:
    ShellStage(float width, float height) : stage_(width, height, VELMORA_BUNDLE_DIR)
    {
        context_ = Velmora::SceneContext::Create(stage_.Root(), stage_.Services());
        if (context_ == nullptr)
            return;
        (void)context_->animationContext->BindNodeLoader(
            Velmora::BalanceContext::BalanceValue(balance_),
            QethGames::Text::Formatter<Velmora::Coins>(PlainCoins{}), context_->nodeLoader);
        context_->stack->Push(StartScene(Location::StartScene, 0), nullptr);
        stage_.Run();
        Step(1.0f);
    }

    bool Ready() const { return context_ != nullptr; }
    Velmora::SceneContext& Context() { return *context_; }

    // A scene at the location that builds the start layout afresh whenever it is shown.
    std::shared_ptr<Velmora::Scene::Scene> StartScene(Location location, int priority) const
    {
        auto scene = std::make_shared<Velmora::Scene::Scene>();
        scene->factory = QethGames::Kiln::NodeFactory<kiln::Node>(context_->nodeLoader,
                                                                  "Scenes/StartScene/LayerOneCharacter.ksb");
        scene->location = location;
        scene->priority = priority;
        return scene;
    }

    void Step(float seconds) { stage_.Step(seconds); }
    void Draw() { stage_.Draw(); }

private:
    velmora::bench::GameStage stage_;
    std::shared_ptr<Velmora::SceneContext> context_;
    std::shared_ptr<Velmora::Utils::SharedValue<std::pair<Velmora::Coins, bool>>> balance_ =
        std::make_shared<Velmora::Utils::SharedValue<std::pair<Velmora::Coins, bool>>>(
            std::pair{Velmora::Coins(125000), false});
};

// Runs the body on the running root scene at 1242x2688 on the recording device (no pixels drawn).
template <class Body> void OnRecordingStage(benchmark::State& state, Body body)
{
    if (!velmora::bench::useDevice(platform::metal::createRecordingDevice()))
    {
        state.SkipWithError("no recording device");
        return;
    }
    {
        ShellStage stage(static_cast<float>(velmora::bench::kPhoneWidth),
                         static_cast<float>(velmora::bench::kPhoneHeight));
        if (stage.Ready())
            body(stage);
        else
            state.SkipWithError("the scene context cannot load its layers: build velmora_resources");
    }
    kiln::backend::Device::destroyInstance();
}

void BM_OpenConfirmDialog(benchmark::State& state)
{
    OnRecordingStage(
        state,
        [&state](ShellStage& stage)
        {
            Velmora::SceneContext& context = stage.Context();
            // Warm: the layout file, the sheets and the fonts are cached by the first opening.
            (void)context.confirmDialogFactory("Sell the car?", "You get 1,200 coins for it.", nullptr);
            context.presenter->ForceCloseAll();
            stage.Step(0.0f);
            for (auto _ : state)
            {
                benchmark::DoNotOptimize(
                    context.confirmDialogFactory("Sell the car?", "You get 1,200 coins for it.", nullptr));
                state.PauseTiming();
                context.presenter->ForceCloseAll();
                stage.Step(0.0f);
                state.ResumeTiming();
            }
        });
}
BENCHMARK(BM_OpenConfirmDialog)->Unit(benchmark::kMillisecond);

// The stack holds the start, main, store and items screens (priorities 0 to 3); a push of priority 2
// replaces the store and the items screens and builds its own, the pop then builds the main screen
// again, and a push of the items screen brings the stack back. The timelines of the stack layer are run
// to their ends in one step each.
void BM_PushByPriorityWithRebuilds(benchmark::State& state)
{
    OnRecordingStage(state,
                     [&state](ShellStage& stage)
                     {
                         Velmora::Scene::Stack& stack = *stage.Context().stack;
                         const auto settle = [&stage] { stage.Step(2.0f); };
                         stack.Push(stage.StartScene(Location::MainScene, 1), nullptr);
                         settle();
                         stack.Push(stage.StartScene(Location::StoreScene, 2), nullptr);
                         settle();
                         stack.Push(stage.StartScene(Location::JobScene, 3), nullptr);
                         settle();
                         for (auto _ : state)
                         {
                             stack.PushByPriority(stage.StartScene(Location::BalanceStoreSection, 2),
                                                  nullptr);
                             settle();
                             stack.Pop(nullptr);
                             settle();
                             stack.Push(stage.StartScene(Location::StoreScene, 2), nullptr);
                             settle();
                             stack.Push(stage.StartScene(Location::JobScene, 3), nullptr);
                             settle();
                         }
                         state.counters["scenes"] = static_cast<double>(stack.GetSize());
                     });
}
BENCHMARK(BM_PushByPriorityWithRebuilds)->Unit(benchmark::kMillisecond);

// A frame (1/60 s of timelines and actions, the scene drawn and waited for) of the start scene under a
// confirmation dialog and the money gain dialog, shown again whenever it has closed itself.
void BM_StartSceneUnderDialogsFrameMesa(benchmark::State& state)
{
    const auto width = static_cast<std::size_t>(state.range(0));
    const auto height = static_cast<std::size_t>(state.range(1));
    if (!velmora::bench::useDevice(platform::metal::createOpenGLDevice(), width, height))
    {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    {
        ShellStage stage(static_cast<float>(width), static_cast<float>(height));
        if (!stage.Ready())
        {
            state.SkipWithError("the scene context cannot load its layers: build velmora_resources");
            return;
        }
        Velmora::SceneContext& context = stage.Context();
        (void)context.confirmDialogFactory("Sell the car?", "You get 1,200 coins for it.", nullptr);
        kiln::Node* gain = context.animationContext->ShowMoneyLayer();
        stage.Step(1.0f / 60.0f);
        stage.Draw(); // warm-up: pipelines and attachments
        velmora::bench::waitForTheDevice();
        int shows = 1;
        for (auto _ : state)
        {
            if (gain == nullptr || gain->getParent() == nullptr)
            {
                gain = context.animationContext->ShowMoneyLayer();
                ++shows;
            }
            stage.Step(1.0f / 60.0f);
            stage.Draw();
            velmora::bench::waitForTheDevice();
        }
        state.counters["gain shows"] = shows;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(velmora::bench::softwareRendererLabel(width, height));
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_StartSceneUnderDialogsFrameMesa)
    ->Args({1242, 2688})
    ->Args({828, 1792})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
