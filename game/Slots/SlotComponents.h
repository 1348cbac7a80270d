#pragma once

// The node components of the slot screen and its dialogs: the bet panel, the job listener, the jackpot's
// trigger, dialog content and label, the double-win trigger and dialog content, and the cashback
// dialog's content. Each finds its nodes below its owner by name when it loads; missing optional nodes
// are skipped. Rewarded buttons run their action only on the video's reward, once. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/HandlerRegistration.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "game/FullVersion/Install.h"
#include "game/Quantities/Coins.h"
#include "game/RurirodeScene/LayerFactory.h"
#include "game/Slots/Bets.h"
#include "game/Slots/Blocker.h"
#include "game/Slots/Game.h"
#include "game/Slots/Jackpot.h"

namespace kiln::ui
{
class Text;
}

namespace Velmora::FullVersion
{
class AdsContext;
}

namespace Velmora::Scene
{
class Presenter;
}

namespace Velmora::OLSlots
{

class GameContext;

inline constexpr std::string_view kX2Placement = "SlotsX2";
inline constexpr std::string_view kCashbackPlacement = "SlotsCashback";

// Plays "JobDoneAnim" once per load, at the first month end at which a job that had months left has none.
using JobListener = RurirodeScene::JobListener;

// Counts a coin label up to the value in at most five pulses: a win of 1000 shows 200, 400, ..., 1000.
// The label's formatter component writes each step; magnitudes are taken in 64 bits.
template <class T> void SetAnimated(T value, kiln::ui::Text* label);
template <> void SetAnimated<Coins>(Coins value, kiln::ui::Text* label);

// The stake panel: "BetLabel", "WinLabel", "MinusBtn", "PlusBtn" and "MaxBet". The buttons do nothing
// while the blocker is raised; the stake is checked against the coins held every second between spins.
class BetPanel : public kiln::ui::Widget,
                 public QethGames::Kiln::ILoadable,
                 public IBetHanlder,
                 public IGameHandler
{
public:
    static constexpr const char* kUpdateKey = "MaxBetUpdate";

    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static BetPanel* create(std::shared_ptr<BetController> bets, std::shared_ptr<Game> game,
                                          std::shared_ptr<Blocker> blocker);
    ~BetPanel() override;

    bool init() override;
    void OnLoad() override;
    void Refresh(bool first);

    void OnBetChanged(const BetController& controller) override;
    void OnAvailabilityChanged(const BetController& controller) override;
    void OnBoostChanged(bool active) override;
    void OnResult(const Line& line) override;
    void OnWin(long long amount) override;

private:
    BetPanel(std::shared_ptr<BetController> bets, std::shared_ptr<Game> game,
             std::shared_ptr<Blocker> blocker);

    void ShowBet();
    void PlayBoost(bool active);

    std::shared_ptr<BetController> bets_;
    std::shared_ptr<Game> game_;
    std::shared_ptr<Blocker> blocker_;
    // Descendants: the panel's tree owns them.
    kiln::ui::Text* betLabel_ = nullptr;
    kiln::ui::Text* winLabel_ = nullptr;
    kiln::ui::Widget* minusButton_ = nullptr;
    kiln::ui::Widget* plusButton_ = nullptr;
    kiln::ui::Widget* maxBetButton_ = nullptr;
    HandlerRegistration<BetController, IBetHanlder> betRegistration_;
    HandlerRegistration<Game, IGameHandler> gameRegistration_;
};

// Recognises the jackpot line (6, 6, 6) and opens the jackpot dialog; one of the game's triggers while
// it is attached to a node.
class JackpotTrigger : public QethGames::Kiln::Component<JackpotTrigger>, public ITriggerHandler
{
public:
    // Autoreleased; null without a game.
    [[nodiscard]] static JackpotTrigger* Create(std::shared_ptr<Game> game, std::function<void()> open);

    bool init() override { return game_ != nullptr; }
    void onAdd() override;
    void onRemove() override;
    bool Trigger(const Line& line) override;

private:
    JackpotTrigger(std::shared_ptr<Game> game, std::function<void()> open);

    std::shared_ptr<Game> game_;
    std::function<void()> open_;
};

// The jackpot dialog's content: "CoinsText" the jackpot with a plus sign, "Button" accepts and closes.
class JackpotComponent : public QethGames::Kiln::Component<JackpotComponent>,
                         public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static JackpotComponent* Create(std::shared_ptr<GameContext> context,
                                                  std::shared_ptr<Scene::Presenter> presenter,
                                                  std::shared_ptr<Game> game);
    bool init() override { return context_ != nullptr && game_ != nullptr; }
    void OnLoad() override;

private:
    JackpotComponent(std::shared_ptr<GameContext> context, std::shared_ptr<Scene::Presenter> presenter,
                     std::shared_ptr<Game> game);

    std::shared_ptr<GameContext> context_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<Game> game_;
};

