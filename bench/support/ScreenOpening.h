#pragma once

// Opens a screen again and again on the built bundle at the phone's surface (1242 x 2688 pixels) on the
// recording device: `make` builds the screen's factory over the stage and a child of the scene context's
// loader; the first opening warms the caches and is left out; nothing is drawn.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "bench/support/DeviceSupport.h"
#include "bench/support/GameStage.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Device.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/SceneContext.h"
#include "platform/metal/Recording.h"

namespace velmora::bench
{

using ScreenMaker = std::function<std::function<kiln::Node*(const kiln::Vec2&)>(
    GameStage&, const std::shared_ptr<Velmora::SceneContext>&,
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>&)>;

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
        const std::shared_ptr<Velmora::SceneContext> shell =
            Velmora::SceneContext::Create(stage.Root(), stage.Services());
        if (shell == nullptr)
        {
            state.SkipWithError("the scene context cannot load its layers: build velmora_resources");
            return;
        }
        const auto loader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*shell->nodeLoader);
        const std::function<kiln::Node*(const kiln::Vec2&)> open = make(stage, shell, loader);
        const kiln::Vec2 size(stage.Root()->getContentSize());
        stage.Run();
        stage.Step(0.0f);
        kiln::RefPtr<kiln::Node> warm(open(size));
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

} // namespace velmora::bench
