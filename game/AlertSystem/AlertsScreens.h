#pragma once

// The play-through's alerts, journal, mail and quests with the screens that show them: the message
// screen's context and alert dialog over the alert queue, the mail dialog, and the notification manager
// told of the scene stack's transfers. Records come from the game's record and go back into it at every
// save. Built by the play-through's composition; main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"
#include "framework/Utils/Factory.h"
#include "game/FullVersion/Install.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/Journal/Context.h"
#include "game/Scene/Location.h"

namespace kiln
{
class Node;
}
namespace QethGames::KilnStudio
{
class NodeLoader;
}
namespace Velmora
{
class ApplicationContext;
class SceneContext;
} // namespace Velmora
namespace Velmora::Game
{
class Context;
class PredicateFactory;
} // namespace Velmora::Game
namespace Velmora::JournalScene
{
class ApplicationContext;
class DialogFactory;
class LayerFactory;
} // namespace Velmora::JournalScene
namespace Velmora::MailScene
{
class LayerFactory;
}
namespace Velmora::QuestDialog
{
class Context;
class LayerFactory;
} // namespace Velmora::QuestDialog
namespace Velmora::MessageScene
{
class AlertDialogFactory;
class ConfirmDialogFactory;
} // namespace Velmora::MessageScene
namespace Velmora::Scene
{
class PresentableNode;
}
namespace Velmora::Storage
{
class IStateHandler;
}
namespace Velmora::WishesSystem
{
class Context;
}

namespace Velmora::FullVersion
{

class AdsContext;
struct AlertsComposition;
class AlertPerformer;
class BalanceAlertFactory;
class GameState;
class ITransfer;
class JournalSceneContext;
class MessageSceneContext;
class NotificationsManager;
class PortraitValue;

class AlertsScreens
{
public:
    struct Sources
    {
        // Required: the installer names them when they are missing.
        Required<Velmora::ApplicationContext> services;
        Required<SceneContext> scenes;
        std::shared_ptr<Game::Context> game;
        std::shared_ptr<Game::PredicateFactory> predicates;
        std::shared_ptr<PortraitValue> portrait;
        std::shared_ptr<WishesSystem::Context> wishes;
        // Held weakly: the wish button's jump does nothing once the transfer is gone.
        std::weak_ptr<ITransfer> transfer;
        std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
        // The character model's name, for the quests' clothes icons.
        std::string model;
        // The play-through's scene factory, which takes the quests' screen; none when empty.
        IScreenRegistrar* screens = nullptr;
        // The notifications registered between the alerts and the mail.
        std::function<void(NotificationsManager&, const QuestDialog::Context&)> addFeatures;
        // The journal's texts and row pools of the application.
        std::shared_ptr<JournalScene::ApplicationContext> journalScene;
        // What the journal follows besides the model; each may be absent.
        Journal::Context::Features journalFeatures;
        // Writes the save document at once.
        std::function<void()> saveNow;
        // The advertising of the play-through, for the alert dialog's death video; may be empty.
        std::weak_ptr<AdsContext> ads;
        // The notifications registered before the alerts (the main tutorial's).
        std::function<void(NotificationsManager&)> addFirst;
    };

    AlertsScreens(const GameState& record, const Sources& sources);
    // Leaves the scene stack first, then releases the features; their records are written back.
    ~AlertsScreens();
    AlertsScreens(const AlertsScreens&) = delete;
    AlertsScreens& operator=(const AlertsScreens&) = delete;

    const AlertsComposition& GetFeatures() const { return *features_; }
    const std::shared_ptr<MessageSceneContext>& GetMessageContext() const { return messageContext_; }
    const std::shared_ptr<MessageScene::AlertDialogFactory>& GetAlertDialogFactory() const
    {
        return alertDialog_;
    }
    const std::shared_ptr<MessageScene::ConfirmDialogFactory>& GetConfirmDialogFactory() const
    {
        return confirmDialog_;
    }
    // The question before a purchase that would leave the player without money (the items' confirmation),
    // called with the item's id and the answer; it shows nothing, and never answers, once the alerts have
    // gone.
    using PurchaseQuestion = QethGames::Utils::Factory<Scene::PresentableNode*, std::string_view,
                                                       const std::function<void(bool)>&>;
    PurchaseQuestion GetBalanceAlert() const;
    const std::shared_ptr<MailScene::LayerFactory>& GetMailDialogFactory() const { return mailDialog_; }
    const std::shared_ptr<QuestDialog::LayerFactory>& GetQuestDialogFactory() const { return questDialog_; }
    // The journal dialog, opened by the "JournalButton" of any screen of the play-through.
    const std::shared_ptr<JournalScene::DialogFactory>& GetJournalDialogFactory() const
    {
        return journalDialog_;
    }
    // The journal's rows and list, which the dialog shows.
    const std::shared_ptr<JournalScene::LayerFactory>& GetJournalLayerFactory() const
    {
        return journalLayers_;
    }

private:
    class TransferHandler;

    std::shared_ptr<MessageSceneContext> messageContext_;
    std::shared_ptr<MessageScene::AlertDialogFactory> alertDialog_;
    std::shared_ptr<MessageScene::ConfirmDialogFactory> confirmDialog_;
    std::shared_ptr<BalanceAlertFactory> balanceAlert_;
    std::shared_ptr<AlertPerformer> performer_;
    std::shared_ptr<MailScene::LayerFactory> mailDialog_;
    std::shared_ptr<QuestDialog::LayerFactory> questDialog_;
    std::shared_ptr<JournalSceneContext> journalContext_;
    std::shared_ptr<JournalScene::LayerFactory> journalLayers_;
    std::shared_ptr<JournalScene::DialogFactory> journalDialog_;
    std::unique_ptr<AlertsComposition> features_;
    std::unique_ptr<TransferHandler> transferHandler_;
    std::vector<std::unique_ptr<Storage::IStateHandler>> links_;
};

} // namespace Velmora::FullVersion
