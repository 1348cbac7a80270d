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

#include "bench/support/ScreenOpening.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/System/Calendar.h"
#include "game/Game/Balance.h"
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
#include "game/SceneContext/SceneContext.h"
#include "platform/foundation/TimeZone.h"

namespace
{

using namespace Velmora;
using velmora::bench::OnOpenScreen;
using velmora::bench::OpenRepeatedly;
using Opener = velmora::bench::ScreenOpener;
using Maker = velmora::bench::ScreenMaker;
using Loader = std::shared_ptr<QethGames::KilnStudio::NodeLoader>;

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
    return [count](velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>& shell,
                   const Loader& loader) -> Opener
    {
        auto garage = std::make_shared<Game::Garage>(Cars(count));
        auto context = std::make_shared<GarageDialog::Context>(
            garage, [](std::string_view) { return true; }, std::make_shared<Balance>(Coins(100000)));
        auto factory = std::make_shared<GarageDialog::LayerFactory>(
            GarageDialog::Share(context), stage.Services()->text, nullptr, shell->presenter, loader);
        return [factory, context, garage](const kiln::Vec2& size) { return factory->Create(size); };
    };
}

struct NoExecutor : PauseDialog::ILoopExecutor
{
    void Pause() override {}
    void Resume() override {}
    void SetInterval(float) override {}
};

Opener Pause(velmora::bench::GameStage&, const std::shared_ptr<SceneContext>& shell, const Loader& base)
{
    PauseDialog::Context::Services services;
    services.executor = std::make_shared<NoExecutor>();
    auto context = std::make_shared<PauseDialog::Context>(std::move(services), nullptr);
    const Loader& loader = base;
    (void)PauseDialog::DialogFactory::BindNodeLoader(context, loader, shell->presenter);
    auto factory = std::make_shared<PauseDialog::DialogFactory>(context, loader, shell->presenter);
    return [factory, context, presenter = shell->presenter](const kiln::Vec2&) -> kiln::Node*
    {
        presenter->ForceCloseAll();
        return factory->Create();
    };
}

Opener Insurance(velmora::bench::GameStage&, const std::shared_ptr<SceneContext>& shell, const Loader& loader)
{
    auto welfare = std::make_shared<Game::Welfare>(5, 50);
    auto lifeTime = std::make_shared<Game::LifeTime>(std::make_shared<Game::Calendar>(Date{}, Date{}), 30,
                                                     LifeMonths(600));
    auto calendar = std::make_shared<QethGames::System::DefaultCalendar>(
        platform::foundation::fixedOffsetTimeZone(0), platform::foundation::systemWallClock());
    auto factory = std::make_shared<Insurance::LastChanceDialogFactory>(shell, nullptr, welfare, lifeTime,
                                                                        calendar, loader);
    return [factory, welfare, lifeTime, presenter = shell->presenter](const kiln::Vec2&) -> kiln::Node*
    {
        presenter->ForceCloseAll();
        return factory->Create(
            0, [] {}, [] {});
    };
}

Opener Info(velmora::bench::GameStage&, const std::shared_ptr<SceneContext>&, const Loader& loader)
{
    auto factory = std::make_shared<InfoScene::LayerFactory>(
        [](int, const kiln::Vec2& size) -> kiln::Node*
        {
            kiln::Node* page = kiln::Node::create();
            page->setContentSize(kiln::Size(size.x, size.y));
            return page;
        },
        loader);
    return [factory](const kiln::Vec2& size) { return factory->Create(1, size); };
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
    auto frame = std::make_shared<int>(0);
    OnOpenScreen(state, Garage(50), {true},
                 [frame](velmora::bench::GameStage& stage, kiln::Node* screen)
                 {
                     if ((*frame)++ % 60 == 0)
                         if (auto* list =
                                 dynamic_cast<Kiln::List*>(QethGames::Kiln::FindNode(screen, "List")))
                             list->ScrollToItemAnimated((*frame / 60) % 2 == 0 ? 49 : 0);
                     velmora::bench::DrawFrame(stage);
                 });
}
BENCHMARK(BM_GarageListScrollFrameMesa)->Unit(benchmark::kMillisecond);

} // namespace
