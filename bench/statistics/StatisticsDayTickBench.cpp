// One game day of a play-through: the bare loop tick against the same tick with the analytics' listeners
// of the game bound (the model's events, the end of the life, the balance, the character's properties,
// the transport sales) over the graph the context builds.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Loop.h"
#include "game/Game/Settings.h"
#include "game/Statistics/Context.h"
#include "game/Statistics/State.h"
#include "game/Statistics/StatisticsContexts.h"
#include "game/Statistics/UserIdentifier.h"
#include "platform/analytics/CallRecord.h"
#include "platform/analytics/Device.h"
#include "platform/http/Http.h"
#include "tests/game/Game/ModelCoreFixtures.h"

namespace
{

using namespace Velmora;

struct Installation : Statistics::IUserIdentifierProvider
{
    std::string GetUserIdentifier() override { return "installation"; }
};

// A game of the test tables; rebuilt before its life runs out, outside the timing.
struct Play
{
    explicit Play(bool bound)
    {
        application = Testing::MakeApplicationContext();
        model =
            std::make_shared<Game::ApplicationContext>(application->settings, application->remoteCalendar);
        game = std::make_shared<Game::Context>(model, nullptr,
                                               model->GetSettings()->CreateState(Date{0, 0, 2020}));
        if (!bound)
            return;
        platform::analytics::deviceAnswers().vendorIdentifierPath = "/nonexistent/VendorIdentifier";
        auto state =
            std::make_shared<Statistics::State>(nullptr, [] { return std::make_unique<Installation>(); });
        statistics = std::make_shared<Statistics::Context>(application, state);
        platform::http::shutdown();
        listeners = std::make_unique<FullVersion::StatisticsGameContext>(
            statistics,
            FullVersion::StatisticsGameContext::Sources{nullptr, nullptr, game, nullptr, nullptr, 1});
    }

    std::shared_ptr<ApplicationContext> application;
    std::shared_ptr<Game::ApplicationContext> model;
    std::shared_ptr<Game::Context> game;
    std::shared_ptr<Statistics::Context> statistics;
    std::unique_ptr<FullVersion::StatisticsGameContext> listeners;
};

constexpr int DaysPerGame = 20000;

void RunDays(benchmark::State& state, bool bound)
{
    auto play = std::make_unique<Play>(bound);
    int days = 0;
    for (auto _ : state)
    {
        if (++days == DaysPerGame || play->game->loop->IsFinished())
        {
            state.PauseTiming();
            play = std::make_unique<Play>(bound);
            platform::analytics::clearRecordedCalls();
            days = 0;
            state.ResumeTiming();
        }
        play->game->loop->Tick();
    }
    platform::analytics::clearRecordedCalls();
}

void BM_BareDay(benchmark::State& state)
{
    RunDays(state, false);
}
BENCHMARK(BM_BareDay)->Unit(benchmark::kMicrosecond);

void BM_DayWithAnalyticsBound(benchmark::State& state)
{
    RunDays(state, true);
}
BENCHMARK(BM_DayWithAnalyticsBound)->Unit(benchmark::kMicrosecond);

} // namespace
