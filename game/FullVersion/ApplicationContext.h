#pragma once

// The application-scope objects of the full game, those that live as long as the application rather
// than one play-through, wired once per run after the application state. Main thread only.

#include <memory>

#include "framework/Utils/Factory.h"

namespace Velmora
{
class ApplicationContext;
class SceneContext;
class TextContext;

namespace Ads
{
class Context;
class InterstitialAppResumeTrigger;
} // namespace Ads

namespace Game
{
class ApplicationContext;
}

namespace GDPR_IDFA
{
class Context;
}

namespace Statistics
{
class Context;
} // namespace Statistics

namespace Store
{
class ApplicationContext;
}
} // namespace Velmora

namespace Velmora::JournalScene
{
class ApplicationContext;
}

namespace Velmora::BalanceInfoScene
{
class ApplicationContext;
}

namespace Velmora::ItemsScene
{
class ApplicationContext;
}

namespace Velmora::StockMarketScene
{
class ApplicationContext;
}

namespace Velmora::WishesScene
{
class ApplicationContext;
}

namespace Velmora::FullVersion
{

class ApplicationSoundContext;
class ApplicationState;
class ApplicationVibrationContext;
class GamePreviewComposer;
class GameState;
class StatisticsApplicationContext;
class NotificationsApplicationContext;
struct GameSettings;

class ApplicationContext
{
public:
    // Either may be null: what needs it is left empty.
    ApplicationContext(std::shared_ptr<SceneContext> sceneContext, std::shared_ptr<ApplicationState> state);
    ~ApplicationContext();
    ApplicationContext(const ApplicationContext&) = delete;
    ApplicationContext& operator=(const ApplicationContext&) = delete;

    // The services of the scene context.
    std::shared_ptr<Velmora::ApplicationContext> GetApplicationContext() const;
    std::shared_ptr<TextContext> GetTextContext() const;

    using NewGameFactory = QethGames::Utils::Factory<std::shared_ptr<GameState>, const GameSettings&>;

    // Released in reverse order. Built in another order: the analytics, the sound and store contexts
    // before the scene context's place, the vibration context right after the advertising context, the
    // analytics' listeners after it.
    // The screens' texts, tables and pools shared by every play-through; the items screen's needs the
    // services' tables and texts and is null without them.
    std::shared_ptr<StockMarketScene::ApplicationContext> stockMarketSceneContext;
    std::shared_ptr<WishesScene::ApplicationContext> wishesSceneContext;
    std::shared_ptr<BalanceInfoScene::ApplicationContext> balanceInfoSceneContext;
    std::shared_ptr<ItemsScene::ApplicationContext> itemsSceneContext;
    std::shared_ptr<Game::ApplicationContext> gameApplicationContext;
    // The analytics' listeners of the purchases, the ads and the screen, and of the daily bonus of the
    // game opened last.
    std::shared_ptr<StatisticsApplicationContext> statisticsApplicationContext;
    // The analytics graph of the run over the application state's analytics record.
    std::shared_ptr<Statistics::Context> statisticsContext;
    // The music, the sounding buttons, the screen-change sound and the two saved switches.
    std::shared_ptr<ApplicationSoundContext> soundContext;
    std::shared_ptr<Store::ApplicationContext> storeApplicationContext;
    std::shared_ptr<SceneContext> sceneContext;
    std::shared_ptr<Ads::Context> adsContext;
    // Whether the new-game screen lets the player choose the tutorial; not offered.
    std::shared_ptr<bool> tutorialChoice = std::make_shared<bool>(false);
    // New games, numbered after the games counted so far.
    NewGameFactory gameFactory;
    std::shared_ptr<GamePreviewComposer> gamePreviewComposer;
    // The consent step before advertising.
    std::shared_ptr<GDPR_IDFA::Context> gdprIdfaContext;
    std::shared_ptr<ApplicationVibrationContext> vibrationContext;
    std::shared_ptr<Ads::InterstitialAppResumeTrigger> interstitialAppResumeTrigger;
    // The journal's texts and row pools, kept across play-throughs.
    std::shared_ptr<JournalScene::ApplicationContext> journalSceneContext;
    // The local notifications planned when the application is left; null without the services.
    std::shared_ptr<NotificationsApplicationContext> notificationsApplicationContext;
};

} // namespace Velmora::FullVersion
