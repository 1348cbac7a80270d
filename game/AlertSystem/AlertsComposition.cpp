/*
 * Builds the play-through's feature contexts in one constructor and ties them to one notification
 * manager. The contexts come first because the manager's registrations use them: the alerts
 * callback gets the alert queue, the features callback the quests, and the mail notification the
 * mail. Starting the mail check is the last step, after every member is set.
 */
#include "game/AlertSystem/AlertsComposition.h"

#include "game/AlertSystem/AppMailComponent.h"
#include "game/AlertSystem/Context.h"
#include "game/AlertSystem/MailNotification.h"
#include "game/Events/Events.h"
#include "game/Game/Context.h"
#include "game/Journal/Context.h"
#include "game/Mail/Context.h"
#include "game/QuestDialog/Context.h"

namespace Velmora::FullVersion
{

AlertsComposition::AlertsComposition(Inputs inputs)
{
    // The events may be absent, and the alert system then gets a null spawner.
    const std::shared_ptr<Events::Context>& events = inputs.journalFeatures.events;
    alertSystem = std::make_shared<AlertSystem::Context>(*inputs.game, inputs.wishUpdates, inputs.openWishes,
                                                         events ? events->GetSpawner() : nullptr);
    journal = std::make_shared<Journal::Context>(inputs.game, inputs.journalState, inputs.journalFeatures);
    mail = std::make_shared<Mail::Context>(inputs.game->actionFactory, inputs.mailState);
    quests = std::make_shared<QuestDialog::Context>(inputs.settings, inputs.text, inputs.game,
                                                    inputs.predicates, inputs.questState, inputs.saveNow);
    notifications = NotificationsManager::Create(inputs.topLocation, inputs.game->loop, inputs.game->job);
    // Either callback may be empty, and its notifications are then left out.
    if (inputs.addAlerts)
        inputs.addAlerts(*notifications, alertSystem->GetQueue());
    if (inputs.addFeatures)
        inputs.addFeatures(*notifications, *quests);
    notifications->Add(std::make_shared<MailNotification>(mail, inputs.openMailDialog), 0);
    mailComponent = AppMailComponent::Create(mail, inputs.server, inputs.userId, inputs.saveNow);
    mailComponent->Start();
}

AlertsComposition::~AlertsComposition() = default;

} // namespace Velmora::FullVersion
