/*
 * Wires notifications into a play-through in two halves, each a From that gathers sources and an
 * Install that uses them. The first half builds the permission chain, joins it to the
 * play-through's notifications and provides it. The second hands the play-through's bonus,
 * deposits and businesses to the application's local notifications, and provides a test
 * notification that schedules through them.
 */
#include "game/Notifications/Install.h"

#include <memory>
#include <utility>

#include "game/FullVersion/NotificationOrder.h"
#include "game/FullVersion/TestNotification.h"
#include "game/Game/Context.h"
#include "game/Notifications/LocalNotifications.h"
#include "game/Statistics/Context.h"

namespace Velmora::Notifications
{

Services Services::From(FullVersion::ServiceLookup& from)
{
    // Filled in this order, so that the first one missing is the one named.
    FullVersion::Required<SceneContext> scenes = from.Need<SceneContext>("scenes");
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader =
        from.Need<QethGames::KilnStudio::NodeLoader>("loader");
    const std::shared_ptr<Game::Context> game = from.Find<Game::Context>();
    // Without a game model a null goes in under the name "jobs", so a missing model is treated as
    // missing jobs.
    FullVersion::Required<Game::IJob> jobs = from.Need(game ? game->job : nullptr, "jobs");
    FullVersion::Required<const Settings::Library> library = from.Need<const Settings::Library>("library");
    FullVersion::Required<FullVersion::GameState> record = from.Need<FullVersion::GameState>("game record");
    // The permission's every outcome goes to the analytics' application reporter.
    FullVersion::NotificationsAuthorizationStatisticsDecorator::Report report;
    // The reporter is fetched once and held by the callback. With no statistics the report stays
    // empty, which the permission's decorator tests for before calling it.
    if (const std::shared_ptr<Statistics::Context> statistics = from.Find<Statistics::Context>())
        report = [reporter = statistics->GetReporter()](bool enabled)
        { reporter->ReportPushNotifications(enabled); };
    // The inner braces fill the Sources base.
    return {{std::move(scenes), std::move(loader), std::move(jobs), std::move(library), std::move(record),
             std::move(report)}};
}

Refusal Install(const Services& services, Registrar& registrar)
{
    auto permission = std::make_shared<FullVersion::NotificationsGameContext>(services);
    // The join comes first because the move in the next line empties the pointer.
    FullVersion::JoinNotifications(registrar.Services(), permission);
    registrar.Provide(std::move(permission));
    return {};
}

LocalServices LocalServices::From(FullVersion::ServiceLookup& from)
{
    const std::shared_ptr<Game::Context> game = from.Find<Game::Context>();
    return {from.Find<FullVersion::NotificationsApplicationContext>(), from.Find<DailyBonus::Context>(),
            from.Find<DepositScene::Context>(), game ? game->businessManager : nullptr};
}

Refusal Install(const LocalServices& services, Registrar& registrar)
{
    if (services.local == nullptr)
        return {};
    services.local->SetDailyBonus(services.bonus);
    services.local->SetDeposits(services.deposits);
    services.local->SetBusinessManager(services.businesses);
    // Held weakly, so the test notification does not keep the application's notifications alive;
    // once they are gone it does nothing.
    registrar.Provide(std::make_shared<FullVersion::TestNotification>(FullVersion::TestNotification{
        [weak = std::weak_ptr<FullVersion::NotificationsApplicationContext>(services.local)]
        {
            if (const std::shared_ptr<FullVersion::NotificationsApplicationContext> local = weak.lock())
                local->ScheduleTest();
        }}));
    return {};
}

} // namespace Velmora::Notifications
