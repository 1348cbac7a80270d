/*
 * Collects the services for the three steps of the garage's installation and carries the steps
 * out. The first step provides the garage context, which the screen and notification steps then
 * look up, so it has to run before them. Each From gathers and checks what its step needs; the
 * matching Install works from that set alone and returns an empty refusal.
 */
#include "game/GarageDialog/Install.h"

#include <utility>

#include "game/FullVersion/GameState.h"
#include "game/FullVersion/Notifications.h"
#include "game/Game/Context.h"
#include "game/GarageDialog/GarageContext.h"
#include "game/GarageDialog/GarageNotification.h"
#include "game/GarageDialog/GarageScreens.h"
#include "game/TriggerTutorial/ListHooks.h"

namespace Velmora::GarageDialog
{

Services Services::From(FullVersion::ServiceLookup& from)
{
    // Filled in this order, so that the first one missing is the one named.
    FullVersion::Required<SettingsContext> settings = from.Need<SettingsContext>("settings");
    FullVersion::Required<TextContext> text = from.Need<TextContext>("text");
    FullVersion::Required<SceneContext> scenes = from.Need<SceneContext>("scenes");
    // The job, the garage and the balance are the game model's.
    const std::shared_ptr<Game::Context> game = from.Find<Game::Context>();
    // A missing game model is not reported as such: its parts all turn into null, and the job,
    // asked for first, is the one named.
    FullVersion::Required<Game::IJob> job = from.Need(game ? game->job : nullptr, "job");
    FullVersion::Required<Game::Garage> garage = from.Need(game ? game->garage : nullptr, "garage");
    FullVersion::Required<IBalance> balance = from.Need(game ? game->balance : nullptr, "balance");
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader =
        from.Need<QethGames::KilnStudio::NodeLoader>("loader");
    const std::shared_ptr<FullVersion::GameState> record = from.Find<FullVersion::GameState>();
    // No GameState and a GameState without a model state end alike, as a missing "game record".
    FullVersion::Required<Game::State> state =
        from.Need(record ? record->GetModelState() : nullptr, "game record");
    // The store is fetched with Find, not Need, so its absence leaves a null pointer and does not
    // stop the installation.
    return {std::move(settings), std::move(text),   std::move(scenes), std::move(job),     std::move(garage),
            std::move(balance),  std::move(loader), std::move(state),  from.Find<IStore>()};
}

ScreenServices ScreenServices::From(FullVersion::ServiceLookup& from)
{
    // Resolved before the garage context, so a gap among the basic services is named first.
    Services services = Services::From(from);
    FullVersion::Required<FullVersion::GarageContext> context =
        from.Need<FullVersion::GarageContext>("garage");
    return {std::move(services), std::move(context), from.Find<const TriggerTutorial::ListHooks>()};
}

Refusal Install(const Services& services, Registrar& registrar)
{
    registrar.Provide(std::make_shared<FullVersion::GarageContext>(
        services.settings, services.job, services.garage, services.scenes, services.store, services.text,
        services.loader, services.state));
    return {};
}

Refusal Install(const ScreenServices& services, Registrar& registrar)
{
    // Without tutorial hooks the context's two functions are left untouched, and the screen is
    // registered all the same.
    if (services.tutorial)
    {
        FullVersion::GarageContext& garage = *services.context.Get();
        garage.rowInserter = services.tutorial->garageRow;
        garage.listInserter = services.tutorial->list;
        // Dialogs can keep the garage context alive beyond the uninstall, so the hooks are cleared
        // explicitly and not left to its destruction. The weak capture keeps this handler from
        // prolonging the context's life itself.
        registrar.OnUninstall(
            [weak = std::weak_ptr<FullVersion::GarageContext>(services.context.Get())]
            {
                if (const std::shared_ptr<FullVersion::GarageContext> locked = weak.lock())
                {
                    locked->rowInserter = nullptr;
                    locked->listInserter = nullptr;
                }
            });
    }
    FullVersion::RegisterGarageScreen(services.context, services.store, services.balance, services.text,
                                      services.scenes, services.loader, registrar.Screens(),
                                      registrar.Layouts());
    return {};
}

NotificationServices NotificationServices::From(FullVersion::ServiceLookup& from)
{
    FullVersion::Required<FullVersion::GarageContext> context =
        from.Need<FullVersion::GarageContext>("garage");
    return {std::move(context), from.Need<FullVersion::NotificationsManager>("notifications")};
}

Refusal Install(const NotificationServices& services, Registrar&)
{
    // The notification subscribes to the garage as it is constructed, and its count runs on the
    // garage's notices, not here.
    services.notifications->Add(std::make_shared<FullVersion::GarageNotification>(services.context.Get()), 0);
    return {};
}

} // namespace Velmora::GarageDialog
