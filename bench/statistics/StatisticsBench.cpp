// 100,000 game events through the reporter graph (the fan-out, the event reporter, the measurement
// client's reporter) into the recording stand-in, with allocations per event; the conversion of a paid
// impression's information into the attribution client's revenue record.
#include "bench/support/CountingAllocator.h"
#include "game/Statistics/AppsFlyerReporter.h"
#include "game/Statistics/FirebaseReporter.h"
#include "game/Statistics/GameReporter.h"
#include "game/Statistics/IGameReporter.h"
#include "platform/ads/Units.h"
#include "platform/analytics/CallRecord.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

using namespace Velmora::Statistics;

std::shared_ptr<IGameReporter> MakeGraph()
{
    auto client = std::make_shared<iOS::FirebaseReporter>([] { return std::string("vendor"); });
    return std::make_shared<AggregateGameReporter>(
        std::initializer_list<std::shared_ptr<IGameReporter>>{std::make_shared<GameReporter>(client)});
}

// Event i of a mix: time stops and goes, businesses, deposits, items, ages.
void Report(IGameReporter& reporter, const CharacterSnapshot& character, int i)
{
    switch (i % 6)
    {
    case 0:
        reporter.ReportTimeStop(true);
        break;
    case 1:
        reporter.ReportTimeStop(false);
        break;
    case 2:
        reporter.ReportBusiness(i % 7 + 1);
        break;
    case 3:
        reporter.ReportDepositPut(30, 1000.0 + i, 1100.0 + i);
        break;
    case 4:
        reporter.ReportItemBought(character, "Car1", Velmora::ItemCategory{});
        break;
    default:
        reporter.ReportNewAge(character);
        break;
    }
}

// Untimed: the stand-in's record emptied; the allocations so far.
long long EmptyRecord(benchmark::State& state)
{
    state.PauseTiming();
    platform::analytics::clearRecordedCalls();
    const long long before = CountedAllocations();
    state.ResumeTiming();
    return before;
}

void EventsThroughTheGraph(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto reporter = MakeGraph();
    const CharacterSnapshot character{3, 27, "Job5", 125000};
    long long allocations = 0;
    for (auto _ : state)
    {
        const long long before = EmptyRecord(state);
        for (int i = 0; i < count; ++i)
            Report(*reporter, character, i);
        allocations += CountedAllocations() - before;
    }
    benchmark::DoNotOptimize(platform::analytics::recordedCalls().size());
    platform::analytics::clearRecordedCalls();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["allocs/event"] = benchmark::Counter(static_cast<double>(allocations) /
                                                        static_cast<double>(state.iterations() * count));
}
BENCHMARK(EventsThroughTheGraph)->Arg(100000)->Unit(benchmark::kMillisecond);

void AdRecordConversion(benchmark::State& state)
{
    const std::string info = platform::ads::revenueRecord(platform::ads::AdFormat::Rewarded, "rewarded-unit",
                                                          platform::ads::AdScript{});
    iOS::AppsFlyerReporter reporter;
    long long allocations = 0;
    for (auto _ : state)
    {
        const long long before = EmptyRecord(state);
        reporter.ReportRevenue(info, 0.01);
        allocations += CountedAllocations() - before;
    }
    platform::analytics::clearRecordedCalls();
    state.counters["allocs/record"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(AdRecordConversion)->Unit(benchmark::kMicrosecond);

} // namespace
