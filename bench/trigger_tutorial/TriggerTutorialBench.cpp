// The triggered tutorials' costs: a game day ticked with the tutorials bound to the model against one
// without; the marker searches their scripts run over trees of 1,000 and 5,000 nodes; the saves of a
// scripted minute of play, each request written against those of a frame coalesced into one; and the
// notification chain of finishing every stage at once, heard by the triggers and by frozen lists.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/SaveFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/ScrollView.h"
#include "framework/Kiln/Component.h"
#include "game/FullVersion/GameFactory.h"
#include "game/Game/Context.h"
#include "game/Game/Loop.h"
#include "game/Game/Settings.h"
#include "game/Game/TurnPerformer.h"
#include "game/Kiln/IListItemsSource.h"
#include "game/Kiln/List.h"
#include "game/Kiln/Marker.h"
#include "game/Kiln/StackLayer.h"
#include "game/Scene/Stack.h"
#include "game/Storage/Saver.h"
#include "game/TriggerTutorial/CoalescedSave.h"
#include "game/TriggerTutorial/Components.h"
#include "game/TriggerTutorial/Context.h"
#include "game/TriggerTutorial/Progress.h"
#include "game/TriggerTutorial/State.h"
#include "tests/game/TriggerTutorial/ManualScheduler.h"

