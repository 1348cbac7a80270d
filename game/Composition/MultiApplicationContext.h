#pragma once

// The application-scope composition root: everything of the full game that outlives one play-through
// (the save file and its saver, the application state, the screens' application context, the scene
// factory of the application's own screens, the start screen's delegate, the game launcher and the
// purchase handler), built once per run in one constructor call, and the root node that owns it.
//
// Ownership: the root node keeps the composition alive; the composition keeps the scene context alive
// through its application context. Callbacks stored in the scene factory hold the scene factory weakly.
// Members are released in reverse declaration order. Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Required.h"
#include "framework/Utils/Factory.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/Install.h"
#include "game/Scene/Location.h"
#include "game/StartScene/StratSceneOneCharFactory.h"
#include "game/Storage/KeptRecord.h"
#include "game/Store/Billing.h"

namespace kiln
{
class Node;
}
namespace QethGames::KilnStudio
{
class NodeLoader;
}
namespace QethGames::System
{
class ITimer;
}
namespace Velmora
{
class SceneContext;
}
namespace Velmora::GameOverScene
{
class Context;
}
namespace Velmora::LoadGameScene
{
class ConfirmDialogFactory;
}
namespace Velmora::Scene
{
struct Scene;
class Stack;
} // namespace Velmora::Scene
namespace Velmora::SettingsDialog
{
class Context;
class DialogFactory;
} // namespace Velmora::SettingsDialog
namespace Velmora::Storage
{
class ISerializer;
class Saver;
} // namespace Velmora::Storage
namespace Velmora::Store
{
class ApplicationContext;
class Queue;
} // namespace Velmora::Store

namespace Velmora::FullVersion
{

class ApplicationContext;
class ApplicationState;
class AudioAdsPerformer;
class StatisticsPurchaseReporter;
class GameContext;
class GameState;
class MenuControllerComponent;
class PurchasePostponer;
class StoreSceneContext;
class StratSceneOneCharFactory;

// The application's free settings as the game launcher keeps them.
class GameDefaults
{
public:
    explicit GameDefaults(std::shared_ptr<Storage::UserDefaults> defaults);

    // "LastOpenedGame".
    void RememberLastOpenedGame(std::string_view id);
    // Empty when none was opened.
    std::string GetLastOpenedGame() const;

private:
    std::shared_ptr<Storage::UserDefaults> defaults_;
};

class MultiApplicationContext
{
public:
    using OpenGame = std::function<void(const std::shared_ptr<GameState>& game, bool isNew)>;
    using GameCallback = std::function<void(const std::shared_ptr<GameState>& game)>;
    using ConfirmLoadGame =
        std::function<void(const std::shared_ptr<GameState>& game, const std::function<void(bool)>& answer)>;
    using SceneByLocation =
        std::function<std::shared_ptr<Scene::Scene>(Scene::Location, const std::shared_ptr<GameState>&)>;

    // The application's own screens by location: 49 entries, one per location, empty until filled.
    class SceneFactory
    {
    public:
        using EntryFactory = std::function<std::shared_ptr<Scene::Scene>(const std::shared_ptr<GameState>&)>;

        // A location outside the table is ignored.
        void Set(Scene::Location location, EntryFactory factory);
        bool IsSet(Scene::Location location) const;
        // The entry's scene for the game (which may be empty); empty when the entry is.
        std::shared_ptr<Scene::Scene> Create(Scene::Location location,
                                             const std::shared_ptr<GameState>& game) const;

    private:
        std::array<EntryFactory, Scene::kLocationCount> entries_;
    };

    // What the start screen's buttons do, on the first saved game (start-up keeps one).
    class StartSceneOneDelegate : public StratSceneOneCharFactory::IDelegate
    {
    public:
        // The application state is required, refused by name when missing.
        StartSceneOneDelegate(std::shared_ptr<ApplicationState> state, SceneByLocation sceneByLocation,
                              OpenGame openGame, ConfirmLoadGame confirmLoadGame,
                              std::shared_ptr<Text::Localization> localization,
                              std::shared_ptr<Scene::Stack> stack);

