/*
 * Assembles one play-through from a saved game and takes it apart again. Open checks the record,
 * runs the constructor and turns a missing service into a refusal. The constructor builds the
 * model, lends it by type through registry_, and then runs the features' installers, which take
 * their services from that registry and put their screens into sceneFactory_. The transfer is made
 * over the same factory, before the screens are registered. Order matters throughout, because an
 * installer finds just what was provided before it. The destructor undoes the installers first and
 * then releases the members in an explicit order.
 */
#include "game/Composition/GameContext.h"

#include <stdexcept>
#include <string_view>
#include <utility>

#include "base/ReleaseWatch.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Ads/AdsFeatures.h"
#include "game/Ads/Context.h"
#include "game/Ads/Install.h"
#include "game/AlertSystem/Install.h"
#include "game/Animation/AnimationContext.h"
#include "game/Application/ApplicationContext.h"
#include "game/BusinessScene/Install.h"
#include "game/Composition/DevelopmentInstrumentsContext.h"
#include "game/Composition/InapObserver.h"
#include "game/Composition/PlayThroughBindings.h"
#include "game/Composition/TransferContext.h"
#include "game/DailyBonus/Install.h"
#include "game/DailyChallenge/Install.h"
#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/BuffManager.h"
#include "game/FullVersion/CharactersContext.h"
#include "game/FullVersion/FinanceFeatures.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/GameSoundContext.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/ITransfer.h"
#include "game/FullVersion/IdlePointerContext.h"
#include "game/FullVersion/InvestitionContext.h"
#include "game/FullVersion/LoopGameover.h"
#include "game/FullVersion/NotificationOrder.h"
#include "game/FullVersion/PortraitValue.h"
#include "game/FullVersion/PremiumBuffSources.h"
#include "game/FullVersion/PurchasePerforming.h"
#include "game/FullVersion/PurchasePostponer.h"
#include "game/FullVersion/StoreContext.h"
#include "game/FullVersion/TransferBackActionHandler.h"
#include "game/Game/Context.h"
#include "game/Game/PredicateFactory.h"
#include "game/GarageDialog/Install.h"
#include "game/InfoScene/Install.h"
#include "game/Insurance/Install.h"
#include "game/ItemsScene/Install.h"
#include "game/MiniGames/Install.h"
#include "game/Notifications/Install.h"
#include "game/Offers/Install.h"
#include "game/PauseDialog/Install.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/ScreenMemory.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Statistics/Context.h"
#include "game/Statistics/Install.h"
#include "game/Storage/Saver.h"
#include "game/StoreScene/Install.h"
#include "game/StoreScene/StoreFeatures.h"
#include "game/TestersDialog/Install.h"
#include "game/Text/TextContext.h"
#include "game/TriggerTutorial/Install.h"
#include "game/TutorialV3/Install.h"
#include "game/WinGame/Install.h"
#include "game/WishesScene/Install.h"

