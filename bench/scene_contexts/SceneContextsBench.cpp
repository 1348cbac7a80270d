// The items screen's hint machinery and row states over the game's own tables: a change of the held job
// with and without the next-job and career-hint detectors walking the whole job table, and the state value
// of every catalogue id made and read once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Application/ApplicationContext.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Experience.h"
#include "game/Game/IJob.h"
#include "game/Game/PredicateFactory.h"
#include "game/Game/Settings.h"
#include "game/ItemsScene/ItemsContext.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Settings/SettingsContext.h"

namespace
{

using namespace Velmora;

// A play-through over the built-in tables, with enough experience at every job that the career walk runs
// to the end of the ladder.
struct Play
{
    explicit Play(bool detectors)
    {
        auto tables = std::make_shared<SettingsContext>();
        tables->balance = std::make_shared<Settings::Balance>(Settings::kBuiltIn);
        tables->library = std::make_shared<Settings::Library>(*tables->balance, *tables->towers);
        application = std::make_shared<ApplicationContext>(tables, std::make_shared<RemoteCalendar>());
        model =
            std::make_shared<Game::ApplicationContext>(application->settings, application->remoteCalendar);
        game = std::make_shared<Game::Context>(model, nullptr,
                                               model->GetSettings()->CreateState(Date{0, 0, 2024}));
        predicates = std::make_shared<Game::PredicateFactory>(
            game->balance, game->lifeTime, game->education, game->propertyManager, game->welfare,
            game->experience, game->scheduler, game->calendar, game->businessManager);
        for (const Settings::JobItem& job : tables->balance->Jobs)
            game->experience->Add(std::string(job.Id), 1000);
        if (detectors)
            items = std::make_shared<FullVersion::ItemsContext>(FullVersion::ItemsContext::DialogFactory(),
                                                                tables, game, nullptr, predicates, nullptr);
    }

    std::shared_ptr<ApplicationContext> application;
    std::shared_ptr<Game::ApplicationContext> model;
    std::shared_ptr<Game::Context> game;
    std::shared_ptr<Game::PredicateFactory> predicates;
    std::shared_ptr<FullVersion::ItemsContext> items;
};

// Alternates the held main job between the first two jobs of the ladder.
void JobChange(benchmark::State& state, bool detectors)
{
    Play play(detectors);
    const std::vector<Game::JobItem>& jobs = play.game->settings->GetJobs();
    const Game::JobItem first = jobs.at(0);
    const Game::JobItem second = jobs.at(1);
    bool flip = false;
    for (auto _ : state)
    {
        play.game->job->Set(flip ? first : second);
        flip = !flip;
    }
    state.counters["jobs"] = static_cast<double>(jobs.size());
    if (play.items)
        benchmark::DoNotOptimize(play.items->GetNextJobDetector().get());
}
BENCHMARK_CAPTURE(JobChange, bare, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(JobChange, with_both_detectors, true)->Unit(benchmark::kMicrosecond);

// Every id of the catalogue's tables (welfare items, everyday items, educations, jobs, investments).
std::vector<std::string> CatalogueIds(const Settings::Balance& balance)
{
    std::vector<std::string> ids;
    for (const auto& table : balance.WelfareItems)
        for (const auto& item : table.Items)
            ids.emplace_back(item.Id);
    for (const auto& table : balance.InventoryItems)
        for (const auto& item : table.Items)
            ids.emplace_back(item.Id);
    for (const auto& item : balance.Educations)
        ids.emplace_back(item.Id);
    for (const auto& item : balance.Jobs)
        ids.emplace_back(item.Id);
    for (const auto& item : balance.Investitions)
        ids.emplace_back(item.Id);
    return ids;
}

// One iteration makes the state value of every id, reads it and lets it go.
void StateValuesOfEveryId(benchmark::State& state)
{
    Play play(true);
    const std::vector<std::string> ids = CatalogueIds(*play.application->settings->balance);
    for (auto _ : state)
    {
        for (const std::string& id : ids)
        {
            const QethGames::Utils::Value<ItemsScene::State> value = play.items->CreateStateValue(id);
            benchmark::DoNotOptimize(value.Get());
        }
    }
    state.counters["ids"] = static_cast<double>(ids.size());
    state.counters["ids/s"] =
        benchmark::Counter(static_cast<double>(ids.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(StateValuesOfEveryId)->Unit(benchmark::kMicrosecond);

} // namespace
