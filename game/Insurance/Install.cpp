/*
 * Gathers the services the last-chance dialog works with and hands one dialog factory to two
 * users, the layout registrar and the game-over watcher, provided the game has a watcher.
 */
#include "game/Insurance/Install.h"

#include <string>
#include <utility>

#include "game/Ads/Context.h"
#include "game/Application/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/GameOver.h"
#include "game/Insurance/LastChanceDialog.h"
#include "game/TriggerTutorial/Context.h"

namespace Velmora::Insurance
{

LastChanceServices LastChanceServices::From(ServiceLookup& from)
{
    Required<Game::Context> game = from.Need<Game::Context>("game");
    const std::shared_ptr<Ads::Context> ads = from.Find<Ads::Context>();
    const std::shared_ptr<Velmora::ApplicationContext> services = from.Find<Velmora::ApplicationContext>();
    const std::shared_ptr<TriggerTutorial::Context> trigger = from.Find<TriggerTutorial::Context>();
    // The values follow the order of the struct's fields; an absent context gives a null service
    // here.
    return {std::move(game),
            from.Find<SceneContext>(),
            ads ? ads->GetRewardedVideo() : nullptr,
            services ? services->calendar : nullptr,
            from.Find<QethGames::KilnStudio::NodeLoader>(),
            trigger ? trigger->GetProgress() : nullptr};
}

Refusal Install(const LastChanceServices& services, Registrar& registrar)
{
    const Game::Context& game = *services.game;
    // Without a watcher nothing is registered, and the result is the same empty refusal as after a
    // full install.
    if (!game.gameOver)
        return {};
    auto dialogs = std::make_shared<LastChanceDialogFactory>(services.scenes, services.video, game.welfare,
                                                             game.lifeTime, services.calendar,
                                                             services.loader, services.triggerProgress);
    // The pointer is copied here and moved on the next line, so this call has to come first.
    registrar.Layouts().AddMadeBy(std::string(LastChanceDialogFactory::kContent), dialogs);
    game.gameOver->SetInsurance(std::move(dialogs));
    return {};
}

} // namespace Velmora::Insurance
