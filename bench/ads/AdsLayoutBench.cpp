// The banner's layout components: a layout pass over panels that give up the banner's strip or move by
// its height, and the relayout that every panel's auto-layout runs when the banner shows.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/DirectorFixture.h"
#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/Component.h"
#include "game/Ads/AdsComponents.h"
#include "tests/game/Ads/AdsFakes.h"

namespace
{

using namespace Velmora;

// `count` panels under one root, every other one resized and the rest moved by the banner.
kiln::RefPtr<kiln::Node> Panels(const std::shared_ptr<Ads::IBanner>& banner, int count)
{
    const FullVersion::BannerHeight height = [](Ads::IBanner&) { return 150.0f; };
    kiln::RefPtr<kiln::Node> root(kiln::Node::create());
    root->setContentSize(kiln::Size(828.0f, 1792.0f));
    for (int i = 0; i < count; ++i)
    {
        kiln::Node* panel = kiln::Node::create();
        panel->setContentSize(kiln::Size(828.0f, 400.0f));
        if (i % 2 == 0)
            panel->addComponent(FullVersion::ResizeAccordingToAdsBanner::Create(banner, height));
        else
            panel->addComponent(FullVersion::MoveAccordingToAdsBanner::Create(banner, height, 10.0f));
        panel->addComponent(FullVersion::BannerAutoLayout::Create(banner, height));
        root->addChild(panel);
    }
    return root;
}

void BM_LayoutPassWithBannerPanels(benchmark::State& state)
{
    velmora::bench::setUpRecordingDirector();
    auto banner = std::make_shared<Ads::Testing::FakeBanner>();
    banner->visible = true;
    kiln::RefPtr<kiln::Node> root = Panels(banner, static_cast<int>(state.range(0)));
    for (auto _ : state)
        QethGames::Kiln::RunLayoutPass(root.get());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutPassWithBannerPanels)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_BannerShownRelayout(benchmark::State& state)
{
    velmora::bench::setUpRecordingDirector();
    auto banner = std::make_shared<Ads::Testing::FakeBanner>();
    kiln::RefPtr<kiln::Node> root = Panels(banner, static_cast<int>(state.range(0)));
    bool visible = false;
    for (auto _ : state)
    {
        visible = !visible;
        banner->visible = visible;
        for (Ads::IBannerHandler* handler : banner->handlers)
            handler->OnChangeVisibility(visible);
    }
}
BENCHMARK(BM_BannerShownRelayout)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
