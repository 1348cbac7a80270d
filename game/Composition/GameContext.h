#pragma once

// The composition root of one play-through: the game model over the saved record, its real-time driver,
// the transfer between screens with its back action, the scene factory of the play-through's screens and
// the layout vocabulary they use, and the objects that live exactly as long as the play-through. Built
// in one constructor call on the main thread; the loop's timers first fire after it has returned.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"
#include "framework/System/ITimer.h"
#include "framework/Utils/Factory.h"
#include "game/FullVersion/ApplicationScreens.h"
#include "game/FullVersion/Install.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/MainScene/Install.h"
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
namespace Velmora::PromotedDialog
{
class LayerFactory;
} // namespace Velmora::PromotedDialog

namespace Velmora::Scene
{
struct Scene;
}
namespace Velmora::PauseDialog
{
class Context;
} // namespace Velmora::PauseDialog
namespace Velmora::StoreScene
{
class IPurchaseProcessor;
} // namespace Velmora::StoreScene
namespace Velmora::SettingsDialog
{
class DialogFactory;
}
namespace Velmora::Storage
{
class Saver;
}

namespace Velmora::WinGame
{
class DialogFactory;
}

namespace Velmora::TutorialV3
{
class Context;
} // namespace Velmora::TutorialV3
namespace Velmora::TriggerTutorial
{
class Context;
} // namespace Velmora::TriggerTutorial

namespace Velmora::FullVersion
{

class AlertsScreens;
class ApplicationContext;
class BuffManager;
class CharacterInfo;
class CharactersContext;
class GarageContext;
class InvestitionContext;
class ItemsContext;
class AdsFeatures;
class DailyFeatures;
class DevelopmentInstrumentsContext;
class FinanceFeatures;
class MiniGamesFeatures;
class NotificationsGameContext;
class GameLoopExecutor;
class GameSoundContext;
class GameState;
class StoreFeatures;
class StatisticsGameContext;
class InapObserver;
class OfferFeatures;
class ITransfer;
class LoopGameover;
class NotificationsManager;
class MenuControllerComponent;
class PendingPurchases;
class PortraitValue;
class PurchasePostponer;
class TransferBackActionHandler;

class GameContext
{
public:
    // The play-through's screens by location: one layer factory per location, empty until registered;
    // the features register theirs on it directly.
    class SceneFactory final : public IScreenRegistrar
    {
    public:
        // The form the transfer uses.
        using Factory = QethGames::Utils::Factory<std::shared_ptr<Scene::Scene>, Scene::Location>;

        // The priority of a location on the scene stack: -1 the application's screens, 0 the main
        // screen, 2 the screens that open over another one, 1 the rest.
        static int GetPriority(Scene::Location location);

        void Register(Scene::Location location, LayerFactory factory) override;
        // A new scene of the location with its priority, or empty when nothing is registered for it.
        std::shared_ptr<Scene::Scene> Create(Scene::Location location) const;
        LayerFactory Get(Scene::Location location) const override;
        bool IsRegistered(Scene::Location location) const;

    private:
        std::array<LayerFactory, Scene::kLocationCount> entries_;
    };

    static constexpr std::string_view MainSceneLayout = MainScene::Services::kLayout;

    // A play-through built, or the refusal that kept it from being built (then nothing of it is left).
    struct Opened
    {
        std::shared_ptr<GameContext> context;
        Refusal refusal;
    };

    // The play-through of the saved game with the constructor's parameters; without an application
    // context, a game record or a service a feature requires, no context and the refusal naming the
    // feature and the service (logged too).
    [[nodiscard]] static Opened
    Open(const std::shared_ptr<ApplicationContext>& applicationContext,
         const std::shared_ptr<GameState>& gameState,
         const std::shared_ptr<PurchasePostponer>& purchasePostponer,
         const std::shared_ptr<MenuControllerComponent>& menuController,
         const std::shared_ptr<Storage::Saver>& saver,
         const std::shared_ptr<SettingsDialog::DialogFactory>& settingsDialogFactory,
         const std::function<void()>& onLeave);

    // Throws std::invalid_argument without an application context or a game record, and MissingService
    // without a service a feature requires; nothing is built then.
    // settingsDialogFactory, menuController and saver are handed on, not kept. onLeave is what the
    // application does when the play-through asks to leave: the life ended, or back on the main screen.
    GameContext(const std::shared_ptr<ApplicationContext>& applicationContext,
                const std::shared_ptr<GameState>& gameState,
                const std::shared_ptr<PurchasePostponer>& purchasePostponer,
                const std::shared_ptr<MenuControllerComponent>& menuController,
                const std::shared_ptr<Storage::Saver>& saver,
                const std::shared_ptr<SettingsDialog::DialogFactory>& settingsDialogFactory,
                const std::function<void()>& onLeave);
    // Hides the banner first, then releases the play-through in the reverse order of its construction (the
    // game days stopped with the executor, grants still pending handed to the purchase postponer) and
    // last purges the engine's caches.
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // Teaches the loader the play-through's handlers "TransferAfter", "Transfer", "BackButton",
    // "PauseGame", "CurrentCharacterComponent" and "SettingsButton"; each holds what it uses weakly.
    void Bind(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
              const std::shared_ptr<SceneContext>& sceneContext,
              const std::shared_ptr<SettingsDialog::DialogFactory>& settingsDialogFactory);
    // The main screen's scene; empty when it is not built.
    std::shared_ptr<Scene::Scene> CreateMainScene() const;
    // Grants the product on this play-through 0.2 s later, once.
    void PerformIAP(std::string_view productId);
    // Grants the product at once to a saved play-through that is not open.
    static void PerformIAPOnSavedGame(const std::shared_ptr<ApplicationContext>& applicationContext,
                                      const std::shared_ptr<GameState>& saved, std::string_view productId);

