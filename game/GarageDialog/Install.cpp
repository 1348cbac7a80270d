#include "game/GarageDialog/Install.h"

#include "game/FullVersion/Notifications.h"
#include "game/GarageDialog/GarageContext.h"
#include "game/GarageDialog/GarageNotification.h"
#include "game/GarageDialog/GarageScreens.h"

namespace Velmora::GarageDialog
{

std::shared_ptr<FullVersion::GarageContext> Install(const Services& services, FullVersion::Registrar&)
{
    return std::make_shared<FullVersion::GarageContext>(services.settings, services.job, services.garage,
                                                        services.scenes, services.store, services.text,
                                                        services.loader, services.state);
}

void InstallScreen(const Services& services, const std::shared_ptr<FullVersion::GarageContext>& garage,
                   FullVersion::IScreenRegistrar& screens, FullVersion::Registrar& registrar)
{
    FullVersion::RegisterGarageScreen(garage, services.store, services.balance, services.text,
                                      services.scenes, services.loader, screens, registrar.Layouts());
}

void InstallNotification(const std::shared_ptr<FullVersion::GarageContext>& garage,
                         FullVersion::NotificationsManager& notifications)
{
    notifications.Add(std::make_shared<FullVersion::GarageNotification>(garage), 0);
}

} // namespace Velmora::GarageDialog
