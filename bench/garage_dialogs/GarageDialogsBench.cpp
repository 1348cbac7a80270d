// The garage, the in-game dialogs and the information screen on the built bundle at the phone's surface
// (1242 x 2688 pixels, design width 828), shown through the scene context's presenter. Opening each: the
// layout load, the bindings over stand-in models, the load and layout passes; no drawing. The garage with
// 10 and 50 cars (its rows are built as the list shows them), the pause dialog, the last-chance dialog and
// the information screen over empty pages; and a frame of the garage list scrolling, drawn by Mesa.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/DeviceSupport.h"
#include "bench/support/GameStage.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Device.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/System/Calendar.h"
#include "game/Balance.h"
#include "game/Game/Calendar.h"
#include "game/Game/Garage.h"
#include "game/Game/LifeTime.h"
#include "game/Game/Welfare.h"
#include "game/GarageDialog/Context.h"
#include "game/GarageDialog/LayerFactory.h"
#include "game/InfoScene/LayerFactory.h"
#include "game/Insurance/LastChanceDialog.h"
#include "game/Kiln/List.h"
#include "game/PauseDialog/Context.h"
#include "game/PauseDialog/DialogFactory.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext.h"
#include "platform/foundation/TimeZone.h"
#include "platform/metal/Recording.h"

namespace
{

using namespace Velmora;
using Opener = std::function<kiln::Node*(const kiln::Vec2&)>;
using Maker = std::function<Opener(velmora::bench::GameStage&, const std::shared_ptr<SceneContext>&)>;

// The catalogue's first cars, or made-up ones past its end: every other one owned.
std::vector<Game::GarageItem> Cars(int count)
{
    std::vector<Game::GarageItem> cars;
    for (int i = 0; i < count; ++i)
        cars.push_back(Game::GarageItem{"Car" + std::to_string(i + 1), Coins(500), Coins(1000), Coins(400),
                                        "Job1.1", i % 3, i % 2});
    return cars;
}

Maker Garage(int count)
{
    return [count](velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>& shell) -> Opener
    {
        auto garage = std::make_shared<Game::Garage>(Cars(count));
        auto context = std::make_shared<GarageDialog::Context>(
            garage, [](std::string_view) { return true; }, std::make_shared<Balance>(Coins(100000)));
        auto factory = std::make_shared<GarageDialog::LayerFactory>(context, stage.Services()->text, nullptr,
                                                                    shell->presenter, shell->nodeLoader);
        return [factory, context, garage](const kiln::Vec2& size) { return factory->Create(size); };
    };
}

struct NoExecutor : PauseDialog::ILoopExecutor
{
    void Pause() override {}
    void Resume() override {}
    void SetInterval(float) override {}
};

Opener Pause(velmora::bench::GameStage&, const std::shared_ptr<SceneContext>& shell)
{
    PauseDialog::Context::Services services;
    services.executor = std::make_shared<NoExecutor>();
    auto context = std::make_shared<PauseDialog::Context>(std::move(services), nullptr);
    auto loader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*shell->nodeLoader);
    (void)PauseDialog::DialogFactory::BindNodeLoader(context, loader, shell->presenter);
    auto factory = std::make_shared<PauseDialog::DialogFactory>(context, loader, shell->presenter);
    return [factory, context, presenter = shell->presenter](const kiln::Vec2&) -> kiln::Node*
    {
        presenter->ForceCloseAll();
        return factory->Create();
    };
}

Opener Insurance(velmora::bench::GameStage&, const std::shared_ptr<SceneContext>& shell)
{
    auto welfare = std::make_shared<Game::Welfare>(5, 50);
    auto lifeTime = std::make_shared<Game::LifeTime>(std::make_shared<Game::Calendar>(Date{}, Date{}), 30,
                                                     LifeMonths(600));
    auto calendar = std::make_shared<QethGames::System::DefaultCalendar>(
        platform::foundation::fixedOffsetTimeZone(0), platform::foundation::systemWallClock());
    auto factory = std::make_shared<Insurance::LastChanceDialogFactory>(shell, nullptr, welfare, lifeTime,
                                                                        calendar, shell->nodeLoader);
    return [factory, welfare, lifeTime, presenter = shell->presenter](const kiln::Vec2&) -> kiln::Node*
    {
        presenter->ForceCloseAll();
        return factory->Create(
            0, [] {}, [] {});
    };
}

Opener Info(velmora::bench::GameStage&, const std::shared_ptr<SceneContext>& shell)
{
    auto factory = std::make_shared<InfoScene::LayerFactory>(
        [](int, const kiln::Vec2& size) -> kiln::Node*
        {
            kiln::Node* page = kiln::Node::create();
            page->setContentSize(kiln::Size(size.x, size.y));
            return page;
        },
        shell->nodeLoader);
    return [factory](const kiln::Vec2& size) { return factory->Create(1, size); };
}

