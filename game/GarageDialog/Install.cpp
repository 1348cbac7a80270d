#include "game/GarageDialog/Install.h"

#include "game/FullVersion/Notifications.h"
#include "game/GarageDialog/GarageContext.h"
#include "game/GarageDialog/GarageNotification.h"
#include "game/GarageDialog/GarageScreens.h"

namespace Velmora::GarageDialog
{

Refusal Install(const Services& services, Registrar& registrar)
{
    registrar.Provide(std::make_shared<FullVersion::GarageContext>(
        services.settings, services.job, services.garage, services.scenes, services.store, services.text,
        services.loader, services.state));
    return {};
}

Refusal Install(const ScreenServices& services, Registrar& registrar)
{
    FullVersion::RegisterGarageScreen(services.context, services.store, services.balance, services.text,
                                      services.scenes, services.loader, registrar.Screens(),
                                      registrar.Layouts());
    return {};
}

Refusal Install(const NotificationServices& services, Registrar&)
{
    services.notifications.Add(std::make_shared<FullVersion::GarageNotification>(services.context.Get()), 0);
    return {};
}

} // namespace Velmora::GarageDialog
