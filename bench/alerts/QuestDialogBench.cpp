// A frame of the quest dialog on the built bundle at the phone's surface (1242 x 2688 pixels), drawn by
// Mesa's software renderer with 8 threads unless LP_NUM_THREADS says otherwise: a new game's quests over
// the built-in tables, two of them achieved so their collect buttons show, 1/60 s of timelines and the
// frame drawn and waited for.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/ScreenOpening.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Application/ApplicationContext.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/PredicateFactory.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/QuestDialog/Context.h"
#include "game/QuestDialog/LayerFactory.h"
#include "game/QuestDialog/Quest.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Settings/SettingsContext.h"

namespace
{

using namespace Velmora;
using Loader = std::shared_ptr<QethGames::KilnStudio::NodeLoader>;

// The quests of a new game over the built-in tables, and what they stand on.
struct QuestGame
{
    explicit QuestGame(const std::shared_ptr<TextContext>& text)
    {
        tables->balance = std::make_shared<Settings::Balance>(Settings::kBuiltIn);
        tables->library = std::make_shared<Settings::Library>(*tables->balance, *tables->towers);
        application = std::make_shared<Game::ApplicationContext>(tables, std::make_shared<RemoteCalendar>());
        game = std::make_shared<Game::Context>(application, nullptr,
                                               application->GetSettings()->CreateState({0, 0, 2024}));
        predicates = std::make_shared<Game::PredicateFactory>(
            game->balance, game->lifeTime, game->education, game->propertyManager, game->welfare,
            game->experience, game->scheduler, game->calendar, game->businessManager);
        quests = std::make_shared<QuestDialog::Context>(tables, text, game, predicates,
                                                        std::make_shared<QuestDialog::State>());
        for (const char* id : {"Quest2", "Quest3"})
            if (const auto quest = quests->FindQuest(id))
                quest->SetAchieved(true);
    }

    std::shared_ptr<SettingsContext> tables = std::make_shared<SettingsContext>();
    std::shared_ptr<Game::ApplicationContext> application;
    std::shared_ptr<Game::Context> game;
    std::shared_ptr<Game::PredicateFactory> predicates;
    std::shared_ptr<QuestDialog::Context> quests;
};

velmora::bench::ScreenOpener QuestDialog(velmora::bench::GameStage& stage,
                                         const std::shared_ptr<SceneContext>& shell, const Loader& loader)
{
    auto play = std::make_shared<QuestGame>(stage.Services()->text);
    auto factory = std::make_shared<QuestDialog::LayerFactory>(
        play->quests, shell->presenter, loader, [](Scene::Location) {}, "Jordan", shell,
        stage.Services()->text);
    return [play, factory](const kiln::Vec2& size) { return factory->Create(size); };
}

void BM_QuestDialogFrameMesa(benchmark::State& state)
{
    setenv("LP_NUM_THREADS", "8", 0);
    bool checked = false;
    velmora::bench::OnOpenScreen(state, QuestDialog, {true},
                                 [&state, &checked](velmora::bench::GameStage& stage, kiln::Node* screen)
                                 {
                                     if (!checked)
                                     {
                                         checked = true;
                                         // The list's rows, not an empty layer.
                                         if (QethGames::Kiln::FindNode(screen, "QuestItem") == nullptr ||
                                             QethGames::Kiln::FindNode(screen, "GarageQuestItem") == nullptr)
                                             state.SkipWithError("the quest dialog shows no quests");
                                     }
                                     velmora::bench::DrawFrame(stage);
                                 });
}
BENCHMARK(BM_QuestDialogFrameMesa)->Unit(benchmark::kMillisecond);

} // namespace
