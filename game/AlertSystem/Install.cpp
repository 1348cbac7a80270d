/*
 * Gathers what the alerts need from the play-through's services, then builds the alert screens and
 * makes them reachable. Services::From looks each service up by type and folds the optional
 * notification order into two functions and a guard. Install hands the bundle to one AlertsScreens
 * object and registers its factories and loaders under their layout names or patterns. Last it
 * provides the parts that other features use, then the screens object itself. Install expects the
 * required services to be present: it dereferences the record at once.
 */
#include "game/AlertSystem/Install.h"

#include <utility>

#include "game/AlertSystem/AlertsComposition.h"
#include "game/AlertSystem/AlertsScreens.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/NotificationOrder.h"
#include "game/FullVersion/Notifications.h"
#include "game/Game/CharacterModel.h"
#include "game/JournalScene/LayerFactory.h"
#include "game/MailScene/LayerFactory.h"
#include "game/MessageScene/AlertDialog.h"
#include "game/QuestDialog/Context.h"
#include "game/QuestDialog/ItemComponents.h"
#include "game/QuestDialog/LayerFactory.h"
#include "game/Storage/Saver.h"

namespace Velmora::AlertSystem
{

Services Services::From(FullVersion::ServiceLookup& from)
{
    // Filled in this order, so that the first one missing is the one named.
    FullVersion::Required<FullVersion::GameState> record = from.Need<FullVersion::GameState>("game record");
    FullVersion::Required<Velmora::ApplicationContext> application =
        from.Need<Velmora::ApplicationContext>("application");
    FullVersion::Required<SceneContext> scenes = from.Need<SceneContext>("scenes");
    FullVersion::Required<Game::Context> game = from.Need<Game::Context>("game");
    FullVersion::Required<Game::PredicateFactory> predicates =
        from.Need<Game::PredicateFactory>("predicates");
    FullVersion::Required<FullVersion::PortraitValue> portrait =
        from.Need<FullVersion::PortraitValue>("portrait");
    FullVersion::Required<WishesSystem::Context> wishes = from.Need<WishesSystem::Context>("wishes");
    FullVersion::Required<FullVersion::ITransfer> transfer = from.Need<FullVersion::ITransfer>("transfer");
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader =
        from.Need<QethGames::KilnStudio::NodeLoader>("loader");
    FullVersion::Required<JournalScene::ApplicationContext> journal =
        from.Need<JournalScene::ApplicationContext>("journal");
    // A missing record does not end this function, so the pointer is tested before the character
    // is read from it. This must also stay above the return, which moves the record away.
    const std::shared_ptr<FullVersion::CharacterInfo> character =
        record.Get() ? record->GetCharacter() : nullptr;
    // Without a record or a character the model name falls back to this fixed one, so the name is
    // never empty for want of a character.
    std::string model = character ? ToString(character->GetModel()) : "Jordan";
    std::function<void(FullVersion::NotificationsManager&)> addFirst;
    std::function<void(FullVersion::NotificationsManager&, const QuestDialog::Context&)> addFeatures;
    std::shared_ptr<TutorialProgress> guard;
    // The order is optional. Without one both functions stay empty and the guard stays null, so
    // whoever receives them has to test before calling.
    if (const std::shared_ptr<FullVersion::NotificationOrder> order =
            from.Find<FullVersion::NotificationOrder>())
    {
        // The lambda captures its own copy of the list, so it does not depend on the order object
        // living on, and entries added to the order later are not seen. The entries run in list
        // order.
        addFirst = [first = order->first](FullVersion::NotificationsManager& manager)
        {
            for (const FullVersion::NotificationOrder::AddFirst& add : first)
                add(manager);
        };
        // Copied like the list above; these entries also need the quests, which exist only once
        // the alerts are being built, so they are passed in at the call.
        addFeatures = [features = order->features](FullVersion::NotificationsManager& manager,
                                                   const QuestDialog::Context& quests)
        {
            for (const FullVersion::NotificationOrder::AddFeature& add : features)
                add(manager, quests);
        };
        guard = order->guard;
    }
    // The fields are filled by position, so this list must follow the declaration order in
    // Services; a field added there needs its value at the same place here. The saver goes in
    // through a weak pointer, and the ads field is weak too, so the bundle keeps neither alive by
    // these.
    return {std::move(record),
            std::move(application),
            std::move(scenes),
            std::move(game),
            std::move(predicates),
            std::move(portrait),
            std::move(wishes),
            std::move(transfer),
            std::move(loader),
            std::move(journal),
            std::move(model),
            Journal::Context::Features{from.Find<DailyBonus::Context>(), from.Find<Achievements::Context>(),
                                       from.Find<Events::Context>()},
            Storage::SaveNowOf(std::weak_ptr<Storage::Saver>(from.Find<Storage::Saver>())),
            from.Find<FullVersion::AdsContext>(),
            std::move(addFirst),
            std::move(addFeatures),
            std::move(guard)};
}

Refusal Install(const Services& services, Registrar& registrar)
{
    // The services are const here, so they are copied and the caller's bundle stays usable. Only
    // the address of the screen registry is passed, so the registry must outlive any use the
    // alerts make of it.
    auto alerts = std::make_shared<FullVersion::AlertsScreens>(
        *services.record,
        FullVersion::AlertsScreens::Sources{
            services.application, services.scenes, services.game, services.predicates, services.portrait,
            services.wishes, services.transfer.Get(), services.loader, services.model, &registrar.Screens(),
            services.addFeatures, services.journalScene, services.journalFeatures, services.saveNow,
            services.ads, services.addFirst});
    // Needs both sides: a guard from the notification order and a notification manager among the
    // built features.
    if (services.tutorialGuard && alerts->GetFeatures().notifications)
        alerts->GetFeatures().notifications->SetTutorialGuard(services.tutorialGuard);
    registrar.Layouts().AddMadeBy(std::string(MessageScene::AlertDialogFactory::kLayout),
                                  alerts->GetAlertDialogFactory());
    // This factory and the mail, quest and journal ones below may be null; a null one leaves its
    // layouts unregistered.
    if (const std::shared_ptr<MessageScene::ConfirmDialogFactory>& confirm =
            alerts->GetConfirmDialogFactory())
        registrar.Layouts().AddMadeBy(std::string(MessageScene::ConfirmDialogFactory::kLayout), confirm);
    if (const std::shared_ptr<MailScene::LayerFactory>& mail = alerts->GetMailDialogFactory())
        registrar.Layouts().AddMadeBy("Scenes/MailScene/*.ksb", mail);
    if (const std::shared_ptr<QuestDialog::LayerFactory>& quests = alerts->GetQuestDialogFactory())
    {
        registrar.Layouts().Add(std::string(QuestDialog::LayerFactory::kLayout), quests->GetLoader());
        // The rows, and the dialog a win row opens with their loader.
        registrar.Layouts().AddMadeBy("Scenes/QuestScene/*.ksb", quests,
                                      &QuestDialog::LayerFactory::MakeItemsLoader);
        registrar.Layouts().AddMadeBy(std::string(QuestDialog::QuestWinItemComponent::kInfoLayout), quests,
                                      &QuestDialog::LayerFactory::MakeInfoLoader);
    }
    if (const std::shared_ptr<JournalScene::LayerFactory>& journal = alerts->GetJournalLayerFactory())
    {
        registrar.Layouts().Add("Scenes/JournalScene/*.ksb", journal->GetLoader());
        // The rows need their own loader, apart from the one used for the rest of the journal's
        // scene.
        registrar.Layouts().Add(std::string(JournalScene::kItemLayout), journal->GetRowsLoader());
        // The panel's rows are the journal's.
        registrar.Layouts().Add("Scenes/JournalPanel/*.ksb", journal->GetRowsLoader());
    }
    registrar.Layouts().AddMadeBy(std::string(JournalScene::kDialogLayout),
                                  alerts->GetJournalDialogFactory());
    // What the features after the alerts use of them: the queue their notifications join, the quests and
    // the question before a purchase that would leave the player without money.
    registrar.Provide(alerts->GetFeatures().notifications);
    registrar.Provide(alerts->GetFeatures().quests);
    // The question gets a type of its own because services are looked up by type, as From does.
    registrar.Provide(
        std::make_shared<FullVersion::AlertsScreens::PurchaseQuestion>(alerts->GetBalanceAlert()));
    // Moved away last, since the lines above still read from it.
    registrar.Provide(std::move(alerts));
    return {};
}

} // namespace Velmora::AlertSystem
