#include "game/AlertSystem/Install.h"

#include "game/AlertSystem/AlertsComposition.h"
#include "game/AlertSystem/AlertsScreens.h"
#include "game/FullVersion/Notifications.h"
#include "game/JournalScene/LayerFactory.h"
#include "game/MailScene/LayerFactory.h"
#include "game/MessageScene/AlertDialog.h"
#include "game/QuestDialog/Context.h"
#include "game/QuestDialog/ItemComponents.h"
#include "game/QuestDialog/LayerFactory.h"

namespace Velmora::AlertSystem
{

Refusal Install(const Services& services, Registrar& registrar)
{
    auto alerts = std::make_shared<FullVersion::AlertsScreens>(
        services.record,
        FullVersion::AlertsScreens::Sources{
            services.application, services.scenes, services.game, services.predicates, services.portrait,
            services.wishes, services.transfer.Get(), services.loader, services.model, &registrar.Screens(),
            services.addFeatures, services.journalScene, services.journalFeatures, services.saveNow,
            services.ads, services.addFirst});
    if (services.tutorialGuard && alerts->GetFeatures().notifications)
        alerts->GetFeatures().notifications->SetTutorialGuard(services.tutorialGuard);
    registrar.Layouts().AddMadeBy(std::string(MessageScene::AlertDialogFactory::kLayout),
                                  alerts->GetAlertDialogFactory());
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
    registrar.Provide(
        std::make_shared<FullVersion::AlertsScreens::PurchaseQuestion>(alerts->GetBalanceAlert()));
    registrar.Provide(std::move(alerts));
    return {};
}

} // namespace Velmora::AlertSystem
