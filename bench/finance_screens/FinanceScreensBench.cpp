// The finance and life screens on the built bundle at the phone's surface (1242 x 2688 pixels, design
// width 828), shown through the scene context's presenter. Opening them: the layout load, the bindings
// over stand-in models, the load and layout passes; no drawing. The business screen lists the game's 25
// businesses, the bank its four deposits, the balance section a job, two expenses and the eight summary rows,
// the wishes page a job warning and a wish of each kind. On an open screen: a balance change refreshing the
// business cells, the bank's second (its timers and labels), and a frame of the business screen with its
// cells refreshing, drawn by Mesa (the label gives the machine's cores and LP_NUM_THREADS).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "bench/support/GameStage.h"
#include "bench/support/ScreenOpening.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/System/Calendar.h"
#include "game/BalanceInfoScene/LayerFactory.h"
#include "game/BusinessScene/Context.h"
#include "game/BusinessScene/LayerFactory.h"
#include "game/DepositScene/LayerFactory.h"
#include "game/Game/Balance.h"
#include "game/Game/BusinessManager.h"
#include "game/Game/BusinessState.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/BusinessSettings.h"
#include "game/WishesScene/ApplicationContext.h"
#include "game/WishesScene/LayerFactory.h"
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

using Loader = std::shared_ptr<QethGames::KilnStudio::NodeLoader>;
using velmora::bench::OpenRepeatedly;
using velmora::bench::ScreenMaker;

// The business screen over the game's 25 businesses and the balance, which the caller may change.
ScreenMaker BusinessScreen(std::shared_ptr<Balance> balance)
{
    return [balance](velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>& shell,
                     const Loader& loader)
    {
        auto remote = std::make_shared<RemoteCalendar>();
        remote->OnTimeReceived(2'000'000.0);
        auto manager = std::make_shared<Game::BusinessManager>(
            Settings::BusinessSettings(Settings::kBuiltIn), remote, std::make_shared<Game::BusinessState>());
        auto context = std::make_shared<BusinessScene::Context>(
            remote, manager, balance, stage.Services()->text, std::weak_ptr<FullVersion::AdsContext>());
        auto factory = std::make_shared<BusinessScene::LayerFactory>(context, shell->presenter, loader);
        return [factory, context](const kiln::Vec2& size) { return factory->Create(size); };
    };
}

// The bank over four empty deposits, a known server time and a wall clock.
std::function<kiln::Node*(const kiln::Vec2&)>
BankScreen(velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>& shell, const Loader& loader)
{
    auto remote = std::make_shared<RemoteCalendar>();
    remote->OnTimeReceived(1'700'000'000.0);
    auto calendar = std::make_shared<QethGames::System::DefaultCalendar>(
        platform::foundation::fixedOffsetTimeZone(0), platform::foundation::systemWallClock());
    auto context = std::make_shared<DepositScene::Context>(
        calendar, remote, std::make_shared<Balance>(Coins(1000)), stage.Services()->text,
        std::make_shared<DepositScene::State>());
    auto factory = std::make_shared<DepositScene::LayerFactory>(context, shell->presenter, shell, loader);
    return [factory, context](const kiln::Vec2& size) { return factory->Create(size); };
}

void BM_OpenBusinessScreen(benchmark::State& state)
{
    OpenRepeatedly(state, BusinessScreen(std::make_shared<Balance>(Coins(1000))));
}
BENCHMARK(BM_OpenBusinessScreen)->Unit(benchmark::kMillisecond);

void BM_OpenBankScreen(benchmark::State& state)
{
    OpenRepeatedly(state, BankScreen);
}
BENCHMARK(BM_OpenBankScreen)->Unit(benchmark::kMillisecond);

// A job warning and a wish of each of the five kinds.
class FixedWishes : public WishesScene::GameContext
{
public:
    using GameContext::GameContext;
    QethGames::Utils::Value<Portrait> GetPortrait() const override { return Portrait{}; }
    std::shared_ptr<WishesScene::Items> GetItems() const override
    {
        const WishesScene::ItemsComposer& compose = *applicationContext->composer;
        std::vector<WishesScene::Item> rows{compose.CreateWarning(WishesScene::CategorySet(), 2)};
        for (const char* wish : {"Food2", "Transport2", "Accommodation2", "Clothes2", "Marital2"})
            rows.push_back(compose.CreateWish(wish, -5));
        return std::make_shared<QethGames::Utils::VectorList<WishesScene::Item>>(std::move(rows));
    }
};

// A screen whose factory takes a stand-in game over the texts, and the loader.
template <class Game, class Texts, class Factory> ScreenMaker OverTexts()
{
    return [](velmora::bench::GameStage& stage, const std::shared_ptr<SceneContext>&, const Loader& loader)
    {
        auto game = std::make_shared<Game>(std::make_shared<Texts>(stage.Services()->text));
        auto factory = std::make_shared<Factory>(game, loader);
        return [factory, game](const kiln::Vec2& size) { return factory->Create(size); };
    };
}

void BM_OpenBalanceScreen(benchmark::State& state)
{
    OpenRepeatedly(
        state,
        OverTexts<FixedBalance, BalanceInfoScene::ApplicationContext, BalanceInfoScene::LayerFactory>());
}
BENCHMARK(BM_OpenBalanceScreen)->Unit(benchmark::kMillisecond);

void BM_OpenWishesScreen(benchmark::State& state)
{
    OpenRepeatedly(state,
                   OverTexts<FixedWishes, WishesScene::ApplicationContext, WishesScene::LayerFactory>());
}
BENCHMARK(BM_OpenWishesScreen)->Unit(benchmark::kMillisecond);

// The balance swings across every business's price: each cell's buttons and labels refresh.
void SwingBalance(Balance& balance, bool& rich)
{
    balance.Add(Coins(rich ? -1'000'000'000'000LL : 1'000'000'000'000LL), false, false);
    rich = !rich;
}

void BM_BusinessBalanceChange(benchmark::State& state)
{
    auto balance = std::make_shared<Balance>(Coins(1000));
    bool rich = false;
    velmora::bench::OnOpenScreen(state, BusinessScreen(balance), {},
                                 [&](velmora::bench::GameStage&, kiln::Node*)
                                 { SwingBalance(*balance, rich); });
}
BENCHMARK(BM_BusinessBalanceChange)->Unit(benchmark::kMicrosecond);

// One second of the bank's clock: its timers run and the deposits' labels follow.
void BM_DepositScreenSecond(benchmark::State& state)
{
    velmora::bench::OnOpenScreen(state, BankScreen, {},
                                 [](velmora::bench::GameStage& stage, kiln::Node*) { stage.Step(1.0f); });
}
BENCHMARK(BM_DepositScreenSecond)->Unit(benchmark::kMicrosecond);

// A frame (1/60 s of timelines and actions, the screen drawn and waited for) of the business screen in
// which the balance swings, so that the cells on screen (about eight) refresh.
void BM_BusinessFrameMesa(benchmark::State& state)
{
    auto balance = std::make_shared<Balance>(Coins(1000));
    bool rich = false;
    velmora::bench::OnOpenScreen(state, BusinessScreen(balance), {true},
                                 [&](velmora::bench::GameStage& stage, kiln::Node*)
                                 {
                                     SwingBalance(*balance, rich);
                                     velmora::bench::DrawFrame(stage);
                                 });
}
BENCHMARK(BM_BusinessFrameMesa)->Unit(benchmark::kMillisecond);

} // namespace
