#pragma once

// The slot machine's screen of a play-through: the session of its slot objects, restarted at every visit;
// the game layer that spins the reels, stops them column by column on the dealt line and settles the
// spin; and the factory that wires the layout's names to the session and opens the slot dialogs, each on
// a loader of its own. Registered callables hold the session weakly; click callbacks hold the factory,
// which the play-through keeps as long as its screens. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/HandlerRegistration.h"
#include "engine/2d/Node.h"
#include "framework/Kiln/Component.h"
#include "framework/Utils/Factory.h"
#include "game/FullVersion/Install.h"
#include "game/Slots/Bets.h"
#include "game/Slots/Blocker.h"
#include "game/Slots/Game.h"
#include "game/Slots/SlotAnimation.h"

namespace kiln::ui
{
class Widget;
}

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::FullVersion
{
class AdsContext;
}

namespace Velmora::Game
{
class IJob;
class Loop;
} // namespace Velmora::Game

namespace Velmora::Scene
{
class Presenter;
}

namespace Velmora::StoreScene
{
class Store;
}

namespace Velmora::TutorialV3
{
class ITutorialContext;
}

namespace Velmora::OLSlots
{

class GameContext;

// The jackpot's digits in groups of three with a space between: 1234567 gives "1 234 567".
std::string GroupDigits(long long amount);

// The slot objects of one play-through over its slot game context.
class SessionContext
{
public:
    // Without `lines` the decks are dealt over an engine seeded from the system's random device. The
    // store may be empty (no boost panel's VIP look, no VIP guest) and be given later. Throws
    // MissingService without the slot game context.
    SessionContext(std::shared_ptr<GameContext> gameContext, std::shared_ptr<FullVersion::AdsContext> ads,
                   std::shared_ptr<StoreScene::Store> store, std::shared_ptr<Velmora::Game::Loop> loop,
                   std::shared_ptr<Velmora::Game::IJob> job,
                   std::shared_ptr<TutorialV3::ITutorialContext> tutorial = nullptr,
                   std::shared_ptr<NewLineGenerator> lines = nullptr);

    // A new visit: the stake back at the policy's default, the game reset (cashback 0, the first deck
    // again) and told the stake.
    void Start();

