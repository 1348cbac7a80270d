#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vec2.h"
#include "framework/System/Application.h"
#include "framework/Utils/Factory.h"
#include "game/FullVersion/Install.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/Scene/Location.h"
#include "game/Storage/SaveNow.h"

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
class ApplicationContext;
class IBalance;
class SceneContext;
} // namespace Velmora

namespace Velmora::Achievements
{
class Context;
}

namespace Velmora::Ads
{
class IInterstitial;
class IRewardedVideo;
} // namespace Velmora::Ads

namespace Velmora::Game
{
class Context;
class Income;
} // namespace Velmora::Game

namespace Velmora::FindGirl
{
class LayerFactory;
}

namespace Velmora::TutorialV3
{
class ITutorialContext;
} // namespace Velmora::TutorialV3

namespace Velmora::MiniGameInfoScene
{
class ApplicationContext;
class LayerFactory;
} // namespace Velmora::MiniGameInfoScene

namespace Velmora::RurirodeScene
{
class LayerFactory;
}

namespace Velmora::OLSlots
{
class ApplicationContext;
class LayerFactory;
class SessionContext;
} // namespace Velmora::OLSlots

namespace Velmora::RateAppDialog
{
class Context;
class DialogFactory;
class State;
} // namespace Velmora::RateAppDialog

namespace Velmora::ReturnReward
{
class Context;
class LayerFactory;
class State;
} // namespace Velmora::ReturnReward

namespace Velmora::Scene
{
class Presenter;
}

namespace Velmora::Statistics
{
class ISlotReporter;
}

namespace Velmora::StoreScene
{
class Store;
}

namespace Velmora::WaitingScene
{
class LayerFactory;
}

namespace kiln
{
class Node;
}

namespace Velmora::FullVersion
{

class AdsContext;
class GameState;
class ITransfer;
class MinigameState;
class RurirodeSceneContext;
class SlotSceneContext;
class FindGirlSceneContext;
class MiniGameBuff;
class MiniGameInfoSceneContext;
class NotificationsManager;
class RateAppDialogNotification;
class RecordLink;
class ReturnRewardNotification;
class StoreContext;

// The settings-side features of one play-through: the return reward with its record
// ("ReturnRewardTime"), its dialog and its notification; the slot machine with its record
// ("MinigameKey"); the rate-app rules with their record ("RateApp"), their dialog and notification, built
// unless the player asked never to be asked again. Until the play-through has a notification
// manager, the notification is offered on the main screen on the scheduler's next turn after the
// play-through opens and after every return of the application. Main thread only.
class MiniGamesFeatures : public QethGames::System::IApplicationHandler
{
public:
    // The application's services, the game and the store are required: the features refuse to be built
    // without one, naming it (MissingService). The application's own parts (its clock, scheduler, texts) may
    // each be empty, as in a play-through built over the model alone.
    struct Services
    {
        std::shared_ptr<Velmora::ApplicationContext> application;
        std::shared_ptr<IBalance> balance;
        // The slot machine's stakes follow it.
        std::shared_ptr<Velmora::Game::Income> income;
        std::shared_ptr<Scene::Presenter> presenter;
        std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
        // Its location tells whether the main screen is the one on top.
        std::weak_ptr<ITransfer> transfer;
        // The money clicker and the card game play on the model, count into the achievements' mini-game
        // statistics and offer the rewarded video (the last two may be empty).
        std::shared_ptr<Game::Context> game;
        std::shared_ptr<Achievements::Context> achievements;
        std::shared_ptr<Ads::IRewardedVideo> rewardedVideo;
        std::shared_ptr<Ads::IInterstitial> interstitial;
        // The slot machine's notices, coin flights and way back (may be empty).
        std::shared_ptr<SceneContext> scenes;
        // The application-scope texts of the slot machine and of the mini-games' information page (each
        // may be empty: the slot machine then writes its coins plainly, the page is not built).
        std::shared_ptr<OLSlots::ApplicationContext> slotsApplication;
        std::shared_ptr<MiniGameInfoScene::ApplicationContext> miniGameInfoApplication;
        // The analytics of the slot machine's big wins and jackpots (may be empty).
        std::shared_ptr<Statistics::ISlotReporter> slotReporter;
        // The play-through's store screen model, which the slot machine's boost panel and VIP guest and the
        // waiting screen's greeting read; required.
        std::shared_ptr<StoreScene::Store> store;
        // Writes the save document at once, right after the return reward, the card game, the clicker's
        // banking or the slot machine's collect has paid; may be empty.
        Storage::SaveNow save = nullptr;
        // The premium status the information page's monthly money flows read (may be empty: the income
        // subscription is then never active).
        std::shared_ptr<StoreContext> premium = nullptr;
    };

