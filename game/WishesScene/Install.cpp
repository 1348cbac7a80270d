#include "game/WishesScene/Install.h"

namespace Velmora::WishesScene
{

Refusal Install(const Services& services, Registrar& registrar)
{
    FullVersion::RegisterWishesScreen(services, registrar.Screens(), registrar.Layouts());
    return {};
}

} // namespace Velmora::WishesScene
