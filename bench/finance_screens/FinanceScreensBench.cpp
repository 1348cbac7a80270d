// Opening the finance screens on the built bundle at the phone's surface (1242 x 2688 pixels, design
// width 828): the layout load, the bindings over stand-in models, the load and layout passes; no drawing.
// The business screen lists the game's 25 businesses, the bank its four deposits, the balance section a
// job, two expenses and the eight summary rows.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "bench/support/GameStage.h"
#include "bench/support/ScreenOpening.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/System/Calendar.h"
#include "game/Balance.h"
#include "game/BalanceInfoScene/LayerFactory.h"
#include "game/BusinessScene/Context.h"
#include "game/BusinessScene/LayerFactory.h"
#include "game/DepositScene/LayerFactory.h"
#include "game/Game/BusinessManager.h"
#include "game/Game/BusinessState.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/SceneContext.h"
#include "game/Settings/BusinessSettings.h"
#include "platform/foundation/TimeZone.h"

namespace
{

using namespace Velmora;

class FixedBalance : public BalanceInfoScene::GameContext
{
public:
    using GameContext::GameContext;
    BalanceInfoScene::Statistics GetStatistics() const override
    {
        return BalanceInfoScene::Statistics({}, {{ItemCategory::Food, "Food2", Coins(-150)},
                                                 {ItemCategory::Accommodation, "Accommodation1", Coins(-400)},
                                                 {ItemCategory::Job, "Job1.1", Coins(500)}});
    }
    BalanceInfoScene::IncomeBuff GetIncomeBuff() const override { return {}; }
};

using velmora::bench::OpenRepeatedly;

void BM_OpenBusinessScreen(benchmark::State& state)
{
    OpenRepeatedly(state,
                   [](velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>&,
                      const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
                   {
                       auto remote = std::make_shared<RemoteCalendar>();
                       remote->OnTimeReceived(2'000'000.0);
                       auto manager = std::make_shared<Game::BusinessManager>(
                           Settings::BusinessSettings(Settings::kBuiltIn), remote,
                           std::make_shared<Game::BusinessState>());
                       auto context = std::make_shared<BusinessScene::Context>(
                           remote, manager, std::make_shared<Balance>(Coins(1000)), stage.Services()->text,
                           std::weak_ptr<FullVersion::AdsContext>());
                       auto factory = std::make_shared<BusinessScene::LayerFactory>(context, nullptr, loader);
                       return [factory, context](const kiln::Vec2& size) { return factory->Create(size); };
                   });
}
BENCHMARK(BM_OpenBusinessScreen)->Unit(benchmark::kMillisecond);

void BM_OpenBankScreen(benchmark::State& state)
{
    OpenRepeatedly(
        state,
        [](velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>&,
           const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
        {
            auto remote = std::make_shared<RemoteCalendar>();
            remote->OnTimeReceived(1'700'000'000.0);
            auto calendar = std::make_shared<QethGames::System::DefaultCalendar>(
                platform::foundation::fixedOffsetTimeZone(0), platform::foundation::systemWallClock());
            auto context = std::make_shared<DepositScene::Context>(
                calendar, remote, std::make_shared<Balance>(Coins(1000)), stage.Services()->text,
                std::make_shared<DepositScene::State>());
            auto factory = std::make_shared<DepositScene::LayerFactory>(context, nullptr, nullptr, loader);
            return [factory, context](const kiln::Vec2& size) { return factory->Create(size); };
        });
}
BENCHMARK(BM_OpenBankScreen)->Unit(benchmark::kMillisecond);

void BM_OpenBalanceScreen(benchmark::State& state)
{
    OpenRepeatedly(state,
                   [](velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>&,
                      const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
                   {
                       auto game = std::make_shared<FixedBalance>(
                           std::make_shared<BalanceInfoScene::ApplicationContext>(stage.Services()->text));
                       auto factory = std::make_shared<BalanceInfoScene::LayerFactory>(game, loader);
                       return [factory](const kiln::Vec2& size) { return factory->Create(size); };
                   });
}
BENCHMARK(BM_OpenBalanceScreen)->Unit(benchmark::kMillisecond);

} // namespace
