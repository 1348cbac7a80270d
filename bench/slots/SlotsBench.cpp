// The slot machine: its deck work over a million spins (with the return the tables give), the handler
// calls a balance change sets off through the stake's policies and controller, the screen opened on the
// built bundle at the phone's surface (layout load, bindings, load and layout passes; no drawing), a reel
// cell made by a layout load (as the screen makes every cell a spin adds) against one taken from a pool
// and handed back, and a frame of the spinning screen drawn by Mesa.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "bench/support/ScreenOpening.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/System/Calendar.h"
#include "framework/Utils/Randomizer.h"
#include "game/FullVersion/MinigameState.h"
#include "game/Game/Balance.h"
#include "game/Kiln/NodeCache.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Slots/ApplicationContext.h"
#include "game/Slots/Bets.h"
#include "game/Slots/GameContext.h"
#include "game/Slots/Jackpot.h"
#include "game/Slots/SlotScreen.h"
#include "platform/foundation/TimeZone.h"

namespace
{

using namespace Velmora;

// Stakes of a salary of 1000: a step of 50, a default of 100, at most 1000.
class SalaryPolicy : public OLSlots::IBetPolicy
{
public:
    long long GetStep() const override { return 50; }
    long long GetDefaultBet() const override { return 100; }
    long long GetMaxBet() const override { return 1000; }
    void AddHandler(OLSlots::IPolicyHandler* handler) override { handlers_.Add(handler); }
    void RemoveHandler(OLSlots::IPolicyHandler* handler) override { handlers_.Remove(handler); }
    void Check()
    {
        handlers_.Notify([this](OLSlots::IPolicyHandler* handler) { handler->OnPolicyChanged(*this); });
    }

private:
    HandlerList<OLSlots::IPolicyHandler> handlers_;
};

class StageContext : public OLSlots::GameContext
{
public:
    StageContext(std::shared_ptr<IBalance> balance, std::shared_ptr<OLSlots::ApplicationContext> application)
        : GameContext(
              std::make_shared<QethGames::System::DefaultCalendar>(
                  platform::foundation::fixedOffsetTimeZone(0), platform::foundation::systemWallClock()),
              std::make_shared<FullVersion::MinigameState>(), std::move(balance), nullptr,
              std::move(application))
    {
    }
    std::shared_ptr<OLSlots::IBetPolicy> GetBetPolicy() const override { return policy; }
    std::shared_ptr<OLSlots::IBetPolicy> GetWinBetPolicy() const override { return policy; }

