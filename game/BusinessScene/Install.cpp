/*
 * Collects the services behind the finance screens and registers those screens. From builds the
 * Services value that Install reads; Install puts the advertising and the tutorials' hooks into
 * the business context and then registers the screens over the same sources. That context is the
 * shared state: the business list reads the hooks from it while it is being built, and
 * uninstalling clears them.
 */
#include "game/BusinessScene/Install.h"

#include <utility>

#include "game/BalanceInfoScene/BalanceInfoSceneContext.h"
#include "game/BusinessScene/Context.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/TriggerTutorial/ListHooks.h"

namespace Velmora::BusinessScene
{

namespace
{
// The days the death-years warning pauses, while the play-through's executor lasts.
DeathYearsDialog::GamePause PauseOf(const std::weak_ptr<FullVersion::GameLoopExecutor>& executor)
{
    // The first function pauses and the second resumes. Each locks the executor only when called,
    // so a warning that outlasts the executor does nothing and never prolongs its life.
    return {[executor]
            {
                if (const std::shared_ptr<FullVersion::GameLoopExecutor> locked = executor.lock())
                    locked->Pause();
            },
            [executor]
            {
                if (const std::shared_ptr<FullVersion::GameLoopExecutor> locked = executor.lock())
                    locked->Resume();
            }};
}
} // namespace

Services Services::From(FullVersion::ServiceLookup& from)
{
    // Filled in this order, so that the first one missing is the one named.
    FullVersion::FinanceScreenSources::Features features{
        from.Find<Context>(), from.Find<DepositScene::Context>(),
        from.Find<FullVersion::BalanceInfoSceneContext>(), from.Find<DeathYearsDialog::FiredFlags>()};
    FullVersion::Required<SceneContext> scenes = from.Need<SceneContext>("scenes");
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader =
        from.Need<QethGames::KilnStudio::NodeLoader>("loader");
    FullVersion::Required<Game::Context> game = from.Need<Game::Context>("game");
    FullVersion::Required<TextContext> text = from.Need<TextContext>("text");
    // The inner braces fill the FinanceScreenSources base and the last two lookups fill ads and
    // tutorial, so the order must follow the declarations.
    return {{std::move(features), std::move(scenes), std::move(loader), std::move(game), std::move(text),
             PauseOf(from.Find<FullVersion::GameLoopExecutor>())},
            from.Find<FullVersion::AdsContext>(),
            from.Find<const TriggerTutorial::ListHooks>()};
}

Refusal Install(const Services& services, Registrar& registrar)
{
    if (const std::shared_ptr<Context>& business = services.features.business)
    {
        business->adsContext = services.ads;
        if (services.tutorial)
        {
            business->tutorialStage = services.tutorial->runningStage;
            business->rowInserter = services.tutorial->businessRow;
            business->listInserter = services.tutorial->list;
            // The hooks belong to the tutorials of this play-through, while the context may live
            // on. The weak capture keeps the uninstall step from holding the context itself.
            registrar.OnUninstall(
                [weak = std::weak_ptr<Context>(business)]
                {
                    if (const std::shared_ptr<Context> locked = weak.lock())
                    {
                        locked->tutorialStage = nullptr;
                        locked->rowInserter = nullptr;
                        locked->listInserter = nullptr;
                    }
                });
        }
    }
    FullVersion::RegisterFinanceScreens(services, registrar.Screens(), registrar.Layouts());
    return {};
}

} // namespace Velmora::BusinessScene
