/*
 * Collects the services the testers dialog works on and registers its factory with the game. From
 * looks each service up by type, and Install then builds one factory that serves both the layouts
 * and the registrar.
 */
#include "game/TestersDialog/Install.h"

#include <memory>
#include <utility>

#include "game/FullVersion/GameState.h"
#include "game/FullVersion/TestNotification.h"

namespace Velmora::TestersDialog
{

Services Services::From(FullVersion::ServiceLookup& from)
{
    // Filled by position, so this order must match the first seven fields of
    // DialogFactory::Services.
    DialogFactory::Services dialog{from.Find<Ads::Context>(),
                                   from.Find<SceneContext>(),
                                   from.Find<DailyChallenge::TimedChallenge>(),
                                   from.Find<Game::Context>(),
                                   from.Find<QethGames::KilnStudio::NodeLoader>(),
                                   from.Find<FullVersion::GameState>(),
                                   from.Find<Statistics::Context>()};
    dialog.offers = from.Find<Offers::Context>();
    dialog.campaign = from.Find<DailyChallenge2::Context>();
    if (const std::shared_ptr<FullVersion::TestNotification> test =
            from.Find<FullVersion::TestNotification>())
        dialog.testNotification = test->schedule;
    return {std::move(dialog)};
}

Refusal Install(const Services& services, Registrar& registrar)
{
    auto factory = std::make_shared<DialogFactory>(services.dialog);
    // The registration copies the shared pointer, so it must precede the move below.
    registrar.Layouts().AddMadeBy("Scenes/TestersDialog/*.ksb", factory);
    registrar.Provide(std::move(factory));
    return {};
}

} // namespace Velmora::TestersDialog