    std::shared_ptr<SalaryPolicy> policy = std::make_shared<SalaryPolicy>();
};

void BM_SlotDeckMillionSpins(benchmark::State& state)
{
    long long wins = 0;
    long long multipliers = 0;
    long long spins = 0;
    for (auto _ : state)
    {
        OLSlots::NewLineGenerator lines(
            std::make_shared<QethGames::Utils::UniformDefaultRandomizer>(0.0, 1.0, 5u),
            std::make_shared<OLSlots::NewTableRandom>(OLSlots::GetWinTables(), 3u));
        for (int spin = 0; spin < 1'000'000; ++spin)
        {
            const OLSlots::Line line = lines.NextLine(false);
            const int multiplier = line->GetMultiplier();
            wins += multiplier > 0 ? 1 : 0;
            multipliers += multiplier;
        }
        spins += 1'000'000;
    }
    // Per 600 spins the tables pay 97 wins with multipliers adding up to 570.
    state.counters["wins_per_600"] = static_cast<double>(wins) * 600.0 / static_cast<double>(spins);
    state.counters["multiplier_per_600"] =
        static_cast<double>(multipliers) * 600.0 / static_cast<double>(spins);
}
BENCHMARK(BM_SlotDeckMillionSpins)->Unit(benchmark::kMillisecond);

// Counts what the controller tells its listeners.
struct BetCounter : OLSlots::IBetHanlder
{
    void OnBetChanged(const OLSlots::BetController&) override { ++calls; }
    void OnAvailabilityChanged(const OLSlots::BetController&) override { ++calls; }
    long long calls = 0;
};

// 100,000 balance changes through the coin account with the stake's controller, two policies and the
// jackpot's feed on it: the coins swing between above and below the stake, so the limits move.
void BM_SlotBalanceChanges(benchmark::State& state)
{
    auto balance = std::make_shared<Balance>(Coins(5000));
    auto context = std::make_shared<StageContext>(balance, nullptr);
    OLSlots::SessionContext session(context, nullptr, nullptr, nullptr, nullptr);
    OLSlots::JackpotBalanceComponent feed(balance, context->GetJackpotContext());
    BetCounter counter;
    session.betController->AddHandler(&counter);
    struct PolicyCounter : IBalanceHandler
    {
        explicit PolicyCounter(SalaryPolicy& policy_) : policy(policy_) {}
        void OnBalanceChanged(IBalance&, bool) override { policy.Check(); }
        SalaryPolicy& policy;
    } policyFeed(*context->policy);
    balance->AddHandler(&policyFeed);
    long long changes = 0;
    for (auto _ : state)
    {
        for (int change = 0; change < 100'000; ++change)
            balance->Add(Coins(change % 2 == 0 ? -4950 : 4950), change % 4 == 0, false);
        changes += 100'000;
    }
    balance->RemoveHandler(&policyFeed);
    session.betController->RemoveHandler(&counter);
    state.counters["bet_calls_per_change"] =
        static_cast<double>(counter.calls) / static_cast<double>(changes);
}
BENCHMARK(BM_SlotBalanceChanges)->Unit(benchmark::kMillisecond);

// The slot screen's factory over a stand-in play-through on the stage's scene context.
velmora::bench::ScreenOpener SlotScreen(velmora::bench::GameStage& stage,
                                        const std::shared_ptr<SceneContext>& shell,
                                        const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
{
    auto application = std::make_shared<OLSlots::ApplicationContext>(stage.Services(), shell);
    auto context = std::make_shared<StageContext>(std::make_shared<Balance>(Coins(1'000'000)), application);
    auto session = std::make_shared<OLSlots::SessionContext>(context, nullptr, nullptr, nullptr, nullptr);
    auto factory = OLSlots::LayerFactory::Make(session, shell->presenter, loader, [] {});
    return [factory, session](const kiln::Vec2& size) { return factory->Create(size); };
}

void BM_OpenSlotScreen(benchmark::State& state)
{
    velmora::bench::OpenRepeatedly(state, SlotScreen);
}
BENCHMARK(BM_OpenSlotScreen)->Unit(benchmark::kMillisecond);

// A cell as a spinning reel asks for one: the cell layout loaded, its icon set.
velmora::bench::ScreenOpener SlotCell(velmora::bench::GameStage&, const std::shared_ptr<SceneContext>&,
                                      const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
{
    loader->RegisterFactory("SlotCell", QethGames::KilnStudio::Context::NodeFactory(
                                            QethGames::KilnStudio::StandardCreation<OLSlots::SlotCell>()));
    auto symbol = std::make_shared<int>(0);
    return [loader, symbol](const kiln::Vec2&) -> kiln::Node*
    {
        kiln::Node* cell = loader->Create(OLSlots::LayerFactory::kCellLayout);
        if (auto* slot = dynamic_cast<OLSlots::SlotCell*>(cell))
            slot->SetSymbol((*symbol)++ % 7);
        return cell;
    };
}

void BM_SlotCellLoad(benchmark::State& state)
{
    velmora::bench::OpenRepeatedly(state, SlotCell);
}
BENCHMARK(BM_SlotCellLoad)->Unit(benchmark::kMicrosecond);

// The same cell taken from a pool of cells loaded once, its icon set, and handed back when it leaves its
// column. The screen keeps no such pool; this is what one would save.
void BM_SlotCellFromPool(benchmark::State& state)
{
    if (!velmora::bench::useDevice(platform::metal::createRecordingDevice()))
    {
        state.SkipWithError("no recording device");
        return;
    }
    {
        velmora::bench::GameStage stage(static_cast<float>(velmora::bench::kPhoneWidth),
                                        static_cast<float>(velmora::bench::kPhoneHeight), VELMORA_BUNDLE_DIR);
        std::shared_ptr<SceneContext> shell;
        const auto loader = velmora::bench::ScreenLoader(stage, shell);
        if (loader == nullptr)
        {
            state.SkipWithError("the scene context cannot load its layers: build velmora_resources");
            return;
        }
        loader->RegisterFactory("SlotCell",
                                QethGames::KilnStudio::Context::NodeFactory(
                                    QethGames::KilnStudio::StandardCreation<OLSlots::SlotCell>()));
        stage.Run();
        stage.Step(0.0f);
        auto pool = std::make_shared<Kiln::NodeCache<OLSlots::SlotCell>>();
        kiln::RefPtr<kiln::Node> column(kiln::Node::create());
        stage.Root()->addChild(column.get());
        auto* loaded = dynamic_cast<OLSlots::SlotCell*>(loader->Create(OLSlots::LayerFactory::kCellLayout));
        if (loaded == nullptr)
        {
            state.SkipWithError("no slot cell layout: build velmora_resources");
            return;
        }
        Kiln::NodeCache<OLSlots::SlotCell>::Register(pool, loaded);
        Kiln::NodeCache<kiln::Node>::Recycle(loaded);
        int symbol = 0;
        long long missed = 0;
        for (auto _ : state)
        {
            OLSlots::SlotCell* cell = pool->Take();
            if (cell == nullptr)
            {
                ++missed;
                continue;
            }
            cell->SetSymbol(symbol++ % 7);
            column->addChild(cell);
            Kiln::NodeCache<kiln::Node>::Recycle(cell);
        }
        if (missed > 0)
            state.SkipWithError("the pool ran dry: cells were not handed back");
        column->removeFromParent();
    }
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_SlotCellFromPool)->Unit(benchmark::kMicrosecond);

// A frame of the screen while its reels run; a new spin starts whenever one ends.
void BM_SlotSpinningFrameMesa(benchmark::State& state)
{
    velmora::bench::OnOpenScreen(state, SlotScreen, {true},
                                 [](velmora::bench::GameStage& stage, kiln::Node* screen)
                                 {
                                     auto* layer = static_cast<OLSlots::SlotGameLayer*>(screen);
                                     if (!layer->IsRunning())
                                     {
                                         layer->Consume();
                                         layer->PerformAction();
                                     }
                                     velmora::bench::DrawFrame(stage);
                                 });
}
BENCHMARK(BM_SlotSpinningFrameMesa)->Unit(benchmark::kMillisecond);

} // namespace
