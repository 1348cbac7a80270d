#include "game/BusinessScene/Install.h"

#include "game/BusinessScene/Context.h"
#include "game/FullVersion/FinanceFeatures.h"

namespace Velmora::BusinessScene
{

Refusal Install(const Services& services, Registrar& registrar)
{
    if (services.features.business)
        services.features.business->adsContext = services.ads;
    FullVersion::RegisterFinanceScreens(services, registrar.Screens(), registrar.Layouts());
    return {};
}

} // namespace Velmora::BusinessScene
