/*
 * Wires one play-through's alert queue to the reporters that fill it, each watching a part of the
 * game handed in here.
 */
#include "game/AlertSystem/Context.h"

#include "game/Game/Context.h"
#include "game/Game/Loop.h"

#include <iterator>

namespace Velmora::AlertSystem
{

Context::Context(const Game::Context& game, std::shared_ptr<QethGames::Utils::IValueDispatcher> wishUpdates,
                 WishAlertReporter::OpenWishes openWishes, std::shared_ptr<Events::Spawner> events)
    : eventsReporter_(std::make_unique<EventsAlertReporter>(std::move(events))),
      queue_(std::make_shared<Queue>())
{
    // Made in the body because queue_ is declared after the reporters: in the initializer list
    // they would be built first and receive a null queue.
    welfareReporter_ = std::make_unique<WelfareAlertReporter>(
        queue_, game.welfare, std::vector<double>(std::begin(kThresholds), std::end(kThresholds)));
    wishReporter_ =
        std::make_unique<WishAlertReporter>(queue_, std::move(wishUpdates), std::move(openWishes));
    deathReporter_ = std::make_unique<DeathAlertReporter>(queue_, game.welfare, game.welfareComponent);
    // Without a loop there is no monthly step, so no items reporter is made.
    if (game.loop != nullptr)
        game.loop->AddComponent(
            std::make_shared<ItemsAlertReporter>(queue_, game.fireDetector, game.expenses));
}

} // namespace Velmora::AlertSystem
