// The main tutorial's overlays on the built bundle's main screen at the phone's surface (1242 x 2688
// pixels, design width 828): opening the screen with its tutorial layer and dialog tutorial layer (layout
// loads, bindings, load and layout passes; no drawing), a frame drawn by Mesa (also at 828 x 1792) with the
// shadow's window on a button, the highlighter drawing it again, the pointer and a message, and the
// marker search over trees of 1,000 and 5,000 nodes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/DeviceSupport.h"
#include "bench/support/GameStage.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Device.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/Marker.h"
#include "game/MainScene/Context.h"
#include "game/SceneContext/SceneContext.h"
#include "game/TutorialV3/Layer.h"
#include "game/TutorialV3/OverlayNodes.h"
#include "platform/metal/Recording.h"
#include "tests/game/MainScene/FakeContext.h"

namespace
{

constexpr const char* kMainLayout = "Scenes/MainScene/Layer.ksb";

class TutorialStage
{
public:
    TutorialStage(float width, float height) : stage_(width, height, VELMORA_BUNDLE_DIR)
    {
        shell_ = Velmora::SceneContext::Create(stage_.Root(), stage_.Services());
        if (shell_ == nullptr)
            return;
        loader_ = std::make_shared<QethGames::KilnStudio::NodeLoader>(*shell_->nodeLoader);
        context_ = std::make_shared<Velmora::MainScene::Testing::FakeContext>(stage_.Services());
        (void)Velmora::MainScene::Context::BindNodeLoader(context_, shell_->animationContext, loader_);
        tutorialLoader_ = std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader_);
        texts_ = std::make_shared<Velmora::TutorialV3::OverlayContext>();
        const std::shared_ptr<Velmora::Text::Localization> localization =
            stage_.Services()->text->GetLocalization();
        texts_->localization = localization;
        texts_->details =
            std::make_shared<const Velmora::Text::TextDictionary>(localization->GetMap("TutorialV3Details"));
        texts_->portrait = QethGames::Utils::Value<Velmora::Portrait>(Velmora::Portrait{});
        tutorialLoader_->RegisterHandler("ScriptManagerComponent",
                                         [](kiln::Node*, std::string_view, std::string_view) {});
        Velmora::TutorialV3::BindOverlayNodes(tutorialLoader_, texts_, shell_);
        stage_.Run();
        stage_.Step(0.0f);
    }

    bool Ready() const { return shell_ != nullptr; }

    // The main screen with its tutorial layer (borrowed through the screen); null when a layout is missing.
    kiln::Node* Open(Velmora::TutorialV3::Layer** layer = nullptr) const
    {
        const kiln::Vec2 size(stage_.Root()->getContentSize());
        kiln::Node* screen = loader_->Create(kMainLayout, size);
        if (screen == nullptr)
            return nullptr;
        Velmora::TutorialV3::Layer* added =
            Velmora::TutorialV3::AddOverlays(*tutorialLoader_, shell_, screen, size);
        if (layer != nullptr)
            *layer = added;
        return added != nullptr ? screen : nullptr;
    }
    kiln::Node* Root() const { return stage_.Root(); }
    void Step(float seconds) { stage_.Step(seconds); }
    void Draw() { stage_.Draw(); }

private:
    velmora::bench::GameStage stage_;
    std::shared_ptr<Velmora::SceneContext> shell_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> tutorialLoader_;
    std::shared_ptr<Velmora::MainScene::Testing::FakeContext> context_;
    std::shared_ptr<Velmora::TutorialV3::OverlayContext> texts_;
};

void BM_OpenMainScreenWithTutorial(benchmark::State& state)
{
    if (!velmora::bench::useDevice(platform::metal::createRecordingDevice()))
    {
        state.SkipWithError("no recording device");
        return;
    }
    {
        TutorialStage stage(static_cast<float>(velmora::bench::kPhoneWidth),
                            static_cast<float>(velmora::bench::kPhoneHeight));
        // Warm: the layout files, the sheets and the fonts are cached by the first opening.
        kiln::RefPtr<kiln::Node> warm(stage.Ready() ? stage.Open() : nullptr);
        if (warm == nullptr)
        {
            state.SkipWithError("no main or tutorial layout: build velmora_resources");
            return;
        }
        warm = nullptr;
        stage.Step(0.0f);
        for (auto _ : state)
        {
            kiln::RefPtr<kiln::Node> screen(stage.Open());
            benchmark::DoNotOptimize(screen.get());
            state.PauseTiming();
            screen = nullptr;
            stage.Step(0.0f);
            state.ResumeTiming();
        }
    }
    state.SetLabel(velmora::bench::softwareRendererLabel());
    kiln::backend::Device::destroyInstance();
}
BENCHMARK(BM_OpenMainScreenWithTutorial)->Unit(benchmark::kMillisecond);

// A frame (1/60 s of timelines and actions, drawn and waited for) with the job button highlighted, the
// pointer nodding below it and a message at the bottom.
void BM_TutorialFrameMesa(benchmark::State& state)
{
    const auto width = static_cast<std::size_t>(state.range(0));
    const auto height = static_cast<std::size_t>(state.range(1));
    if (!velmora::bench::useDevice(platform::metal::createOpenGLDevice(), width, height))
    {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    {
        TutorialStage stage(static_cast<float>(width), static_cast<float>(height));
        Velmora::TutorialV3::Layer* layer = nullptr;
        kiln::Node* screen = stage.Ready() ? stage.Open(&layer) : nullptr;
        kiln::Node* button =
            screen != nullptr ? QethGames::Kiln::FindNode(screen, "JobSceneButton") : nullptr;
        if (button == nullptr)
        {
            state.SkipWithError("no main or tutorial layout: build velmora_resources");
            return;
        }
        stage.Root()->addChild(screen);
        layer->Highlight(button);
        layer->SetPointer(button, Velmora::TutorialV3::PointerEdge::Bottom);
        layer->ShowMessage("Job1Get.1", Velmora::TutorialV3::MsgPosition::Bottom,
                           Velmora::TutorialV3::MessageType::Left,
                           Velmora::TutorialV3::MessageBtnStyle::Confirm);
        stage.Step(0.5f);
        stage.Draw(); // warm-up: pipelines and attachments
        velmora::bench::waitForTheDevice();
        for (auto _ : state)
        {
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
BENCHMARK(BM_TutorialFrameMesa)
    ->Args({1242, 2688})
    ->Args({828, 1792})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A tree of `count` nodes, ten children a node, every tenth marked with a screen's usual markers and the
// one searched for last in pre-order.
void BM_FindMarkedNode(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    kiln::RefPtr<kiln::Node> root(kiln::Node::create());
    std::vector<kiln::Node*> nodes{root.get()};
    for (int i = 1; i < count; ++i)
    {
        kiln::Node* node = kiln::Node::create();
        nodes[static_cast<std::size_t>((i - 1) / 10)]->addChild(node);
        nodes.push_back(node);
        if (i % 10 == 0)
            node->addComponent(
                Velmora::Kiln::Marker::Create({"Tutorial", "Control", "Item" + std::to_string(i)}));
    }
    kiln::Node* last = root.get();
    while (!last->getChildren().empty())
        last = last->getChildren().back();
    last->addComponent(Velmora::Kiln::Marker::Create({"Tutorial", "Control", "Food"}));
    const std::vector<std::string_view> wanted{"Tutorial", "Control", "Food"};
    for (auto _ : state)
        benchmark::DoNotOptimize(Velmora::Kiln::FindMarkedNode(root.get(), wanted));
}
BENCHMARK(BM_FindMarkedNode)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
