// Widgets: touch hit testing of 1,000 touch-enabled widgets in a running scene, through the event
// dispatcher (a tap claimed by the last widget in drawing order) and through the widgets' own hit test
// against the scene's camera.
#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Event.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/startup/Startup.h"
#include "engine/ui/Widget.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr int kWidgets = 1000;
constexpr float kWidth = 960.0f;
constexpr float kHeight = 640.0f;

// 1,000 widgets of 24 x 16 points in a 40 x 25 grid over a 960 x 640 view, in a running scene; one per
// benchmark.
struct WidgetScene
{
    WidgetScene()
    {
        if (!engine)
            return;
        director = engine->director();
        scene = kiln::Scene::create();
        director->runWithScene(scene);
        for (int i = 0; i < kWidgets; ++i)
        {
            kiln::ui::Widget* widget = kiln::ui::Widget::create();
            widget->ignoreContentAdaptWithSize(false);
            widget->setContentSize(kiln::Size(24, 16));
            widget->setAnchorPoint(kiln::Vec2::ZERO);
            widget->setPosition(
                kiln::Vec2(static_cast<float>(i % 40) * 24.0f, static_cast<float>(i / 40) * 16.0f));
            widget->setTouchEnabled(true);
            widget->addClickEventListener([this](kiln::Ref*) { ++clicks; });
            scene->addChild(widget);
            widgets.push_back(widget);
        }
        director->mainLoop(0.0f);
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    void touch(kiln::EventTouch::EventCode code, float x, float y)
    {
        finger->setTouchInfo(0, x, kHeight - y);
        kiln::EventTouch event;
        event.setEventCode(code);
        event.setTouches({finger.get()});
        director->getEventDispatcher()->dispatchEvent(&event);
    }

    const std::unique_ptr<kiln::Startup> engine =
        kiln::Startup::start({.view = {.kind = kiln::ViewKind::plain, .width = kWidth, .height = kHeight}});
    kiln::Director* director = nullptr;
    kiln::Scene* scene = nullptr;
    std::vector<kiln::ui::Widget*> widgets;
    kiln::RefPtr<kiln::Touch> finger = kiln::RefPtr<kiln::Touch>::adopt(new kiln::Touch());
    long long clicks = 0;
};

// A tap on a widget near the grid's start: the dispatcher offers it to the widgets from the topmost down.
void BM_TapThroughTheDispatcher(benchmark::State& state)
{
    WidgetScene s;
    if (!s.engine)
        return state.SkipWithError("the engine did not start");
    const long long before = s.clicks;
    for (auto _ : state)
    {
        s.touch(kiln::EventTouch::EventCode::BEGAN, 12.0f, 8.0f);
        s.touch(kiln::EventTouch::EventCode::ENDED, 12.0f, 8.0f);
    }
    if (s.clicks - before != static_cast<long long>(state.iterations()))
        state.SkipWithError("every tap must click the first widget");
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_TapThroughTheDispatcher);

// Each of the 1,000 widgets tests one point against itself through the scene's camera.
void BM_HitTestEveryWidget(benchmark::State& state)
{
    WidgetScene s;
    if (!s.engine)
        return state.SkipWithError("the engine did not start");
    const kiln::Camera* camera = s.scene->getDefaultCamera();
    const kiln::Vec2 point(12.0f, 8.0f);
    for (auto _ : state)
    {
        int hits = 0;
        for (kiln::ui::Widget* widget : s.widgets)
            hits += widget->hitTest(point, camera, nullptr) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_HitTestEveryWidget);

} // namespace

BENCHMARK_MAIN();