namespace
{

using namespace Velmora;
using TriggerTutorial::Stage;

// An empty scene stack: no screen is on top, so no trigger holds.
struct IdleStack
{
    kiln::RefPtr<Kiln::LoadableStackLayer> layer{Kiln::LoadableStackLayer::create()};
    std::shared_ptr<Scene::Stack> stack = std::make_shared<Scene::Stack>(layer.get());
};

std::shared_ptr<Game::Context> NewLife(const Bench::SaveFixture& fixture)
{
    auto game = std::make_shared<Game::Context>(fixture.model, nullptr,
                                                fixture.model->GetSettings()->CreateState(Date{0, 0, 2025}));
    for (const char* name : {"Job1.1", "Food1", "Clothes1", "Accommodation1"})
        game->turnPerformer->Perform(name);
    return game;
}

// A year of days, with (1) or without (0) the triggered tutorials bound: their progress on the model,
// their triggers on its businesses, inventory and garage.
void BM_DayTick(benchmark::State& state)
{
    const bool bound = state.range(0) != 0;
    Bench::SaveFixture fixture;
    const IdleStack scenes;
    long long days = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::shared_ptr<Game::Context> game = NewLife(fixture);
        std::shared_ptr<TriggerTutorial::Context> tutorials;
        if (bound)
        {
            tutorials = std::make_shared<TriggerTutorial::Context>(
                scenes.stack, game, nullptr, nullptr, std::make_shared<TriggerTutorial::State>());
            game->triggerTutorialProgress = tutorials->GetProgress();
        }
        state.ResumeTiming();
        for (int day = 0; day < 365 && !game->loop->IsFinished(); ++day, ++days)
            game->loop->Tick();
        state.PauseTiming();
        tutorials.reset();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["ns/day"] = benchmark::Counter(static_cast<double>(days),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DayTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A list of rows as the business and transport lists build them: `count` nodes in rows of ten, each row
// marked as a business row with a hidden sell button among its parts. The row the business tutorial looks
// for is the last, and only the last row's sell button is shown.
struct MarkedTree
{
    static constexpr int kRowSize = 10;

    explicit MarkedTree(int count) : root(kiln::Node::create())
    {
        kiln::Node* list = kiln::Node::create();
        root->addChild(list);
        const int rows = count / kRowSize;
        for (int r = 0; r < rows; ++r)
        {
            kiln::Node* row = kiln::Node::create();
            list->addChild(row);
            const std::string id = r + 1 == rows ? "Business_1" : "Business_" + std::to_string(r + 2);
            row->addComponent(Kiln::Marker::Create({"Tutorial", "Item", "Business" + id}));
            for (int part = 1; part < kRowSize; ++part)
            {
                kiln::Node* node = kiln::Node::create();
                row->addChild(node);
                if (part != kRowSize / 2)
                    continue;
                node->addComponent(Kiln::Marker::Create({"Item", "SellBtn"}));
                node->setVisible(r + 1 == rows);
            }
        }
    }

    kiln::RefPtr<kiln::Node> root;
};

void BM_FindTutorialRow(benchmark::State& state)
{
    const MarkedTree tree(static_cast<int>(state.range(0)));
    const std::vector<std::string_view> wanted{"Tutorial", "Item", "BusinessBusiness_1"};
    for (auto _ : state)
        benchmark::DoNotOptimize(Kiln::FindMarkedNode(tree.root.get(), wanted));
}
BENCHMARK(BM_FindTutorialRow)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The selling tutorial's choice: every sell button of the scene, the first one shown.
void BM_ChooseShownSellButton(benchmark::State& state)
{
    const MarkedTree tree(static_cast<int>(state.range(0)));
    std::vector<kiln::Node*> found;
    for (auto _ : state)
    {
        found.clear();
        Kiln::FindMarkedNodes(tree.root.get(), {"Item", "SellBtn"}, found);
        kiln::Node* chosen = nullptr;
        for (kiln::Node* node : found)
            if (node->isVisible())
            {
                chosen = node;
                break;
            }
        benchmark::DoNotOptimize(chosen);
    }
    if (found.empty())
        state.SkipWithError("no sell button in the tree");
}
BENCHMARK(BM_ChooseShownSellButton)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A scripted minute of play at 60 frames a second: every five seconds a tutorial moment asks for three
// saves in one frame (a stage finished, the re-evaluations of the transfer and the garage change), each
// written at once (0) or coalesced into one at the end of the frame (1). The saves write a real save file
// of one game.
void BM_SavesInAMinute(benchmark::State& state)
{
    const bool coalesced = state.range(0) != 0;
    Bench::SaveFixture fixture;
    const FullVersion::GameFactory factory(fixture.model->GetSettings(), nullptr, {});
    FullVersion::GameSettings player;
    player.name = "Ada";
    player.nameLanguage = "en";
    fixture.state->games.push_back(factory.Create(1, player, Date{0, 0, 2025}));
    Storage::Saver saver(fixture.serializer, fixture.state, nullptr, 60.0f, nullptr);
    auto scheduler = std::make_shared<TriggerTutorial::Testing::ManualScheduler>();
    long long saves = 0;
    TriggerTutorial::CoalescedSave save(coalesced ? scheduler : nullptr,
                                        [&]
                                        {
                                            ++saves;
                                            benchmark::DoNotOptimize(saver.Save());
                                        });
    long long minutes = 0;
    for (auto _ : state)
    {
        for (int frame = 0; frame < 60 * 60; ++frame)
        {
            if (frame % (5 * 60) == 0)
                for (int request = 0; request < 3; ++request)
                    save.Request();
            scheduler->Turn();
        }
        ++minutes;
    }
    state.counters["saves/min"] = static_cast<double>(saves) / static_cast<double>(minutes);
}
BENCHMARK(BM_SavesInAMinute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

class NoRows : public Kiln::IListItemsSource
{
public:
    int GetCount() override { return 0; }
    kiln::ui::Widget* CreateItem(int, float) override { return nullptr; }
};

// Every stage finished at once, as an older save's record marks them, while `lists` frozen lists, the
// script manager's triggers and the coalesced save listen to the progress.
void BM_FinishEveryStage(benchmark::State& state)
{
    Bench::SaveFixture fixture;
    const IdleStack scenes;
    const std::shared_ptr<Game::Context> game = NewLife(fixture);
    auto scheduler = std::make_shared<TriggerTutorial::Testing::ManualScheduler>();
    long long saves = 0;
    TriggerTutorial::CoalescedSave save(scheduler, [&saves] { ++saves; });
    for (auto _ : state)
    {
        state.PauseTiming();
        auto tutorials = std::make_shared<TriggerTutorial::Context>(
            scenes.stack, game, nullptr, nullptr, std::make_shared<TriggerTutorial::State>());
        tutorials->GetProgress()->SetSaveRequest([&save] { save.Request(); });
        std::vector<kiln::RefPtr<Kiln::List>> lists;
        for (int i = 0; i < state.range(0); ++i)
        {
            kiln::RefPtr<Kiln::List> list(Kiln::List::Create(std::make_shared<NoRows>()));
            kiln::ui::ScrollView* scroll = kiln::ui::ScrollView::create();
            scroll->setName("Scroll");
            list->addChild(scroll);
            list->addComponent(TriggerTutorial::TutorialListComponent::Create(tutorials));
            QethGames::Kiln::RunLoadPass(list.get());
            lists.push_back(list);
        }
        tutorials->GetProgress()->SetRunningStage(Stage::Business);
        state.ResumeTiming();
        for (Stage stage : TriggerTutorial::kAllStages)
            tutorials->GetProgress()->SetFinishState(stage);
        state.PauseTiming();
        scheduler->Turn();
        lists.clear();
        tutorials.reset();
        state.ResumeTiming();
    }
    state.counters["saves/finish"] = static_cast<double>(saves) / static_cast<double>(state.iterations());
}
// A fixed count: the set-up outside the timed part costs far more than the timed part.
BENCHMARK(BM_FinishEveryStage)->Arg(1)->Arg(10)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
