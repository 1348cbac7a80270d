/*
 * Builds and owns the daily features of one play-through: the bonus, the timed challenge and, on a
 * separate call, the quiz campaign. Each is made the same way: a state is loaded from the kept
 * record, a model is built over that state, a link copies the state back into the record's
 * document, and screens are built on the model. A day of the bonus is paid along one path: the
 * dialog leaves the screen, the bonus is activated, and the performer that listens to it pays the
 * rung and saves. Callbacks handed to loaders, dialogs and screens hold weak pointers, so they do
 * nothing once the play-through is gone. Teardown runs from the screens down to the models, and
 * the last values are copied out before each model goes.
 */
#include "game/DailyBonus/DailyFeatures.h"

#include <new>
#include <stdexcept>
#include <utility>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Application/ApplicationContext.h"
#include "game/DailyBonus/Context.h"
#include "game/DailyBonus/State.h"
#include "game/DailyBonusScene/Context.h"
#include "game/DailyBonusScene/LayerFactory.h"
#include "game/DailyChallenge/Challenge.h"
#include "game/DailyChallenge/Screen.h"
#include "game/DailyChallenge/State.h"
#include "game/DailyChallenge2/Context.h"
#include "game/DailyChallenge2/Screen.h"
#include "game/DailyChallenge2/TextContext.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/Install.h"
#include "game/Game/ActionFactory.h"
#include "game/Game/Context.h"
#include "game/Game/Settings.h"
#include "game/Game/TurnPerformer.h"
#include "game/Kiln/Creation.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Storage/KeptRecord.h"
#include "game/Storage/Storage.h"

namespace Velmora::FullVersion
{

namespace
{

constexpr kiln::Logger logger{"DAILYBONUS"};
// The bonus is loaded from this key of the game record and linked back to it, so changing the key
// would leave existing progress unread.
constexpr const char* kRecordKey = "DailyBonus";

// The count is made signed because it is compared with the pending day and divides the day
// counter, both plain ints. Against an unsigned size, a negative day would turn into a huge
// number.
int RungCount(const DailyBonus::Bonus& bonus)
{
    return static_cast<int>(bonus.GetRewards().size());
}

// Takes a waiting reward when the dialog leaves the screen, however it was closed; the gain animation
// shows only when something was waiting.
class AutoActivator : public QethGames::Kiln::Component<AutoActivator>
{
public:
    // The dialog node owns the component, so it gets weak pointers only: an open dialog must not
    // keep the factory or the bonus alive after the play-through ends. The caller checks the
    // result for null.
    [[nodiscard]] static AutoActivator* Create(std::weak_ptr<DailyBonusScene::LayerFactory> factory,
                                               std::weak_ptr<DailyBonus::Bonus> bonus)
    {
        return Kiln::Initialized(new (std::nothrow) AutoActivator(std::move(factory), std::move(bonus)));
    }

    void onExit() override
    {
        QethGames::Kiln::Component<AutoActivator>::onExit();
        const std::shared_ptr<DailyBonus::Bonus> bonus = bonus_.lock();
        if (!bonus)
            return;
        // The check has to come before Activate, because activation clears the pending day and the
        // animation would then never show. On the rest day the check fails, so there is no
        // animation, but the bonus still gets the call.
        if (DailyFeatures::IsAvailable(*bonus))
            if (const std::shared_ptr<DailyBonusScene::LayerFactory> factory = factory_.lock())
                factory->ShowGainAnimation();
        bonus->Activate();
    }

private:
    AutoActivator(std::weak_ptr<DailyBonusScene::LayerFactory> factory,
                  std::weak_ptr<DailyBonus::Bonus> bonus)
        : factory_(std::move(factory)), bonus_(std::move(bonus))
    {
    }