        bool HasGame() const override;
        // Straight to the new-game screen with no saved game; with one, after the player confirms that
        // the new game replaces it.
        void StartNewGame() override;
        // Opens the saved game as not new; nothing without one.
        void ContinueGame() override;
        std::shared_ptr<Text::Localization> GetLocalization() const override { return localization_; }
        std::shared_ptr<GameState> GetLastGame() const override;

    private:
        static void PushNewGameScene(const SceneByLocation& sceneByLocation,
                                     const std::shared_ptr<Scene::Stack>& stack);

        Required<ApplicationState> state_;
        SceneByLocation sceneByLocation_;
        // Weak: the stack's scenes hold the delegate.
        std::weak_ptr<Scene::Stack> stack_;
        OpenGame openGame_;
        ConfirmLoadGame confirmLoadGame_;
        std::shared_ptr<Text::Localization> localization_;
    };

    // Turns a saved game into a running play-through and takes it down again. The menu controller, the
    // application context, its services, its ad policy and the game defaults are required, refused by name
    // when missing.
    class GameLauncher : public std::enable_shared_from_this<GameLauncher>
    {
    public:
        GameLauncher(std::shared_ptr<MenuControllerComponent> menuController,
                     std::shared_ptr<ApplicationContext> applicationContext,
                     std::shared_ptr<GameDefaults> defaults, std::shared_ptr<PurchasePostponer> postponer,
                     std::shared_ptr<SettingsDialog::DialogFactory> settingsDialogFactory,
                     GameCallback leaveGame, std::shared_ptr<Storage::Saver> saver);
        ~GameLauncher();
        GameLauncher(const GameLauncher&) = delete;
        GameLauncher& operator=(const GameLauncher&) = delete;

        // Remembers the game as "LastOpenedGame", starts the interstitial cooldown and builds its
        // play-through (replacing one still held); its main screen's scene, empty when none is built.
        std::shared_ptr<Scene::Scene> Create(const std::shared_ptr<GameState>& game);
        // Pushes the open game's records into its state, releases the play-through, leaves the game's
        // screens and saves the whole document. Nothing when no game is open.
        void LeaveAndSave();
        // The same on the scheduler's next turn (at once without a scheduler): what the play-through
        // itself asks for, so that it is not taken down under its own call.
        void LeaveAfterThisCall();
        // At the application's end: the open game's records go into its state and the play-through is
        // released, without leaving its screens or saving (the application saved as it stopped).
        void Shutdown();

        const std::shared_ptr<GameContext>& GetPlayThrough() const { return playThrough_; }
        // Why the last game asked for was not opened: the feature and the service it lacked; empty once
        // one opened.
        const Refusal& GetRefusal() const { return refusal_; }
        const std::shared_ptr<GameState>& GetCurrentGame() const { return currentGame_; }

    private:
        std::shared_ptr<SettingsDialog::DialogFactory> settingsDialogFactory_;
        Required<MenuControllerComponent> menuController_;
        Required<ApplicationContext> applicationContext_;
        Required<Velmora::ApplicationContext> services_;
        Required<GameDefaults> defaults_;
        std::shared_ptr<GameContext> playThrough_;
        Refusal refusal_;
        std::shared_ptr<PurchasePostponer> postponer_;
        std::shared_ptr<GameState> currentGame_;
        GameCallback leaveGame_;
        std::shared_ptr<Storage::Saver> saver_;
        std::unique_ptr<QethGames::System::ITimer> pendingLeave_;
        // The deferred leave's timer while its own call runs.
        std::unique_ptr<QethGames::System::ITimer> finishedLeave_;
    };