// The jackpot label: "JackpotText"'s formatter component shows the amount at load and at every change.
class JackpotTextComponent : public QethGames::Kiln::Component<JackpotTextComponent>,
                             public QethGames::Kiln::ILoadable,
                             public IJackpotContextHandler
{
public:
    [[nodiscard]] static JackpotTextComponent* Create(std::shared_ptr<JackpotContext> jackpot);
    ~JackpotTextComponent() override;
    bool init() override { return jackpot_ != nullptr; }
    void OnLoad() override { Refresh(); }
    void OnJackpotChanged() override { Refresh(); }

private:
    explicit JackpotTextComponent(std::shared_ptr<JackpotContext> jackpot);
    void Refresh();

    std::shared_ptr<JackpotContext> jackpot_;
};

// Offers the double win for a win between 3 and 10 times the normal policy's largest stake (the salary),
// both ends included; the offer answers whether it opened the dialog.
class WinX2TriggerComponent : public QethGames::Kiln::Component<WinX2TriggerComponent>, public ITriggerHandler
{
public:
    static constexpr long long kLowFactor = 3;
    static constexpr long long kHighFactor = 10;

    [[nodiscard]] static WinX2TriggerComponent* Create(FullVersion::Required<GameContext> context,
                                                       std::shared_ptr<Game> game,
                                                       std::shared_ptr<FullVersion::AdsContext> ads,
                                                       std::function<bool()> offer);

    bool init() override { return game_ != nullptr; }
    void onAdd() override;
    void onRemove() override;
    bool Trigger(const Line& line) override;

private:
    WinX2TriggerComponent(FullVersion::Required<GameContext> context, std::shared_ptr<Game> game,
                          std::shared_ptr<FullVersion::AdsContext> ads, std::function<bool()> offer);

    std::shared_ptr<FullVersion::AdsContext> ads_;
    std::shared_ptr<IBalance> balance_;
    FullVersion::Required<GameContext> context_;
    std::shared_ptr<Game> game_;
    std::function<bool()> offer_;
};

// The double-win dialog's content, on its root: "CoinsText" the win, "PriceLabel" twice the win, "Button"
// plays the "SlotsX2" video whose reward accepts the dialog and closes it.
class X2DialogComponent : public QethGames::Kiln::Component<X2DialogComponent>,
                          public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static X2DialogComponent* Create(std::shared_ptr<GameContext> context,
                                                   std::shared_ptr<Game> game,
                                                   std::shared_ptr<FullVersion::AdsContext> ads,
                                                   std::shared_ptr<Scene::Presenter> presenter);
    bool init() override { return context_ != nullptr && game_ != nullptr; }
    void OnLoad() override;

private:
    X2DialogComponent(std::shared_ptr<GameContext> context, std::shared_ptr<Game> game,
                      std::shared_ptr<FullVersion::AdsContext> ads,
                      std::shared_ptr<Scene::Presenter> presenter);

    std::shared_ptr<GameContext> context_;
    std::shared_ptr<FullVersion::AdsContext> ads_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<Game> game_;
};

// The cashback dialog's content: "CoinsText" the cashback with a plus sign; "Button" plays the
// "SlotsCashback" video whose reward collects it; "CloseButton" offers an interstitial instead. Either
// way every dialog closes and, when closing (the player is leaving), the close action runs.
class SlotCashbackComponent : public QethGames::Kiln::Component<SlotCashbackComponent>,
                              public QethGames::Kiln::ILoadable
{
public:
    [[nodiscard]] static SlotCashbackComponent* Create(std::shared_ptr<GameContext> context,
                                                       std::shared_ptr<Game> game,
                                                       std::shared_ptr<FullVersion::AdsContext> ads,
                                                       std::shared_ptr<Scene::Presenter> presenter,
                                                       bool closing, std::function<void()> closeAction);
    bool init() override { return context_ != nullptr && game_ != nullptr; }
    void OnLoad() override;

private:
    SlotCashbackComponent(std::shared_ptr<GameContext> context, std::shared_ptr<Game> game,
                          std::shared_ptr<FullVersion::AdsContext> ads,
                          std::shared_ptr<Scene::Presenter> presenter, bool closing,
                          std::function<void()> closeAction);

    std::shared_ptr<GameContext> context_;
    std::shared_ptr<FullVersion::AdsContext> ads_;
    std::function<void()> closeAction_;
    std::shared_ptr<Scene::Presenter> presenter_;
    bool closing_ = false;
    std::shared_ptr<Game> game_;
};

// A rewarded button: a press shows the placement's video, whose reward runs the action once while the
// button's node lives.
void AttachRewardedButton(kiln::ui::Widget* button, const std::weak_ptr<FullVersion::AdsContext>& ads,
                          std::string_view placement, std::function<void()> action);
// An interstitial when one may be shown now.
void OfferInterstitial(const std::weak_ptr<FullVersion::AdsContext>& ads);

} // namespace Velmora::OLSlots
