// The main tutorial's costs in play: a game day ticked with the tutorial bound to the model (its script
// manager re-evaluating on every change of the life) against one without; the saves of a scripted minute
// of play, each re-evaluation's save written at once against those of a frame coalesced into one; and
// the notification chain of finishing every stage at once, heard by the stage rules, the tutorial's end
// handlers and frozen lists.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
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
#include "game/Storage/Saver.h"
#include "game/Tutorial/MainTutorialState.h"
#include "game/TutorialV3/Context.h"
#include "game/TutorialV3/ListComponents.h"
#include "game/TutorialV3/Progress.h"

namespace
{

using namespace Velmora;
using TutorialV3::Stage;

std::shared_ptr<Game::Context> NewLife(const Bench::SaveFixture& fixture)
{
    auto game = std::make_shared<Game::Context>(fixture.model, nullptr,
                                                fixture.model->GetSettings()->CreateState(Date{0, 0, 2025}));
    for (const char* name : {"Job1.1", "Food1", "Clothes1", "Accommodation1"})
        game->turnPerformer->Perform(name);
    return game;
}

// A record whose stages before the daily bonus are finished: between stages the days go on, and the
// daily bonus waits for the main screen, which these lives never show.
std::shared_ptr<TutorialV3::State> BetweenStages()
{
    auto state = std::make_shared<TutorialV3::State>();
    for (Stage stage : TutorialV3::GetStageOrder())
    {
        if (stage == Stage::DailyBonus)
            break;
        state->SetFinished(stage, true);
    }
    return state;
}

// Saves asked for in a frame are written at its end, once.
struct FrameEnd
{
    std::vector<std::function<void()>> due;
    void Defer(std::function<void()> save) { due.push_back(std::move(save)); }
    void Turn()
    {
        std::vector<std::function<void()>> now = std::move(due);
        due.clear();
        for (const std::function<void()>& save : now)
            save();
    }
};

std::shared_ptr<TutorialV3::Context> Bind(const std::shared_ptr<Game::Context>& game,
                                          std::function<void()> save, FrameEnd* frames)
{
    TutorialV3::ScriptManager::Services services;
    services.game = game;
    services.save = std::move(save);
    if (frames != nullptr)
        services.deferSave = [frames](std::function<void()> due) { frames->Defer(std::move(due)); };
    auto tutorial = std::make_shared<TutorialV3::Context>(std::move(services), nullptr, BetweenStages());
    game->mainTutorialProgress = tutorial->GetProgress();
    tutorial->UpdateScripts();
    return tutorial;
}

// A year of days, with (1) or without (0) the main tutorial bound: its progress on the model, its script
// manager on the inventory, the jobs, welfare and experience, its saves coalesced to the frame's end.
void BM_MainTutorialDayTick(benchmark::State& state)
{
    const bool bound = state.range(0) != 0;
    Bench::SaveFixture fixture;
    FrameEnd frames;
    long long days = 0;
    long long saves = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::shared_ptr<Game::Context> game = NewLife(fixture);
        std::shared_ptr<TutorialV3::Context> tutorial;
        if (bound)
            tutorial = Bind(
                game, [&saves] { ++saves; }, &frames);
        state.ResumeTiming();
        for (int day = 0; day < 365 && !game->loop->IsFinished(); ++day, ++days)
        {
            game->loop->Tick();
            frames.Turn();
        }
        state.PauseTiming();
        tutorial.reset();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["ns/day"] = benchmark::Counter(static_cast<double>(days),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["saves/day"] = static_cast<double>(saves) / static_cast<double>(days);
}
BENCHMARK(BM_MainTutorialDayTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A scripted minute of play at 60 frames a second: every five seconds a tutorial moment re-evaluates the
// stages three times in one frame (a bought item, the dialog's closing, the transfer back), each save
// written at once (0) or coalesced into one at the end of the frame (1). The saves write a real save file
// of one game.
void BM_MainTutorialSavesInAMinute(benchmark::State& state)
{
    const bool coalesced = state.range(0) != 0;
    Bench::SaveFixture fixture;
    const FullVersion::GameFactory factory(fixture.model->GetSettings(), nullptr, {});
    FullVersion::GameSettings player;
    player.name = "Ada";
    player.nameLanguage = "en";
    fixture.state->games.push_back(factory.Create(1, player, Date{0, 0, 2025}));
    Storage::Saver saver(fixture.serializer, fixture.state, nullptr, 60.0f, nullptr);
    FrameEnd frames;
    long long saves = 0;
    const std::shared_ptr<Game::Context> game = NewLife(fixture);
    const std::shared_ptr<TutorialV3::Context> tutorial = Bind(
        game,
        [&]
        {
            ++saves;
            benchmark::DoNotOptimize(saver.Save());
        },
        coalesced ? &frames : nullptr);
    saves = 0;
    long long minutes = 0;
    for (auto _ : state)
    {
        for (int frame = 0; frame < 60 * 60; ++frame)
        {
            if (frame % (5 * 60) == 0)
                for (int change = 0; change < 3; ++change)
                    tutorial->UpdateScripts();
            frames.Turn();
        }
        ++minutes;
    }
    state.counters["saves/min"] = static_cast<double>(saves) / static_cast<double>(minutes);
}
BENCHMARK(BM_MainTutorialSavesInAMinute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

class NoRows : public Kiln::IListItemsSource
{
public:
    int GetCount() override { return 0; }
    kiln::ui::Widget* CreateItem(int, float) override { return nullptr; }
};

// The tester's "finish the tutorial": every stage finished at once while a stage runs, heard by the stage
// rules' values, the script manager, the loop's pause, the end handlers and `lists` frozen lists.
void BM_FinishAllMainStages(benchmark::State& state)
{
    Bench::SaveFixture fixture;
    const std::shared_ptr<Game::Context> game = NewLife(fixture);
    FrameEnd frames;
    long long saves = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        TutorialV3::ScriptManager::Services services;
        services.game = game;
        services.save = [&saves] { ++saves; };
        services.deferSave = [&frames](std::function<void()> due) { frames.Defer(std::move(due)); };
        auto tutorial = std::make_shared<TutorialV3::Context>(std::move(services), nullptr,
                                                              std::make_shared<TutorialV3::State>());
        tutorial->UpdateScripts();
        std::vector<kiln::RefPtr<Kiln::List>> lists;
        for (int i = 0; i < state.range(0); ++i)
        {
            kiln::RefPtr<Kiln::List> list(Kiln::List::Create(std::make_shared<NoRows>()));
            kiln::ui::ScrollView* scroll = kiln::ui::ScrollView::create();
            scroll->setName("Scroll");
            list->addChild(scroll);
            list->addComponent(TutorialV3::TutorialListComponent::Create(tutorial));
            QethGames::Kiln::RunLoadPass(list.get());
            lists.push_back(list);
        }
        state.ResumeTiming();
        tutorial->FinishAllStages();
        state.PauseTiming();
        frames.Turn();
        lists.clear();
        tutorial.reset();
        state.ResumeTiming();
    }
    state.counters["saves/finish"] = static_cast<double>(saves) / static_cast<double>(state.iterations());
}
// A fixed count: the set-up outside the timed part costs far more than the timed part.
BENCHMARK(BM_FinishAllMainStages)->Arg(1)->Arg(10)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