    MiniGamesFeatures(const GameState& record, Services services);
    ~MiniGamesFeatures() override;
    MiniGamesFeatures(const MiniGamesFeatures&) = delete;
    MiniGamesFeatures& operator=(const MiniGamesFeatures&) = delete;

    void OnPauseApplication() override;
    void OnResumeApplication() override;

    using ScreenFactory = QethGames::Utils::Factory<kiln::Node*, const kiln::Vec2&>;

    // The casino's waiting screen with its VIP or plain greeting, the slot machine's screen, the money
    // clicker and the card game.
    void RegisterScreens(IScreenRegistrar& screens) const;
    // The main tutorial, composed after the slot machine: its slot stage makes the first boosted spin
    // the win. May be null.
    void BindMainTutorial(const std::shared_ptr<TutorialV3::ITutorialContext>& tutorial);

    // Shows the return reward when it is ready and the main screen is on top.
    void OfferDue();
    // The rate-app request, offered on the main screen after a change of job.
    void RegisterNotifications(NotificationsManager& notifications) const;

    std::shared_ptr<ReturnReward::State> returnRewardState;
    std::shared_ptr<ReturnReward::Context> returnReward;
    std::shared_ptr<ReturnReward::LayerFactory> returnRewardDialogs;
    std::shared_ptr<ReturnRewardNotification> returnRewardNotification;
    std::shared_ptr<SlotSceneContext> slotContext;
    std::shared_ptr<OLSlots::SessionContext> slots;
    std::shared_ptr<OLSlots::LayerFactory> slotScreens;
    std::shared_ptr<WaitingScene::LayerFactory> waitingScreens;
    std::shared_ptr<RateAppDialog::State> rateAppState;
    std::shared_ptr<RateAppDialog::Context> rateApp;
    std::shared_ptr<RateAppDialog::DialogFactory> rateAppDialogs;
    std::shared_ptr<RateAppDialogNotification> rateAppNotification;
    std::shared_ptr<MinigameState> minigameState;
    std::shared_ptr<RurirodeSceneContext> clicker;
    std::shared_ptr<RurirodeScene::LayerFactory> clickerScreens;
    std::shared_ptr<MiniGameBuff> buff;
    std::shared_ptr<FindGirlSceneContext> cardGame;
    std::shared_ptr<FindGirl::LayerFactory> cardGameScreens;
    std::shared_ptr<MiniGameInfoSceneContext> infoPage;
    std::shared_ptr<MiniGameInfoScene::LayerFactory> infoPages;

private:
    void OfferLater();
    void BuildSlots(const GameState& record);
    void BuildRateApp(const GameState& record);
    void BuildClicker();
    void BuildCardGame();

    Services services_;
    // The services' application and game, never null.
    Required<Velmora::ApplicationContext> application_;
    Required<Game::Context> game_;
    // The rewarded video and the interstitial as the mini-games' screens reach them, held weakly by them.
    std::shared_ptr<AdsContext> ads_;
    std::vector<std::unique_ptr<RecordLink>> links_;
    std::unique_ptr<QethGames::System::ITimer> offer_;
};

} // namespace Velmora::FullVersion
