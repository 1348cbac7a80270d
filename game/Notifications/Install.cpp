#include "game/Notifications/Install.h"

namespace Velmora::Notifications
{

Refusal Install(const Services& services, Registrar& registrar)
{
    registrar.Provide(std::make_shared<FullVersion::NotificationsGameContext>(services));
    return {};
}

} // namespace Velmora::Notifications
