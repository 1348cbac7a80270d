/*
 * Measures event delivery at two levels: a standalone dispatcher handed a custom event directly,
 * and a started engine whose view is fed touches. Both benchmarks register their listeners before
 * the timed loop, so only delivery is timed. The listeners add to a local counter captured by
 * reference, which must stay alive for as long as events are sent. Reading that counter after the
 * loop keeps the callbacks' work observable.
 */
#include <benchmark/benchmark.h>

#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/platform/GLView.h"
#include "engine/startup/Startup.h"

#include <cstdint>
#include <memory>
#include <vector>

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
        // Alternates signs to give -1, 2, -3, 4 up to 1000: 500 negative and 500 positive
        // priorities, all distinct and none zero. They are also added out of sorted order.
        const int priority = (i % 2 == 0) ? -(i + 1) : (i + 1);
        dispatcher->addEventListenerWithFixedPriority(
            kiln::EventListenerCustom::create("bench_event", [&calls](kiln::EventCustom*) { ++calls; }),
            priority);
    }
    // One event object serves all the dispatches, and its name must match the one the listeners
    // were created with.
    kiln::EventCustom event("bench_event");
    for (auto _ : state)
    {
        dispatcher->dispatchEvent(&event);
    }
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * 1000);
    // The dispatcher came from a plain new, so it is released by hand. The current pool is then
    // cleared explicitly, because this benchmark runs no main loop.
    dispatcher->release();
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_DispatchCustomEventTo1000Listeners);

// Two touches that begin, move and end over a running scene of 100 nodes, each with a one-by-one
// listener that claims without swallowing, and one all-at-once listener: the view's touch path through
// the dispatcher, camera by camera.
void BM_DispatchTouchesTo100SceneListeners(benchmark::State& state)
{
    const std::unique_ptr<kiln::Startup> engine =
        kiln::Startup::start({.view = {.kind = kiln::ViewKind::plain, .width = 1242, .height = 2688}});
    // SkipWithError only marks the run as failed and does not leave the function, so the return is
    // needed before the engine is dereferenced.
    if (!engine)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    kiln::Director* director = engine->director();
    kiln::GLView* view = engine->view();
    kiln::Scene* scene = kiln::Scene::create();
    long long calls = 0;
    for (int i = 0; i < 100; ++i)
    {
        kiln::Node* node = kiln::Node::create();
        // Local orders repeat from 0 to 6, so many siblings tie: nodes 0, 7 and 14 all get order
        // 0.
        scene->addChild(node, i % 7);
        auto* listener = kiln::EventListenerTouchOneByOne::create();
        // The incremented count is positive, so this one expression both counts the call and
        // returns true to claim the touch.
        listener->onTouchBegan = [&calls](kiln::Touch*, kiln::Event*) { return ++calls > 0; };
        listener->onTouchMoved = [&calls](kiln::Touch*, kiln::Event*) { ++calls; };
        listener->onTouchEnded = [&calls](kiln::Touch*, kiln::Event*) { ++calls; };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
    auto* all = kiln::EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&calls](const std::vector<kiln::Touch*>& touches, kiln::Event*)
    { calls += touches.size(); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(all, scene);
    director->runWithScene(scene);
    // Steps one frame before timing, so the work of the scene's first frame stays out of the
    // result.
    director->mainLoop(0.0f);

    const intptr_t ids[2] = {1, 2};
    const float xs[2] = {100.0f, 900.0f};
    const float ys[2] = {200.0f, 1800.0f};
    const float movedYs[2] = {210.0f, 1790.0f};
    for (auto _ : state)
    {
        // The same two ids run through all three phases and are ended before the next pass begins
        // them again. Between begin and move only y changes, by 10 units towards each other: 200
        // to 210 and 1800 to 1790.
        view->handleTouchesBegin(2, ids, xs, ys);
        view->handleTouchesMove(2, ids, xs, movedYs);
        view->handleTouchesEnd(2, ids, xs, movedYs);
    }
    benchmark::DoNotOptimize(calls);
    // An item here is one call on the view, three per pass, not a touch or a listener call.
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_DispatchTouchesTo100SceneListeners);

} // namespace
