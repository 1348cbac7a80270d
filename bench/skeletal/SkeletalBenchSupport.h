#pragma once

// What the skeletal benchmarks share: the fixture files of the three runtimes, a director on the phone's
// 1242 x 2688 view whose frames render a node tree, and the large generated skeletons.

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/DeviceSupport.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Event.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"

namespace velmora::bench
{

// A file under tests/ (the build names the folder: benchmarks run from anywhere).
std::string skeletalFixture(const std::string& relative);
inline std::string studioFixture(const std::string& name)
{
    return skeletalFixture("extensions/kilnstudio/armature/fixtures/" + name);
}
inline std::string spineFixture(const std::string& name)
{
    return skeletalFixture("platform/spine/fixtures/" + name);
}
inline std::string dragonBonesFixture(const std::string& name)
{
    return skeletalFixture("platform/dragonbones/fixtures/" + name);
}

// A director on a headless view of the phone's size or another (design points = pixels) with a running scene;
// the device is chosen before. Everything goes with it.
class SkeletalStage
{
public:
    explicit SkeletalStage(std::size_t width = kPhoneWidth, std::size_t height = kPhoneHeight)
    {
        kiln::Director::setExitHandler([](int) {});
        director = kiln::Director::getInstance();
        auto view = kiln::RefPtr<kiln::GLView>::adopt(new kiln::GLView());
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                      static_cast<int>(kiln::ResolutionPolicy::STRETCH));
        director->setGLView(view.get());
        director->setProjection(kiln::Director::Projection::_2D);
        // The running scene, entered: its default camera is the one nodes see.
        scene = kiln::RefPtr<kiln::Scene>(kiln::Scene::create());
        director->runWithScene(scene.get());
        director->setNextScene();
    }
    ~SkeletalStage()
    {
        scene = nullptr;
        drain();
        kiln::SpriteFrameCache::destroyInstance();
        kiln::Director::destroyInstance();
        drain();
    }
    SkeletalStage(const SkeletalStage&) = delete;
    SkeletalStage& operator=(const SkeletalStage&) = delete;

    static void drain() { kiln::PoolManager::getInstance()->getCurrentPool()->clear(); }

    // One frame of the running game: the scheduler's step (every node's update and the clocks), then the
    // scene drawn as the director draws it.
    void frame(float delta = 1.0f / 60.0f)
    {
        const auto start = std::chrono::steady_clock::now();
        director->getScheduler()->update(delta);
        updateSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        draw();
    }
    // The update share of the frames so far, in milliseconds per frame, as a benchmark counter.
    void reportUpdate(benchmark::State& state) const
    {
        state.counters["update_ms"] = updateSeconds * 1000.0 / static_cast<double>(state.iterations());
    }
    // The benchmark's frames, after one that starts the clocks (a new clock entry's first step only
    // starts it); each waited for on Mesa (`waitForMesa`), else its recording forgotten. Reports the update
    // share.
    void runFrames(benchmark::State& state, bool waitForMesa = false)
    {
        frame(0.0f);
        updateSeconds = 0.0;
        for (auto _ : state)
        {
            frame();
            if (waitForMesa)
                waitForTheDevice();
            else
                clearRecording();
        }
        reportUpdate(state);
    }
    void draw()
    {
        beginDraw();
        scene->render(director->getRenderer(), kiln::Mat4::IDENTITY, nullptr); // queues, then runs
        endDraw();
    }
    // A draw's first step: the frame begun and cleared.
    void beginDraw()
    {
        kiln::Renderer* renderer = director->getRenderer();
        renderer->beginFrame();
        renderer->clear(kiln::backend::TargetBufferFlags::ALL, kiln::Color4F(0, 0, 0, 1), 1, 0, -10000);
    }
    // Its last: the frame ended, then the director's after-draw event, which resets the frame's batches.
    void endDraw()
    {
        director->getRenderer()->endFrame();
        director->getEventDispatcher()->dispatchEvent(afterDraw.get());
    }

    kiln::Director* director = nullptr;
    kiln::RefPtr<kiln::Scene> scene;
    double updateSeconds = 0.0;

private:
    kiln::RefPtr<kiln::EventCustom> afterDraw =
        kiln::RefPtr<kiln::EventCustom>::adopt(new kiln::EventCustom(kiln::Director::EVENT_AFTER_DRAW));
};

// Places `count` nodes in a grid over the phone's screen, `cell` points apart.
template <typename Make> void fillGrid(kiln::Node* parent, int count, float cell, Make&& make)
{
    const int columns = static_cast<int>(static_cast<float>(kPhoneWidth) / cell);
    for (int i = 0; i < count; ++i)
    {
        kiln::Node* node = make(i);
        if (node == nullptr)
            continue;
        node->setPosition(cell * (0.5f + static_cast<float>(i % columns)),
                          cell * (0.5f + static_cast<float>(i / columns)));
        parent->addChild(node);
    }
}

} // namespace velmora::bench
