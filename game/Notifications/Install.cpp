#include "game/Notifications/Install.h"

#include "game/Game/Context.h"
#include "game/Notifications/LocalNotifications.h"

namespace Velmora::Notifications
{

Refusal Install(const Services& services, Registrar& registrar)
{
    registrar.Provide(std::make_shared<FullVersion::NotificationsGameContext>(services));
    return {};
}

LocalServices LocalServices::From(FullVersion::ServiceLookup& from)
{
    const std::shared_ptr<Game::Context> game = from.Find<Game::Context>();
    return {from.Find<FullVersion::NotificationsApplicationContext>(), from.Find<DailyBonus::Context>(),
            from.Find<DepositScene::Context>(), game ? game->businessManager : nullptr};
}

Refusal Install(const LocalServices& services, Registrar&)
{
    if (services.local == nullptr)
        return {};
    services.local->SetDailyBonus(services.bonus);
    services.local->SetDeposits(services.deposits);
    services.local->SetBusinessManager(services.businesses);
    return {};
}

} // namespace Velmora::Notifications
