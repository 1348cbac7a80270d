// A list view of 500 items: one layout pass of all of them, and one frame of automatic scrolling.
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GLView.h"
#include "engine/startup/Startup.h"
#include "engine/ui/ListView.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{

// Heights cycle through 80, 100 and 120 points by i % 3, so the list must add up differing sizes:
// the 500 items come to 49,980 points before margins. Content adaptation is turned off so that the
// size set here is the one that counts.
kiln::ui::Widget* makeItem(int i)
{
    kiln::ui::Widget* item = kiln::ui::Widget::create();
    item->ignoreContentAdaptWithSize(false);
    item->setContentSize(kiln::Size(1242.f, 80.f + static_cast<float>(i % 3) * 20.f));
    return item;
}

// The members' initialisers run before the constructor's body, so the engine has been started, or
// has failed to, by the time the body tests it.
struct Stage
{
    Stage()
    {
        if (!engine)
            std::abort(); // the log says why
        director = engine->director();
        scene = kiln::Scene::create();
        director->runWithScene(scene);
        // One frame with no time passing runs before the list exists, so the list takes no part in
        // it.
        director->mainLoop(0.f);
        list = kiln::ui::ListView::create();
        list->setContentSize(kiln::Size(1242.f, 2688.f));
        list->setItemsMargin(8.f);
        for (int i = 0; i < 500; ++i)
            list->pushBackCustomItem(makeItem(i));
        scene->addChild(list);
    }
    const std::unique_ptr<kiln::Startup> engine =
        kiln::Startup::start({.view = {.kind = kiln::ViewKind::plain, .width = 1242, .height = 2688}});
    kiln::Director* director = nullptr;
    kiln::Scene* scene = nullptr;
    kiln::ui::ListView* list = nullptr;
};

void BM_ListViewLayout500(benchmark::State& state)
{
    Stage stage;
    for (auto _ : state)
    {
        // The request is renewed in each iteration so that later passes also have a layout to do.
        stage.list->requestDoLayout();
        stage.list->doLayout();
        benchmark::DoNotOptimize(stage.list->getInnerContainerSize());
    }
}
BENCHMARK(BM_ListViewLayout500)->Unit(benchmark::kMicrosecond);

void BM_ListViewAutoScrollFrame500(benchmark::State& state)
{
    Stage stage;
    // The items need their places before the first scroll aims at one of them.
    stage.list->doLayout();
    stage.list->setMagneticType(kiln::ui::ListView::MagneticType::CENTER);
    long long target = 499;
    for (auto _ : state)
    {
        if (!stage.list->isAutoScrolling())
        {
            // Ten seconds from one end of the list to the other: every frame moves the content.
            stage.list->scrollToItem(target, kiln::Vec2(0.5f, 0.5f), kiln::Vec2(0.5f, 0.5f), 10.f);
            // Swaps the ends: 499 becomes 0, and 0 becomes 499 again.
            target = 499 - target;
        }
        stage.list->update(1.f / 60.f);
        benchmark::DoNotOptimize(stage.list->getInnerContainerPosition());
    }
}
BENCHMARK(BM_ListViewAutoScrollFrame500)->Unit(benchmark::kMicrosecond);

} // namespace