    std::shared_ptr<FullVersion::AdsContext> ads;
    FullVersion::Required<GameContext> gameContext;
    std::shared_ptr<StoreScene::Store> store;
    std::shared_ptr<Velmora::Game::Loop> loop;
    std::shared_ptr<Velmora::Game::IJob> job;
    std::shared_ptr<Game> game;
    std::shared_ptr<BetController> betController;
};

using CellFactory = QethGames::Utils::Factory<SlotCell*>;

// The reels, the spin, stop and consume buttons and the pay line. Plays "Main", "Run" and "Win" on track 1
// of the layout's animation.
class SlotGameLayer : public kiln::Node,
                      public QethGames::Kiln::ILoadable,
                      public IAnimationHandler,
                      public IBetHanlder,
                      public IGameHandler
{
public:
    static constexpr int kColumns = 3;
    static constexpr int kSymbolKinds = 7;

    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static SlotGameLayer* create(std::shared_ptr<Game> game,
                                               std::shared_ptr<IAnimator> animation, CellFactory cellFactory,
                                               std::shared_ptr<Blocker> blocker,
                                               std::shared_ptr<BetController> betController);
    ~SlotGameLayer() override;

    bool init() override;
    void onExit() override;
    void OnLoad() override;

    void PerformAction();
    void StopAction();
    void Consume();
    kiln::Node* NextCell(bool random, int column);
    kiln::Node* AddCell(int symbol, kiln::Node* column);
    void FillColumns();
    void UpdateButtons();

    void OnColumnStopped(int column) override;
    void OnBetChanged(const BetController& controller) override;
    void OnAvailabilityChanged(const BetController& controller) override;
    void OnWin(long long amount) override;
    void OnCashbackChanged() override;

    bool IsRunning() const { return blocker_ != nullptr && blocker_->IsActive(); }
    const std::shared_ptr<Game>& GetGame() const { return game_; }
    // The symbol of each column's middle row (its second cell from the top), -1 for a missing one.
    std::vector<int> GetShownLine() const;

private:
    SlotGameLayer(std::shared_ptr<Game> game, std::shared_ptr<IAnimator> animation, CellFactory cellFactory,
                  std::shared_ptr<Blocker> blocker, std::shared_ptr<BetController> betController);

    double NextRandom() const;
    void Play(std::string_view timeline, bool loop);

    std::shared_ptr<BetController> betController_;
    std::shared_ptr<Game> game_;
    std::shared_ptr<IAnimator> animation_;
    // Descendants: the layer's tree owns them.
    std::vector<kiln::Node*> columns_;
    kiln::ui::Widget* spinButton_ = nullptr;
    kiln::ui::Widget* stopButton_ = nullptr;
    kiln::Node* cashbackButton_ = nullptr;
    kiln::ui::Widget* consumeButton_ = nullptr;
    kiln::Node* line_ = nullptr;
    CellFactory cellFactory_;
    std::shared_ptr<Blocker> blocker_;
    int stoppedColumns_ = 0;
    bool spinning_ = false;
    HandlerRegistration<BetController, IBetHanlder> betRegistration_;
    HandlerRegistration<Game, IGameHandler> gameRegistration_;
};

class LayerFactory : public std::enable_shared_from_this<LayerFactory>
{
public:
    static constexpr std::string_view kLayout = "Scenes/Slots/Layer2.ksb";
    static constexpr std::string_view kCellLayout = "Scenes/Slots/Cell.ksb";
    static constexpr std::string_view kX2Layout = "Scenes/Slots/Dialogs/X2Dialog.ksb";
    static constexpr std::string_view kJackpotLayout = "Scenes/Slots/Dialogs/JackpotDialog.ksb";
    static constexpr std::string_view kCashbackLayout = "Scenes/Slots/Dialogs/CashbackDialog.ksb";
    static constexpr std::string_view kVipLayout = "Scenes/Slots/Dialogs/VipDialog.ksb";

    // closeAction leaves the slot screen. Without a presenter no dialog opens: every win is paid at once.
    // The loader's registrations hold the factory weakly.
    [[nodiscard]] static std::shared_ptr<LayerFactory>
    Make(std::shared_ptr<SessionContext> session, std::shared_ptr<Scene::Presenter> presenter,
         const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader, std::function<void()> closeAction);
    LayerFactory(std::shared_ptr<SessionContext> session, std::shared_ptr<Scene::Presenter> presenter,
                 const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                 std::function<void()> closeAction);

    // A new visit: the session starts over; null (logged) when the layout cannot load.
    kiln::Node* Create(const kiln::Vec2& size) const;

    // The win's dialog: a video doubles the win, anything else pays it once. False when it could not be
    // shown: the win is then paid at once.
    bool CreateWinX2Dialog() const;
    // However it closes, the jackpot is collected; collected at once when the dialog cannot be shown.
    bool CreateJackpotDialog() const;
    // closing: the player is leaving the slot screen, which the dialog then does on either answer.
    bool CreateCashbackDialog(bool closing) const;
    // The VIP guest's offer; false when it could not be shown.
    bool CreateVipDialog() const;
    // Leaves, or first offers the pending cashback outside the main tutorial.
    void CloseAction() const;

    const std::shared_ptr<Blocker>& GetBlocker() const { return blocker_; }

    // Registers the slot layouts' names on the loader: the screen's own at `Make`, a layout check's.
    void BindNodeLoader(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);
    // The loader the layouts load with.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }
    // The loaders the dialogs open with, for a dialog never shown: the cashback's and the VIP guest's with
    // "CloseButton", the win's and the jackpot's with "CancelButton" and "AcceptButton" too.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeDialogLoader() const;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeResultDialogLoader() const;

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Blocker> blocker_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<SessionContext> session_;
    std::function<void()> closeAction_;
};

} // namespace Velmora::OLSlots