    const std::shared_ptr<GameState>& GetGameState() const { return gameState_; }
    const NotificationsGameContext* GetNotifications() const { return notifications_.get(); }
    // The alert, mail, quest and journal dialogs; null before the screens are built.
    const AlertsScreens* GetAlerts() const { return alerts_.get(); }
    // The timed offers; null before they are built.
    const OfferFeatures* GetOffers() const { return offers_.get(); }
    const std::shared_ptr<Game::Context>& GetGame() const { return game_; }
    // The play-through's finance and life features; their records go back into the game's record.
    const FinanceFeatures& GetFinance() const { return *finance_; }
    const std::shared_ptr<GameLoopExecutor>& GetExecutor() const { return executor_; }
    // The daily bonus with its dialog.
    const DailyFeatures& GetDaily() const { return *daily_; }
    const std::shared_ptr<AdsFeatures>& GetAds() const { return ads_; }
    // The game's speed and pause; empty before the screens are built.
    const std::shared_ptr<PauseDialog::Context>& GetPause() const { return pause_; }
    const std::shared_ptr<ITransfer>& GetTransfer() const { return transfer_; }
    const std::shared_ptr<WinGame::DialogFactory>& GetWinGameDialogFactory() const { return winGameDialog_; }
    const std::shared_ptr<SceneFactory>& GetSceneFactory() const { return sceneFactory_; }
    const std::shared_ptr<PortraitValue>& GetPortrait() const { return portrait_; }
    // The play-through's own child of the application's loader.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetNodeLoader() const { return nodeLoader_; }
    // Which of the play-through's loaders loads which layouts, as its features recorded them.
    const LayoutLoaders& GetLayoutLoaders() const { return registrar_.Layouts(); }

    // The rest of the play-through, borrowed; a feature this play-through did not build is empty (the
    // tutorials once finished, the rate-app request once answered).
    const std::shared_ptr<ApplicationContext>& GetApplicationContext() const { return applicationContext_; }
    const std::shared_ptr<PurchasePostponer>& GetPurchasePostponer() const { return purchasePostponer_; }
    const std::shared_ptr<CharacterInfo>& GetCharacter() const { return character_; }
    const std::shared_ptr<LoopGameover>& GetLoopGameover() const { return loopGameover_; }
    const std::shared_ptr<StoreFeatures>& GetStore() const { return store_; }
    const std::shared_ptr<InapObserver>& GetInapObserver() const { return inapObserver_; }
    const std::shared_ptr<InvestitionContext>& GetInvestitions() const { return investitionContext_; }
    const std::shared_ptr<TransferBackActionHandler>& GetBackActionHandler() const
    {
        return transferBackActionHandler_;
    }
    const std::shared_ptr<CharactersContext>& GetCharacters() const { return charactersContext_; }
    const std::shared_ptr<BuffManager>& GetBuffs() const { return buffManager_; }
    const std::shared_ptr<Game::PredicateFactory>& GetPredicates() const { return predicateFactory_; }
    const std::shared_ptr<ItemsContext>& GetItems() const { return itemsContext_; }
    const std::shared_ptr<GarageContext>& GetGarage() const { return garageContext_; }
    const std::shared_ptr<GameSoundContext>& GetSound() const { return soundContext_; }
    // Empty without the application's analytics.
    const std::shared_ptr<StatisticsGameContext>& GetStatistics() const { return statistics_; }
    const MiniGamesFeatures* GetMiniGames() const { return miniGames_.get(); }
    // Empty when the game's tutorial is not pending.
    const std::shared_ptr<TutorialV3::Context>& GetMainTutorial() const { return mainTutorial_; }
    // Empty without a triggered tutorial to run.
    const std::shared_ptr<TriggerTutorial::Context>& GetTriggerTutorial() const { return triggerTutorial_; }
    const std::shared_ptr<DevelopmentInstrumentsContext>& GetDevelopmentInstruments() const
    {
        return developmentInstruments_;
    }

private:
    struct GameOverReport
    {
        std::function<void()> onLeave;
        bool reported = false;
        std::unique_ptr<QethGames::System::ITimer> timer;
    };

