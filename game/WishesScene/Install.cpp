/*
 * Turns named services into the wishes page's sources and passes them to the screen registration.
 * From must run first, since Install takes its result.
 */
#include "game/WishesScene/Install.h"

#include <utility>

#include "game/FullVersion/PortraitValue.h"

namespace Velmora::WishesScene
{

Services Services::From(ServiceLookup& from)
{
    Required<ApplicationContext> page = from.Need<ApplicationContext>("application");
    Required<WishesSystem::Context> wishes = from.Need<WishesSystem::Context>("wishes");
    Required<Game::Context> game = from.Need<Game::Context>("game");
    // The inner braces fill the base WishesScreenSources, so the order here must follow its field
    // order.
    return {{std::move(page), std::move(wishes), std::move(game),
             from.Need<QethGames::KilnStudio::NodeLoader>("loader"),
             QethGames::Utils::Value<Portrait>(from.Find<FullVersion::PortraitValue>())}};
}

Refusal Install(const Services& services, Registrar& registrar)
{
    FullVersion::RegisterWishesScreen(services, registrar.Screens(), registrar.Layouts());
    return {};
}

} // namespace Velmora::WishesScene
