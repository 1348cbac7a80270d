/*
 * Connects the analytics to one play-through and, separately, to its daily bonus. For each of the
 * two, a From function collects what the lookup can find and an Install overload then does the
 * binding. Absent analytics are no error: both Install overloads return an empty Refusal on every
 * path and simply bind or provide less. Within the first overload the listeners are completed
 * before they are given to the registrar.
 */
#include "game/Statistics/Install.h"

#include "game/DailyBonus/Context.h"
#include "game/DailyBonus/Install.h"
#include "game/Statistics/StatisticsContexts.h"

#include <utility>

#include "game/FullVersion/GameState.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Statistics/Context.h"
#include "game/Statistics/IGameReporter.h"
#include "game/Statistics/StatisticsAppListeners.h"
#include "game/Tutorial/IMainTutorialContext.h"
#include "game/WinGame/Victory.h"

namespace Velmora::Statistics
{

Services Services::From(FullVersion::ServiceLookup& from)
{
    // Filled in this order, so that the first one missing is the one named.
    const std::shared_ptr<SceneContext> scenes = from.Find<SceneContext>();
    (void)from.Need(scenes, "scenes");
    // The scenes may be null here, so the stack is read from them only when they exist; otherwise
    // a null pointer goes to Need under the name "stack".
    FullVersion::Required<Scene::Stack> stack = from.Need(scenes ? scenes->stack : nullptr, "stack");
    FullVersion::Required<Game::Context> game = from.Need<Game::Context>("game");
    const std::shared_ptr<FullVersion::GameState> record = from.Find<FullVersion::GameState>();
    // The braces fill Services by position, so this list must keep the order of the fields
    // declared there. A game without a record gets the number 0.
    return {from.Find<Context>(),
            std::move(stack),
            std::move(game),
            from.Find<Store::Queue>(),
            from.Find<DailyChallenge::TimedChallenge>(),
            from.Find<DepositScene::Context>(),
            record ? record->GetNumber() : 0,
            from.Find<TutorialV3::ITutorialContext>(),
            from.Find<WinGame::Context>()};
}

Refusal Install(const Services& services, Registrar& registrar)
{
    // Leaves before anything is bound, so the victory keeps whatever reporters it had and the
    // registrar receives nothing.
    if (services.statistics == nullptr)
        return {};
    auto listeners = std::make_shared<FullVersion::StatisticsGameContext>(
        services.statistics, FullVersion::StatisticsGameContext::Sources{
                                 services.stack, services.queue, services.game, services.dailyChallenge,
                                 services.deposits, services.gameNumber});
    // The tutorial's stages are reported only for a game whose tutorial still runs.
    if (services.tutorial != nullptr && services.tutorial->IsActive())
        listeners->BindTutorial(services.tutorial);
    if (services.victory != nullptr)
    {
        // GetGameReporter is called once, here, and the lambda keeps its result. It must not
        // capture services, which is only a reference to the caller's object and may be gone when
        // a step is reported.
        services.victory->SetEndGameReporter([reporter = services.statistics->GetGameReporter()](int step)
                                             { reporter->ReportEndGame(step); });
        // The count the caller passes is the analytics' own; the victory is the play-through's first.
        services.victory->SetVictoryReporter([reporter = services.statistics->GetGameReporter()]
                                             { reporter->ReportVictory(0, false); });
    }
    // Comes last because the move empties the local pointer; any further binding of the listeners
    // belongs above.
    registrar.Provide(std::move(listeners));
    return {};
}

std::shared_ptr<FullVersion::StatisticsPurchaseReporter>
InstallPurchaseReporter(const PurchaseServices& services)
{
    // The processor may be null and is passed on as it is; the statistics are a required service
    // and are used without a check.
    return std::make_shared<FullVersion::StatisticsPurchaseReporter>(
        services.processor, services.statistics->GetPurchaseReporter());
}

DailyBonusServices DailyBonusServices::From(FullVersion::ServiceLookup& from)
{
    return {from.Find<FullVersion::StatisticsApplicationContext>(), from.Find<DailyBonus::Context>(),
            from.Find<Context>()};
}

Refusal Install(const DailyBonusServices& services, Registrar& registrar)
{
    // The two conditions are independent: the bonus is bound without the play-through's analytics,
    // and the stage report is provided without the application's.
    if (services.application && services.bonus)
        services.application->BindDailyBonus(services.bonus->GetBonus());
    if (services.statistics)
        registrar.Provide(std::make_shared<DailyBonus::CampaignReport>(DailyBonus::CampaignReport{
            [reporter = services.statistics->GetDailyChallengeReporter()](int stage)
            { reporter->ReportStageStep(stage); }}));
    return {};
}

} // namespace Velmora::Statistics
