// 100,000 game events through the analytics graph the context builds, into the recording stand-ins of
// the clients (the country check unanswered, as without its address: the product-analytics share stops
// at its switch), with allocations per event; 1,000,000 balance changes through the balance reporter; the
// conversion of a paid impression's information into the attribution client's revenue record.
#include "bench/support/CountingAllocator.h"
#include "framework/System/Calendar.h"
#include "game/Application/ApplicationContext.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"
#include "game/Statistics/AppsFlyerReporter.h"
#include "game/Statistics/Context.h"
#include "game/Statistics/IGameReporter.h"
#include "game/Statistics/State.h"
#include "game/Statistics/UserIdentifier.h"
#include "platform/ads/Units.h"
#include "platform/analytics/CallRecord.h"
#include "platform/analytics/Device.h"
#include "platform/http/Http.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

using namespace Velmora::Statistics;

struct NoIdentifier : IUserIdentifierProvider
{
    std::string GetUserIdentifier() override { return "installation"; }
};

// The context's graph over a fresh record, without the launch switches' answers.
struct Graph
{
    Graph()
    {
        platform::analytics::deviceAnswers().vendorIdentifierPath = "/nonexistent/VendorIdentifier";
        auto tables = std::make_shared<Velmora::SettingsContext>();
        tables->balance = std::make_shared<Velmora::Settings::Balance>(Velmora::Settings::kBuiltIn);
        tables->library = std::make_shared<Velmora::Settings::Library>(*tables->balance, *tables->towers);
        application = std::make_shared<Velmora::ApplicationContext>(tables, nullptr);
        application->calendar = std::make_shared<QethGames::System::DefaultCalendar>();
        state =
            std::make_shared<State>(application->calendar, [] { return std::make_unique<NoIdentifier>(); });
        context = std::make_unique<Context>(application, state);
        platform::http::shutdown();
    }

    std::shared_ptr<Velmora::ApplicationContext> application;
    std::shared_ptr<State> state;
    std::unique_ptr<Context> context;
};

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
    const Graph graph;
    const std::shared_ptr<IGameReporter> reporter = graph.context->GetGameReporter();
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

// Every change of the coins of a growing balance, the milestones sent once on the way.
void BalanceChanges(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const Graph graph;
    const std::shared_ptr<IBalanceReporter> reporter = graph.context->GetBalanceReporter();
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
            reporter->ReportBalance(static_cast<double>(i) * 150.0);
        state.PauseTiming();
        platform::analytics::clearRecordedCalls();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BalanceChanges)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
