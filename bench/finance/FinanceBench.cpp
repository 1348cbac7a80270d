// The life features' hot paths: a day tick with the finance and life features bound against a bare
// tick, the events' weighted choice over a few hundred rows, and a mini-game balance change examining
// its achievement group.
#include <benchmark/benchmark.h>

#include "framework/Utils/Randomizer.h"
#include "game/Achievements/Achievements.h"
#include "game/Events/Events.h"
#include "game/FullVersion/FinanceFeatures.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Balance.h"
#include "game/Game/Context.h"
#include "game/Game/Loop.h"
#include "game/Game/Settings.h"
#include "game/Quantities/MakeValue.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Settings/Achievements.h"
#include "game/Settings/Events.h"
#include "tests/game/Game/ModelCoreFixtures.h"
#include "tests/game/Text/ServicesWithTexts.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Velmora;

// Holds one playable game and everything it is built on. The tables, texts and calendar come from
// member initialisers, before the constructor body runs, and survive Reset(); the record, game and
// features are rebuilt. Members are destroyed in reverse order, so finance, which is constructed
// from *record, goes before the record and must stay declared after it.
struct Play
{
    explicit Play(bool features)
    {
        Settings::Events::Lists rows;
        for (int i = 0; i < 300; ++i)
            rows.Simple.push_back({"Event", 1.0 + i % 7, 0.5, i % 5, 0, 3});
        // The 300 rows are installed before the application context is created from the same
        // tables. Their second field cycles from 1.0 to 7.0.
        tables->events = std::make_shared<Settings::Events>(rows);
        remote->OnTimeReceived(1'700'000'000.0);
        application = std::make_shared<Game::ApplicationContext>(tables, remote);
        Reset(features);
    }
    void Reset(bool features)
    {
        // The old features were built on the current record and game, so they go first, before
        // both are replaced below. On the call from the constructor the pointer is still null and
        // this does nothing.
        finance.reset();
        GameState::NewGame fresh;
        fresh.character = std::make_shared<FullVersion::CharacterInfo>(CharacterModel::Jordan, "Ada", "en");
        fresh.modelState = application->GetSettings()->CreateState({9, 2, 2023});
        record = std::make_shared<FullVersion::GameState>(std::move(fresh));
        // The game runs on the model state held by the new record, so the record has to be created
        // first.
        game = std::make_shared<Game::Context>(application, nullptr, record->GetModelState());
        // Without features, finance stays null and a tick runs on the bare game.
        if (features)
        {
            FullVersion::FinanceFeatures::Services services;
            services.settings = tables;
            services.remoteCalendar = remote;
            services.text = texts;
            finance = std::make_unique<FullVersion::FinanceFeatures>(*record, game, services);
        }
    }
    using GameState = FullVersion::GameState;

    std::shared_ptr<SettingsContext> tables = Testing::MakeSettingsContext();
    std::shared_ptr<TextContext> texts = Testing::MakeTextContext(tables);
    std::shared_ptr<RemoteCalendar> remote = std::make_shared<RemoteCalendar>();
    std::shared_ptr<Game::ApplicationContext> application;
    std::shared_ptr<FullVersion::GameState> record;
    std::shared_ptr<Game::Context> game;
    std::unique_ptr<FullVersion::FinanceFeatures> finance;
};

// Shared body of both day benchmarks, so they differ only in the features flag. The game is
// rebuilt after each 100 ticks, which bounds how far its state can grow: a run of 250 iterations
// resets after ticks 100 and 200.
void DayTick(benchmark::State& state, bool features)
{
    Play play(features);
    int days = 0;
    for (auto _ : state)
    {
        play.game->loop->Tick();
        if (++days == 100)
        {
            // Rebuilding the game costs far more than the counter check, so the clock is stopped
            // around it.
            state.PauseTiming();
            play.Reset(features);
            days = 0;
            state.ResumeTiming();
        }
    }
}
void BM_DayTickBare(benchmark::State& state)
{
    DayTick(state, false);
}
void BM_DayTickWithFeatures(benchmark::State& state)
{
    DayTick(state, true);
}
BENCHMARK(BM_DayTickBare);
BENCHMARK(BM_DayTickWithFeatures);

void BM_EventsSelect(benchmark::State& state)
{
    const auto random = std::make_shared<QethGames::Utils::UniformDefaultRandomizer>(0.0, 1.0, 7u);
    std::vector<Events::Event> events;
    // The condition is false for multiples of three, so with 300 events 100 are unavailable and
    // 200 available. The lambda captures i by value because it is stored beyond the loop step that
    // made it. The last field cycles from 1.0 to 5.0.
    for (int i = 0; i < state.range(0); ++i)
        events.push_back({Game::MakeValue<bool>([i] { return i % 3 != 0; }), Coins(i), "Event", 1.0 + i % 5});
    const Events::Selector selector(random, std::move(events));
    for (auto _ : state)
        benchmark::DoNotOptimize(selector.Select());
}
// Arg(300) is the value that state.range(0) reads as the number of events.
BENCHMARK(BM_EventsSelect)->Arg(300);

void BM_MiniGameBalanceChange(benchmark::State& state)
{
    std::vector<Achievements::Item> items;
    // One statistics object is shared by the factory that makes the goals' progress and by the
    // decorator that receives the balance changes.
    const auto statistics =
        std::make_shared<Achievements::MiniGamesStatistics>(Achievements::MakeStatistics());
    const Achievements::ProgressFactory factory(statistics, nullptr, nullptr);
    // Spreads 120 goals over six consecutive triggers, 20 for each. The amount given to each goal
    // is a trillion coins, while a single change moves five.
    for (int i = 0; i < 120; ++i)
        items.push_back({"Goal" + std::to_string(i), Achievements::kMiniGameTrigger + i % 6, Coins(1), false,
                         factory.Create(static_cast<MiniGame>(i % 6), Coins(1'000'000'000'000LL))});
    const auto library = std::make_shared<Achievements::Library>(std::move(items));
    Achievements::MiniGamesStatisticsBalanceDecorator slots(
        statistics, library, std::make_shared<Balance>(Coins(1'000'000)), MiniGame::Slots);
    for (auto _ : state)
    {
        // The two amounts cancel out, so a pass has a net change of zero however many iterations
        // run.
        slots.Add(Coins(5), true, false);
        slots.Add(Coins(-5), true, false);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_MiniGameBalanceChange);

} // namespace

// Expands to main(), which runs the benchmarks that the BENCHMARK lines registered during static
// initialisation. A program can hold only one such line.
BENCHMARK_MAIN();