    // Grants each completed purchase to the game it was bought in, open or saved, or keeps it with the
    // postponer until a play-through can take it, once per platform transaction; every transaction not
    // in progress is finished once its effect is applied and saved.
    class PurchaseHandler : public BillingLib::Store::IPurchaseHandler
    {
    public:
        // Registers with the store's purchase processor (nothing without one, logged) and has it
        // deliver the transactions still waiting. The application context, its services, store and ad
        // policy, the postponer, the state and the launcher are required, refused by name when missing.
        PurchaseHandler(std::shared_ptr<ApplicationContext> applicationContext,
                        std::shared_ptr<PurchasePostponer> postponer, std::shared_ptr<ApplicationState> state,
                        std::shared_ptr<GameLauncher> launcher, std::shared_ptr<Storage::Saver> saver);
        ~PurchaseHandler() override;
        PurchaseHandler(const PurchaseHandler&) = delete;
        PurchaseHandler& operator=(const PurchaseHandler&) = delete;

        // Each in order, then the whole document is saved and the reports finished; those granted to the
        // open game are saved and finished once its deferred grants have run.
        void OnUpdated(const BillingLib::Store::Transactions& transactions) override;
        void OnUpdated(const BillingLib::Store::Transaction& transaction) override;

        bool IsRegistered() const { return registered_; }

    private:
        // Whether the product went to the open play-through, whose grant comes a moment later.
        bool Grant(const BillingLib::Store::Transaction& transaction);

        Required<ApplicationContext> applicationContext_;
        Required<Velmora::ApplicationContext> services_;
        Required<Store::ApplicationContext> store_;
        // Absent with a store that has no platform.
        std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor_;
        Required<PurchasePostponer> postponer_;
        Required<ApplicationState> state_;
        Required<GameLauncher> launcher_;
        Required<Store::Queue> queue_;
        std::shared_ptr<Storage::Saver> saver_;
        void FinishAwaiting();

        // The save after the open game's deferred grants, and the reports it finishes.
        std::unique_ptr<QethGames::System::ITimer> grantedSave_;
        BillingLib::Store::Transactions awaiting_;
        bool registered_ = false;
    };

    // Builds the whole graph on the scene context, in order. The save file is "Save" in the writable
    // folder unless a serializer is given. A missing scene context, its services, texts, loader,
    // presenter, back dispatcher or stack is refused with MissingService naming it.
    explicit MultiApplicationContext(const std::shared_ptr<SceneContext>& sceneContext,
                                     std::shared_ptr<Storage::ISerializer> serializer = nullptr);
    ~MultiApplicationContext();
    // Takes the play-through down and the screens off the stack first: the stack's scenes hold the
    // play-through's loader, and the play-through holds the stack.
    MultiApplicationContext(const MultiApplicationContext&) = delete;
    MultiApplicationContext& operator=(const MultiApplicationContext&) = delete;

    // The start screen's scene (location 0, no game); empty when its entry is.
    std::shared_ptr<Scene::Scene> CreateStartScene() const;

    const std::shared_ptr<ApplicationContext>& GetApplicationContext() const { return applicationContext_; }
    const std::shared_ptr<ApplicationState>& GetApplicationState() const { return applicationState_; }
    const std::shared_ptr<SceneFactory>& GetSceneFactory() const { return sceneFactory_; }
    const std::shared_ptr<GameLauncher>& GetGameLauncher() const { return gameLauncher_; }
    const std::shared_ptr<PurchaseHandler>& GetPurchaseHandler() const { return purchaseHandler_; }
    const std::shared_ptr<PurchasePostponer>& GetPurchasePostponer() const { return purchasePostponer_; }
    const std::shared_ptr<MenuControllerComponent>& GetMenuController() const { return menuController_; }
    const std::shared_ptr<Storage::Saver>& GetSaver() const { return saver_; }
    const std::shared_ptr<StatisticsPurchaseReporter>& GetStatisticsPurchaseReporter() const
    {
        return statisticsPurchaseReporter_;
    }
    const std::shared_ptr<SettingsDialog::DialogFactory>& GetSettingsDialogFactory() const
    {
        return settingsDialogFactory_;
    }
    const std::shared_ptr<SettingsDialog::Context>& GetSettingsDialogContext() const
    {
        return settingsDialogContext_;
    }
    const std::shared_ptr<AudioAdsPerformer>& GetAudioAdsPerformer() const { return audioAdsPerformer_; }
    const std::shared_ptr<StartSceneOneDelegate>& GetStartSceneDelegate() const
    {
        return startSceneDelegate_;
    }
    // Opens a game on its screen: the callback the start screen and the new-game screen are given.
    const OpenGame& GetOpenGame() const { return openGame_; }
    // The application's child of the scene context's loader, with "BackButton" and "SettingsButton".
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetNodeLoader() const { return childLoader_; }
    // Which of the application's loaders loads which layouts.
    const LayoutLoaders& GetLayoutLoaders() const { return layouts_; }

private:
    // The callbacks between the application's own screens; they hold the scene factory weakly.
    struct Navigation
    {
        SceneByLocation sceneByLocation;
        OpenGame openGame;
        // The new-game screen over a finished game, pushed by priority.
        GameCallback newGameFromFinished;
        GameCallback leaveGame;
        ConfirmLoadGame confirmLoadGame;
    };
    static Navigation
    MakeNavigation(const std::weak_ptr<SceneFactory>& factory, const std::weak_ptr<Scene::Stack>& stack,
                   const std::shared_ptr<ApplicationState>& state,
                   const std::shared_ptr<LoadGameScene::ConfirmDialogFactory>& confirmDialogs);

