#pragma once

// The slot machine's screen: three reels of cells that run when the player spins and stop column by
// column on the dealt line, the bet panel (stake, win, minus, plus and maximum), the jackpot and the
// cashback. Main thread only.

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/Component.h"
#include "game/Slots/Bets.h"
#include "game/Slots/Game.h"
#include "game/Slots/Jackpot.h"

namespace kiln
{
class Sprite;
namespace ui
{
class Text;
class Widget;
} // namespace ui
} // namespace kiln

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::Ads
{
class IInterstitial;
class IRewardedVideo;
} // namespace Velmora::Ads

namespace Velmora::Scene
{
class Presenter;
}

namespace QethGames::Text
{
template <class... Args> class Formatter;
}

namespace Velmora::OLSlots
{

class GameContext;
class SlotDialogs;

// The slot objects of one play-through.
struct Session
{
    std::shared_ptr<GameContext> context;
    std::shared_ptr<NewLineGenerator> lines;
    std::shared_ptr<Game> game;
    std::shared_ptr<IBetPolicy> betPolicy;
    std::shared_ptr<IBetPolicy> winBetPolicy;
    std::shared_ptr<BetController> bets;
    std::unique_ptr<JackpotBalanceComponent> jackpotFeeder;
    std::function<std::string(long long)> coins;
    // Plays the double win's video; may be empty.
    std::shared_ptr<Ads::IRewardedVideo> rewardedVideo;
    // Offered after a declined double win and a cashback dialog closed without its video; may be empty.
    std::shared_ptr<Ads::IInterstitial> interstitial;
    // Set while a spin waits for a slot dialog's answer.
    std::shared_ptr<bool> awaitingResult = std::make_shared<bool>(false);
};

class LayerFactory
{
public:
    static constexpr std::string_view kLayout = "Scenes/Slots/Layer2.ksb";
    static constexpr std::string_view kCellLayout = "Scenes/Slots/Cell.ksb";

    // Without a presenter the result triggers open no dialog: every win is paid at once.
    LayerFactory(std::shared_ptr<Session> session, std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                 std::shared_ptr<Scene::Presenter> presenter = nullptr);

    // A new visit: the game and the stake start over; null (logged) when the layout cannot load. The
    // layout's "JackpotTrigger" and "WinX2TriggerComponent" open the slot dialogs.
    kiln::Node* Create(const kiln::Vec2& size) const;

    const std::shared_ptr<SlotDialogs>& GetDialogs() const { return dialogs_; }

private:
    std::shared_ptr<Session> session_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<SlotDialogs> dialogs_;
};

class SlotGameLayer : public QethGames::Kiln::Component<SlotGameLayer>,
                      public QethGames::Kiln::ILoadable,
                      public IGameHandler,
                      public IBetHanlder,
                      public IJackpotContextHandler
{
public:
    static constexpr int kReels = 3;
    static constexpr int kRows = 3;
    // When each reel stops after a spin starts, and how long a win shows before the next spin.
    static constexpr float kFirstStop = 0.9f;
    static constexpr float kStopGap = 0.3f;
    static constexpr float kWinShow = 0.8f;

    [[nodiscard]] static SlotGameLayer* Create(std::shared_ptr<Session> session,
                                               std::shared_ptr<QethGames::KilnStudio::NodeLoader> cells);

    bool init() override { return session_ != nullptr && session_->game != nullptr; }
    ~SlotGameLayer() override;
    void onRemove() override;
    void OnLoad() override;

    // The spin button's action: nothing while the reels run or without a stake.
    void Spin();
    bool IsRunning() const { return running_; }
    const Session& GetSession() const { return *session_; }
    // The symbols the reels show in the middle row.
    std::array<int, kReels> GetShownLine() const;

    void OnResult(const Line& line) override;
    void OnWin(long long amount) override;
    void OnCashbackChanged() override;
    void OnBetChanged(const BetController& controller) override;
    void OnAvailabilityChanged(const BetController& controller) override;
    void OnJackpotChanged() override;

private:
    SlotGameLayer(std::shared_ptr<Session> session, std::shared_ptr<QethGames::KilnStudio::NodeLoader> cells);

    void Unsubscribe();
    void Tick(float dt);
    void ScheduleEndOfSpin();
    void ShowSymbol(int reel, int row, int symbol);
    int IdleSymbol() const;
    void Refresh();

    std::shared_ptr<Session> session_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> cells_;
    std::array<std::array<kiln::Sprite*, kRows>, kReels> symbols_{};
    std::array<int, kReels> shown_{};
    kiln::ui::Text* betLabel_ = nullptr;
    kiln::ui::Text* winLabel_ = nullptr;
    kiln::ui::Text* jackpotLabel_ = nullptr;
    kiln::ui::Text* cashbackLabel_ = nullptr;
    kiln::ui::Widget* spinButton_ = nullptr;
    kiln::ui::Widget* minusButton_ = nullptr;
    Line line_;
    float elapsed_ = 0.0f;
    float shuffle_ = 0.0f;
    int stopped_ = 0;
    bool running_ = false;
    bool subscribed_ = false;
};

} // namespace Velmora::OLSlots
