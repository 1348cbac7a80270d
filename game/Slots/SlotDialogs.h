#pragma once

// The slot machine's result triggers and their dialogs: the jackpot line opens the jackpot dialog, a win
// of three to ten salaries offers the double win for a rewarded video. Each dialog binds its buttons on a
// child loader of its own; a dialog that cannot be shown settles its spin at once (the normal win, the
// jackpot collected), so no spin is left waiting. Main thread only.

#include <functional>
#include <memory>
#include <string_view>

#include "framework/Kiln/Component.h"
#include "game/Slots/Game.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora::Scene
{
class Presenter;
}

namespace Velmora::OLSlots
{

struct Session;

inline constexpr std::string_view kX2Placement = "SlotsX2";

// Recognises the jackpot line (6, 6, 6) and opens the jackpot dialog; it is one of the game's triggers
// while it is attached to a node.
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

// Offers the double win for a win between 3 and 10 times the normal policy's largest stake (the salary),
// both ends included; the offer answers whether it opened the dialog.
class WinX2TriggerComponent : public QethGames::Kiln::Component<WinX2TriggerComponent>, public ITriggerHandler
{
public:
    static constexpr long long kLowFactor = 3;
    static constexpr long long kHighFactor = 10;

    [[nodiscard]] static WinX2TriggerComponent* Create(std::shared_ptr<Session> session,
                                                       std::function<bool()> offer);

    bool init() override;
    void onAdd() override;
    void onRemove() override;
    bool Trigger(const Line& line) override;

private:
    WinX2TriggerComponent(std::shared_ptr<Session> session, std::function<bool()> offer);

    std::shared_ptr<Session> session_;
    std::function<bool()> offer_;
};

// The slot dialogs of one play-through, shown through its presenter.
class SlotDialogs
{
public:
    static constexpr std::string_view kX2Layout = "Scenes/Slots/Dialogs/X2Dialog.ksb";
    static constexpr std::string_view kJackpotLayout = "Scenes/Slots/Dialogs/JackpotDialog.ksb";
    static constexpr std::string_view kCashbackLayout = "Scenes/Slots/Dialogs/CashbackDialog.ksb";
    static constexpr std::string_view kCashbackPlacement = "SlotsCashback";

    // leave: takes the player off the slot screen (may be empty).
    SlotDialogs(std::shared_ptr<Session> session, std::shared_ptr<Scene::Presenter> presenter,
                std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader, std::function<void()> leave = {});

    // "CoinsText" the win and "PriceLabel" the doubled win; "Button" plays the "SlotsX2" video, whose
    // reward accepts. Accepted pays twice the win; anything else pays the win and offers an interstitial
    // when one may be shown. False when the dialog could not be shown: the win is paid at once.
    bool CreateWinX2Dialog() const;
    // "CoinsText" the jackpot; "Button" accepts. However it closes, the jackpot is collected; collected at
    // once when the dialog cannot be shown.
    bool CreateJackpotDialog() const;
    // "CoinsText" the cashback of the losing spins; "Button" plays the "SlotsCashback" video, whose reward
    // collects it, "CloseButton" offers an interstitial instead. Either way every dialog closes and, when
    // closing (the player is leaving the slot screen), the player leaves. False when it cannot be shown.
    bool CreateCashbackDialog(bool closing) const;

private:
    std::shared_ptr<Session> session_;
    std::shared_ptr<Scene::Presenter> presenter_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::function<void()> leave_;
};

} // namespace Velmora::OLSlots
