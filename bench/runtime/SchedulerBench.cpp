#include "engine/base/Scheduler.h"
#include "engine/math/Mat4.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace kiln;

namespace
{
// One scheduler update with 10,000 live timers, spread over the given number of targets.
void schedulerFrame(benchmark::State& state)
{
    const int timerCount = 10000;
    const int targetCount = static_cast<int>(state.range(0));
    auto* scheduler = new Scheduler();
    std::vector<char> targets(static_cast<std::size_t>(targetCount));
    long long fired = 0;
    for (int i = 0; i < timerCount; ++i)
    {
        // A mix of per-frame and interval timers, so that some fire each frame and some only count.
        const float interval = i % 4 == 0 ? 0.0f : 0.05f * static_cast<float>(i % 7 + 1);
        scheduler->schedule([&fired](float) { ++fired; }, &targets[static_cast<std::size_t>(i % targetCount)],
                            interval, false, "timer" + std::to_string(i));
    }
    scheduler->update(0.0f);
    for (auto _ : state)
        scheduler->update(1.0f / 60.0f);
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * timerCount);
    state.counters["fired/frame"] =
        benchmark::Counter(static_cast<double>(fired) / static_cast<double>(state.iterations()));
    scheduler->release();
}
BENCHMARK(schedulerFrame)->Arg(10000)->Arg(100)->Unit(benchmark::kMicrosecond);

void mat4Multiply(benchmark::State& state)
{
    Mat4 a, b;
    a.translate(1, 2, 3);
    a.rotate(Vec3(0, 0, 1), 0.3f);
    b.scale(2, 3, 4);
    for (auto _ : state)
    {
        Mat4::multiply(a, b, &a);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(mat4Multiply);
} // namespace
