#include "game/Notifications/Install.h"

namespace Velmora::Notifications
{

std::unique_ptr<FullVersion::NotificationsGameContext> Install(const Services& services,
                                                               FullVersion::Registrar&)
{
    return std::make_unique<FullVersion::NotificationsGameContext>(
        FullVersion::NotificationsGameContext::Sources{services.scenes, services.loader, services.jobs,
                                                       services.library, services.game, services.report});
}

} // namespace Velmora::Notifications
