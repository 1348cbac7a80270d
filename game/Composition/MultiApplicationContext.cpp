// The application-scope composition root and the navigation between the application's own screens (the
// start, new-game, game-over and victory screens and the running play-through's main screen).
//
// Construction follows the order in which each object needs the ones before it; the callbacks that the
// scene factory's entries and the start screen's delegate hold reach the scene factory weakly. A
// navigation to a screen that is not built (an empty entry) is logged and leaves the stack as it is.
// Main thread only.

#include "game/Composition/MultiApplicationContext.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "base/Required.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/ui/Widget.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/System/IScheduler.h"
#include "framework/System/ITimer.h"
#include "game/Ads/AudioAdsPerformer.h"
#include "game/Ads/Context.h"
#include "game/Ads/Install.h"
#include "game/Composition/GameContext.h"
#include "game/Composition/SoundSettings.h"
#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/ApplicationScreens.h"
#include "game/FullVersion/ApplicationSoundContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/BestGameCheker.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/MenuControllerComponent.h"
#include "game/FullVersion/PurchasePerforming.h"
#include "game/FullVersion/PurchasePostponer.h"
#include "game/GameOverScene/Install.h"
#include "game/LoadGameScene/ConfirmDialogFactory.h"
#include "game/NewGameScene/Install.h"
#include "game/Scene/BackAction.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "game/SettingsDialog/Context.h"
#include "game/SettingsDialog/DialogFactory.h"
#include "game/SettingsDialog/Install.h"
#include "game/StartScene/Install.h"
#include "game/Statistics/Context.h"
#include "game/Statistics/Install.h"
#include "game/Statistics/StatisticsAppListeners.h"
#include "game/Storage/Saver.h"
#include "game/Storage/Serializer.h"
#include "game/Storage/Storage.h"
#include "game/Store/ApplicationContext.h"
#include "game/Store/Store.h"
#include "game/StoreScene/Install.h"
#include "game/StoreScene/LayerFactory.h"
#include "game/StoreScene/StoreSceneContext.h"
#include "game/StoreScene/TemporalyItemsManager.h"
#include "game/Text/TextContext.h"
#include "game/WinGame/Install.h"

