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
#include "game/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "platform/metal/Recording.h"
#include "tests/game/ItemsScene/GameContextTestSupport.h"

namespace
{

using Velmora::ItemCategory;

// The game stage with the scene context's loader, the items screen's objects over a stand-in model, and
// a layer factory per category asked for.
class ItemsStage
{
public:
    ItemsStage(float width, float height) : stage_(width, height, VELMORA_BUNDLE_DIR)
    {
        shell_ = Velmora::SceneContext::Create(stage_.Root(), stage_.Services());
        if (shell_ == nullptr)
            return;
        loader_ = std::make_shared<QethGames::KilnStudio::NodeLoader>(*shell_->nodeLoader);
        screen_ = std::make_shared<Velmora::ItemsScene::ApplicationContext>(stage_.Services());
        game_ = std::make_shared<Velmora::Testing::FakeGameContext>(screen_);
        stage_.Run();
        stage_.Step(0.0f);
    }

    bool Ready() const { return shell_ != nullptr; }

    kiln::Node* Open(ItemCategory category) const
    {
        const Velmora::ItemsScene::ItemsLayerFactory factory(shell_, nullptr, game_, nullptr, cache_, loader_,
                                                             category, {});
        return factory.Create(kiln::Vec2(stage_.Root()->getContentSize()));
    }
    Velmora::ItemsScene::ItemFactory Rows(ItemCategory category) const
    {
        return Velmora::ItemsScene::ItemFactory(
            game_, stage_.Services()->settings->library, nullptr, loader_, {},
            [category](bool advertising, std::optional<ItemCategory> row)
            { return Velmora::ItemsScene::ItemsLayerFactory::GetRowLayout(category, advertising, row); });
    }
    kiln::Node* Root() const { return stage_.Root(); }
    void Step(float seconds) { stage_.Step(seconds); }
    void Draw() { stage_.Draw(); }

private:
    velmora::bench::GameStage stage_;
    std::shared_ptr<Velmora::SceneContext> shell_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Velmora::ItemsScene::ApplicationContext> screen_;
    std::shared_ptr<Velmora::Testing::FakeGameContext> game_;
    std::shared_ptr<Velmora::ItemsScene::Cache> cache_ = std::make_shared<Velmora::ItemsScene::Cache>();
};

bool UseRecordingDevice(benchmark::State& state)
{
    if (velmora::bench::useDevice(platform::metal::createRecordingDevice()))
        return true;
    state.SkipWithError("no recording device");
    return false;
}

void BM_OpenItemsScreen(benchmark::State& state)
{
    const auto category = static_cast<ItemCategory>(state.range(0));
    if (!UseRecordingDevice(state))
        return;
    {
        ItemsStage stage(static_cast<float>(velmora::bench::kPhoneWidth),
                         static_cast<float>(velmora::bench::kPhoneHeight));
        // Warm: the layout files, the sheets and the fonts are cached by the first opening.
        kiln::RefPtr<kiln::Node> warm(stage.Ready() ? stage.Open(category) : nullptr);
        if (warm == nullptr)
        {
            state.SkipWithError("no items layout: build velmora_resources");
            return;
        }
        warm = nullptr;
        stage.Step(0.0f);
        for (auto _ : state)
        {
            kiln::RefPtr<kiln::Node> screen(stage.Open(category));
            benchmark::DoNotOptimize(screen.get());
            state.PauseTiming();
            screen = nullptr;
            stage.Step(0.0f);
            state.ResumeTiming();
        }
    }
    state.SetLabel(category == ItemCategory::Job ? "Job" : "Food");
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_OpenItemsScreen)
    ->Arg(static_cast<int>(ItemCategory::Food))
    ->Arg(static_cast<int>(ItemCategory::Job))
    ->Unit(benchmark::kMillisecond);

// A food row made from its layout each time (0), or taken from the pool it went back to (1).
void BM_ItemRowCreate(benchmark::State& state)
{
    const bool pooled = state.range(0) == 1;
    if (!UseRecordingDevice(state))
        return;
    {
        ItemsStage stage(static_cast<float>(velmora::bench::kPhoneWidth),
                         static_cast<float>(velmora::bench::kPhoneHeight));
        if (!stage.Ready())
        {
            state.SkipWithError("the scene context cannot load its layers: build velmora_resources");
            return;
        }
        const Velmora::ItemsScene::ItemFactory rows = stage.Rows(ItemCategory::Food);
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
    const auto width = static_cast<std::size_t>(state.range(0));
    const auto height = static_cast<std::size_t>(state.range(1));
    if (!velmora::bench::useDevice(platform::metal::createOpenGLDevice(), width, height))
    {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    {
        ItemsStage stage(static_cast<float>(width), static_cast<float>(height));
        kiln::Node* screen = stage.Ready() ? stage.Open(ItemCategory::Food) : nullptr;
        auto* scroll = dynamic_cast<kiln::ui::ScrollView*>(
            screen ? QethGames::Kiln::FindNode(screen, "Scroll") : nullptr);
        if (scroll == nullptr)
        {
            state.SkipWithError("no items layout: build velmora_resources");
            return;
        }
        stage.Root()->addChild(screen);
        stage.Step(1.0f / 60.0f);
        stage.Draw(); // warm-up: pipelines and attachments
        velmora::bench::waitForTheDevice();
        int frame = 0;
        for (auto _ : state)
        {
            // Down and back over 600 points.
            const float offset =
                static_cast<float>((frame++ % 120) < 60 ? frame % 60 : 60 - frame % 60) * 10.0f;
            kiln::Node* inner = scroll->getInnerContainer();
            inner->setPositionY(inner->getPositionY() + (offset > 300.0f ? -10.0f : 10.0f));
            stage.Step(1.0f / 60.0f);
            stage.Draw();
            velmora::bench::waitForTheDevice();
        }
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(velmora::bench::softwareRendererLabel(width, height));
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_ItemsListFrameMesa)->Args({1242, 2688})->Unit(benchmark::kMillisecond);

} // namespace
