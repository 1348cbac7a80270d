#include "game/FullVersion/ApplicationContext.h"

#include <string>
#include <string_view>
#include <utility>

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

#include "framework/KilnStudio/NodeLoader.h"
#include "game/Ads/AdsFeatures.h"
#include "game/Ads/Context.h"
#include "game/Ads/InterstitialAppResumeTrigger.h"
#include "game/Application/ApplicationContext.h"
#include "game/Composition/GameFactoryStatisticsDecorator.h"
#include "game/Composition/GamePreviewComposer.h"
#include "game/FullVersion/ApplicationSoundContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/BequestCounter.h"
#include "game/FullVersion/GameFactory.h"
#include "game/GDPR_IDFA/AplovinLauncher.h"
#include "game/GDPR_IDFA/Context.h"
#include "game/GDPR_IDFA/TrackingListener.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Settings.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Statistics/Context.h"
#include "game/Statistics/State.h"
#include "game/Statistics/StatisticsContexts.h"
#include "game/Store/ApplicationContext.h"
#include "game/Store/Store.h"

namespace Velmora::FullVersion
{
namespace
{

// The consent dialog through the scene context's information dialogs of the consent layout.
GDPR_IDFA::Context::InfoDialogFactory ConsentDialog(const std::shared_ptr<SceneContext>& scenes)
{
    if (scenes == nullptr)
        return nullptr;
    SceneContext::InfoDialogFactory dialogs = scenes->CreateGdprInfoDialogFactory(scenes->nodeLoader);
    return [dialogs](std::string_view, const std::string& title, const std::string& message,
                     std::function<void()> onClosed)
    { (void)dialogs(title, message, std::move(onClosed)); }; // the presenter shows it
}

} // namespace

ApplicationContext::ApplicationContext(std::shared_ptr<SceneContext> scenes,
                                       std::shared_ptr<ApplicationState> state)
{
    const std::shared_ptr<Velmora::ApplicationContext> services =
        scenes != nullptr ? scenes->applicationContext : nullptr;
    const std::shared_ptr<TextContext> text = services != nullptr ? services->text : nullptr;
    gameOverSceneContext = std::make_shared<GameOverScene::Context>(text);
    stockMarketSceneContext = std::make_shared<StockMarketScene::ApplicationContext>(services);
    spinWeelContext = std::make_shared<SpinWeel::ApplicationContext>(services);
    casinoSceneContext = std::make_shared<CasinoScene::ApplicationContext>(services);
    olSlotsContext = std::make_shared<OLSlots::ApplicationContext>(services, scenes);
    journalSceneContext = std::make_shared<JournalScene::ApplicationContext>(text);
    wishesSceneContext = std::make_shared<WishesScene::ApplicationContext>(text);
    balanceInfoSceneContext = std::make_shared<BalanceInfoScene::ApplicationContext>(text);
    miniGameInfoSceneContext = std::make_shared<MiniGameInfoScene::ApplicationContext>(text);
    if (services != nullptr && services->settings != nullptr && text != nullptr)
        itemsSceneContext = std::make_shared<ItemsScene::ApplicationContext>(services);
    // Without the services the model reads empty tables.
    gameApplicationContext =
        services != nullptr
            ? std::make_shared<Game::ApplicationContext>(services->settings, services->remoteCalendar)
            : std::make_shared<Game::ApplicationContext>(std::make_shared<SettingsContext>(),
                                                         std::make_shared<RemoteCalendar>());
    statisticsContext =
        std::make_shared<Statistics::Context>(services, state != nullptr ? state->statisticsState : nullptr);
    if (state != nullptr)
        CountSavedGames(*statisticsContext->GetGameStatistics(), state->games);
    if (services != nullptr)
        soundContext =
            std::make_shared<ApplicationSoundContext>(services->application, state, services->soundPlayer,
                                                      services->music, scenes->nodeLoader, scenes->stack);
    // The store over the bundle's products and the writable folder; none without a scheduler.
    if (services != nullptr && services->scheduler != nullptr)
        storeApplicationContext = std::make_shared<Store::ApplicationContext>(
            scenes, state != nullptr ? state->storeState : nullptr,
            Store::MakeBundlePlatform(services->scheduler));
    else
        storeApplicationContext = std::make_shared<Store::ApplicationContext>();
    sceneContext = scenes;
    adsContext = MakeAdsPolicy(state != nullptr ? state->adsState : nullptr);
    if (services != nullptr && state != nullptr)
        vibrationContext = std::make_shared<ApplicationVibrationContext>(services->vibration, state);

    statisticsApplicationContext = std::make_shared<StatisticsApplicationContext>(
        statisticsContext,
        StatisticsApplicationContext::Sources{
            storeApplicationContext->purchaseProcessor, storeApplicationContext->queue,
            adsContext != nullptr ? adsContext->GetInterstitial() : nullptr,
            adsContext != nullptr ? adsContext->GetRewardedVideo() : nullptr,
            adsContext != nullptr ? adsContext->GetAdsEnabledValue() : QethGames::Utils::Value<bool>(),
            services != nullptr ? services->application : nullptr,
            scenes != nullptr ? scenes->stack : nullptr});

    auto bequest = std::make_shared<BequestCounter>(0, 0.25f);
    const std::shared_ptr<Game::Settings>& settings = gameApplicationContext->GetSettings();
    if (settings != nullptr)
    {
        auto factory = std::make_shared<GameFactory>(
            settings, services != nullptr ? services->calendar : nullptr, std::vector<std::string>{});
        gameFactory = NewGameFactory(std::make_shared<GameFactoryStatisticsDecorator>(
            factory, statisticsContext->GetGameStatistics(), statisticsContext->GetGameReporter()));
        // {start age, start age + remaining life in years} of a new game: 17 and 103.
        const std::pair<int, int> range{Game::Settings::kNewGameAge,
                                        Game::Settings::kNewGameAge +
                                            static_cast<int>(Game::Settings::kNewGameLife / 12.0)};
        gamePreviewComposer =
            std::make_shared<GamePreviewComposer>(std::make_shared<const std::pair<int, int>>(range), bequest,
                                                  gameApplicationContext->GetLibrary());
    }

    dailyChallengeDecorator = std::make_shared<DailyChallengeDecorator>();
    if (services != nullptr)
        notificationsApplicationContext =
            std::make_shared<NotificationsApplicationContext>(state, services, dailyChallengeDecorator);

    gdprIdfaContext = std::make_shared<GDPR_IDFA::Context>(
        ConsentDialog(scenes),
        std::make_shared<GDPR_IDFA::TrackingListener>(statisticsContext->GetAdsTrackingReporter()),
        services != nullptr ? services->application : nullptr, adsContext,
        state != nullptr && state->loadedFromSave, std::make_unique<GDPR_IDFA::iOS::AplovinLauncher>(),
        services != nullptr ? services->scheduler : nullptr, GDPR_IDFA::Context::Options{});
    interstitialAppResumeTrigger = std::make_shared<Ads::InterstitialAppResumeTrigger>(
        adsContext, services != nullptr ? services->application : nullptr);
}

ApplicationContext::~ApplicationContext() = default;

std::shared_ptr<Velmora::ApplicationContext> ApplicationContext::GetApplicationContext() const
{
    return sceneContext != nullptr ? sceneContext->applicationContext : nullptr;
}

std::shared_ptr<TextContext> ApplicationContext::GetTextContext() const
{
    const std::shared_ptr<Velmora::ApplicationContext> services = GetApplicationContext();
    return services != nullptr ? services->text : nullptr;
}

} // namespace Velmora::FullVersion
