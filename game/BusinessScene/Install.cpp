#include "game/BusinessScene/Install.h"

namespace Velmora::BusinessScene
{

void Install(const Services& services, FullVersion::Registrar&, FullVersion::IScreenRegistrar& screens)
{
    FullVersion::RegisterFinanceScreens(services, screens);
}

} // namespace Velmora::BusinessScene
