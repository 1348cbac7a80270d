/*
 * Assembles the mini-game side of one play-through and ties its lifetime to the application's
 * pause and resume. The constructor loads each stored record into a live state, links the two, and
 * builds on that state a context and then the factory of its screens or dialogs. The slot machine,
 * the clicker and the card game share one mini-game record, one ads object and the same balance,
 * so the build order matters. Once built, the screens are handed to a registrar, while the return
 * reward is offered through a deferred turn that pausing drops and resuming sets again.
 */
#include "game/MiniGames/MiniGamesFeatures.h"

#include <utility>

#include "engine/platform/Application.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/System/IScheduler.h"
#include "framework/System/ITimer.h"
#include "framework/Text/Formatter.h"
#include "framework/Utils/Randomizer.h"
#include "game/Ads/AdsContext.h"
#include "game/Application/ApplicationContext.h"
#include "game/FindGirl/LayerFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/ITransfer.h"
#include "game/FullVersion/MinigameState.h"
#include "game/FullVersion/Notifications.h"
#include "game/FullVersion/RecordLink.h"
#include "game/Game/Context.h"
#include "game/Game/Device.h"
#include "game/Game/State.h"
#include "game/MiniGameInfoScene/LayerFactory.h"
#include "game/MiniGames/MiniGameContexts.h"
#include "game/MiniGames/RateAppNotification.h"
#include "game/MiniGames/ReturnRewardNotification.h"
#include "game/Quantities/Coins.h"
#include "game/RateApp/Dialog.h"
#include "game/RateApp/RateApp.h"
#include "game/ReturnReward/Context.h"
#include "game/ReturnReward/LayerFactory.h"
#include "game/RurirodeScene/LayerFactory.h"
#include "game/Scene/BackAction.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Slots/ApplicationContext.h"
#include "game/Slots/GameContext.h"
#include "game/Slots/SlotScreen.h"
#include "game/Statistics/IReporter.h"
#include "game/Text/TextContext.h"
#include "game/WaitingScene/LayerFactory.h"
#include "platform/foundation/Bundle.h"

