#include "game/Notifications/Install.h"

namespace Velmora::Notifications
{

std::unique_ptr<FullVersion::NotificationsGameContext> Install(const Services& services,
                                                               FullVersion::Registrar&)
{
    return std::make_unique<FullVersion::NotificationsGameContext>(services);
}

} // namespace Velmora::Notifications
