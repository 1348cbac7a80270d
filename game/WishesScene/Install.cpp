#include "game/WishesScene/Install.h"

#include "game/WishesScene/WishesScreens.h"

namespace Velmora::WishesScene
{

void Install(const Services& services, FullVersion::Registrar&, FullVersion::IScreenRegistrar& screens)
{
    FullVersion::RegisterWishesScreen(
        {services.wishes, services.game, services.portrait, services.loader, services.application}, screens);
}

} // namespace Velmora::WishesScene
