#include "game/BusinessScene/Install.h"

namespace Velmora::BusinessScene
{

Refusal Install(const Services& services, Registrar& registrar)
{
    FullVersion::RegisterFinanceScreens(services, registrar.Screens(), registrar.Layouts());
    return {};
}

} // namespace Velmora::BusinessScene
