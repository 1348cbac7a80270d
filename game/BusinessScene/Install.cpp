#include "game/BusinessScene/Install.h"

namespace Velmora::BusinessScene
{

void Install(const Services& services, FullVersion::Registrar&, FullVersion::IScreenRegistrar& screens)
{
    FullVersion::RegisterFinanceScreens(
        {&services.features, services.scenes, services.loader, services.game, services.text, services.pause},
        screens);
}

} // namespace Velmora::BusinessScene
