// The game's list while the player scrolls through 1,000 pooled rows: one frame (a move of the content,
// the rows updated, the scene drawn and waited for) on Mesa headless at the phone sizes 1242 x 2688 and
// 828 x 1792; the row update of one move alone on the recording device, with the allocations it makes
// once the pool is warm (the list and the pool allocate nothing then; what remains is the engine's copy of
// a row's component list as the row enters or leaves the scene, the row carrying its pool tag); and the
// marker search over a tree of 10,000 nodes. The labels give the machine's cores and LP_NUM_THREADS
// (Mesa's rasterizer threads).
#include "bench/support/CountingAllocator.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "framework/Kiln/Component.h"
#include "game/Kiln/List.h"
#include "game/Kiln/Marker.h"
#include "game/Kiln/NodeCache.h"
#include "platform/metal/Metal.h"
#include "platform/metal/Recording.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace
{

using Velmora::Kiln::List;
using Velmora::Kiln::NodeCache;

bool UseDevice(std::shared_ptr<platform::metal::Device> device, std::size_t width, std::size_t height)
{
    kiln::backend::Device::destroyInstance();
    if (!device)
        return false;
    auto layer = platform::metal::MetalLayer::create();
    layer->setDevice(std::move(device));
    layer->setDrawableSize({width, height});
    kiln::backend::DeviceMTL::setCAMetalLayer(layer);
    return kiln::backend::Device::getInstance() != nullptr;
}

// Rows of 180 points in four colours, made through a pool as the game's sources do.
class PooledRows : public Velmora::Kiln::IListItemsSource
{
public:
    int GetCount() override { return 1000; }
    kiln::ui::Widget* CreateItem(int index, float width) override
    {
        kiln::ui::Layout* row = pool_->Take();
        if (row == nullptr)
        {
            row = kiln::ui::Layout::create();
            row->setBackgroundColorType(kiln::ui::Layout::BackgroundColorType::SOLID);
            NodeCache<kiln::ui::Layout>::Register(pool_, row);
        }
        static const kiln::Color3B colours[] = {{220, 50, 50}, {50, 200, 70}, {60, 80, 230}, {240, 210, 40}};
        row->setBackgroundColor(colours[index % 4]);
        row->setContentSize(kiln::Size(width, 180.0f));
        return row;
    }
    void ReleaseItem(kiln::ui::Widget* item, int) override { NodeCache<kiln::Node>::Recycle(item); }
    float GetHeight(int from, int to) override { return 192.0f * static_cast<float>(to - from); }

private:
    std::shared_ptr<NodeCache<kiln::ui::Layout>> pool_ = std::make_shared<NodeCache<kiln::ui::Layout>>();
};

// A running scene of the screen's size holding a full-screen list (spacing 12) over the rows.
class ListStage
{
public:
    ListStage(float width, float height, bool scissor = false)
    {
        kiln::Director::setExitHandler([](int) {});
        director_ = kiln::Director::getInstance();
        auto view = kiln::RefPtr<kiln::GLView>::adopt(new kiln::GLView());
        view->setFrameSize(width, height);
        view->setDesignResolutionSize(width, height, static_cast<int>(kiln::ResolutionPolicy::STRETCH));
        director_->setGLView(view.get());
        director_->setProjection(kiln::Director::Projection::_2D);
        scene_ = kiln::RefPtr<kiln::Scene>(kiln::Scene::create());
        list_ = List::Create(std::make_shared<PooledRows>());
        list_->setContentSize(kiln::Size(width, height));
        list_->SetSpacing(12.0f);
        kiln::ui::ScrollView* scroll = kiln::ui::ScrollView::create();
        scroll->setName("Scroll");
        scroll->setDirection(kiln::ui::ScrollView::Direction::VERTICAL);
        if (scissor)
            scroll->setClippingType(kiln::ui::Layout::ClippingType::SCISSOR);
        list_->addChild(scroll);
        scene_->addChild(list_);
        QethGames::Kiln::RunLoadPass(list_);
        QethGames::Kiln::RunLayoutPass(list_);
        scene_->onEnter();
        scene_->onEnterTransitionFinished();
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    ~ListStage()
    {
        scene_->onExit();
        scene_ = nullptr;
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        kiln::Director::destroyInstance();
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // Moves the content by 37 points, down the list and back up at its ends.
    void Move()
    {
        if (list_->GetFirstIndex() > 950)
            step_ = -37.0f;
        else if (list_->GetFirstIndex() == 0 && step_ < 0.0f)
            step_ = 37.0f;
        kiln::ui::ScrollView* scroll = list_->GetScrollView();
        scroll->setInnerContainerPosition(scroll->getInnerContainerPosition() + kiln::Vec2(0.0f, step_));
    }

    // One frame of the scroll view's own automatic scrolling, ten seconds from one end of its container
    // to the other (a container shift stops it; it starts again on the next frame).
    void AutoScroll()
    {
        kiln::ui::ScrollView* scroll = list_->GetScrollView();
        if (!scroll->isAutoScrolling())
        {
            if (list_->GetFirstIndex() > 950)
                towardsEnd_ = false;
            else if (list_->GetFirstIndex() == 0)
                towardsEnd_ = true;
            scroll->scrollToPercentVertical(towardsEnd_ ? 100.0f : 0.0f, 10.0f, false);
        }
        director_->getScheduler()->update(1.0f / 60.0f);
    }

    void Draw()
    {
        kiln::Renderer* renderer = director_->getRenderer();
        renderer->beginFrame();
        renderer->clear(kiln::backend::TargetBufferFlags::ALL, kiln::Color4F(0, 0, 0, 1), 1, 0, -10000);
        scene_->render(renderer, kiln::Mat4::IDENTITY, nullptr);
        renderer->render();
        renderer->endFrame();
    }

    List* GetList() const { return list_; }

private:
    kiln::Director* director_ = nullptr;
    kiln::RefPtr<kiln::Scene> scene_;
    List* list_ = nullptr;
    float step_ = 37.0f;
    bool towardsEnd_ = true;
};

void WaitForTheDevice()
{
    auto* device = static_cast<kiln::backend::DeviceMTL*>(kiln::backend::Device::getInstance());
    std::shared_ptr<platform::metal::CommandBuffer> empty = device->getMTLCommandQueue()->commandBuffer();
    empty->commit();
    empty->waitUntilCompleted();
}

std::string MachineLabel(std::size_t width, std::size_t height)
{
    const char* threads = std::getenv("LP_NUM_THREADS");
    return "cores=" + std::to_string(std::thread::hardware_concurrency()) +
           " LP_NUM_THREADS=" + (threads != nullptr ? threads : "default") + ", " + std::to_string(width) +
           "x" + std::to_string(height);
}

void BM_ListScrollFrameMesa(benchmark::State& state)
{
    const auto width = static_cast<std::size_t>(state.range(0));
    const auto height = static_cast<std::size_t>(state.range(1));
    if (!UseDevice(platform::metal::createOpenGLDevice(), width, height))
    {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    {
        ListStage stage(static_cast<float>(width), static_cast<float>(height), state.range(2) != 0);
        stage.Draw(); // warm-up: pipelines and attachments
        WaitForTheDevice();
        for (auto _ : state)
        {
            stage.AutoScroll();
            stage.Draw();
            WaitForTheDevice();
            kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        }
        state.counters["rows"] = stage.GetList()->GetCreatedCount();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(MachineLabel(width, height) + (state.range(2) != 0 ? ", scissor clip" : ", stencil clip"));
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_ListScrollFrameMesa)
    ->Args({1242, 2688, 0})
    ->Args({1242, 2688, 1})
    ->Args({828, 1792, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same frames with the list hidden: what clearing and presenting the screen cost on this machine.
void BM_EmptyFrameMesa(benchmark::State& state)
{
    const auto width = static_cast<std::size_t>(state.range(0));
    const auto height = static_cast<std::size_t>(state.range(1));
    if (!UseDevice(platform::metal::createOpenGLDevice(), width, height))
    {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    {
        ListStage stage(static_cast<float>(width), static_cast<float>(height));
        stage.GetList()->setVisible(false);
        stage.Draw();
        WaitForTheDevice();
        for (auto _ : state)
        {
            stage.Draw();
            WaitForTheDevice();
        }
    }
    state.SetLabel(MachineLabel(width, height));
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_EmptyFrameMesa)->Args({1242, 2688})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListUpdatePerMove(benchmark::State& state)
{
    if (!UseDevice(platform::metal::createRecordingDevice(), 1242, 2688))
    {
        state.SkipWithError("no recording device");
        return;
    }
    {
        ListStage stage(1242.0f, 2688.0f);
        // Warm-up: down the whole list and back, so that the pool and every vector reached their size.
        for (int i = 0; i < 12000; ++i)
        {
            stage.Move();
            kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        }
        const long long before = CountedAllocations();
        for (auto _ : state)
        {
            stage.Move();
            kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        }
        state.counters["allocs/move"] =
            static_cast<double>(CountedAllocations() - before) / static_cast<double>(state.iterations());
        state.counters["rows"] = stage.GetList()->GetCreatedCount();
    }
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_ListUpdatePerMove)->Unit(benchmark::kMicrosecond);

// 100 panels of 99 plain nodes each under one root (10,000 nodes); every panel's tenth node carries a
// marker without the wanted name, and only the last node of the last panel has it.
void BM_FindMarkedNode10000(benchmark::State& state)
{
    if (!UseDevice(platform::metal::createRecordingDevice(), 64, 64))
    {
        state.SkipWithError("no recording device");
        return;
    }
    kiln::Director::setExitHandler([](int) {});
    (void)kiln::Director::getInstance();
    {
        kiln::RefPtr<kiln::Node> root(kiln::Node::create());
        kiln::Node* target = nullptr;
        for (int p = 0; p < 100; ++p)
        {
            kiln::Node* panel = kiln::Node::create();
            root->addChild(panel);
            for (int c = 0; c < 99; ++c)
            {
                kiln::Node* node = kiln::Node::create();
                if (c == 9)
                    (void)node->addComponent(Velmora::Kiln::Marker::Create({"Button", "Shop"}));
                panel->addChild(node);
                target = node;
            }
        }
        (void)target->addComponent(Velmora::Kiln::Marker::Create({"TutorHighlight", "Button"}));
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        const std::vector<std::string_view> wanted{"TutorHighlight", "Button"};
        for (auto _ : state)
            benchmark::DoNotOptimize(Velmora::Kiln::FindMarkedNode(root.get(), wanted));
        state.counters["nodes"] = 10000;
    }
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    kiln::Director::destroyInstance();
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_FindMarkedNode10000)->Unit(benchmark::kMicrosecond);

} // namespace
