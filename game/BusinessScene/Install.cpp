#include "game/BusinessScene/Install.h"

namespace Velmora::BusinessScene
{

void Install(const Services& services, FullVersion::Registrar& registrar,
             FullVersion::IScreenRegistrar& screens)
{
    FullVersion::RegisterFinanceScreens(services, screens, registrar.Layouts());
}

} // namespace Velmora::BusinessScene