namespace Velmora::FullVersion
{
namespace
{

constexpr kiln::Logger logger{"COMPOSITION"};

constexpr const char* kSaveFile = "Save";
constexpr float kSaveInterval = 60.0f;
// The names the launcher and the purchase handler refuse a missing service with.
constexpr std::string_view kLauncher = "game launcher";
constexpr std::string_view kPurchases = "purchase handler";

using Location = Scene::Location;

// The record of a standard dialog the scene context opens with the layout on its loader.
template <class Factory>
void AddStandardDialog(LayoutLoaders& layouts, const std::shared_ptr<SceneContext>& scenes,
                       std::string_view layout)
{
    layouts.Add(
        std::string(layout),
        LayoutLoaders::Make(
            [weak = std::weak_ptr<SceneContext>(scenes),
             layout = std::string(layout)]() -> std::shared_ptr<const QethGames::KilnStudio::NodeLoader>
            {
                const std::shared_ptr<SceneContext> locked = weak.lock();
                return locked ? Factory(locked->presenter, locked->nodeLoader, layout).MakeLoader() : nullptr;
            }));
}

// "BackButton" widgets of the loader perform one back action each click.
void RegisterBackButton(QethGames::KilnStudio::NodeLoader& loader,
                        std::shared_ptr<Scene::BackActionDispatcher> dispatcher)
{
    loader.RegisterHandler<kiln::ui::Widget>(
        "BackButton",
        [dispatcher = std::move(dispatcher)](kiln::ui::Widget* widget, std::string_view, std::string_view)
        {
            widget->addClickEventListener(
                [dispatcher](kiln::Ref*)
                { (void)dispatcher->HandleBackAction(); }); // nothing to go back to is no fault
        });
}

// The running play-through's entry: the launcher's scene for the game, while the launcher lives (held
// weakly: the scene factory holds this entry).
ApplicationScreen LaunchedGame(const std::shared_ptr<MultiApplicationContext::GameLauncher>& launcher)
{
    return [weak = std::weak_ptr<MultiApplicationContext::GameLauncher>(launcher)](
               const std::shared_ptr<GameState>& game) -> std::shared_ptr<Scene::Scene>
    {
        if (const std::shared_ptr<MultiApplicationContext::GameLauncher> locked = weak.lock())
            return locked->Create(game);
        return nullptr;
    };
}

// The scene factory as a factory of scenes from a location and a game.
struct SceneFactoryForm
{
    MultiApplicationContext::SceneByLocation create;
    std::shared_ptr<Scene::Scene> Create(Location location, const std::shared_ptr<GameState>& game) const
    {
        return create(location, game);
    }
};

// Saves now, saying so when the document could not be written (the previous one stays).
void SaveNow(Storage::Saver* saver)
{
    if (saver != nullptr && !saver->Save())
        logger.error("the save document could not be written; the next save tries again");
}

} // namespace

// ---- Game defaults ------------------------------------------------------------------------------------

GameDefaults::GameDefaults(std::shared_ptr<Storage::UserDefaults> defaults)
    : defaults_(defaults != nullptr ? std::move(defaults) : std::make_shared<Storage::UserDefaults>())
{
}

void GameDefaults::RememberLastOpenedGame(std::string_view id)
{
    FullVersion::RememberLastOpenedGame(*defaults_, id);
}

std::string GameDefaults::GetLastOpenedGame() const
{
    const kiln::Value& value = Storage::Get(*defaults_, "LastOpenedGame");
    return value.getType() == kiln::Value::String ? value.asString() : std::string();
}

// ---- Scene factory ------------------------------------------------------------------------------------

void MultiApplicationContext::SceneFactory::Set(Location location, EntryFactory factory)
{
    const int index = static_cast<int>(location);
    if (index >= 0 && index < Scene::kLocationCount)
        entries_[static_cast<std::size_t>(index)] = std::move(factory);
}

bool MultiApplicationContext::SceneFactory::IsSet(Location location) const
{
    const int index = static_cast<int>(location);
    return index >= 0 && index < Scene::kLocationCount && entries_[static_cast<std::size_t>(index)];
}

std::shared_ptr<Scene::Scene>
MultiApplicationContext::SceneFactory::Create(Location location, const std::shared_ptr<GameState>& game) const
{
    if (!IsSet(location))
        return nullptr;
    return entries_[static_cast<std::size_t>(static_cast<int>(location))](game);
}

// ---- Start-screen delegate ----------------------------------------------------------------------------

MultiApplicationContext::StartSceneOneDelegate::StartSceneOneDelegate(
    std::shared_ptr<ApplicationState> state, SceneByLocation sceneByLocation, OpenGame openGame,
    ConfirmLoadGame confirmLoadGame, std::shared_ptr<Text::Localization> localization,
    std::shared_ptr<Scene::Stack> stack)
    : state_(std::move(state), "start screen", "application state"),
      sceneByLocation_(std::move(sceneByLocation)), stack_(stack), openGame_(std::move(openGame)),
      confirmLoadGame_(std::move(confirmLoadGame)), localization_(std::move(localization))
{
}

bool MultiApplicationContext::StartSceneOneDelegate::HasGame() const
{
    return !state_->games.empty();
}

std::shared_ptr<GameState> MultiApplicationContext::StartSceneOneDelegate::GetLastGame() const
{
    return HasGame() ? state_->games.front() : nullptr; // no saved game, none
}

void MultiApplicationContext::StartSceneOneDelegate::PushNewGameScene(
    const SceneByLocation& sceneByLocation, const std::shared_ptr<Scene::Stack>& stack)
{
    std::shared_ptr<Scene::Scene> scene =
        sceneByLocation ? sceneByLocation(Location::NewGameScene, nullptr) : nullptr;
    if (scene == nullptr || stack == nullptr)
    {
        logger.warning("the new-game screen is not built; the start screen stays");
        return;
    }
    stack->Push(scene, nullptr);
}

void MultiApplicationContext::StartSceneOneDelegate::StartNewGame()
{
    const std::shared_ptr<GameState> saved = GetLastGame();
    if (saved == nullptr || !confirmLoadGame_)
    {
        PushNewGameScene(sceneByLocation_, stack_.lock());
        return;
    }
    confirmLoadGame_(saved,
                     [sceneByLocation = sceneByLocation_, stack = stack_](bool accepted)
                     {
                         if (accepted)
                             PushNewGameScene(sceneByLocation, stack.lock());
                     });
}

void MultiApplicationContext::StartSceneOneDelegate::ContinueGame()
{
    const std::shared_ptr<GameState> saved = GetLastGame();
    if (saved == nullptr)
    {
        logger.warning("continue refused: no game is saved");
        return;
    }
    if (openGame_)
        openGame_(saved, false);
}

// ---- Game launcher ------------------------------------------------------------------------------------

MultiApplicationContext::GameLauncher::GameLauncher(
    std::shared_ptr<MenuControllerComponent> menuController,
    std::shared_ptr<ApplicationContext> applicationContext, std::shared_ptr<GameDefaults> defaults,
    std::shared_ptr<PurchasePostponer> postponer,
    std::shared_ptr<SettingsDialog::DialogFactory> settingsDialogFactory, GameCallback leaveGame,
    std::shared_ptr<Storage::Saver> saver)
    : settingsDialogFactory_(std::move(settingsDialogFactory)),
      menuController_(std::move(menuController), kLauncher, "menu controller"),
      applicationContext_(std::move(applicationContext), kLauncher, "application context"),
      services_(applicationContext_->GetApplicationContext(), kLauncher, "application services"),
      defaults_(std::move(defaults), kLauncher, "game defaults"), postponer_(std::move(postponer)),
      leaveGame_(std::move(leaveGame)), saver_(std::move(saver))
{
    (void)Require(applicationContext_->adsContext, kLauncher, "ad policy");
}

MultiApplicationContext::GameLauncher::~GameLauncher() = default;

std::shared_ptr<Scene::Scene>
MultiApplicationContext::GameLauncher::Create(const std::shared_ptr<GameState>& game)
{
    KILN_CHECK_RETURN(game != nullptr, nullptr, logger, "no play-through for an empty game");
    defaults_->RememberLastOpenedGame(game->GetId());
    applicationContext_->adsContext->StartInterstitialCooldown();
    currentGame_ = game;
    const std::weak_ptr<GameLauncher> weak = weak_from_this();
    menuController_->SetGame(game,
                             [weak]
                             {
                                 if (std::shared_ptr<GameLauncher> launcher = weak.lock())
                                     launcher->LeaveAndSave();
                             });
    // The play-through asks to leave from inside its own timers and handlers: it is taken down right
    // after them, never under them.
    const auto leaveLater = [weak]
    {
        if (std::shared_ptr<GameLauncher> launcher = weak.lock())
            launcher->LeaveAfterThisCall();
    };
    // The previous play-through goes before the new one binds the same loaders and the same clock.
    pendingLeave_.reset();
    playThrough_.reset();
    // A refused play-through leaves the start screen as it was; the refusal says why, once.
    const auto refuse = [&](const std::string& why)
    {
        logger.error("game \"{}\" cannot be opened: {}", game->GetId(), why);
        playThrough_.reset();
        currentGame_.reset();
        menuController_->SetGame(nullptr, nullptr);
    };
    GameContext::Opened opened =
        GameContext::Open(applicationContext_.Get(), game, postponer_, menuController_.Get(), saver_,
                          settingsDialogFactory_, leaveLater);
    refusal_ = std::move(opened.refusal);
    if (refusal_)
    {
        refuse(refusal_.GetMessage());
        return nullptr;
    }
    playThrough_ = std::move(opened.context);
    return playThrough_->CreateMainScene();
}

void MultiApplicationContext::GameLauncher::LeaveAfterThisCall()
{
    // A scene context built without the platform's clock has no scheduler.
    const std::shared_ptr<QethGames::System::IScheduler>& scheduler = services_->scheduler;
    if (scheduler == nullptr)
    {
        LeaveAndSave();
        return;
    }
    if (pendingLeave_ == nullptr)
        pendingLeave_ = scheduler->Defer(
            [weak = weak_from_this()](float)
            {
                if (std::shared_ptr<GameLauncher> launcher = weak.lock())
                    launcher->LeaveAndSave();
            });
}

void MultiApplicationContext::GameLauncher::LeaveAndSave()
{
    // A deferred leave that has come (or this one) is done; its timer goes after its own call.
    if (pendingLeave_ != nullptr)
        finishedLeave_ = std::move(pendingLeave_);
    if (currentGame_ == nullptr || playThrough_ == nullptr)
        return;
    const std::shared_ptr<GameState> game = currentGame_;
    // The play-through's records push their values into the game's state; the document is not kept.
    (void)Storage::MakeDocument(*game);
    playThrough_.reset();
    if (leaveGame_)
        leaveGame_(game);
    currentGame_.reset();
    if (menuController_->GetGame() == game)
        menuController_->SetGame(nullptr, nullptr);
    SaveNow(saver_.get());
}

void MultiApplicationContext::GameLauncher::Shutdown()
{
    pendingLeave_.reset();
    if (currentGame_ != nullptr && playThrough_ != nullptr)
        (void)Storage::MakeDocument(*currentGame_);
    playThrough_.reset();
    if (currentGame_ != nullptr && menuController_->GetGame() == currentGame_)
        menuController_->SetGame(nullptr, nullptr);
    currentGame_.reset();
}

// ---- Purchase handler ---------------------------------------------------------------------------------

MultiApplicationContext::PurchaseHandler::PurchaseHandler(
    std::shared_ptr<ApplicationContext> applicationContext, std::shared_ptr<PurchasePostponer> postponer,
    std::shared_ptr<ApplicationState> state, std::shared_ptr<GameLauncher> launcher,
    std::shared_ptr<Storage::Saver> saver)
    : applicationContext_(std::move(applicationContext), kPurchases, "application context"),
      services_(applicationContext_->GetApplicationContext(), kPurchases, "application services"),
      store_(applicationContext_->storeApplicationContext, kPurchases, "application store"),
      processor_(store_->purchaseProcessor),
      postponer_(std::move(postponer), kPurchases, "purchase postponer"),
      state_(std::move(state), kPurchases, "application state"),
      launcher_(std::move(launcher), kPurchases, "game launcher"),
      queue_(store_->queue, kPurchases, "purchase queue"), saver_(std::move(saver))
{
    (void)Require(applicationContext_->adsContext, kPurchases, "ad policy");
    // A store without a platform (no scheduler in its scene context) has no processor.
    if (processor_ == nullptr)
    {
        logger.info("no store: purchases are not handled in this run");
        return;
    }
    processor_->AddHandler(this);
    registered_ = true;
    processor_->HandleUnfinishedTransactions();
}

MultiApplicationContext::PurchaseHandler::~PurchaseHandler()
{
    if (registered_)
        processor_->RemoveHandler(this);
}

bool MultiApplicationContext::PurchaseHandler::Grant(const BillingLib::Store::Transaction& transaction)
{
    using State = BillingLib::Store::Transaction::State;
    const std::string& product = transaction.product;
    const std::shared_ptr<Store::Transaction> record = queue_->Find(product);
    if (!record || record->gameId.empty())
    {
        // Bought outside a game: a play-through takes it later. A restore outside a game grants nothing.
        if (transaction.state == State::Purchased)
            postponer_->Postpone(product);
        return false;
    }
    const std::shared_ptr<GameState> open = launcher_->GetCurrentGame();
    if (open != nullptr && open->GetId() == record->gameId)
    {
        if (const std::shared_ptr<GameContext>& playThrough = launcher_->GetPlayThrough())
        {
            playThrough->PerformIAP(product);
            return true;
        }
        // The open game without a play-through cannot take it now.
        logger.info("\"{}\" is kept for later: its game holds no play-through", product);
        postponer_->Postpone(product);
        return false;
    }
    if (const std::shared_ptr<GameState> saved = state_->FindGame(record->gameId))
    {
        GameContext::PerformIAPOnSavedGame(applicationContext_.Get(), saved, product);
        return false;
    }
    // The game it was bought in is gone: the next play-through takes it.
    logger.info("\"{}\" is kept for later: game \"{}\" is no longer saved", product, record->gameId);
    postponer_->Postpone(product);
    return false;
}

void MultiApplicationContext::PurchaseHandler::OnUpdated(const BillingLib::Store::Transaction& transaction)
{
    OnUpdated(BillingLib::Store::Transactions{transaction});
}

void MultiApplicationContext::PurchaseHandler::OnUpdated(const BillingLib::Store::Transactions& transactions)
{
    using State = BillingLib::Store::Transaction::State;
    Store::ApplicationContext& store = *store_;
    BillingLib::Store::Transactions finished;
    bool held = false;
    for (const BillingLib::Store::Transaction& transaction : transactions)
    {
        if (transaction.state == State::Started)
            continue;
        if (transaction.state == State::Restored || transaction.state == State::Purchased)
        {
            const bool waiting = std::any_of(awaiting_.begin(), awaiting_.end(),
                                             [&](const BillingLib::Store::Transaction& kept)
                                             { return kept.identifier == transaction.identifier; });
            if (waiting)
                continue;
            if (!store.WasPerformed(transaction.identifier))
            {
                if (Grant(transaction))
                {
                    awaiting_.push_back(transaction);
                    held = true;
                    continue;
                }
                store.MarkPerformed(transaction.identifier);
            }
            else
            {
                logger.info("\"{}\" was granted before: transaction {}", transaction.product,
                            transaction.identifier);
            }
        }
        finished.push_back(transaction);
    }
    if (store.premiumItemsCatalog != nullptr &&
        (store.premiumItemsCatalog->adRemoval || store.premiumItemsCatalog->priorityPass))
        applicationContext_->adsContext->DisableBanner();
    // Saved before any of them is finished: a kill in between grants nothing twice.
    SaveNow(saver_.get());
    if (processor_ != nullptr)
        for (const BillingLib::Store::Transaction& transaction : finished)
            processor_->Finish(transaction);
    if (!held)
        return;
    // A scene context built without the platform's clock has no scheduler: finished at once.
    if (const std::shared_ptr<QethGames::System::IScheduler>& scheduler = services_->scheduler)
        grantedSave_ = scheduler->Once(PendingPurchases::Delay * 2.0f, [this](float) { FinishAwaiting(); });
    else
        FinishAwaiting();
}

void MultiApplicationContext::PurchaseHandler::FinishAwaiting()
{
    BillingLib::Store::Transactions awaiting = std::move(awaiting_);
    awaiting_.clear();
    for (const BillingLib::Store::Transaction& transaction : awaiting)
        store_->MarkPerformed(transaction.identifier);
    SaveNow(saver_.get());
    if (processor_ != nullptr)
        for (const BillingLib::Store::Transaction& transaction : awaiting)
            processor_->Finish(transaction);
}

// ---- Composition root ---------------------------------------------------------------------------------

MultiApplicationContext::Navigation MultiApplicationContext::MakeNavigation(
    const std::weak_ptr<SceneFactory>& factory, const std::weak_ptr<Scene::Stack>& stack,
    const std::shared_ptr<ApplicationState>& state,
    const std::shared_ptr<LoadGameScene::ConfirmDialogFactory>& confirmDialogs)
{
    Navigation navigation;
    // The scene factory is held weakly: its entries hold these callbacks. Once it is gone, no scene.
    navigation.sceneByLocation =
        [factory](Location location, const std::shared_ptr<GameState>& game) -> std::shared_ptr<Scene::Scene>
    {
        if (const std::shared_ptr<SceneFactory> locked = factory.lock())
            return locked->Create(location, game);
        return nullptr;
    };
    const SceneByLocation& sceneByLocation = navigation.sceneByLocation;
    navigation.openGame = [sceneByLocation, stack, state](const std::shared_ptr<GameState>& game, bool isNew)
    { OpenGameScene(sceneByLocation, stack.lock(), state, game, isNew); };
    navigation.newGameFromFinished = [sceneByLocation, stack](const std::shared_ptr<GameState>& game)
    {
        const std::shared_ptr<Scene::Stack> locked = stack.lock();
        if (std::shared_ptr<Scene::Scene> scene = sceneByLocation(Location::NewGameScene, game);
            scene && locked)
            locked->PushByPriority(scene, nullptr);
        else
            logger.warning("the new-game screen is not built");
    };
    navigation.leaveGame = [sceneByLocation, stack](const std::shared_ptr<GameState>& game)
    { LeaveGameScene(sceneByLocation, stack.lock(), game); };
    navigation.confirmLoadGame =
        [confirmDialogs](const std::shared_ptr<GameState>& game, const std::function<void(bool)>& answer)
    { (void)confirmDialogs->Create(game, answer); }; // answers false itself when it cannot be shown
    return navigation;
}

MultiApplicationContext::MultiApplicationContext(const std::shared_ptr<SceneContext>& sceneContext,
                                                 std::shared_ptr<Storage::ISerializer> serializer)
{
    // The application is not put together without its scene context and the services it carries.
    constexpr std::string_view kFeature = "application composition";
    SceneContext& scenes = Require(sceneContext, kFeature, "scene context");
    const std::shared_ptr<Velmora::ApplicationContext>& servicesPtr = scenes.applicationContext;
    Velmora::ApplicationContext& services = Require(servicesPtr, kFeature, "application services");
    const std::shared_ptr<TextContext>& text = services.text;
    (void)Require(text, kFeature, "texts");
    (void)Require(scenes.nodeLoader, kFeature, "node loader");
    (void)Require(scenes.presenter, kFeature, "presenter");
    (void)Require(scenes.backActionDispatcher, kFeature, "back action dispatcher");
    // Held weakly by everything the stack's scenes may hold: the scene context owns it for the whole run.
    (void)Require(scenes.stack, kFeature, "scene stack");
    const std::shared_ptr<Scene::Stack>& stack = scenes.stack;
    stack_ = stack;

    // 1. The scene factory, every entry empty.
    sceneFactory_ = std::make_shared<SceneFactory>();
    // 2. The save file.
    if (serializer == nullptr)
        serializer = std::make_shared<Storage::FileSerializer>(kSaveFile);
    // 3. The application state, over the device calendar.
    applicationState_ = ApplicationState::Open(*serializer, services.calendar);
    // 4. The saver: every minute and on every pause of the application.
    saver_ = std::make_shared<Storage::Saver>(serializer, applicationState_, services.scheduler,
                                              kSaveInterval, services.application);
    // 5. The saved language; an empty or unsupported one keeps the current one. This first call loads the
    // texts, so a language picked later in the run waits for the next start.
    text->SetLanguage(applicationState_->preferredLanguage);
    // 6. The screens' application context.
    applicationContext_ = std::make_shared<ApplicationContext>(sceneContext, applicationState_);
    const ApplicationContext& application = *applicationContext_;
    // 7. The game defaults.
    auto defaults = std::make_shared<GameDefaults>(applicationState_->defaults);
    // 8. The application's child loader.
    childLoader_ = std::make_shared<QethGames::KilnStudio::NodeLoader>(*scenes.nodeLoader);
    // 9. "BackButton" on it: one back action.
    RegisterBackButton(*childLoader_, scenes.backActionDispatcher);
    // 10. The load-game confirmation.
    auto confirmDialogs =
        std::make_shared<LoadGameScene::ConfirmDialogFactory>(text, scenes.presenter, childLoader_);
    // 11. One saved game.
    KeepOneGame(services);
    // The navigation callbacks; they hold the scene factory weakly.
    const Navigation navigation = MakeNavigation(sceneFactory_, stack_, applicationState_, confirmDialogs);
    // 12.-14. The new-game screen, which takes the analytics' game counters, and the game-over screen.
    sceneFactory_->Set(Location::NewGameScene,
                       NewGameScene::InstallApplicationScreen(
                           {{servicesPtr, "NewGameScene", "application services"},
                            {applicationState_, "NewGameScene", "application state"},
                            {childLoader_, "NewGameScene", "loader"},
                            Require(application.statisticsContext, kFeature, "analytics").GetGameStatistics(),
                            application.gameFactory,
                            navigation.openGame},
                           layouts_));
    sceneFactory_->Set(Location::GameOverScene,
                       GameOverScene::InstallApplicationScreen(
                           {{application.gameOverSceneContext, "GameOverScene", "game-over context"},
                            {childLoader_, "GameOverScene", "loader"},
                            {scenes.presenter, "GameOverScene", "presenter"},
                            {application.gamePreviewComposer, "GameOverScene", "preview composer"},
                            navigation.newGameFromFinished},
                           layouts_));
    // 15. The victory screen.
    sceneFactory_->Set(Location::WinGameScene,
                       WinGame::InstallApplicationScreen(
                           {{sceneContext, "WinGame", "scene context"},
                            {stack, "WinGame", "scene stack"},
                            {childLoader_, "WinGame", "loader"},
                            {application.gamePreviewComposer, "WinGame", "preview composer"}}));
    // 16. The purchase postponer over the "PromotedKey" record.
    purchasePostponer_ = std::make_shared<PurchasePostponer>(saver_, applicationState_->promotedState);
    // 17. The menu controller.
    menuController_ = std::make_shared<MenuControllerComponent>(
        applicationState_,
        MenuControllerComponent::SceneFactory(SceneFactoryForm{navigation.sceneByLocation}), stack);
    // 18.-20. The start screen over its delegate.
    openGame_ = navigation.openGame;
    startSceneDelegate_ = std::make_shared<StartSceneOneDelegate>(
        applicationState_, navigation.sceneByLocation, navigation.openGame, navigation.confirmLoadGame,
        text->GetLocalization(), stack);
    sceneFactory_->Set(Location::StartScene,
                       StartScene::InstallApplicationScreen(
                           {{childLoader_, "StartScene", "loader"},
                            {startSceneDelegate_, "StartScene", "start-screen delegate"},
                            {application.gdprIdfaContext, "StartScene", "consent context"},
                            {application.gamePreviewComposer, "StartScene", "preview composer"}}));
    // The start screen loads with the application's child loader, the load-game confirmation with the
    // loader its factory makes for each.
    layouts_.Add("Scenes/StartScene/*.ksb", childLoader_);
    layouts_.AddMadeBy("Scenes/LoadGameScene/*.ksb", confirmDialogs);
    // The scene context's standard dialogs, the consent's info dialog among them.
    AddStandardDialog<Scene::InfoDialogFactory>(layouts_, sceneContext, Scene::InfoDialogFactory::kLayout);
    AddStandardDialog<Scene::ConfirmDialogFactory>(layouts_, sceneContext,
                                                   Scene::ConfirmDialogFactory::kLayout);
    AddStandardDialog<Scene::InfoDialogFactory>(layouts_, sceneContext, SceneContext::kGdprInfoDialogLayout);
    // 21. The switches of the music, the sounds and the vibration (which the settings context holds).
    auto soundSettings = std::make_shared<SoundSettings>(
        Require(application.soundContext, kFeature, "application sound").GetMusic(), services.soundPlayer);
    // 22.-23. The application's store screen context and the store-bound loader.
    StoreScene::ApplicationStore store = StoreScene::InstallApplicationStore(
        {applicationContext_, "StoreScene", "application"}, *childLoader_);
    storeSceneContext_ = std::move(store.context);
    storeLoader_ = std::move(store.loader);
    layouts_.Add("Scenes/StoreScene3/*.ksb", storeLoader_);
    // 24.-26. The settings dialog over the sound and vibration switches, opened by "SettingsButton" on the
    // child loader and on the scene context's loader.
    SettingsDialog::ApplicationDialogs settings =
        SettingsDialog::InstallApplication({{sceneContext, "SettingsDialog", "scene context"},
                                            {text, "SettingsDialog", "texts"},
                                            {soundSettings, "SettingsDialog", "sound settings"},
                                            services.vibration,
                                            {menuController_, "SettingsDialog", "menu controller"},
                                            {applicationState_, "SettingsDialog", "application state"},
                                            {storeLoader_, "SettingsDialog", "store loader"}},
                                           {childLoader_.get(), scenes.nodeLoader.get()}, layouts_);
    settingsDialogContext_ = std::move(settings.context);
    settingsDialogFactory_ = std::move(settings.factory);
    // 27. The game launcher, behind the running play-through's entry.
    gameLauncher_ =
        std::make_shared<GameLauncher>(menuController_, applicationContext_, defaults, purchasePostponer_,
                                       settingsDialogFactory_, navigation.leaveGame, saver_);
    sceneFactory_->Set(Location::MainScene, LaunchedGame(gameLauncher_));
    // 28. The purchase handler.
    purchaseHandler_ = std::make_shared<PurchaseHandler>(applicationContext_, purchasePostponer_,
                                                         applicationState_, gameLauncher_, saver_);
    // 29. The restores reach the analytics.
    statisticsPurchaseReporter_ = Statistics::InstallPurchaseReporter(
        {{application.statisticsContext, "Statistics", "analytics"},
         Require(application.storeApplicationContext, kFeature, "application store").purchaseProcessor});
    // 30. The music rests while an advertisement with sound plays.
    audioAdsPerformer_ = Ads::InstallAudioAds({{application.adsContext, "Ads", "ad policy"},
                                               {application.soundContext, "Ads", "application sound"}});
}

MultiApplicationContext::~MultiApplicationContext()
{
    if (gameLauncher_ != nullptr)
        gameLauncher_->Shutdown();
    if (const std::shared_ptr<Scene::Stack> stack = stack_.lock(); stack != nullptr && stack->GetSize() > 0)
        stack->PopAndSet(static_cast<int>(stack->GetSize()), nullptr, nullptr);
}

void MultiApplicationContext::KeepOneGame(const Velmora::ApplicationContext& services)
{
    std::vector<std::shared_ptr<GameState>>& games = applicationState_->games;
    if (games.size() < 2)
        return;
    const BestGameCheker cheker(services.settings);
    std::shared_ptr<GameState> best = cheker.FindBestGame(games);
    // No game has held a job: the first one stays. The list is never emptied.
    if (best == nullptr)
        best = games.front();
    logger.info("{} saved games: game \"{}\" is kept", games.size(), best->GetId());
    games = {best};
}

std::shared_ptr<Scene::Scene> MultiApplicationContext::CreateStartScene() const
{
    return sceneFactory_->Create(Location::StartScene, nullptr);
}

// ---- Navigation ---------------------------------------------------------------------------------------

void MultiApplicationContext::OpenGameScene(const SceneByLocation& sceneByLocation,
                                            const std::shared_ptr<Scene::Stack>& stack,
                                            const std::shared_ptr<ApplicationState>& state,
                                            const std::shared_ptr<GameState>& game, bool isNew)
{
    KILN_CHECK_RETURN(game != nullptr && stack != nullptr, , logger, "no game to open");
    // A new game replaces the saved one: one saved game is kept.
    if (isNew && state != nullptr && !state->games.empty() && state->games.front() != game)
        state->RemoveGame(state->games.front());
    if (game->IsGameOver())
    {
        if (std::shared_ptr<Scene::Scene> scene = sceneByLocation(Location::GameOverScene, game))
            stack->PushByPriority(scene, nullptr);
        else
            logger.warning("game \"{}\" is over and the game-over screen is not built", game->GetId());
        return;
    }
    if (!isNew && game->WasVictoryPresented())
        if (std::shared_ptr<Scene::Scene> scene = sceneByLocation(Location::WinGameScene, game))
        {
            stack->PushByPriority(scene, nullptr);
            return;
        }
    // A victorious game without its victory screen continues on its main screen.
    if (std::shared_ptr<Scene::Scene> scene = sceneByLocation(Location::MainScene, game))
        stack->Push(scene, nullptr);
    else
        logger.warning("game \"{}\" has no main screen; the stack stays as it is", game->GetId());
}

void MultiApplicationContext::LeaveGameScene(const SceneByLocation& sceneByLocation,
                                             const std::shared_ptr<Scene::Stack>& stack,
                                             const std::shared_ptr<GameState>& game)
{
    if (stack == nullptr || game == nullptr)
        return;
    if (!game->IsGameOver())
    {
        stack->PopTo(Location::StartScene, nullptr);
        return;
    }
    if (!stack->Contains(Location::StartScene))
        return;
    if (std::shared_ptr<Scene::Scene> scene = sceneByLocation(Location::GameOverScene, game))
        stack->PopToAndPush(Location::StartScene, scene, nullptr);
    else
        stack->PopTo(Location::StartScene, nullptr);
}

} // namespace Velmora::FullVersion

namespace Velmora
{

kiln::Node* CreateRootWidget(ApplicationContext::Platform platform)
{
    const kiln::Size visible =
        kiln::Director::hasInstance() ? kiln::Director::getInstance()->getVisibleSize() : kiln::Size::ZERO;
    RootWidget* root = RootWidget::create(visible, std::move(platform));
    if (root == nullptr)
        return nullptr;
    auto composition = std::make_shared<FullVersion::MultiApplicationContext>(root->GetSceneContext());
    root->SetComposition(composition);
    std::shared_ptr<Scene::Scene> start = composition->CreateStartScene();
    KILN_CHECK_RETURN(start != nullptr, nullptr, "COMPOSITION: the start screen is not built");
    root->GetSceneContext()->stack->Push(start, nullptr);
    return root;
}

} // namespace Velmora
