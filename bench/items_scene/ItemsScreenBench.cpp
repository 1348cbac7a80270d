// The items screens on the built bundle at the phone's surface (1242 x 2688 pixels, design width 828):
// opening the Food and the Job screen (layout load, the row and list bindings over a stand-in of the
// model, the load and layout passes; no drawing), a row made fresh against one taken from the pool, and
// a frame of the Food list scrolling, drawn by Mesa. The labels give the machine's cores and
// LP_NUM_THREADS (Mesa's rasterizer threads).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/DeviceSupport.h"
#include "bench/support/GameStage.h"
#include "bench/support/ScreenOpening.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Device.h"
#include "engine/ui/ScrollView.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Application/ApplicationContext.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/ItemFactory.h"
#include "game/ItemsScene/ItemsLayerFactory.h"
#include "game/Kiln/NodeCache.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "platform/metal/Recording.h"
#include "tests/game/ItemsScene/GameContextTestSupport.h"

namespace
{

using Velmora::ItemCategory;

// The Food or the Job screen's layer factory over a stand-in of the model.
velmora::bench::ScreenMaker ItemsScreen(ItemCategory category)
{
    return [category](velmora::bench::GameStage& stage, const std::shared_ptr<Velmora::SceneContext>& shell,
                      const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
    {
        auto screen = std::make_shared<Velmora::ItemsScene::ApplicationContext>(stage.Services());
        auto game = std::make_shared<Velmora::Testing::FakeGameContext>(screen);
        auto cache = std::make_shared<Velmora::ItemsScene::Cache>();
        // The factory is made at every opening, as the screen's transfer makes it.
        return [shell, game, cache, loader, category](const kiln::Vec2& size)
        {
            const Velmora::ItemsScene::ItemsLayerFactory factory(shell, nullptr, game, nullptr, cache, loader,
                                                                 category, {});
            return factory.Create(size);
        };
    };
}

void BM_OpenItemsScreen(benchmark::State& state)
{
    const auto category = static_cast<ItemCategory>(state.range(0));
    velmora::bench::OpenRepeatedly(state, ItemsScreen(category));
    state.SetLabel(category == ItemCategory::Job ? "Job" : "Food");
}
BENCHMARK(BM_OpenItemsScreen)
    ->Arg(static_cast<int>(ItemCategory::Food))
    ->Arg(static_cast<int>(ItemCategory::Job))
    ->Unit(benchmark::kMillisecond);

// A food row made from its layout each time (0), or taken from the pool it went back to (1).
void BM_ItemRowCreate(benchmark::State& state)
{
    const bool pooled = state.range(0) == 1;
    if (!velmora::bench::useDevice(platform::metal::createRecordingDevice()))
    {
        state.SkipWithError("no recording device");
        return;
    }
    {
        velmora::bench::GameStage stage(static_cast<float>(velmora::bench::kPhoneWidth),
                                        static_cast<float>(velmora::bench::kPhoneHeight), VELMORA_BUNDLE_DIR);
        std::shared_ptr<Velmora::SceneContext> shell;
        const auto loader = velmora::bench::ScreenLoader(stage, shell);
        if (loader == nullptr)
        {
            state.SkipWithError("the scene context cannot load its layers: build velmora_resources");
            return;
        }
        stage.Run();
        stage.Step(0.0f);
        auto game = std::make_shared<Velmora::Testing::FakeGameContext>(
            std::make_shared<Velmora::ItemsScene::ApplicationContext>(stage.Services()));
        const Velmora::ItemsScene::ItemFactory rows(
            game, stage.Services()->settings->library, nullptr, loader, {},
            [](bool advertising, std::optional<ItemCategory> row) {
                return Velmora::ItemsScene::ItemsLayerFactory::GetRowLayout(ItemCategory::Food, advertising,
                                                                            row);
            });
        auto pool = std::make_shared<Velmora::Kiln::NodeCache<kiln::Node>>();
        kiln::RefPtr<kiln::Node> warm(rows.Create("Food3", 828.0f));
        if (warm == nullptr)
        {
            state.SkipWithError("no row layout: build velmora_resources");
            return;
        }
        if (pooled)
        {
            Velmora::Kiln::NodeCache<kiln::Node>::Register(pool, warm.get());
            Velmora::Kiln::NodeCache<kiln::Node>::Recycle(warm.get());
        }
        for (auto _ : state)
        {
            kiln::Node* row = pooled ? pool->Take() : rows.Create("Food3", 828.0f);
            benchmark::DoNotOptimize(row);
            if (pooled && row != nullptr)
                Velmora::Kiln::NodeCache<kiln::Node>::Recycle(row);
        }
    }
    state.SetLabel(pooled ? "pooled" : "fresh");
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_ItemRowCreate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame (1/60 s of timelines and actions, the screen drawn and waited for) of the Food screen whose
// list scrolls a little every frame, rows coming in and going back to the pool.
void BM_ItemsListFrameMesa(benchmark::State& state)
{
    const velmora::bench::ScreenSurface surface{true, static_cast<std::size_t>(state.range(0)),
                                                static_cast<std::size_t>(state.range(1))};
    velmora::bench::OnOpenScreen(
        state, ItemsScreen(ItemCategory::Food), surface,
        velmora::bench::ScrollingFrames(state, "no items list: build velmora_resources"));
}
BENCHMARK(BM_ItemsListFrameMesa)->Args({1242, 2688})->Unit(benchmark::kMillisecond);

} // namespace
