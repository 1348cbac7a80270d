#include "game/WishesScene/Install.h"

namespace Velmora::WishesScene
{

void Install(const Services& services, FullVersion::Registrar&, FullVersion::IScreenRegistrar& screens)
{
    FullVersion::RegisterWishesScreen(services, screens);
}

} // namespace Velmora::WishesScene