    // Keeps the best saved game when there are several (the first when none has held a job).
    void KeepOneGame(const Velmora::ApplicationContext& services);
    // A finished game on its game-over screen, a victorious one on its victory screen unless it is new,
    // any other on its main screen; a new game first takes the saved one's place.
    static void OpenGameScene(const SceneByLocation& sceneByLocation,
                              const std::shared_ptr<Scene::Stack>& stack,
                              const std::shared_ptr<ApplicationState>& state,
                              const std::shared_ptr<GameState>& game, bool isNew);
    // Back to the start screen; a finished game's game-over screen goes right above it.
    static void LeaveGameScene(const SceneByLocation& sceneByLocation,
                               const std::shared_ptr<Scene::Stack>& stack,
                               const std::shared_ptr<GameState>& game);

    // Declared in the order of the root's table, released in reverse.
    // The analytics' report of each restore run.
    std::shared_ptr<StatisticsPurchaseReporter> statisticsPurchaseReporter_;
    // The settings dialogs of the start screen and of every play-through.
    std::shared_ptr<SettingsDialog::DialogFactory> settingsDialogFactory_;
    std::shared_ptr<SettingsDialog::Context> settingsDialogContext_;
    std::shared_ptr<PurchaseHandler> purchaseHandler_;
    std::shared_ptr<PurchasePostponer> purchasePostponer_;
    std::shared_ptr<ApplicationContext> applicationContext_;
    std::shared_ptr<SceneFactory> sceneFactory_;
    std::shared_ptr<GameLauncher> gameLauncher_;
    std::shared_ptr<AudioAdsPerformer> audioAdsPerformer_;
    std::shared_ptr<Storage::Saver> saver_;
    // Not members of the table: held by the members above as well, kept here for the accessors.
    std::shared_ptr<ApplicationState> applicationState_;
    std::shared_ptr<MenuControllerComponent> menuController_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> childLoader_;
    std::shared_ptr<StartSceneOneDelegate> startSceneDelegate_;
    OpenGame openGame_;
    // The scene context owns it; every scene on it comes from this composition.
    std::weak_ptr<Scene::Stack> stack_;
    // The application's store screen (no game runs) and the loader its purchase buttons and product
    // cells are bound on, which the settings dialogs load with.
    std::shared_ptr<StoreSceneContext> storeSceneContext_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> storeLoader_;
    LayoutLoaders layouts_;
};

} // namespace Velmora::FullVersion

namespace Velmora
{
// The application's root node of the director's visible size (the default surface's when that has no
// area) with the scene context, the composition root it owns and the start screen pushed. Null (logged)
// when a required table or layout is missing: the caller stops the program then.
kiln::Node* CreateRootWidget(ApplicationContext::Platform platform = {});
} // namespace Velmora
