#pragma once

// The application-scope objects of the full game, those that live as long as the application rather
// than one play-through, wired once per run after the application state. Main thread only. Built by the
// composition root (game/Composition/ApplicationContext.cpp); the features read its members.

#include <memory>

#include "framework/Utils/Factory.h"

namespace Velmora
{
class ApplicationContext;
class SceneContext;
class ServiceRegistry;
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

namespace Velmora::CasinoScene
{
class ApplicationContext;
}

namespace Velmora::GameOverScene
{
class Context;
}

namespace Velmora::JournalScene
{
class ApplicationContext;
}

namespace Velmora::MiniGameInfoScene
{
class ApplicationContext;
}

namespace Velmora::OLSlots
{
class ApplicationContext;
}

namespace Velmora::SpinWeel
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
struct ApplicationContext;
}

namespace Velmora::FullVersion
{

class ApplicationSoundContext;
class ApplicationState;
class ApplicationVibrationContext;
class DailyChallengeDecorator;
class GamePreviewComposer;
class GameState;
class StatisticsApplicationContext;
class NotificationsApplicationContext;
struct GameSettings;

class ApplicationContext
{
public:
    // Both are required: a missing scene context, its services, texts or tables, or a missing state is
    // refused with MissingService naming it.
    ApplicationContext(std::shared_ptr<SceneContext> sceneContext, std::shared_ptr<ApplicationState> state);
    ~ApplicationContext();
    ApplicationContext(const ApplicationContext&) = delete;
    ApplicationContext& operator=(const ApplicationContext&) = delete;

    // The services of the scene context; MissingService once the scene context or its services are gone.
    std::shared_ptr<Velmora::ApplicationContext> GetApplicationContext() const;
    std::shared_ptr<TextContext> GetTextContext() const;
    // The application-scope objects a play-through's installers require, lent by their types; these
    // members own them.
    void Lend(ServiceRegistry& registry) const;

    using NewGameFactory = QethGames::Utils::Factory<std::shared_ptr<GameState>, const GameSettings&>;

    // Declared in the order of the table of application-scope objects, released in reverse; built in the
    // order of their inputs (the screens' contexts, the model's settings, the analytics, the sound, the
    // store, the advertising, the vibration, the new games and their previews, the local notifications,
    // the consent step and the resume trigger).
    // The screens' texts, tables and pools shared by every play-through.
    std::shared_ptr<GameOverScene::Context> gameOverSceneContext;
    std::shared_ptr<StockMarketScene::ApplicationContext> stockMarketSceneContext;
    std::shared_ptr<SpinWeel::ApplicationContext> spinWeelContext;
    std::shared_ptr<CasinoScene::ApplicationContext> casinoSceneContext;
    std::shared_ptr<OLSlots::ApplicationContext> olSlotsContext;
    // The journal's texts and row pools.
    std::shared_ptr<JournalScene::ApplicationContext> journalSceneContext;
    std::shared_ptr<WishesScene::ApplicationContext> wishesSceneContext;
    std::shared_ptr<BalanceInfoScene::ApplicationContext> balanceInfoSceneContext;
    std::shared_ptr<MiniGameInfoScene::ApplicationContext> miniGameInfoSceneContext;
    std::shared_ptr<ItemsScene::ApplicationContext> itemsSceneContext;
    std::shared_ptr<Game::ApplicationContext> gameApplicationContext;
    // The analytics' listeners of the purchases, the ads and the screen, and of the daily bonus of the
    // game opened last.
    std::shared_ptr<StatisticsApplicationContext> statisticsApplicationContext;
    // The local notifications planned when the application is left.
    std::shared_ptr<NotificationsApplicationContext> notificationsApplicationContext;
    // The analytics graph of the run over the application state's analytics record.
    std::shared_ptr<Statistics::Context> statisticsContext;
    // The music, the sounding buttons, the screen-change sound and the two saved switches.
    std::shared_ptr<ApplicationSoundContext> soundContext;
    std::shared_ptr<Store::ApplicationContext> storeApplicationContext;
    std::shared_ptr<SceneContext> sceneContext;
    std::shared_ptr<Ads::Context> adsContext;
    // New games, numbered after the games counted so far.
    NewGameFactory gameFactory;
    std::shared_ptr<GamePreviewComposer> gamePreviewComposer;
    // The open play-through's daily challenge; each play-through points it at its own.
    std::shared_ptr<DailyChallengeDecorator> dailyChallengeDecorator;
    // The consent step before advertising.
    std::shared_ptr<GDPR_IDFA::Context> gdprIdfaContext;
    std::shared_ptr<ApplicationVibrationContext> vibrationContext;
    std::shared_ptr<Ads::InterstitialAppResumeTrigger> interstitialAppResumeTrigger;
};

} // namespace Velmora::FullVersion
