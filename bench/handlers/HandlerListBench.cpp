/*
 * Times one Notify pass over a HandlerList of 10, 100 and 1000 handlers: through a member function
 * pointer, through a closure, and with one handler leaving and rejoining the list during the pass.
 * Each benchmark fills a Fixture, reads the allocation count, runs the passes and reports the
 * count's growth per pass. The handlers only add to a counter, so the figure is mostly the list's
 * own work.
 */
#include "base/HandlerList.h"
#include "bench/support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

struct IBenchHandler
{
    virtual ~IBenchHandler() = default;
    virtual void OnTick() = 0;
    virtual void OnValue(int value) = 0;
};

struct BenchHandler final : IBenchHandler
{
    void OnTick() override { ++ticks; }
    void OnValue(int value) override { sum += value; }
    long long ticks = 0;
    long long sum = 0;
};

struct Fixture
{
    // The vector gets its full size here and never grows, because the list is given the addresses
    // of its elements.
    explicit Fixture(int count) : handlers(static_cast<std::size_t>(count))
    {
        // The second argument cycles through 0, 1 and 2: of 10 handlers, four get 0, three get 1
        // and three get 2.
        for (int i = 0; i < count; ++i)
            list.Add(&handlers[static_cast<std::size_t>(i)], i % 3);
    }
    std::vector<BenchHandler> handlers;
    Velmora::HandlerList<IBenchHandler> list;
};

void ReportAllocations(benchmark::State& state, long long before)
{
    state.counters["allocs/notify"] = benchmark::Counter(static_cast<double>(CountedAllocations() - before) /
                                                         static_cast<double>(state.iterations()));
}

void BM_NotifyMember(benchmark::State& state)
{
    Fixture fixture(static_cast<int>(state.range(0)));
    // Read after the fixture is built, so that filling the vector and the list is not counted.
    const long long before = CountedAllocations();
    for (auto _ : state)
        fixture.list.Notify(&IBenchHandler::OnTick);
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(fixture.handlers.front().ticks);
}

void BM_NotifyClosure(benchmark::State& state)
{
    Fixture fixture(static_cast<int>(state.range(0)));
    int value = 3;
    const long long before = CountedAllocations();
    for (auto _ : state)
        fixture.list.Notify([value](IBenchHandler* handler) { handler->OnValue(value); });
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(fixture.handlers.front().sum);
}

// One handler removes and re-adds another during each pass: a cleared entry, a tail insert and the
// merge and compaction at the end of the pass.
void BM_NotifyWithChurn(benchmark::State& state)
{
    Fixture fixture(static_cast<int>(state.range(0)));
    // At all three sizes the last handler (index 9, 99 or 999) was added with 0; from the first
    // pass on it rejoins with 1.
    IBenchHandler* moving = &fixture.handlers.back();
    auto& list = fixture.list;
    const long long before = CountedAllocations();
    for (auto _ : state)
    {
        list.Notify(
            [&list, moving](IBenchHandler* handler)
            {
                handler->OnTick();
                if (handler == moving)
                {
                    list.Remove(moving);
                    list.Add(moving, 1);
                }
            });
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_NotifyMember)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_NotifyClosure)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_NotifyWithChurn)->Arg(10)->Arg(100)->Arg(1000);

} // namespace