void OnStage(
    benchmark::State& state, bool mesa,
    const std::function<void(velmora::bench::GameStage&, const std::shared_ptr<SceneContext>&)>& body)
{
    const auto width = static_cast<std::size_t>(velmora::bench::kPhoneWidth);
    const auto height = static_cast<std::size_t>(velmora::bench::kPhoneHeight);
    if (!(mesa ? velmora::bench::useDevice(platform::metal::createOpenGLDevice(), width, height)
               : velmora::bench::useDevice(platform::metal::createRecordingDevice())))
    {
        state.SkipWithError(mesa ? "no headless OpenGL context" : "no recording device");
        return;
    }
    {
        velmora::bench::GameStage stage(static_cast<float>(width), static_cast<float>(height),
                                        VELMORA_BUNDLE_DIR);
        std::shared_ptr<SceneContext> shell = SceneContext::Create(stage.Root(), stage.Services());
        if (shell == nullptr)
        {
            state.SkipWithError("the scene context cannot load its layers: build velmora_resources");
            return;
        }
        stage.Run();
        stage.Step(0.0f);
        body(stage, shell);
        shell->presenter->ForceCloseAll();
        stage.Step(0.0f);
    }
    if (mesa)
        state.SetLabel(velmora::bench::softwareRendererLabel(width, height));
    kiln::backend::Device::destroyInstance();
}

void OpenRepeatedly(benchmark::State& state, const Maker& make)
{
    OnStage(state, false,
            [&](velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>& shell)
            {
                const Opener open = make(stage, shell);
                const kiln::Vec2 size(stage.Root()->getContentSize());
                kiln::RefPtr<kiln::Node> warm(open(size));
                if (warm == nullptr)
                {
                    state.SkipWithError("no layout: build velmora_resources");
                    return;
                }
                warm = nullptr;
                stage.Step(0.0f);
                for (auto _ : state)
                {
                    kiln::RefPtr<kiln::Node> screen(open(size));
                    benchmark::DoNotOptimize(screen.get());
                    state.PauseTiming();
                    screen = nullptr;
                    stage.Step(0.0f);
                    state.ResumeTiming();
                }
            });
}

void BM_OpenGarageScreen(benchmark::State& state)
{
    OpenRepeatedly(state, Garage(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_OpenGarageScreen)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_OpenPauseDialog(benchmark::State& state)
{
    OpenRepeatedly(state, Pause);
}
BENCHMARK(BM_OpenPauseDialog)->Unit(benchmark::kMillisecond);

void BM_OpenInsuranceDialog(benchmark::State& state)
{
    OpenRepeatedly(state, Insurance);
}
BENCHMARK(BM_OpenInsuranceDialog)->Unit(benchmark::kMillisecond);

void BM_OpenInfoScreen(benchmark::State& state)
{
    OpenRepeatedly(state, Info);
}
BENCHMARK(BM_OpenInfoScreen)->Unit(benchmark::kMillisecond);

// A frame of the garage's list of 50 cars scrolling from end to end and back (1/60 s of the scroll, rows
// made and dropped as they pass, the screen drawn and waited for).
void BM_GarageListScrollFrameMesa(benchmark::State& state)
{
    OnStage(state, true,
            [&state](velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>& shell)
            {
                const Opener open = Garage(50)(stage, shell);
                kiln::Node* screen = open(kiln::Vec2(stage.Root()->getContentSize()));
                auto* list = screen != nullptr
                                 ? dynamic_cast<Kiln::List*>(QethGames::Kiln::FindNode(screen, "List"))
                                 : nullptr;
                if (list == nullptr)
                {
                    state.SkipWithError("no layout: build velmora_resources");
                    return;
                }
                stage.Root()->addChild(screen);
                kiln::Director::getInstance()->setNextScene();
                stage.Step(1.0f / 60.0f);
                stage.Draw();
                velmora::bench::waitForTheDevice();
                int frame = 0;
                for (auto _ : state)
                {
                    if (frame++ % 60 == 0)
                        list->ScrollToItemAnimated((frame / 60) % 2 == 0 ? 49 : 0);
                    stage.Step(1.0f / 60.0f);
                    stage.Draw();
                    velmora::bench::waitForTheDevice();
                }
                state.counters["fps"] =
                    benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            });
}
BENCHMARK(BM_GarageListScrollFrameMesa)->Unit(benchmark::kMillisecond);

} // namespace
