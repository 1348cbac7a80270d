// One full save of a document with three saved games, and reading it back into the application state.
#include "bench/support/SaveFixture.h"
#include "game/FullVersion/GameFactory.h"
#include "game/Game/Settings.h"
#include "game/Storage/Saver.h"

#include <benchmark/benchmark.h>

namespace
{
Velmora::FullVersion::GameSettings Player()
{
    Velmora::FullVersion::GameSettings settings;
    settings.name = "Ada";
    settings.nameLanguage = "en";
    return settings;
}

// The save folder with three games and one default.
struct Fixture : Velmora::Bench::SaveFixture
{
    // The base SaveFixture is built before this body runs, so model and state are already there to
    // use.
    Fixture()
    {
        const Velmora::FullVersion::GameFactory factory(model->GetSettings(), nullptr, {});
        // Incremented before each call, so the factory gets 1, 2 and 3 in the order of the dates.
        int number = 0;
        for (const Velmora::Date& start :
             {Velmora::Date{0, 0, 2023}, Velmora::Date{4, 3, 2024}, Velmora::Date{9, 8, 2025}})
            state->games.push_back(factory.Create(++number, Player(), start));
        (*state->defaults)["LastOpenedGame"] = kiln::Value("game-1");
    }
};

void BM_SaveThreeGames(benchmark::State& state)
{
    // Building the fixture and the saver stays outside the loop, so the time covers Save alone.
    Fixture fixture;
    Velmora::Storage::Saver saver(fixture.serializer, fixture.state, nullptr, 60.0f, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(saver.Save());
}
BENCHMARK(BM_SaveThreeGames)->Unit(benchmark::kMicrosecond);

void BM_ReadThreeGames(benchmark::State& state)
{
    Fixture fixture;
    Velmora::Storage::Saver saver(fixture.serializer, fixture.state, nullptr, 60.0f, nullptr);
    // The loop reads back what this one save wrote, so a failed save ends the run before anything
    // is timed.
    if (!saver.Save())
    {
        state.SkipWithError("the games could not be saved");
        return;
    }
    for (auto _ : state)
    {
        // Each pass reads the document again and builds a separate state from it. That state is
        // local to the loop body, so freeing it is part of the measured time.
        const auto loaded =
            Velmora::FullVersion::ApplicationState::Load(fixture.serializer->Read(), fixture.calendar);
        benchmark::DoNotOptimize(loaded->games.size());
    }
}
BENCHMARK(BM_ReadThreeGames)->Unit(benchmark::kMicrosecond);
} // namespace