namespace Velmora::FullVersion
{

namespace
{
// The rewarded video of the application's ad chain, as the mini-games' screens ask for it.
class PlayThroughAds : public AdsContext
{
public:
    // Either ad may be null, since the services allow both to be empty; the getters then hand that
    // null on, and whoever asks has to check.
    PlayThroughAds(std::shared_ptr<Ads::IRewardedVideo> video,
                   std::shared_ptr<Ads::IInterstitial> interstitial)
        : video_(std::move(video)), interstitial_(std::move(interstitial))
    {
    }
    std::shared_ptr<Ads::IRewardedVideo> GetRewardedVideo() const override { return video_; }
    std::shared_ptr<Ads::IInterstitial> GetInterstitial() const override { return interstitial_; }

private:
    std::shared_ptr<Ads::IRewardedVideo> video_;
    std::shared_ptr<Ads::IInterstitial> interstitial_;
};
} // namespace

// The parameter is moved from at once, so everything after reads services_. This relies on
// services_ being declared before application_ and game_, because members are initialized in
// declaration order. The store has no Required member of its own and is checked in the body,
// before anything is built.
MiniGamesFeatures::MiniGamesFeatures(const GameState& record, Services services)
    : services_(std::move(services)), application_(services_.application, "MiniGames", "application"),
      game_(services_.game, "MiniGames", "game")
{
    (void)Require(services_.store, "MiniGames", "store");
    const Velmora::ApplicationContext& app = *application_;
    const std::shared_ptr<QethGames::System::ICalendar>& calendar = app.calendar;
    // Without a kept record the state loads from an empty map, and the link is still made, with a
    // null record.
    const std::shared_ptr<Storage::KeptRecord> flat = record.GetKeptFlatRecords();
    returnRewardState =
        ReturnReward::State::Load(flat != nullptr ? flat->document : kiln::ValueMap(), calendar);
    links_.push_back(std::make_unique<RecordLink>(flat, returnRewardState));
    returnReward = std::make_shared<ReturnReward::Context>(app.text, calendar, services_.balance,
                                                           returnRewardState, services_.save);
    returnRewardDialogs =
        std::make_shared<ReturnReward::LayerFactory>(services_.loader, returnReward, services_.presenter);
    // The callback holds the dialogs weakly, so another owner of the notification does not prolong
    // their life.
    returnRewardNotification = std::make_shared<ReturnRewardNotification>(
        [dialogs = std::weak_ptr<ReturnReward::LayerFactory>(returnRewardDialogs)]() -> kiln::Node*
        {
            // The features keep the dialogs; once they are gone none opens.
            if (const std::shared_ptr<ReturnReward::LayerFactory> locked = dialogs.lock())
                return locked->Create();
            return nullptr;
        },
        returnReward);
    // Must precede the slot, clicker and card game builders, which copy this pointer; built later,
    // they would receive null.
    ads_ = std::make_shared<PlayThroughAds>(services_.rewardedVideo, services_.interstitial);
    // Goes before the clicker and the card game because it creates minigameState, which both take,
    // and buff, which the card game takes.
    BuildSlots(record);
    BuildRateApp(record);
    BuildClicker();
    BuildCardGame();
    // Registered only after every part exists: a pause call dereferences returnRewardNotification
    // unchecked. It also means that if a builder above throws, in which case the destructor does
    // not run, no dangling handler stays with the application.
    if (app.application != nullptr)
        app.application->AddHandler(this);
    OfferLater();
}

void MiniGamesFeatures::BuildSlots(const GameState& record)
{
    const std::shared_ptr<Storage::KeptRecord> kept = record.GetKeptRecord("MinigameKey");
    minigameState = MinigameState::Load(kept != nullptr ? kept->document : kiln::ValueMap());
    // One link serves all the mini-games, since the later builders pass on this same state object
    // instead of loading the record again.
    links_.push_back(std::make_unique<RecordLink>(kept, minigameState));
    buff = std::make_shared<MiniGameBuff>(game_->education);
    // Filled by position, so the order must follow the declaration of Parts. The two nulls are
    // reportWin and reportJackpot, which stay empty when there is no reporter.
    SlotSceneContext::Parts parts{application_->calendar,
                                  services_.balance,
                                  services_.income,
                                  services_.achievements,
                                  buff,
                                  nullptr,
                                  nullptr,
                                  game_->expenses};
    // The name is a reference, but capturing it by value copies the shared pointer, so each
    // closure keeps the reporter alive by itself. The jackpot's amount is dropped; only the event
    // is reported.
    if (const std::shared_ptr<Statistics::ISlotReporter>& reporter = services_.slotReporter)
    {
        parts.reportWin = [reporter](std::string_view cohort)
        { reporter->ReportWinCoins(std::string(cohort)); };
        parts.reportJackpot = [reporter](long long) { reporter->ReportJackpot(); };
    }
    slotContext =
        std::make_shared<SlotSceneContext>(services_.slotsApplication, std::move(parts), minigameState);
    slotContext->SetSaveNow(services_.save);
    slots = std::make_shared<OLSlots::SessionContext>(slotContext, ads_, services_.store, game_->loop,
                                                      game_->job);
    waitingScreens = std::make_shared<WaitingScene::LayerFactory>(
        std::make_shared<WaitingScene::Context>(WaitingScene::Context{slotContext, services_.store}),
        services_.loader);
    // Without the scene context (a play-through over the model alone) the screens have no way back.
    std::shared_ptr<Scene::BackActionDispatcher> back;
    if (services_.scenes != nullptr)
        back = services_.scenes->sceneBackActionDispatcher;
    // The dispatcher is captured weakly, so the screens do not keep it alive. With no scenes, or
    // after the dispatcher is gone, the lock fails and the back action does nothing.
    slotScreens = OLSlots::LayerFactory::Make(
        slots, services_.presenter, services_.loader,
        [weak = std::weak_ptr<Scene::BackActionDispatcher>(back)]
        {
            if (const std::shared_ptr<Scene::BackActionDispatcher> locked = weak.lock())
                (void)locked->HandleBackAction();
        });
}

void MiniGamesFeatures::BuildClicker()
{
    const Velmora::ApplicationContext& app = *application_;
    const Game::Context& game = *game_;
    // The last argument, the model's state, is the record before whose saving the clicker banks
    // its pending coins, so the written balance includes them.
    clicker = std::make_shared<RurirodeSceneContext>(app.settings, app.calendar, services_.balance, game.loop,
                                                     game.job, minigameState, app.scheduler,
                                                     services_.achievements, game.state);
    clicker->GetManager()->SetSaveNow(services_.save);
    clickerScreens = std::make_shared<RurirodeScene::LayerFactory>(clicker, app.text, ads_, app.vibration,
                                                                   services_.presenter, services_.loader);
}

void MiniGamesFeatures::BuildCardGame()
{
    const Game::Context& game = *game_;
    cardGame = std::make_shared<FindGirlSceneContext>(
        application_->text,
        FindGirlSceneContext::Parts{services_.balance, game.welfare, game.findings, game.calendar},
        services_.achievements, buff, minigameState);
    cardGame->SetSaveNow(services_.save);
    // Unlike the slot machine's session, this one is not kept as a member: the screen factory
    // receives the only reference.
    auto session = std::make_shared<FindGirl::SessionContext>(cardGame, ads_, game.loop, game.job);
    cardGameScreens = std::make_shared<FindGirl::LayerFactory>(std::move(session), services_.loader);
    // Leaves infoPage and infoPages null, and RegisterScreens then skips that section. Code added
    // below this return would be skipped too.
    if (services_.miniGameInfoApplication == nullptr)
        return;
    infoPage = std::make_shared<MiniGameInfoSceneContext>(services_.miniGameInfoApplication, game_,
                                                          services_.achievements, services_.premium);
    infoPages = std::make_shared<MiniGameInfoScene::LayerFactory>(infoPage, services_.loader, minigameState);
}

// The deferred turn and the application both hold a raw pointer to this object, so both are
// detached here, while the members they would use still exist.
MiniGamesFeatures::~MiniGamesFeatures()
{
    offer_.reset();
    if (application_->application != nullptr)
        application_->application->RemoveHandler(this);
}

// An offer still waiting for its turn is withdrawn, so it is not shown during the pause; the next
// resume sets a new one.
void MiniGamesFeatures::OnPauseApplication()
{
    offer_.reset();
    returnRewardNotification->OnPauseApplication();
}

void MiniGamesFeatures::OnResumeApplication()
{
    OfferLater();
}

// Assigning offer_ replaces an earlier timer, so two resumes in a row leave one pending offer. The
// callback captures this unguarded, which is why the timer is owned here and must not be handed
// elsewhere.
void MiniGamesFeatures::OfferLater()
{
    // A play-through over the model alone has no scheduler: nothing is offered later.
    const std::shared_ptr<QethGames::System::IScheduler>& scheduler = application_->scheduler;
    if (scheduler != nullptr)
        offer_ = scheduler->Defer([this](float) { OfferDue(); });
}

// There is no retry: if the slot machine's screen is on top when the turn comes, nothing is shown,
// and the next deferred chance follows the next resume. An expired transfer counts as not being on
// the main screen.
void MiniGamesFeatures::OfferDue()
{
    const std::shared_ptr<ITransfer> transfer = services_.transfer.lock();
    if (transfer == nullptr || transfer->GetLocation() != Scene::Location::MainScene)
        return;
    if (returnRewardNotification->IsReady())
        returnRewardNotification->Show(nullptr);
}

// Three cases lead to a state: a readable record is loaded, a missing one gives a fresh state, and
// an unreadable one gives a fresh state with its document emptied.
void MiniGamesFeatures::BuildRateApp(const GameState& record)
{
    const std::shared_ptr<Storage::KeptRecord> kept = record.GetKeptRecord("RateApp");
    rateAppState = kept != nullptr ? RateAppDialog::State::Load(kept->document) : nullptr;
    if (rateAppState == nullptr)
    {
        // An unreadable record is replaced as a whole.
        rateAppState = std::make_shared<RateAppDialog::State>();
        if (kept != nullptr)
            kept->document.clear();
    }
    // Linked before the early return, so the record stays connected to its state even for a player
    // who asked not to be asked again.
    links_.push_back(std::make_unique<RecordLink>(kept, rateAppState));
    // From here rateApp, its dialogs and its notification stay null, so users of these members
    // must check them.
    if (rateAppState->IsDontAskAnymore())
        return;
    auto performer = std::make_shared<RateAppDialog::Performer>(
        platform::foundation::mainBundleInfoValue("AppRateUrl"),
        platform::foundation::mainBundleInfoValue("SupportUrl"),
        [](const std::string& url)
        {
            // Without a running application the link counts as not opened and the result is false.
            kiln::Application* application = kiln::Application::getInstance();
            return application != nullptr && application->openURL(url);
        },
        [] { return EncodeQueryValue(DescribeDevice(CurrentDevice())); });
    rateApp = std::make_shared<RateAppDialog::Context>(
        Require(application_->settings, "MiniGames", "tables").library, rateAppState, std::move(performer));
    rateAppDialogs = std::make_shared<RateAppDialog::DialogFactory>(services_.presenter, services_.loader);
    rateAppNotification = std::make_shared<RateAppDialogNotification>(
        game_->job,
        [dialogs = std::weak_ptr<RateAppDialog::DialogFactory>(rateAppDialogs)](
            std::string_view panel, RateAppDialogNotification::ResultCallback callback)
        {
            const std::shared_ptr<RateAppDialog::DialogFactory> locked = dialogs.lock();
            if (locked == nullptr)
            {
                // The dialogs are gone, but the caller is still answered, with an empty result,
                // and is not left waiting.
                callback(std::nullopt);
                return;
            }
            (void)locked->Create(std::nullopt, panel, callback);
        },
        application_->calendar, rateApp->GetScheduler(), rateApp->GetPerformer());
}

// Null is passed through as given.
void MiniGamesFeatures::BindMainTutorial(const std::shared_ptr<TutorialV3::ITutorialContext>& tutorial)
{
    if (slots != nullptr && slots->game != nullptr)
        slots->game->SetTutorial(tutorial);
}

// Adds nothing when the player has opted out. The return reward is not handed over here; OfferDue
// shows it.
void MiniGamesFeatures::RegisterNotifications(NotificationsManager& notifications) const
{
    if (rateAppNotification != nullptr)
        notifications.Add(rateAppNotification, 1);
}

namespace
{
// These small adapters give the different factories one shape, Create(size). Each holds its
// factory by shared pointer, so a registered screen keeps working even if the features release
// theirs.
struct WaitingScreen
{
    kiln::Node* Create(const kiln::Vec2& size) const { return screens->Create(size); }

