/*
 * Builds the application-wide contexts in one constructor and offers them to others through a
 * registry. The constructor runs in order of dependency: required services are checked first, then
 * the scene contexts are made from them, then statistics, store and ads, and last the parts that
 * join these, such as the game factory and the consent context. Later steps dereference members
 * set by earlier ones, so moving a step up can make it read a null pointer. Lend then passes
 * finished parts to a ServiceRegistry.
 */
#include "game/FullVersion/ApplicationContext.h"

#include <string>
#include <string_view>
#include <utility>

#include "base/Registry.h"
#include "game/BalanceInfoScene/Statistics.h"
#include "game/CasinoScene/ApplicationContext.h"
#include "game/DailyChallenge/DailyChallengeDecorator.h"
#include "game/GameOverScene/Context.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/JournalScene/ApplicationContext.h"
#include "game/MiniGameInfoScene/ApplicationContext.h"
#include "game/Notifications/LocalNotifications.h"
#include "game/Slots/ApplicationContext.h"
#include "game/SpinWeel/ApplicationContext.h"
#include "game/StockMarketScene/ApplicationContext.h"
#include "game/WishesScene/ApplicationContext.h"

#include "base/Required.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Ads/AdsFeatures.h"
#include "game/Ads/Context.h"
#include "game/Ads/InterstitialAppResumeTrigger.h"
#include "game/Application/ApplicationContext.h"
#include "game/Composition/GameFactoryStatisticsDecorator.h"
#include "game/FullVersion/ApplicationSoundContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/BequestCounter.h"
#include "game/FullVersion/GameFactory.h"
#include "game/GDPR_IDFA/AplovinLauncher.h"
#include "game/GDPR_IDFA/Context.h"
#include "game/GDPR_IDFA/TrackingListener.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Settings.h"
#include "game/GameOverScene/GamePreviewComposer.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Statistics/Context.h"
#include "game/Statistics/State.h"
#include "game/Statistics/StatisticsContexts.h"
#include "game/Store/ApplicationContext.h"
#include "game/Store/Premium.h"
#include "game/Store/Store.h"