    void BuildModel(const std::shared_ptr<SceneContext>& scenes, const std::function<void()>& onLeave);
    void BuildFeatures(const std::shared_ptr<SceneContext>& scenes,
                       const std::shared_ptr<SettingsDialog::DialogFactory>& settingsDialogFactory);
    void BuildScreens(const std::shared_ptr<SceneContext>& scenes);
    // The steps of the screens' phase, in their order: the daily bonus and the application's links to it;
    // the main tutorial, the ads and the quiz campaign; the main screen, the mini-games', the store's and
    // the garage's with the triggered tutorials and the pause; the finance, victory, permission, wishes
    // and analytics; the alerts and the items with the tutorials' layers over the screens.
    void BuildDaily();
    void BuildTutorialAndAds();
    void BuildMainScreens(const std::shared_ptr<SceneContext>& scenes);
    void BuildFeatureScreens();
    void BuildAlertsAndItems();
    // The timed offers over the store, the jobs, the interstitial and the bonus days, with their screens and
    // their notification.
    void BuildOffers();
    void BuildTools();
    // What the features require of the model phase, borrowed into the registry by type: the members
    // above own it.
    void ProvideModel(const std::shared_ptr<SceneContext>& scenes);
    // Runs a feature's installer with its services filled from the registry; a refusal stops the
    // play-through (MissingService naming both).
    template <class Services> void Install();

    // Members of the play-through; the destructor releases them in the reverse order of their construction.
    std::shared_ptr<ApplicationContext> applicationContext_;
    std::shared_ptr<GameState> gameState_;
    std::shared_ptr<PurchasePostponer> purchasePostponer_;
    std::shared_ptr<Game::Context> game_;
    // The achievements, events, wishes, deposits, businesses, balance information and victory, built
    // right after the model.
    std::unique_ptr<FinanceFeatures> finance_;
    std::shared_ptr<CharacterInfo> character_;
    std::shared_ptr<GameLoopExecutor> executor_;
    std::shared_ptr<LoopGameover> loopGameover_;
    // Not a member of the table: the pending report of the end of the life, cancelled at teardown.
    std::shared_ptr<GameOverReport> gameOver_;
    // The purchases of the play-through, its premium status and the store screen.
    std::shared_ptr<StoreFeatures> store_;
    // Reports what each purchase gave the play-through.
    std::shared_ptr<InapObserver> inapObserver_;
    std::shared_ptr<InvestitionContext> investitionContext_;
    std::shared_ptr<SceneFactory> sceneFactory_;
    std::shared_ptr<ITransfer> transfer_;
    std::shared_ptr<TransferBackActionHandler> transferBackActionHandler_;
    std::shared_ptr<CharactersContext> charactersContext_;
    std::shared_ptr<BuffManager> buffManager_;
    std::shared_ptr<PortraitValue> portrait_;
    std::shared_ptr<Game::PredicateFactory> predicateFactory_;
    // The daily bonus with its dialog and notification.
    std::shared_ptr<DailyFeatures> daily_;
    std::shared_ptr<AdsFeatures> ads_;
    std::shared_ptr<GarageContext> garageContext_;
    // The speed of the days with its saved pause, and the owned items its speed-up button asks about.
    std::shared_ptr<StoreScene::IPurchaseProcessor> purchases_;
    std::shared_ptr<PauseDialog::Context> pause_;
    std::shared_ptr<GameSoundContext> soundContext_;
    // The analytics' listeners of this game's model and features.
    std::shared_ptr<StatisticsGameContext> statistics_;
    // The win-game dialog, which the win notification opens.
    std::shared_ptr<WinGame::DialogFactory> winGameDialog_;
    // The permission over local notifications, asked once the career has begun.
    std::shared_ptr<NotificationsGameContext> notifications_;
    // The alerts, journal, mail and quests with their dialogs and the notification manager.
    std::shared_ptr<AlertsScreens> alerts_;
    // The items after the message screen's question and the quests.
    std::shared_ptr<ItemsContext> itemsContext_;
    std::shared_ptr<OfferFeatures> offers_;
    std::shared_ptr<PromotedDialog::LayerFactory> promotedDialog_;
    // The main tutorial over the screens it guides.
    std::shared_ptr<TutorialV3::Context> mainTutorial_;
    // The triggered tutorials over the business, transport, jobs and garage screens.
    std::shared_ptr<TriggerTutorial::Context> triggerTutorial_;
    std::unique_ptr<PendingPurchases> pendingPurchases_;
    // The return reward.
    std::shared_ptr<MiniGamesFeatures> miniGames_;
    std::shared_ptr<DevelopmentInstrumentsContext> developmentInstruments_;
    // Not a member of the table: what the factories and contexts load their layouts with.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> nodeLoader_;
    // Writes the save document; the application owns it.
    std::weak_ptr<Storage::Saver> saver_;
    // What the installers provide for one another, by type, and where they put their screens.
    ServiceRegistry registry_;
    NoApplicationScreens noApplicationScreens_;
    // What the installers undo when the play-through ends, first of the teardown.
    Registrar registrar_;
};

} // namespace Velmora::FullVersion