    std::shared_ptr<WaitingScene::LayerFactory> screens;
};

// The clicker's screen is as large as the dialog layer, whatever size it is asked for.
struct ClickerScreen
{
    kiln::Node* Create(const kiln::Vec2&) const { return screens->Create(); }

    std::shared_ptr<RurirodeScene::LayerFactory> screens;
};

struct SlotScreen
{
    kiln::Node* Create(const kiln::Vec2& size) const { return screens->Create(size); }

    std::shared_ptr<OLSlots::LayerFactory> screens;
};

struct CardGameScreen
{
    kiln::Node* Create(const kiln::Vec2& size) const { return screens->Create(size); }

    std::shared_ptr<FindGirl::LayerFactory> screens;
};

struct InfoPage
{
    kiln::Node* Create(const kiln::Vec2& size) const { return pages->Create(size); }

    std::shared_ptr<MiniGameInfoScene::LayerFactory> pages;
};
} // namespace

// The first two factories are made unconditionally while the slot machine is built, so they are
// registered unchecked. The information page is the one that can be missing after construction,
// when its application texts were not given.
void MiniGamesFeatures::RegisterScreens(IScreenRegistrar& screens) const
{
    screens.Register(Scene::Location::WaitingScene, WaitingScreen{waitingScreens});
    screens.Register(Scene::Location::SlotsScene, SlotScreen{slotScreens});
    if (clickerScreens != nullptr)
        screens.Register(Scene::Location::RurirodeScene, ClickerScreen{clickerScreens});
    if (cardGameScreens != nullptr)
        screens.Register(Scene::Location::FindGirlScene, CardGameScreen{cardGameScreens});
    if (infoPages != nullptr)
        screens.Register(Scene::Location::MiniGameInfoSection, InfoPage{infoPages});
}

} // namespace Velmora::FullVersion
