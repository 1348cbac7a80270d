#include "game/WishesScene/Install.h"

namespace Velmora::WishesScene
{

void Install(const Services& services, FullVersion::Registrar& registrar,
             FullVersion::IScreenRegistrar& screens)
{
    FullVersion::RegisterWishesScreen(services, screens, registrar.Layouts());
}

} // namespace Velmora::WishesScene
