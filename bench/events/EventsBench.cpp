#include <benchmark/benchmark.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"

namespace
{

// One custom event dispatched to 1,000 fixed-priority listeners.
void BM_DispatchCustomEventTo1000Listeners(benchmark::State& state)
{
    kiln::Director::setExitHandler([](int) {});
    auto* dispatcher = new kiln::EventDispatcher();
    dispatcher->setEnabled(true);
    long long calls = 0;
    for (int i = 0; i < 1000; ++i)
    {
        const int priority = (i % 2 == 0) ? -(i + 1) : (i + 1);
        dispatcher->addEventListenerWithFixedPriority(
            kiln::EventListenerCustom::create("bench_event", [&calls](kiln::EventCustom*) { ++calls; }),
            priority);
    }
    kiln::EventCustom event("bench_event");
    for (auto _ : state)
    {
        dispatcher->dispatchEvent(&event);
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * 1000);
    dispatcher->release();
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_DispatchCustomEventTo1000Listeners);

} // namespace