    std::weak_ptr<DailyBonusScene::LayerFactory> factory_;
    std::weak_ptr<DailyBonus::Bonus> bonus_;
};

} // namespace

// ---- The dialog's view -----------------------------------------------------------------------------------

DailyBonusAdapter::DailyBonusAdapter(std::shared_ptr<DailyBonus::Bonus> bonus,
                                     std::function<void()> beforeActivate)
    : bonus_(std::move(bonus)), beforeActivate_(std::move(beforeActivate))
{
    // The other methods use the bonus without a check, so a null one is refused here. The
    // destructor does not run after this throw, so it can rely on the pointer too.
    if (!bonus_)
        throw std::invalid_argument("DailyBonusAdapter: no bonus");
    bonus_->AddHandler(this);
}

DailyBonusAdapter::~DailyBonusAdapter()
{
    // The bonus was given this object's address, so the registration must end with the object.
    // Holding the bonus by shared pointer keeps it alive until this call.
    bonus_->RemoveHandler(this);
}

// Gives k in the range 0 to n, where n is the number of rungs; the extra step is the rest day.
// With 7 rungs, counters 0 to 7 give 0 to 7 and counter 8 starts again at 0. A negative counter
// counts as 0, since the remainder would otherwise be negative and break the index methods below.
int DailyBonusAdapter::CycleDay() const
{
    const int n = RungCount(*bonus_);
    const int counter = bonus_->GetDayCounter();
    return counter >= 0 ? counter % (n + 1) : 0;
}

// Zero-based index of the next rung. With 7 rungs, k = 3 gives 3, while k = 7 wraps to 0. The
// ladder must have at least one rung, because its size is the divisor; the feature does not start
// on an empty store table.
int DailyBonusAdapter::GetNextDay() const
{
    return CycleDay() % RungCount(*bonus_);
}

// k counts from one for the current day, so the index is one less: k = 3 gives rung 2. At k = 0
// there is no rung for today and the result is empty.
std::optional<int> DailyBonusAdapter::GetToday() const
{
    const int k = CycleDay();
    if (k == 0)
        return std::nullopt;
    return k - 1;
}

bool DailyBonusAdapter::IsActive() const
{
    return DailyFeatures::IsAvailable(*bonus_);
}

void DailyBonusAdapter::Activate()
{
    // The hook runs first, so it still sees the reward as pending; activation clears it.
    if (beforeActivate_)
        beforeActivate_();
    bonus_->Activate();
}

// False only when k equals the number of rungs. With 7 rungs, k = 6 still has rung 6 ahead, while
// k = 7 is followed by the step without a reward.
bool DailyBonusAdapter::IsNextDayRewarded() const
{
    return CycleDay() < RungCount(*bonus_);
}

void DailyBonusAdapter::OnDayChanged(const DailyBonus::Bonus&, const DailyBonus::Reward&)
{
    // The dialog's handlers get the bare event without the bonus or the reward; what they need to
    // know they can ask through the adapter.
    handlers_.Notify([](DailyBonusScene::IBonusHandler* handler) { handler->OnDayChanged(); });
}

void DailyBonusAdapter::OnActivated(const DailyBonus::Bonus&, const DailyBonus::Reward&)
{
    handlers_.Notify([](DailyBonusScene::IBonusHandler* handler) { handler->OnActivated(); });
}

// ---- Payment ---------------------------------------------------------------------------------------------

DailyBonusPerformer::DailyBonusPerformer(std::shared_ptr<DailyBonus::Bonus> bonus,
                                         std::shared_ptr<Game::ITurnPerformer> turns, Storage::SaveNow save)
    : bonus_(std::move(bonus)), turns_(std::move(turns)), save_(std::move(save))
{
    // Listening to the bonus is the only trigger for payment, so with no bonus nothing is ever
    // paid from here.
    if (bonus_)
        bonus_->AddHandler(this);
}

DailyBonusPerformer::~DailyBonusPerformer()
{
    if (bonus_)
        bonus_->RemoveHandler(this);
}

void DailyBonusPerformer::OnActivated(const DailyBonus::Bonus&, const DailyBonus::Reward& reward)
{
    // The bonus has cleared its pending day before it tells its handlers.
    Storage::GrantAndSave(
        [&]
        {
            // The identifier alone selects what is granted. Without a performer the grant is
            // empty, yet the saver is still passed on.
            if (turns_)
                turns_->Perform(reward.identifier);
        },
        save_);
}

// ---- The notification ------------------------------------------------------------------------------------

DailyBonusNotification::DailyBonusNotification(std::shared_ptr<DailyBonus::Bonus> bonus,
                                               DialogFactory factory)
    : bonus_(std::move(bonus)), factory_(std::move(factory))
{
    if (bonus_)
        bonus_->AddHandler(this);
}

DailyBonusNotification::~DailyBonusNotification()
{
    if (bonus_)
        bonus_->RemoveHandler(this);
}

// Nothing sets shown_ back to false, so one call of Show ends the offers for the life of this
// object, even if a new day turns later.
bool DailyBonusNotification::IsReady()
{
    return !shown_ && bonus_ && DailyFeatures::IsAvailable(*bonus_);
}

void DailyBonusNotification::Show(OnClosed onClosed)
{
    // Set before the factory runs, so an attempt that opens no dialog also uses up the single
    // offer.
    shown_ = true;
    kiln::Node* node = factory_ ? factory_() : nullptr;
    auto* dialog = node != nullptr ? QethGames::Kiln::GetComponent<Scene::DialogComponent>(node) : nullptr;
    if (dialog == nullptr)
    {
        // Reached when there is no factory, when it returned null, or when the node has no dialog
        // component. No hide event will come in these cases, so the caller must be told now or it
        // would wait for ever.
        if (onClosed)
            onClosed();
        return;
    }
    // The on-hide callback runs on every hide; the manager hears the end once.
    auto once = std::make_shared<OnClosed>(std::move(onClosed));
    dialog->SetOnHide(
        [once]
        {
            // The holder is emptied before the callback runs, so a hide that happens inside the
            // callback finds nothing left to call. It is shared because std::function may copy the
            // lambda, and all copies must see the same emptied state. An empty callback, as passed
            // on arrival at the main screen, is skipped.
            if (*once)
                std::exchange(*once, nullptr)();
        });
}

// ---- The feature -----------------------------------------------------------------------------------------

// Writes the live record into the kept one it was read from, replacing it whole, so that a key the
// record no longer writes ("ActiveDay" once the reward is taken) is gone from the save too.
class DailyFeatures::RecordLink : public Storage::IStateHandler
{
public:
    // Registers by address, which is why the class cannot be copied. With no kept record the link
    // does nothing, and the state lives only as long as the play-through.
    RecordLink(std::shared_ptr<Storage::KeptRecord> kept, std::shared_ptr<Storage::IState> record)
        : kept_(std::move(kept)), record_(std::move(record))
    {
        if (kept_)
            kept_->AddHandler(this);
    }
    ~RecordLink() override
    {
        if (kept_)
            kept_->RemoveHandler(this);
    }
    RecordLink(const RecordLink&) = delete;
    RecordLink& operator=(const RecordLink&) = delete;

