// Layout timelines under load: 200 timelines of 60 key frames each, built from a ".ksb" document by the
// timeline cache against cloned from its cached action, and one frame of all 200 playing on a tree.
#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/components/ComExtensionData.h"
#include "extensions/kilnstudio/timeline/TimelineCache.h"
#include "tests/extensions/kilnstudio/timeline/LayoutDocumentBuilder.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using namespace kilnstudio::timeline;

constexpr int kTimelines = 200;
constexpr int kKeyFrames = 60;
constexpr int kDuration = 600;

void drainPool()
{
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
}

// Position, scale and alpha timelines by turns, each on its own action tag, key frames 10 frames apart
// with easing on the positions.
const kiln::Data& document()
{
    static const kiln::Data bytes = []
    {
        testing::LayoutDocumentBuilder builder;
        for (int t = 0; t < kTimelines; ++t)
        {
            std::vector<testing::LayoutDocumentBuilder::KeyFrame> frames;
            for (int k = 0; k < kKeyFrames; ++k)
            {
                const auto x = static_cast<float>((k * 37 + t) % 300);
                if (t % 3 == 0)
                    frames.push_back(builder.position(k * 10, x, x * 0.5f, builder.easing(k % 31)));
                else if (t % 3 == 1)
                    frames.push_back(builder.pair(k * 10, 1.0f + x / 300.0f, 1.0f));
                else
                    frames.push_back(builder.integer(k * 10, static_cast<int>(x) % 256));
            }
            builder.timeline(t % 3 == 0 ? "Position" : t % 3 == 1 ? "Scale" : "Alpha", t + 1, frames);
        }
        builder.clip("All", 0, kDuration);
        return builder.finish(kDuration, 1.0f);
    }();
    return bytes;
}

void BM_BuildFromDocument(benchmark::State& state)
{
    TimelineCache* cache = TimelineCache::getInstance();
    const kiln::Data& bytes = document();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(cache->buildAction(bytes));
        drainPool();
    }
    state.SetItemsProcessed(state.iterations() * kTimelines * kKeyFrames);
}
BENCHMARK(BM_BuildFromDocument)->Unit(benchmark::kMillisecond);

void BM_CloneFromCache(benchmark::State& state)
{
    TimelineCache* cache = TimelineCache::getInstance();
    const kiln::Data& bytes = document();
    (void)cache->loadActionFromBuffer(bytes, "bench.ksb"); // warmed: every request below clones
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(cache->createActionFromBuffer(bytes, "bench.ksb"));
        drainPool();
    }
    state.SetItemsProcessed(state.iterations() * kTimelines * kKeyFrames);
}
BENCHMARK(BM_CloneFromCache)->Unit(benchmark::kMillisecond);

// One frame of 200 timelines playing on a tree of 200 tagged nodes under one root.
void BM_StepOneFrame(benchmark::State& state)
{
    kiln::Director::setExitHandler([](int) {});
    kiln::Director::getInstance();
    auto root = kiln::RefPtr<kiln::Node>(kiln::Node::create());
    for (int t = 0; t < kTimelines; ++t)
    {
        kiln::Node* node = kiln::Node::create();
        kilnstudio::ComExtensionData* data = kilnstudio::ComExtensionData::create();
        data->setActionTag(t + 1);
        node->addComponent(data);
        root->addChild(node);
    }
    auto action = kiln::RefPtr<ActionTimeline>(
        TimelineCache::getInstance()->createActionFromBuffer(document(), "bench.ksb"));
    action->setSpeed(1.0f);
    action->startWithTarget(root.get());
    action->playFrom(0, true);
    drainPool();
    for (auto _ : state)
        action->step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kTimelines);
}
BENCHMARK(BM_StepOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace
