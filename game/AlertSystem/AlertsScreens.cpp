/*
 * Loads the journal, mail and quest states from the play-through's record, builds the dialogs and
 * features over them, and has links write the states back. The constructor goes from the states to
 * the message dialogs, then to the features, then to the screens that need those features; a
 * callback that reaches a screen made later reads the member when it is called. Scene stack
 * transfers reach the notification manager through a handler that is registered last and removed
 * first. On destruction the features are released before the states are written back a final time.
 */
#include "game/AlertSystem/AlertsScreens.h"

#include <utility>

#include "engine/base/Log.h"
#include "game/AlertSystem/AlertPerformer.h"
#include "game/AlertSystem/AlertsComposition.h"
#include "game/AlertSystem/Context.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/ITransfer.h"
#include "game/FullVersion/RecordLink.h"
#include "game/Game/Context.h"
#include "game/Journal/Context.h"
#include "game/Journal/State.h"
#include "game/JournalScene/JournalSceneContext.h"
#include "game/JournalScene/LayerFactory.h"
#include "game/Mail/Context.h"
#include "game/MailScene/LayerFactory.h"
#include "game/MessageScene/AlertDialog.h"
#include "game/MessageScene/MessageSceneContext.h"
#include "game/QuestDialog/LayerFactory.h"
#include "game/QuestDialog/State.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Statistics/UserIdentifier.h"
#include "game/Storage/Storage.h"
#include "game/Text/TextContext.h"
#include "game/WishesSystem/Wishes.h"

namespace Velmora::FullVersion
{

// Tells the manager of the scene stack's transfers, with the location arrived at.
class AlertsScreens::TransferHandler : public Scene::ITransferHandler
{
public:
    TransferHandler(std::shared_ptr<Scene::Stack> stack, std::shared_ptr<NotificationsManager> manager)
        : stack_(std::move(stack)), manager_(std::move(manager))
    {
        // The stack is given a plain pointer to this object, so the destructor has to take it
        // back; the shared stack_ keeps the stack alive until then. A copy would not be
        // registered, hence no copying.
        if (stack_)
            stack_->AddHandler(this);
    }
    ~TransferHandler() override
    {
        if (stack_)
            stack_->RemoveHandler(this);
    }
    TransferHandler(const TransferHandler&) = delete;
    TransferHandler& operator=(const TransferHandler&) = delete;

    void OnTransferStarted(const std::shared_ptr<Scene::Scene>&,
                           const std::shared_ptr<Scene::Scene>&) override
    {
        ++started_;
        manager_->OnTransferStarted();
    }
    void OnTransferFinished(const std::shared_ptr<Scene::Scene>&,
                            const std::shared_ptr<Scene::Scene>& newTop) override
    {
        // A transfer under way when the play-through began was never counted. A change started while
        // another runs finishes the running one first, so starts and finishes nest.
        if (started_ == 0)
            return;
        --started_;
        manager_->OnTransferFinished(newTop ? std::optional<Scene::Location>(newTop->location)
                                            : std::nullopt);
    }

private:
    std::shared_ptr<Scene::Stack> stack_;
    std::shared_ptr<NotificationsManager> manager_;
    // Transfers announced to the manager as started and not yet as finished. Two nested starts
    // give 2 and their finishes bring it back to 0; a further finish at 0 is dropped, so it never
    // goes negative.
    int started_ = 0;
};

namespace
{

constexpr const char* kMailKey = "MailStateKey";

// A screen the scene factory reaches weakly: the screen's transfers hold the scene factory.
template <class Screen> struct WeakScreen
{
    std::weak_ptr<Screen> screen;
    kiln::Node* Create(const kiln::Vec2& size) const
    {
        const std::shared_ptr<Screen> locked = screen.lock();
        return locked ? locked->Create(size) : nullptr;
    }
};

// The mail's record is a map of its own under its key of the game's record; written back there whole.
class MailRecordLink : public Storage::IStateHandler
{
public:
    MailRecordLink(std::shared_ptr<Storage::KeptRecord> kept, std::shared_ptr<Mail::State> record)
        : kept_(std::move(kept)), record_(std::move(record))
    {
        if (kept_ != nullptr)
            kept_->AddHandler(this);
    }
    ~MailRecordLink() override
    {
        if (kept_ != nullptr)
            kept_->RemoveHandler(this);
    }
    MailRecordLink(const MailRecordLink&) = delete;
    MailRecordLink& operator=(const MailRecordLink&) = delete;

    // Builds a fresh document from the state and copies only the map under the mail key over the
    // kept one. A result of another type leaves the kept document as it was.
    void SaveState() override
    {
        if (kept_ == nullptr || record_ == nullptr)
            return;
        const kiln::ValueMap document = Storage::MakeDocument(*record_);
        const kiln::Value& written = Storage::Get(document, kMailKey);
        if (written.getType() == kiln::Value::Map)
            kept_->document = written.asValueMap();
    }

private:
    std::shared_ptr<Storage::KeptRecord> kept_;
    std::shared_ptr<Mail::State> record_;
};

// The purchase question while the alerts last.
struct WeakBalanceAlert
{
    std::weak_ptr<const BalanceAlertFactory> factory;
    Scene::PresentableNode* Create(std::string_view id, const std::function<void(bool)>& onAnswer) const
    {
        const std::shared_ptr<const BalanceAlertFactory> locked = factory.lock();
        return locked ? locked->Create(id, onAnswer) : nullptr;
    }
};

// Gives the caller a state that is never null: when loading returned null, a default-made one
// takes its place, so the features and links built on it need no check.
template <class State> std::shared_ptr<State> OrEmpty(std::shared_ptr<State> state, const char* name)
{
    if (state)
        return state;
    kiln::log("AlertsScreens: the {} record is damaged; it starts empty", name);
    return std::make_shared<State>();
}

} // namespace

AlertsScreens::AlertsScreens(const GameState& record, const Sources& sources)
{
    const Velmora::ApplicationContext& services = *sources.services;
    const SceneContext& scenes = *sources.scenes;
    const std::shared_ptr<Storage::KeptRecord> flat = record.GetKeptFlatRecords();
    const kiln::ValueMap empty;
    // An absent flat record reads as an empty map; the named local gives the reference something
    // to refer to for the whole constructor.
    const kiln::ValueMap& stored = flat != nullptr ? flat->document : empty;

    auto journalState = OrEmpty(Journal::State::Load(stored), "journal");
    const std::shared_ptr<Storage::KeptRecord> mailRecord = record.GetKeptRecord(kMailKey);
    auto mailState =
        OrEmpty(mailRecord != nullptr ? Mail::State::Load(mailRecord->document) : nullptr, "mail");
    auto questState = OrEmpty(QuestDialog::State::Load(stored), "quest");
    // Journal and quests share the one flat document, while the mail has a kept record of its own.
    links_.push_back(std::make_unique<RecordLink>(flat, journalState));
    links_.push_back(std::make_unique<RecordLink>(flat, questState));
    links_.push_back(std::make_unique<MailRecordLink>(mailRecord, mailState));

    const std::shared_ptr<Scene::Presenter>& presenter = scenes.presenter;
    const std::shared_ptr<TextContext>& text = services.text;
    const TextContext& texts = Require(text, "AlertSystem", "texts");
    const SettingsContext& tables = Require(services.settings, "AlertSystem", "tables");
    // Passed to the alert, confirm and quest dialogs; capturing the transfer weakly keeps them
    // from holding it alive through this function, and a jump after it has gone does nothing.
    MessageScene::TransferFunction transfer = [weak = sources.transfer](Scene::Location location)
    {
        if (const std::shared_ptr<ITransfer> locked = weak.lock())
            locked->GoOn(location);
    };

    messageContext_ = std::make_shared<MessageSceneContext>(sources.portrait, tables.library,
                                                            services.sharedResources, sources.game->lifeTime);
    alertDialog_ = std::make_shared<CustomAlertDialogFactory>(messageContext_, text, transfer, presenter,
                                                              sources.loader, sources.ads);
    confirmDialog_ = std::make_shared<MessageScene::ConfirmDialogFactory>(messageContext_, transfer,
                                                                          presenter, sources.loader);
    balanceAlert_ = std::make_shared<BalanceAlertFactory>(confirmDialog_, text);

    AlertsComposition::Inputs inputs;
    inputs.settings = services.settings;
    inputs.text = text;
    inputs.game = sources.game;
    inputs.predicates = sources.predicates;
    inputs.journalState = journalState;
    inputs.journalFeatures = sources.journalFeatures;
    inputs.saveNow = sources.saveNow;
    inputs.mailState = mailState;
    inputs.questState = questState;
    inputs.server = services.remoteServer;
    // The installation's persistent identifier, made once and kept in the keychain.
    auto identifier = std::make_shared<Statistics::iOS::KeychainStorageUserIdentifierProvider>(
        Statistics::kUserIdentifierKeyName,
        std::make_unique<Statistics::iOS::OpenUDIDUserIdentifierProvider>());
    inputs.userId = [identifier] { return identifier->GetUserIdentifier(); };
    // No location comes back when the stack has gone or has no scene.
    inputs.topLocation = [weak =
                              std::weak_ptr<Scene::Stack>(scenes.stack)]() -> std::optional<Scene::Location>
    {
        const std::shared_ptr<Scene::Stack> locked = weak.lock();
        const std::shared_ptr<Scene::Scene> top = locked ? locked->GetTop() : nullptr;
        return top ? std::optional<Scene::Location>(top->location) : std::nullopt;
    };
    if (sources.wishes)
    {
        inputs.wishUpdates = sources.wishes->GetDispatcher();
        // Lists the names of the fulfilled wishes; once the library is gone the list is empty.
        inputs.openWishes = [library = std::weak_ptr<WishesSystem::Library>(sources.wishes->GetLibrary())]
        {
            std::vector<std::string> names;
            if (const auto locked = library.lock())
                for (const WishesSystem::Entry* entry : locked->GetFulfilled())
                    names.push_back(entry->name);
            return names;
        };
    }
    // Runs inside the features' constructor below, so alertDialog_ must be set by then; performer_
    // is set here as a side effect. The composer and the first callback are copied in, so the
    // function does not depend on the sources.
    inputs.addAlerts = [this, composer = texts.GetAlertComposer(), first = sources.addFirst](
                           NotificationsManager& manager, const std::shared_ptr<AlertSystem::Queue>& queue)
    {
        if (first)
            first(manager);
        performer_ = std::make_shared<AlertPerformer>(
            queue, composer,
            [factory = std::weak_ptr<MessageScene::AlertDialogFactory>(alertDialog_)](
                const std::shared_ptr<MessageScene::IMessageQueue>& messages,
                const std::function<void()>& onClosed) -> Scene::PresentableNode*
            {
                if (const auto locked = factory.lock())
                    return locked->Create(messages, onClosed);
                // With the factory gone no dialog will ever call on-closed, so it is called here
                // and the caller is not left waiting.
                if (onClosed)
                    onClosed();
                return nullptr;
            });
        // Both notifications share one performer and with it one message queue over the alerts.
        manager.Add(std::make_shared<PassiveAlertNotification>(performer_), 0);
        manager.Add(std::make_shared<ActiveAlertNotification>(queue, performer_), 2);
    };
    inputs.addFeatures = sources.addFeatures;
    // The mail dialog needs the mail that the features create, so it is made after them. The
    // function therefore reads mailDialog_ through this at call time: a call while the member is
    // still null, or after it was reset, answers false, as does a dialog that was not created.
    inputs.openMailDialog = [this](INotification::OnClosed onClosed)
    { return mailDialog_ && mailDialog_->Create(onClosed) != nullptr; };
    features_ = std::make_unique<AlertsComposition>(std::move(inputs));
    mailDialog_ = std::make_shared<MailScene::LayerFactory>(features_->mail, text, presenter, sources.loader);
    questDialog_ = std::make_shared<QuestDialog::LayerFactory>(features_->quests, presenter, sources.loader,
                                                               transfer, sources.model, sources.scenes, text);
    journalContext_ =
        std::make_shared<JournalSceneContext>(sources.journalScene, features_->journal->journal);
    (void)JournalScene::BindNodeLoader(journalContext_, sources.loader);
    journalLayers_ = std::make_shared<JournalScene::LayerFactory>(journalContext_, sources.loader);
    journalDialog_ = std::make_shared<JournalScene::DialogFactory>(journalLayers_, presenter);
    (void)JournalScene::DialogFactory::BindOpenButton(journalDialog_, sources.loader);
    if (sources.screens != nullptr)
        sources.screens->Register(Scene::Location::QuestScene,
                                  WeakScreen<QuestDialog::LayerFactory>{questDialog_});
    // Made last: as soon as the handler is registered, the stack's transfers reach the manager,
    // and by then the notifications and the dialogs they open are in place.
    transferHandler_ = std::make_unique<TransferHandler>(scenes.stack, features_->notifications);
}

AlertsScreens::PurchaseQuestion AlertsScreens::GetBalanceAlert() const
{
    return PurchaseQuestion(WeakBalanceAlert{balanceAlert_});
}

AlertsScreens::~AlertsScreens()
{
    // Goes first, so that no transfer reaches the manager through it while the rest is taken down.
    // The handler also shares the manager and would otherwise keep it alive past the features.
    transferHandler_.reset();
    journalDialog_.reset();
    journalLayers_.reset();
    journalContext_.reset();
    questDialog_.reset();
    features_.reset();
    mailDialog_.reset();
    performer_.reset();
    balanceAlert_.reset();
    confirmDialog_.reset();
    alertDialog_.reset();
    messageContext_.reset();
    // Written after this object's hold on the features is gone, so a change they make to their
    // states while going is still caught. The mail link shares its state, which is why that state
    // is still there to write. For the mail this fills the kept record in memory and does not call
    // saveNow.
    for (const auto& each : links_)
        each->SaveState();
}

} // namespace Velmora::FullVersion