    void SaveState() override
    {
        // Changes only the document in memory; writing it to storage is left to the saver.
        if (kept_ && record_)
            kept_->document = Storage::MakeDocument(*record_);
    }

private:
    std::shared_ptr<Storage::KeptRecord> kept_;
    std::shared_ptr<Storage::IState> record_;
};

// Offers the daily bonus on arriving at the main screen, until the notifications manager of the
// play-through takes the notification over.
class DailyFeatures::Arrival : public Scene::ITransferHandler
{
public:
    // The stack is held by shared pointer so that it still exists when the destructor unregisters.
    // The notification is held weakly, since the feature owns it.
    Arrival(std::shared_ptr<Scene::Stack> stack, std::weak_ptr<DailyBonusNotification> notification)
        : stack_(std::move(stack)), notification_(std::move(notification))
    {
        if (stack_)
            stack_->AddHandler(this);
    }
    ~Arrival() override
    {
        if (stack_)
            stack_->RemoveHandler(this);
    }
    Arrival(const Arrival&) = delete;
    Arrival& operator=(const Arrival&) = delete;

    void OnTransferStarted(const std::shared_ptr<Scene::Scene>&,
                           const std::shared_ptr<Scene::Scene>&) override
    {
    }
    void OnTransferFinished(const std::shared_ptr<Scene::Scene>&,
                            const std::shared_ptr<Scene::Scene>& top) override
    {
        // The check is made when a transfer has finished, against the scene now on top, so the
        // dialog does not open during a transition or over another screen.
        if (!top || top->location != Scene::Location::MainScene)
            return;
        if (const std::shared_ptr<DailyBonusNotification> notification = notification_.lock())
            if (notification->IsReady())
                notification->Show(nullptr);
    }

private:
    std::shared_ptr<Scene::Stack> stack_;
    std::weak_ptr<DailyBonusNotification> notification_;
};

void DailyFeatures::RegisterNotifications(NotificationsManager& notifications)
{
    // There is no notification when the constructor stopped early for lack of services, and then
    // there is nothing to hand over.
    if (notification_ == nullptr)
        return;
    notifications.Add(notification_, 1);
    // Ends the offer on arrival. Otherwise the same notification would be shown both by the
    // manager and by the scene handler.
    arrival_.reset();
}

// With 7 rungs, pending days 0 to 6 are available. Day 7, the rest day, is not, nor is any day
// outside the ladder or an empty one. The button state, the notification and the gain animation
// all depend on this one test.
bool DailyFeatures::IsAvailable(const DailyBonus::Bonus& bonus)
{
    const std::optional<int> pending = bonus.GetPendingDay();
    return pending.has_value() && *pending >= 0 && *pending < RungCount(bonus);
}

DailyFeatures::DailyFeatures(const GameState& record, const Services& services)
{
    // Missing required services throw here, before any member is built or any handler registered.
    const SceneContext& scenes = Require(services.scenes, "DailyBonus", "scenes");
    QethGames::KilnStudio::NodeLoader& loader = Require(services.loader, "DailyBonus", "loader");
    (void)Require(services.game, "DailyBonus", "game");
    const Velmora::ApplicationContext* application = services.application.get();
    if (!application || !application->application || !application->scheduler || !application->calendar ||
        !application->settings || !application->settings->store ||
        application->settings->store->DailyBonus.empty())
    {
        logger.warning("no daily bonus: the application's clock, scheduler or tables are missing");
        // Leaves every member empty, so the getters return null and the destructor has nothing to
        // write. The timed challenge and the main screen's button are skipped as well.
        return;
    }
    const std::shared_ptr<Storage::KeptRecord> kept = record.GetKeptRecord(kRecordKey);
    std::shared_ptr<DailyBonus::State> state =
        kept ? DailyBonus::State::LoadOrFresh(kiln::Value(kept->document))
             : std::make_shared<DailyBonus::State>();
    dailyBonus_ = std::make_shared<DailyBonus::Context>(*application, state, services.time);
    // The model and the link share one state object: the model copies its live values into the
    // state, and the link turns the state into the kept document.
    link_ = std::make_unique<RecordLink>(kept, state);

    const std::shared_ptr<DailyBonus::Bonus>& bonus = dailyBonus_->GetBonus();
    // No activation hook: the dialog pays the day when it closes (AutoActivator), never through the
    // adapter's Activate.
    adapter_ = std::make_shared<DailyBonusAdapter>(bonus, nullptr);
    // Registered with the bonus before any dialog can open, so no activation through the dialog
    // goes unpaid.
    performer_ = std::make_unique<DailyBonusPerformer>(bonus, services.turns, services.save);
    // No store: the dialog's cells would only listen to it, and no cell names a product, so nothing it
    // reports changes a cell; nothing else of the dialog reads it.
    sceneContext_ =
        std::make_shared<DailyBonusScene::Context>(adapter_, application->text, application->settings);
    observedDays_ = sceneContext_->CreateDayList();

    layerFactory_ = std::make_shared<DailyBonusScene::LayerFactory>(sceneContext_, scenes.presenter,
                                                                    scenes.animationContext, services.loader);
    launcher_ = std::make_shared<DailyBonusScene::DailyBonusSceneLauncher>(
        sceneContext_,
        [factory = std::weak_ptr<DailyBonusScene::LayerFactory>(layerFactory_),
         model = std::weak_ptr<DailyBonus::Bonus>(bonus)]() -> kiln::Node*
        {
            // The factory goes with the play-through.
            const std::shared_ptr<DailyBonusScene::LayerFactory> locked = factory.lock();
            if (locked == nullptr)
                return nullptr;
            kiln::Node* node = locked->Create();
            // If the component cannot be created the dialog still opens, but closing it then takes
            // no reward.
            if (node != nullptr)
                if (AutoActivator* activator = AutoActivator::Create(factory, model))
                    node->addComponent(activator);
            return node;
        });
    // The notification opens the dialog through the same launcher as the button, so both get the
    // component that takes the reward.
    notification_ = std::make_shared<DailyBonusNotification>(
        bonus,
        [launcher = std::weak_ptr<DailyBonusScene::DailyBonusSceneLauncher>(launcher_)]() -> kiln::Node*
        {
            // The launcher goes with the play-through.
            if (const std::shared_ptr<DailyBonusScene::DailyBonusSceneLauncher> locked = launcher.lock())
                return locked->Create();
            return nullptr;
        });
    arrival_ = std::make_unique<Arrival>(scenes.stack, notification_);

    BuildChallenge(record, services);

    // The main screen's daily-bonus button opens the dialog.
    loader.RegisterHandler<kiln::ui::Widget>(
        kButtonHandler,
        [launcher = std::weak_ptr<DailyBonusScene::DailyBonusSceneLauncher>(launcher_)](
            kiln::ui::Widget* button, std::string_view, std::string_view)
        {
            // The shared loader can outlive this object, and so can a button it made. A click
            // after the play-through has ended finds the launcher gone and does nothing.
            button->addClickEventListener(
                [launcher](kiln::Ref*)
                {
                    if (const std::shared_ptr<DailyBonusScene::DailyBonusSceneLauncher> locked =
                            launcher.lock())
                        (void)locked->Create();
                });
        });
}

void DailyFeatures::BuildChallenge(const GameState& record, const Services& services)
{
    const Game::Context& game = Require(services.game, "DailyBonus", "game");
    const SceneContext& scenes = Require(services.scenes, "DailyBonus", "scenes");
    QethGames::KilnStudio::NodeLoader& loader = Require(services.loader, "DailyBonus", "loader");
    // Not checked here: the constructor is the only caller and has already returned if the
    // application is null.
    const Velmora::ApplicationContext& application = *services.application;
    const std::shared_ptr<Storage::KeptRecord> kept = record.GetKeptRecord("DailyChallenge");
    std::shared_ptr<DailyChallenge::State> state =
        DailyChallenge::State::Load(kept ? kiln::Value(kept->document) : kiln::Value());
    DailyChallenge::TimedChallenge::Services challenge{
        application.application,  application.scheduler, application.calendar, game.balance, game.job,
        game.settings->GetJobs(), game.turnPerformer,    services.save};
    challenge_ = std::make_shared<DailyChallenge::TimedChallenge>(std::move(challenge), state);
    challengeLink_ = std::make_unique<RecordLink>(kept, state);

    challengeScreen_ = std::make_shared<DailyChallenge::ScreenContext>(
        challenge_, scenes.presenter, scenes.animationContext, application.text);
    challengeFactory_ = std::make_shared<DailyChallenge::LayerFactory>(challengeScreen_, services.loader);
    // Set after both objects exist, because the factory is built from the screen. The weak pointer
    // back keeps the two from owning each other.
    challengeScreen_->SetDialogFactory(
        [factory = std::weak_ptr<DailyChallenge::LayerFactory>(challengeFactory_)]() -> kiln::Node*
        {
            // The factory goes with the play-through.
            if (const std::shared_ptr<DailyChallenge::LayerFactory> locked = factory.lock())
                return locked->Create();
            return nullptr;
        });
    challenge_->Finish(challenge_->IsFinished());
    DailyChallenge::LayerFactory::BindMainScreen(challengeScreen_, loader);
}

void DailyFeatures::BuildCampaign(const GameState& record, const Services& services,
                                  CampaignServices campaign)
{
    const Game::Context& game = Require(services.game, "DailyBonus", "game");
    const SceneContext& scenes = Require(services.scenes, "DailyBonus", "scenes");
    const QethGames::KilnStudio::NodeLoader& loader = Require(services.loader, "DailyBonus", "loader");
    const Velmora::ApplicationContext* application = services.application.get();
    // Tests the application again, because the constructor may have returned early without it. On
    // this path the campaign and its screens stay null, and callers must check for that.
    if (!application || !application->remoteCalendar)
    {
        logger.warning("no quiz campaign: the server clock or the game model is missing");
        return;
    }
    const std::shared_ptr<Storage::KeptRecord> kept = record.GetKeptRecord("DC2StateKey");
    std::shared_ptr<DailyChallenge2::State> state =
        DailyChallenge2::State::Load(kept ? kiln::Value(kept->document) : kiln::Value());
    DailyChallenge2::Context::Services model;
    model.calendar = application->remoteCalendar;
    // The weak pointer keeps the campaign from holding the game's action factory. If the factory
    // is gone, or gives no action, no coins are added.
    model.pay = [actions = std::weak_ptr<Game::IActionFactory>(game.actionFactory)](Coins coins)
    {
        if (const std::shared_ptr<Game::IActionFactory> locked = actions.lock())
            if (const auto action = locked->Add(coins, false))
                action();
    };
    model.rewardedVideo = std::move(campaign.rewardedVideo);
    model.save = services.save;
    model.reportStage = std::move(campaign.reportStage);
    campaign_ = std::make_shared<DailyChallenge2::Context>(std::move(model), state);
    campaignLink_ = std::make_unique<RecordLink>(kept, state);

    campaignScreens_ = std::make_shared<DailyChallenge2::LayerFactory>(
        campaign_, scenes.stack, scenes.presenter, services.loader,
        std::make_shared<DailyChallenge2::TextContext>(application->text));
    // The campaign's entry is bound on a loader made from the shared one, so the shared loader
    // does not gain its handlers. It must exist before BindLoader is called.
    challengesLoader_ = std::make_shared<QethGames::KilnStudio::NodeLoader>(loader);
    campaignScreens_->BindLoader(*challengesLoader_, std::move(campaign.openStage));
}

// Users go before what they use, in three groups: campaign, challenge, bonus. In each group the
// link writes while its model is still alive, since the model supplies the latest values;
// resetting the model first would lose the changes made since the last write. Empty links are
// skipped, as after an early return from the constructor.
DailyFeatures::~DailyFeatures()
{
    campaignScreens_.reset();
    challengesLoader_.reset();
    if (campaignLink_)
        campaignLink_->SaveState();
    campaignLink_.reset();
    campaign_.reset();
    challengeFactory_.reset();
    challengeScreen_.reset();
    if (challengeLink_)
        challengeLink_->SaveState();
    challengeLink_.reset();
    challenge_.reset();
    // Goes before the notification it offers, so a scene transfer can no longer try to open the
    // dialog during teardown.
    arrival_.reset();
    notification_.reset();
    launcher_.reset();
    layerFactory_.reset();
    observedDays_.reset();
    sceneContext_.reset();
    performer_.reset();
    adapter_.reset();
    // The record is written through the link while it lives; the last values go in before it goes.
    if (link_)
        link_->SaveState();
    link_.reset();
    dailyBonus_.reset();
}

} // namespace Velmora::FullVersion
