#include "game/BusinessScene/Install.h"

#include <utility>

#include "game/BalanceInfoScene/BalanceInfoSceneContext.h"
#include "game/BusinessScene/Context.h"
#include "game/FullVersion/GameLoopExecutor.h"

namespace Velmora::BusinessScene
{

namespace
{
// The days the death-years warning pauses, while the play-through's executor lasts.
DeathYearsDialog::GamePause PauseOf(const std::weak_ptr<FullVersion::GameLoopExecutor>& executor)
{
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
    return {{std::move(features), std::move(scenes), std::move(loader), std::move(game), std::move(text),
             PauseOf(from.Find<FullVersion::GameLoopExecutor>())},
            from.Find<FullVersion::AdsContext>()};
}

Refusal Install(const Services& services, Registrar& registrar)
{
    if (services.features.business)
        services.features.business->adsContext = services.ads;
    FullVersion::RegisterFinanceScreens(services, registrar.Screens(), registrar.Layouts());
    return {};
}

} // namespace Velmora::BusinessScene
