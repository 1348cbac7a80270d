#pragma once

// The screen benchmarks' two loops on the built bundle: opening a screen again and again on the recording
// device at the phone's surface (1242 x 2688 pixels), and running an iteration on a screen that is shown on
// the running scene, on the recording device or drawn by Mesa at a given surface. `make` builds the
// screen's factory over the stage, the scene context and a child of the scene context's loader, and
// returns the opener, which holds the screen's contexts (their nodes reach them weakly). Nothing is drawn
// unless the iteration draws.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "bench/support/DeviceSupport.h"
#include "bench/support/GameStage.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Device.h"
#include "engine/ui/ScrollView.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/SceneContext/SceneContext.h"
#include "platform/metal/Metal.h"
#include "platform/metal/Recording.h"

namespace velmora::bench
{

using ScreenOpener = std::function<kiln::Node*(const kiln::Vec2&)>;
using ScreenMaker = std::function<ScreenOpener(GameStage&, const std::shared_ptr<Velmora::SceneContext>&,
                                               const std::shared_ptr<QethGames::KilnStudio::NodeLoader>&)>;

// The stage's scene context (into `shell`) and a child of its loader with the context's vocabulary;
// null when the scene context cannot load its layers.
inline std::shared_ptr<QethGames::KilnStudio::NodeLoader>
ScreenLoader(GameStage& stage, std::shared_ptr<Velmora::SceneContext>& shell)
{
    shell = Velmora::SceneContext::Create(stage.Root(), stage.Services());
    return shell != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*shell->nodeLoader)
                            : nullptr;
}

// Opens the screen until the figure settles; the first opening warms the caches and is left out.
inline void OpenRepeatedly(benchmark::State& state, const ScreenMaker& make)
{
    if (!useDevice(platform::metal::createRecordingDevice()))
    {
        state.SkipWithError("no recording device");
        return;
    }
    {
        GameStage stage(static_cast<float>(kPhoneWidth), static_cast<float>(kPhoneHeight),
                        VELMORA_BUNDLE_DIR);
        std::shared_ptr<Velmora::SceneContext> shell;
        const auto loader = ScreenLoader(stage, shell);
        if (loader == nullptr)
        {
            state.SkipWithError("the scene context cannot load its layers: build velmora_resources");
            return;
        }
        const ScreenOpener open = make(stage, shell, loader);
        const kiln::Vec2 size(stage.Root()->getContentSize());
        stage.Run();
        stage.Step(0.0f);
        kiln::RefPtr<kiln::Node> warm(open ? open(size) : nullptr);
        if (warm == nullptr)
        {
            state.SkipWithError("no layout: build velmora_resources");
            return;
        }
        warm = nullptr;
        stage.Step(0.0f);
        for (auto _ : state)
        {
            kiln::RefPtr<kiln::Node> screen(open(size));
            benchmark::DoNotOptimize(screen.get());
            state.PauseTiming();
            screen = nullptr;
            stage.Step(0.0f);
            state.ResumeTiming();
        }
    }
    kiln::backend::Device::destroyInstance();
}

// Where an open screen runs: the recording device at the phone's surface, or Mesa at the given one.
struct ScreenSurface
{
    bool mesa = false;
    std::size_t width = kPhoneWidth;
    std::size_t height = kPhoneHeight;
};

using ScreenIteration = std::function<void(GameStage&, kiln::Node* screen)>;

// Runs `iteration` on the screen made by `make`, added to the stage's root and entered with the running
// scene (its timers and scheduled updates started), after one warm-up step and, on Mesa, one frame drawn.
// A Mesa run counts frames per second and is labelled with the machine's cores and LP_NUM_THREADS.
inline void OnOpenScreen(benchmark::State& state, const ScreenMaker& make, const ScreenSurface& surface,
                         const ScreenIteration& iteration)
{
    if (!(surface.mesa ? useDevice(platform::metal::createOpenGLDevice(), surface.width, surface.height)
                       : useDevice(platform::metal::createRecordingDevice())))
    {
        state.SkipWithError(surface.mesa ? "no headless OpenGL context" : "no recording device");
        return;
    }
    {
        GameStage stage(static_cast<float>(surface.width), static_cast<float>(surface.height),
                        VELMORA_BUNDLE_DIR);
        std::shared_ptr<Velmora::SceneContext> shell;
        const auto loader = ScreenLoader(stage, shell);
        const ScreenOpener open = loader != nullptr ? make(stage, shell, loader) : nullptr;
        kiln::Node* screen = open ? open(kiln::Vec2(stage.Root()->getContentSize())) : nullptr;
        if (screen == nullptr)
        {
            state.SkipWithError("no layout: build velmora_resources");
            return;
        }
        stage.Root()->addChild(screen);
        stage.Run();
        kiln::Director::getInstance()->setNextScene();
        stage.Step(1.0f / 60.0f);
        if (surface.mesa)
        {
            stage.Draw(); // warm-up: pipelines and attachments
            waitForTheDevice();
        }
        for (auto _ : state)
            iteration(stage, screen);
    }
    if (surface.mesa)
    {
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.SetLabel(softwareRendererLabel(surface.width, surface.height));
    }
    kiln::backend::Device::destroyInstance();
}

// One drawn frame: 1/60 s of timelines and actions, the scene drawn and waited for.
inline void DrawFrame(GameStage& stage)
{
    stage.Step(1.0f / 60.0f);
    stage.Draw();
    waitForTheDevice();
}

// Frames of a screen whose list ("Scroll") moves down and back over 600 points, a little every frame, each
// drawn; a screen without the list skips the benchmark with the message.
inline ScreenIteration ScrollingFrames(benchmark::State& state, std::string missing)
{
    struct Scrolling
    {
        kiln::ui::ScrollView* scroll = nullptr;
        int frame = 0;
    };
    auto scrolling = std::make_shared<Scrolling>();
    return [&state, scrolling, missing = std::move(missing)](GameStage& stage, kiln::Node* screen)
    {
        if (scrolling->scroll == nullptr)
            scrolling->scroll =
                dynamic_cast<kiln::ui::ScrollView*>(QethGames::Kiln::FindNode(screen, "Scroll"));
        if (scrolling->scroll == nullptr)
        {
            state.SkipWithError(missing.c_str());
            return;
        }
        const int frame = scrolling->frame++;
        const float offset =
            static_cast<float>(frame % 120 < 60 ? (frame + 1) % 60 : 60 - (frame + 1) % 60) * 10.0f;
        kiln::Node* inner = scrolling->scroll->getInnerContainer();
        inner->setPositionY(inner->getPositionY() + (offset > 300.0f ? -10.0f : 10.0f));
        DrawFrame(stage);
    };
}

} // namespace velmora::bench