namespace Velmora::FullVersion
{
namespace
{

// The consent dialog through the scene context's information dialogs of the consent layout.
GDPR_IDFA::Context::InfoDialogFactory ConsentDialog(const SceneContext& scenes)
{
    // The factory is captured by value, so the returned function holds no reference to the scenes
    // parameter. The unnamed first argument is ignored.
    SceneContext::InfoDialogFactory dialogs = scenes.CreateGdprInfoDialogFactory(scenes.nodeLoader);
    return [dialogs](std::string_view, const std::string& title, const std::string& message,
                     std::function<void()> onClosed)
    { (void)dialogs(title, message, std::move(onClosed)); }; // the presenter shows it
}

} // namespace

ApplicationContext::ApplicationContext(std::shared_ptr<SceneContext> scenes,
                                       std::shared_ptr<ApplicationState> state)
{
    constexpr std::string_view kFeature = "application context";
    // Checked from the outside in: the services are reached through the scene context, and the
    // texts and tables through the services. The references taken here point into objects that
    // scenes and state own, so those objects have to stay held until the constructor ends.
    const SceneContext& sceneServices = Require(scenes, kFeature, "scene context");
    const std::shared_ptr<Velmora::ApplicationContext>& services = sceneServices.applicationContext;
    const Velmora::ApplicationContext& app = Require(services, kFeature, "application services");
    const std::shared_ptr<TextContext>& text = app.text;
    (void)Require(text, kFeature, "texts");
    (void)Require(app.settings, kFeature, "tables");
    const ApplicationState& saved = Require(state, kFeature, "application state");

    gameOverSceneContext = std::make_shared<GameOverScene::Context>(text);
    stockMarketSceneContext = std::make_shared<StockMarketScene::ApplicationContext>(services);
    spinWeelContext = std::make_shared<SpinWeel::ApplicationContext>(services);
    casinoSceneContext = std::make_shared<CasinoScene::ApplicationContext>(services);
    olSlotsContext = std::make_shared<OLSlots::ApplicationContext>(services, scenes);
    journalSceneContext = std::make_shared<JournalScene::ApplicationContext>(text);
    wishesSceneContext = std::make_shared<WishesScene::ApplicationContext>(text);
    balanceInfoSceneContext = std::make_shared<BalanceInfoScene::ApplicationContext>(text);
    miniGameInfoSceneContext = std::make_shared<MiniGameInfoScene::ApplicationContext>(text);
    itemsSceneContext = std::make_shared<ItemsScene::ApplicationContext>(services);
    gameApplicationContext = std::make_shared<Game::ApplicationContext>(app.settings, app.remoteCalendar);
    // Has to precede the saved-games count, the statistics wiring, the game factory's decorator
    // and the consent context, which all take parts from it.
    statisticsContext = std::make_shared<Statistics::Context>(services, saved.statisticsState);
    CountSavedGames(*statisticsContext->GetGameStatistics(), saved.games);
    soundContext = std::make_shared<ApplicationSoundContext>(
        app.application, state, app.soundPlayer, app.music, sceneServices.nodeLoader, sceneServices.stack);
    // The store over the bundle's products and the writable folder; none without a scheduler (a scene
    // context built without the platform's clock, as in the layout tools).
    if (app.scheduler != nullptr)
        storeApplicationContext = std::make_shared<Store::ApplicationContext>(
            scenes, saved.storeState, Store::MakeBundlePlatform(app.scheduler));
    else
        storeApplicationContext = std::make_shared<Store::ApplicationContext>();
    sceneContext = scenes;
    // Made ahead of the statistics wiring, the consent context and the resume trigger, which all
    // use it.
    adsContext = MakeAdsPolicy(saved.adsState, text);
    vibrationContext = std::make_shared<ApplicationVibrationContext>(app.vibration, state);

    // Comes after the store and the ads policy because it is given parts of both. Without a
    // scheduler the store context is built by default but is still an object, so reading its
    // purchaseProcessor and queue is valid in that case too.
    statisticsApplicationContext = std::make_shared<StatisticsApplicationContext>(
        statisticsContext, StatisticsApplicationContext::Sources{
                               storeApplicationContext->purchaseProcessor, storeApplicationContext->queue,
                               adsContext->GetInterstitial(), adsContext->GetRewardedVideo(),
                               adsContext->GetAdsEnabledValue(), app.application, sceneServices.stack});

    // One counter is shared by the game factory and the preview composer below, so both work with
    // the same object and not with two separate ones.
    auto bequest = std::make_shared<BequestCounter>(0, 0.25f);
    auto factory = std::make_shared<GameFactory>(gameApplicationContext->GetSettings(), app.calendar,
                                                 std::vector<std::string>{}, bequest);
    // The plain factory is wrapped in the statistics decorator before it is stored, so gameFactory
    // is built over the decorator, and the plain factory is not kept in a member of its own.
    gameFactory = NewGameFactory(std::make_shared<GameFactoryStatisticsDecorator>(
        factory, statisticsContext->GetGameStatistics(), statisticsContext->GetGameReporter()));
    // {start age, start age + remaining life in years} of a new game: 17 and 103.
    const std::pair<int, int> range{Game::Settings::kNewGameAge,
                                    Game::Settings::kNewGameAge +
                                        static_cast<int>(Game::Settings::kNewGameLife / 12.0)};
    // The end of the range is cut to whole years: a life of 86.9 years would still give 17 + 86 =
    // 103.
    gamePreviewComposer = std::make_shared<GamePreviewComposer>(
        std::make_shared<const std::pair<int, int>>(range), bequest, gameApplicationContext->GetLibrary());

    // The notifications context receives this same object on the next line, so it must exist by
    // then; Lend offers it to the registry as well.
    dailyChallengeDecorator = std::make_shared<DailyChallengeDecorator>();
    notificationsApplicationContext =
        std::make_shared<NotificationsApplicationContext>(state, services, dailyChallengeDecorator);

    // Joins parts made above: the consent dialog over the scene context, the statistics' tracking
    // reporter and the ads policy. It is also told whether the application state was loaded from a
    // save.
    gdprIdfaContext = std::make_shared<GDPR_IDFA::Context>(
        ConsentDialog(sceneServices),
        std::make_shared<GDPR_IDFA::TrackingListener>(statisticsContext->GetAdsTrackingReporter()),
        app.application, adsContext, saved.loadedFromSave,
        std::make_unique<GDPR_IDFA::iOS::AplovinLauncher>(), app.scheduler, GDPR_IDFA::Context::Options{});
    interstitialAppResumeTrigger =
        std::make_shared<Ads::InterstitialAppResumeTrigger>(adsContext, app.application);
}

ApplicationContext::~ApplicationContext() = default;

std::shared_ptr<Velmora::ApplicationContext> ApplicationContext::GetApplicationContext() const
{
    // The services are read through sceneContext on each call instead of being kept in a second
    // member. GetTextContext goes through this method, so it depends on sceneContext too.
    return Require(sceneContext, "application context", "scene context").applicationContext;
}

std::shared_ptr<TextContext> ApplicationContext::GetTextContext() const
{
    return Require(GetApplicationContext(), "application context", "application services").text;
}

// Lends a selection and not every context: the casino, stock market and sound contexts are not
// registered here, and of the store just three parts are.
void ApplicationContext::Lend(ServiceRegistry& registry) const
{
    registry.Borrow(adsContext);
    registry.Borrow(statisticsContext);
    registry.Borrow(statisticsApplicationContext);
    registry.Borrow(notificationsApplicationContext);
    registry.Borrow(dailyChallengeDecorator);
    registry.Borrow(wishesSceneContext);
    registry.Borrow(olSlotsContext);
    registry.Borrow(miniGameInfoSceneContext);
    registry.Borrow(itemsSceneContext);
    registry.Borrow(journalSceneContext);
    // Parts of the application's contexts, by the types the installers require them as.
    if (gameApplicationContext)
        registry.Borrow(gameApplicationContext->GetLibrary());
    if (statisticsContext)
        registry.Borrow(statisticsContext->GetAdsReporter());
    if (storeApplicationContext)
    {
        // The explicit pointer type makes the interface IPremium the type handed to Borrow,
        // whatever type the premium member is declared with.
        registry.Borrow(std::shared_ptr<Store::IPremium>(storeApplicationContext->premium));
        registry.Borrow(storeApplicationContext->premiumItemsCatalog);
        registry.Borrow(storeApplicationContext->queue);
    }
}

} // namespace Velmora::FullVersion
