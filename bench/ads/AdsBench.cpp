// The advertising's observable values and reward amount: a value notification heard by 10 to 1,000
// handlers, with and without handlers leaving and joining during it, and the coins amount of the
// rewarded video looked up for every job of the table in turn.

#include "game/Ads/RewardPerformers.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Game/Balance.h"
#include "game/Game/JobItem.h"
#include "game/Settings/Balance.h"
#include "game/Settings/Library.h"
#include "game/Utils/ValueDispatcher.h"
#include "tests/game/HeldJobs.h"

namespace
{

using namespace Velmora;

class Counter : public QethGames::Utils::IValueHandler
{
public:
    void OnValueChanged() override { ++calls; }
    long long calls = 0;
};

// Every tenth handler leaves during the notification and a new one joins in its place.
class Leaver : public QethGames::Utils::IValueHandler
{
public:
    Leaver(Utils::ValueDispatcher& dispatcher, Counter& replacement)
        : dispatcher_(dispatcher), replacement_(replacement)
    {
    }
    void OnValueChanged() override
    {
        dispatcher_.RemoveHandler(this);
        dispatcher_.AddHandler(&replacement_);
        dispatcher_.RemoveHandler(&replacement_);
        dispatcher_.AddHandler(this);
    }

private:
    Utils::ValueDispatcher& dispatcher_;
    Counter& replacement_;
};

void Notify(benchmark::State& state, bool churn)
{
    const int count = static_cast<int>(state.range(0));
    Utils::ValueDispatcher dispatcher;
    std::vector<Counter> counters(static_cast<std::size_t>(count));
    Counter replacement;
    std::vector<std::unique_ptr<Leaver>> leavers;
    for (int i = 0; i < count; ++i)
    {
        if (churn && i % 10 == 0)
        {
            leavers.push_back(std::make_unique<Leaver>(dispatcher, replacement));
            dispatcher.AddHandler(leavers.back().get());
        }
        else
            dispatcher.AddHandler(&counters[static_cast<std::size_t>(i)]);
    }
    for (auto _ : state)
        dispatcher.Notify();
    long long calls = 0;
    for (const Counter& counter : counters)
        calls += counter.calls;
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ValueNotification(benchmark::State& state)
{
    Notify(state, false);
}
BENCHMARK(BM_ValueNotification)->Arg(10)->Arg(100)->Arg(1000);

void BM_ValueNotificationWithChurn(benchmark::State& state)
{
    Notify(state, true);
}
BENCHMARK(BM_ValueNotificationWithChurn)->Arg(10)->Arg(100)->Arg(1000);

void BM_CoinsAmountOverTheJobTable(benchmark::State& state)
{
    const Settings::Balance tables(Settings::BuiltIn{});
    auto library = std::make_shared<Settings::Library>(tables, Settings::TowerSettings{});
    auto balance = std::make_shared<Balance>(Coins{0});
    // One performer per job of the table, each over a player holding that job.
    std::vector<FullVersion::CoinsRewardPerformer> performers;
    for (int grade = 1; grade <= 7; ++grade)
        for (int level = 1; level <= 9; ++level)
        {
            auto jobs = std::make_shared<Testing::HeldJobs>();
            Game::JobItem job;
            job.id = "Job" + std::to_string(grade) + "." + std::to_string(level);
            jobs->held = job;
            performers.emplace_back(jobs, balance, Settings::BuiltInAdsRewards(), library);
        }
    std::size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(performers[next].GetAmount());
        next = (next + 1) % performers.size();
    }
}
BENCHMARK(BM_CoinsAmountOverTheJobTable);

} // namespace