namespace Velmora::FullVersion
{

namespace
{
constexpr kiln::Logger logger{"COMPOSITION"};
} // namespace

// A location without a case of its own gets 1, so a new screen that has to open over another one
// must be added to the list that returns 2, as StoreScene is.
int GameContext::SceneFactory::GetPriority(Scene::Location location)
{
    using L = Scene::Location;
    switch (location)
    {
    case L::StartScene:
    case L::NewGameScene:
    case L::LoadGameScene:
    case L::GameOverScene:
        return -1;
    case L::MainScene:
        return 0;
    case L::SlotsScene:
    case L::FindGirlScene:
    case L::RurirodeScene:
    case L::StoreScene:
    case L::BalanceStoreSection:
    case L::IncomeBoostStoreSection:
    case L::WelfareBoostStoreSection:
    case L::DailyBonusScene:
    case L::InvestitionStoreSection:
    case L::WinGameScene:
    case L::VictoryPlotScene:
        return 2;
    default:
        return 1;
    }
}

namespace
{
// Callers check IsLocation first: a negative value would become a huge index here, and the array's
// operator[] does not check its range.
std::size_t IndexOf(Scene::Location location)
{
    return static_cast<std::size_t>(static_cast<int>(location));
}
// Valid values run from 0 to kLocationCount - 1. A value equal to kLocationCount, one past the
// last entry, is therefore refused.
bool IsLocation(Scene::Location location)
{
    const int value = static_cast<int>(location);
    return value >= 0 && value < Scene::kLocationCount;
}
} // namespace

// A later registration replaces the earlier one for the same location, and an empty factory makes
// the location unregistered again. A location out of range is ignored without a message.
void GameContext::SceneFactory::Register(Scene::Location location, LayerFactory factory)
{
    if (IsLocation(location))
        entries_[IndexOf(location)] = std::move(factory);
}

bool GameContext::SceneFactory::IsRegistered(Scene::Location location) const
{
    return IsLocation(location) && static_cast<bool>(entries_[IndexOf(location)]);
}

// Returns a copy, so a caller can wrap the present factory and register the result under the same
// location without the wrapper ending up calling itself.
GameContext::SceneFactory::LayerFactory GameContext::SceneFactory::Get(Scene::Location location) const
{
    return IsLocation(location) ? entries_[IndexOf(location)] : LayerFactory();
}

// Only describes the scene: the layer factory is copied into it, not called. A later Register
// therefore changes the scenes created after it, not those already made.
std::shared_ptr<Scene::Scene> GameContext::SceneFactory::Create(Scene::Location location) const
{
    if (!IsRegistered(location))
        return nullptr;
    auto scene = std::make_shared<Scene::Scene>();
    scene->factory = entries_[IndexOf(location)];
    scene->location = location;
    scene->priority = GetPriority(location);
    return scene;
}

// registrar_ takes references to registry_, the scene factory and noApplicationScreens_, and is
// declared after all three so that they exist first. If a phase throws, the destructor's body does
// not run: the members already built go in the reverse order of their declaration, registrar_
// first.
GameContext::GameContext(const std::shared_ptr<ApplicationContext>& applicationContext,
                         const std::shared_ptr<GameState>& gameState,
                         const std::shared_ptr<PurchasePostponer>& purchasePostponer,
                         const std::shared_ptr<MenuControllerComponent>& /*menuController*/,
                         const std::shared_ptr<Storage::Saver>& saver,
                         const std::shared_ptr<SettingsDialog::DialogFactory>& settingsDialogFactory,
                         const std::function<void()>& onLeave)
    : applicationContext_(applicationContext), gameState_(gameState), purchasePostponer_(purchasePostponer),
      sceneFactory_(std::make_shared<SceneFactory>()), saver_(saver),
      registrar_(registry_, *sceneFactory_, noApplicationScreens_)
{
    if (!applicationContext_ || !gameState_ || !gameState_->GetModelState())
        throw std::invalid_argument(
            "GameContext: a play-through needs the application context and a game record");
    // What every part of the play-through reads, checked once here; the features check their own.
    constexpr std::string_view kPlayThrough = "play-through";
    const std::shared_ptr<SceneContext> scenes = applicationContext_->sceneContext;
    const SceneContext& sceneServices = Require(scenes, kPlayThrough, "scene context");
    (void)Require(applicationContext_->GetApplicationContext(), kPlayThrough, "application services");
    (void)Require(sceneServices.nodeLoader, kPlayThrough, "node loader");
    (void)Require(sceneServices.presenter, kPlayThrough, "presenter");
    (void)Require(applicationContext_->adsContext, kPlayThrough, "ad policy");
    // Each phase uses what the one before left. ProvideModel lends the objects BuildModel made,
    // the installers of the next two phases look them up, and BuildTools searches the registry for
    // what those installers provided.
    BuildModel(scenes, onLeave);
    ProvideModel(scenes);
    BuildFeatures(scenes, settingsDialogFactory);
    BuildScreens(scenes);
    BuildTools();
}

// The null checks repeat the constructor's, so that these cases come back as a refusal and not as
// std::invalid_argument. Only MissingService is caught; any other exception from the constructor
// reaches the caller.
GameContext::Opened
GameContext::Open(const std::shared_ptr<ApplicationContext>& applicationContext,
                  const std::shared_ptr<GameState>& gameState,
                  const std::shared_ptr<PurchasePostponer>& purchasePostponer,
                  const std::shared_ptr<MenuControllerComponent>& menuController,
                  const std::shared_ptr<Storage::Saver>& saver,
                  const std::shared_ptr<SettingsDialog::DialogFactory>& settingsDialogFactory,
                  const std::function<void()>& onLeave)
{
    constexpr std::string_view kPlayThrough = "play-through";
    Refusal refusal;
    if (applicationContext == nullptr)
        refusal = {kPlayThrough, "application context"};
    else if (gameState == nullptr || gameState->GetModelState() == nullptr)
        refusal = {kPlayThrough, "game record"};
    else
        try
        {
            return {std::make_shared<GameContext>(applicationContext, gameState, purchasePostponer,
                                                  menuController, saver, settingsDialogFactory, onLeave),
                    {}};
        }
        catch (const MissingService& missing) // what was built went with the unwinding
        {
            refusal = missing.GetRefusal();
        }
    logger.error("the play-through is not opened: feature {} requires the service {}", refusal.GetFeature(),
                 refusal.GetService());
    return {nullptr, std::move(refusal)};
}

void GameContext::BuildModel(const std::shared_ptr<SceneContext>& scenes,
                             const std::function<void()>& onLeave)
{
    game_ = std::make_shared<Game::Context>(applicationContext_->gameApplicationContext,
                                            applicationContext_->adsContext, gameState_->GetModelState());
    const Velmora::ApplicationContext& services = *applicationContext_->GetApplicationContext();
    // A scene context built without the platform's clock has none: the game's end is reported at once.
    const std::shared_ptr<QethGames::System::IScheduler>& scheduler = services.scheduler;

    FinanceFeatures::Services finance;
    finance.settings = services.settings;
    finance.calendar = services.calendar;
    finance.remoteCalendar = services.remoteCalendar;
    finance.text = services.text;
    finance.balanceInfo = applicationContext_->balanceInfoSceneContext;
    // Built right after game_, which its contexts use, and before ProvideModel, which lends them
    // to the installers.
    finance_ = std::make_unique<FinanceFeatures>(*gameState_, game_, finance);

    character_ = gameState_->GetCharacter();

    // The end of the life is reported once, by whichever of the two reporters sees it first, and on the
    // next turn of the scheduler: the application may take the play-through down from its handler, which
    // must not happen under the tick that ended the game.
    gameOver_ = std::make_shared<GameOverReport>();
    gameOver_->onLeave = onLeave;
    // The callback holds the report weakly. The report will own the timer, whose own callback
    // refers back to the report, so a strong pointer would form a cycle and keep a pending report
    // alive after teardown.
    std::function<void()> onGameOver = [report = std::weak_ptr<GameOverReport>(gameOver_), scheduler]
    {
        const std::shared_ptr<GameOverReport> locked = report.lock();
        // With an empty onLeave nothing is marked as reported and nothing is scheduled.
        if (!locked || locked->reported || !locked->onLeave)
            return;
        // Set before onLeave can run or be scheduled, so that the second reporter, or a repeated
        // call from the first, returns at the check above.
        locked->reported = true;
        if (!scheduler)
        {
            locked->onLeave();
            return;
        }
        // The timer is kept in the report, so releasing the report also releases a call that has
        // not fired yet.
        locked->timer = scheduler->Defer(
            [report](float)
            {
                const std::shared_ptr<GameOverReport> current = report.lock();
                if (!current || !current->onLeave)
                    return;
                // onLeave may destroy this play-through while it runs. The local copy keeps the
                // function itself alive until the call has returned, whatever becomes of the
                // report.
                const std::function<void()> leave = current->onLeave;
                leave();
            });
    };
    executor_ = std::make_shared<GameLoopExecutor>(game_->loop, scheduler, GameLoopExecutor::NormalDayLength);
    // The executor and LoopGameover get copies of the same callback, and both copies point to one
    // report, so its flag covers the two of them.
    executor_->SetGameOverCallback(onGameOver);
    loopGameover_ = std::make_shared<LoopGameover>(game_->loop, onGameOver);

    // The play-through's purchases, pausing its days while one runs, and what each gave it, reported.
    store_ = std::make_shared<StoreFeatures>(applicationContext_, gameState_->GetId(), executor_);
    inapObserver_ =
        std::make_shared<InapObserver>(services.settings, game_->balance, game_->iapTurnPerformer);
    // Analytics are optional: without them the observer is still built and simply gets no
    // reporter.
    if (const std::shared_ptr<Statistics::Context>& analytics = applicationContext_->statisticsContext)
        inapObserver_->SetReporter(analytics->GetInappExecutingReporter());
    inapObserver_->SetPurchaseProcessor(store_->GetPurchaseProcessor());

    const std::shared_ptr<const Store::IPremium> premium = StorePremium(applicationContext_);
    investitionContext_ = std::make_shared<InvestitionContext>(services.settings, services.text, game_,
                                                               gameState_->GetModelState());
    // The store screen's model before the features that read it; its screens come with the others.
    store_->BuildContext(*gameState_, applicationContext_, investitionContext_);

    // Bind registers the play-through's handlers on this loader, not on the application's loader
    // it is made from.
    nodeLoader_ = std::make_shared<QethGames::KilnStudio::NodeLoader>(*scenes->nodeLoader);

    // The scene factory is still empty here. The installers fill the same object later, so the
    // transfer must be given this shared factory and not a snapshot of its entries.
    transfer_ = TransferContext::CreateTransfer(scenes, game_, SceneFactory::Factory(sceneFactory_), onLeave);
    transferBackActionHandler_ =
        std::make_shared<TransferBackActionHandler>(transfer_, scenes->sceneBackActionDispatcher);
    charactersContext_ = std::make_shared<CharactersContext>(game_->characters, gameState_->GetModelState());
    buffManager_ = std::make_shared<BuffManager>(game_);
    AddPremiumBuffs(*buffManager_, premium);

    portrait_ = std::make_shared<PortraitValue>(character_, game_->inventory, game_->lifeTime, game_->welfare,
                                                game_->findings);

    // From here on PerformIAP has somewhere to put a product; before this line it does nothing.
    pendingPurchases_ = std::make_unique<PendingPurchases>(scheduler, game_);
}

void GameContext::BuildFeatures(const std::shared_ptr<SceneContext>& scenes,
                                const std::shared_ptr<SettingsDialog::DialogFactory>& settingsDialogFactory)
{
    // Bind passes on transfer_, executor_ and portrait_, so it has to follow BuildModel, and it
    // comes before the first installer so that the layout handlers are already known to the
    // loader.
    Bind(nodeLoader_, scenes, settingsDialogFactory);
    Install<MiniGames::Services>();
    miniGames_ = registry_.Find<MiniGamesFeatures>();
    predicateFactory_ = std::make_shared<Game::PredicateFactory>(
        game_->balance, game_->lifeTime, game_->education, game_->propertyManager, game_->welfare,
        game_->experience, game_->scheduler, game_->calendar, game_->businessManager);
    // Lent only now, since the factory is made here and not in BuildModel. Installers that run
    // after this line can ask for it; the mini-games' one above cannot.
    registry_.Borrow(predicateFactory_);
}

// The order of the steps is the order of their dependencies. An installer moved ahead of the one
// that provides a service it requires gets a refusal, and that stops the whole play-through.
void GameContext::BuildScreens(const std::shared_ptr<SceneContext>& scenes)
{
    BuildDaily();
    BuildTutorialAndAds();
    BuildMainScreens(scenes);
    BuildFeatureScreens();
    BuildAlertsAndItems();
    BuildOffers();
    Install<InfoScene::Services>();
}

void GameContext::BuildDaily()
{
    Install<DailyBonus::Services>();
    // Find follows the Install that provides the type. The member then shares ownership, so the
    // feature outlives the clearing of the registry and is released at its own place in the
    // destructor.
    daily_ = registry_.Find<DailyFeatures>();
    Install<Statistics::DailyBonusServices>();
    Install<DailyChallenge::DecoratorServices>();
    Install<Notifications::LocalServices>();
}

void GameContext::BuildTutorialAndAds()
{
    Install<TutorialV3::Services>();
    // Stays empty when the tutorial is not pending, which is no refusal: the steps below run all
    // the same.
    mainTutorial_ = registry_.Find<TutorialV3::Context>();
    Install<Ads::Services>();
    ads_ = registry_.Find<AdsFeatures>();
    Install<MiniGames::TutorialServices>();
    Install<DailyBonus::CampaignServices>();
}

void GameContext::BuildMainScreens(const std::shared_ptr<SceneContext>& scenes)
{
    // The main screen's idle pointer over the loop, the ads and the scenes.
    registrar_.Provide(std::make_shared<IdlePointerContext>(game_->loop, std::weak_ptr<AdsContext>(ads_),
                                                            scenes, IdlePointerContext::kIdleLimit));
    Install<MainScene::Services>();
    Install<MiniGames::ScreenServices>();

    Install<StoreScene::Services>();
    // The garage is installed in two steps: its context here, its screens at the end of this
    // method, once the triggered tutorials can offer their list hooks.
    Install<GarageDialog::Services>();
    garageContext_ = registry_.Find<GarageContext>();
    // The triggered tutorials come before the screens that take their list hooks (the garage's and the
    // business screens); the host screens get the tutorial layer once they are all registered (their
    // ScreenServices below).
    Install<TriggerTutorial::Services>();
    triggerTutorial_ = registry_.Find<TriggerTutorial::Context>();
    Install<PauseDialog::Services>();
    pause_ = registry_.Find<PauseDialog::Context>();
    purchases_ = registry_.Find<StoreScene::IPurchaseProcessor>();
    Install<GarageDialog::ScreenServices>();
}

void GameContext::BuildFeatureScreens()
{
    const std::shared_ptr<Velmora::ApplicationContext> services =
        applicationContext_->GetApplicationContext();
    const Velmora::ApplicationContext& app = Require(services.get(), "DailyBonus", "application services");
    const std::shared_ptr<SettingsContext>& settings = app.settings;
    Install<BusinessScene::Services>();
    Install<WinGame::Services>();
    winGameDialog_ = registry_.Find<WinGame::DialogFactory>();
    // The win notification is installed after this and after the win-game dialog found above,
    // which it opens.
    Install<Notifications::Services>();
    notifications_ = registry_.Find<NotificationsGameContext>();
    Install<WinGame::NotificationServices>();
    Install<WishesScene::Services>();
    // Sound is optional: without settings no sound context is made and the remaining installers
    // still run.
    if (services && settings)
        soundContext_ = std::make_shared<GameSoundContext>(services->soundPlayer, *game_, *settings);
    Install<Statistics::Services>();
    statistics_ = registry_.Find<StatisticsGameContext>();
}

void GameContext::BuildAlertsAndItems()
{
    Install<AlertSystem::Services>();
    alerts_ = registry_.Find<AlertsScreens>();
    // The items come after the message screen and the quests they are built with: a purchase that would
    // leave the player without money waits for the message screen's question, the quest badges follow the
    // quests. Their screens come before the tutorials decorate the screens.
    Install<ItemsScene::Services>();
    itemsContext_ = registry_.Find<ItemsContext>();
    Install<ItemsScene::ScreenServices>();
    // From here on come the installers that work over screens and services registered earlier, so
    // a new screen the tutorials should decorate has to be installed above this line.
    Install<TutorialV3::ScreenServices>();
    Install<TriggerTutorial::ScreenServices>();
    Install<Ads::TriggerTutorialServices>();
    Install<Insurance::LastChanceServices>();
    Install<MiniGames::NotificationServices>();
    Install<GarageDialog::NotificationServices>();
}

// The offers draw on the store, the jobs, the ads and the daily bonus, hence their place after all
// of those.
void GameContext::BuildOffers()
{
    Install<Offers::Services>();
    offers_ = registry_.Find<OfferFeatures>();
    promotedDialog_ = registry_.Find<PromotedDialog::LayerFactory>();
}

void GameContext::BuildTools()
{
    Install<TestersDialog::Services>();
    // The maker looks up the dialog factory just installed. If none is found, Create returns null
    // and the play-through goes on without the instruments, unlike a refused installer, which
    // would stop it.
    developmentInstruments_ = DevelopmentInstrumentsContext::Create(
        [this](DevelopmentInstrumentsContext&) {
            return std::shared_ptr<TestersDialog::IDialogFactory>(
                registry_.Find<TestersDialog::DialogFactory>());
        },
        executor_, registry_.Find<TutorialV3::ITutorialContext>());
    if (developmentInstruments_)
        (void)developmentInstruments_->BindNodeLoader(nodeLoader_, gameState_->IsDevelopmentMode());
}

// The resets are written out because the order of declaration is not the order of construction.
// For example, nodeLoader_ is built early but declared after the features, so left to the compiler
// it would go before them.
GameContext::~GameContext()
{
    // The banner goes first: the menus that follow never show it over them.
    if (ads_)
        ads_->HideBanner();
    // The installers are undone while the registry, the scene factory and the features are all
    // still there for them to reach.
    registrar_.UninstallAll();
    // What the installers provided is held by the members below and released with them; the test
    // programs' watch looks for any of it still alive once the test has let go of the play-through.
    ReleaseWatch::Watch("play-through", registry_.GetOwned());
    // Has to follow the watch above, which asks the registry for what it owns.
    registry_.Clear();

    // The rest in the reverse order of construction, then the engine's caches.
    developmentInstruments_.reset();
    promotedDialog_.reset();
    offers_.reset();
    itemsContext_.reset();
    alerts_.reset();
    statistics_.reset();
    soundContext_.reset();
    notifications_.reset();
    winGameDialog_.reset();
    pause_.reset();
    purchases_.reset();
    triggerTutorial_.reset();
    garageContext_.reset();
    ads_.reset();
    mainTutorial_.reset();
    daily_.reset();
    predicateFactory_.reset();
    miniGames_.reset();
    // Grants still waiting are cut off with the play-through; the postponer grants them later, once.
    if (pendingPurchases_)
    {
        // Taken out before pendingPurchases_ is released, and while purchasePostponer_ is still
        // held; it goes only near the end of this destructor.
        std::vector<std::string> pending = pendingPurchases_->TakePending();
        if (purchasePostponer_)
            for (const std::string& productId : pending)
                purchasePostponer_->Postpone(productId);
        pendingPurchases_.reset();
    }
    portrait_.reset();
    buffManager_.reset();
    charactersContext_.reset();
    transferBackActionHandler_.reset();
    transfer_.reset();
    // registrar_ was given a reference to this factory, so nothing may be registered through it
    // after this point.
    sceneFactory_.reset();
    nodeLoader_.reset();
    investitionContext_.reset();
    inapObserver_.reset();
    store_.reset();
    loopGameover_.reset();
    // No day passes while the rest goes, even when a screen still holds the executor.
    if (executor_)
        executor_->StopTimers();
    executor_.reset();
    // Releases the timer of a report still waiting, so that onLeave is not called for a
    // play-through that is already gone.
    gameOver_.reset();
    character_.reset();
    // The features write their records back into the game's record as they go.
    finance_.reset();
    game_.reset();
    purchasePostponer_.reset();
    gameState_.reset();
    applicationContext_.reset();

    if (kiln::Director* director = kiln::Director::getInstance())
    {
        // The next life loads much of what this one showed before a frame is drawn: the textures wait
        // for that frame, so that it finds them rather than making copies beside them.
        Scene::ScreenMemory::KeepTexturesUntilTheNextDraw();
        director->purgeCachedData();
    }
}

// Turns a refusal into an exception, so that the constructor stops at the first feature that
// cannot be built; Open turns it back into a refusal. Being defined in this source file, the
// template can be used only here.
template <class Services> void GameContext::Install()
{
    if (const Refusal refusal = registrar_.Install<Services>())
        throw MissingService(refusal.GetFeature(), refusal.GetService());
}

// Lookups go by type, so a model object that an installer requires must have its line here. The
// constructor has already checked the services and the scene context, which are used without a
// test below.
void GameContext::ProvideModel(const std::shared_ptr<SceneContext>& scenes)
{
    const std::shared_ptr<Velmora::ApplicationContext> services =
        applicationContext_->GetApplicationContext();
    applicationContext_->Lend(registry_);
    registry_.Borrow(services);
    registry_.Borrow(services->settings);
    registry_.Borrow(services->text);
    registry_.Borrow(scenes);
    registry_.Borrow(scenes->presenter);
    registry_.Borrow(scenes->animationContext);
    registry_.Borrow(gameState_);
    registry_.Borrow(purchasePostponer_);
    // The saver is held weakly, since the application owns it; lock gives an empty pointer when
    // none was passed or it is gone.
    registry_.Borrow(saver_.lock());
    registry_.Borrow(game_);
    finance_->Lend(registry_);
    registry_.Borrow(executor_);
    registry_.Borrow(store_);
    // The same store is lent a second time under its base type, for features that ask for
    // StoreContext and not for StoreFeatures.
    registry_.Borrow(std::shared_ptr<StoreContext>(store_));
    registry_.Borrow(nodeLoader_);
    registry_.Borrow(transfer_);
    registry_.Borrow(portrait_);
    registry_.Borrow(investitionContext_);
    // The notification queue's order, which the features installed before the alerts join.
    registrar_.Provide(std::make_shared<NotificationOrder>());
}

// Can also be called from outside for another loader, once the model is built. A null loader is
// ignored, but with a loader the scene context must not be null, as it is read without a check.
void GameContext::Bind(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                       const std::shared_ptr<SceneContext>& sceneContext,
                       const std::shared_ptr<SettingsDialog::DialogFactory>& settingsDialogFactory)
{
    if (!loader)
        return;
    BindTransfers(*loader, transfer_);
    BindBackButton(*loader, sceneContext->backActionDispatcher);
    BindPauseAndPortrait(*loader, executor_, portrait_);
    BindSettingsButton(loader, settingsDialogFactory);
}

// Returns null as well until the main screen's installer has registered its layer factory, because
// Create refuses an unregistered location.
std::shared_ptr<Scene::Scene> GameContext::CreateMainScene() const
{
    return sceneFactory_ ? sceneFactory_->Create(Scene::Location::MainScene) : nullptr;
}

// Only queues the product. If the play-through closes before the grant is made, the destructor
// passes the product to the postponer.
void GameContext::PerformIAP(std::string_view productId)
{
    if (pendingPurchases_)
        pendingPurchases_->PerformIAP(productId);
}

void GameContext::PerformIAPOnSavedGame(const std::shared_ptr<ApplicationContext>& applicationContext,
                                        const std::shared_ptr<GameState>& saved, std::string_view productId)
{
    if (!applicationContext || !saved)
        return;
    // The qualified name is needed: inside the class the plain name finds this member, which hides
    // the free function. No timer is involved, so the grant is made within the call.
    FullVersion::PerformIAPOnSavedGame(applicationContext->gameApplicationContext,
                                       applicationContext->adsContext, saved, productId);
}

} // namespace Velmora::FullVersion
