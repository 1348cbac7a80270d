#pragma once

// The return reward: 500 coins offered to a player who comes back to a play-through at least 30 minutes
// after its last save. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "base/HandlerRegistration.h"
#include "engine/base/Value.h"
#include "framework/System/Calendar.h"
#include "game/Storage/SaveNow.h"
#include "game/Storage/State.h"

namespace Velmora
{
class IBalance;
class TextContext;
} // namespace Velmora

namespace Velmora::ReturnReward
{

inline constexpr long long kRewardAmount = 500;
inline constexpr int kWaitingMinutes = 30;
inline constexpr const char* kTimeKey = "ReturnRewardTime";

// The moment of the play-through's last save, written as "ReturnRewardTime" into the game's dictionary.
class State : public Storage::IState
{
public:
    explicit State(std::shared_ptr<QethGames::System::ICalendar> calendar);
    // The "ReturnRewardTime" of the game's dictionary; 0 when it is absent or not a finite number.
    [[nodiscard]] static std::shared_ptr<State> Load(const kiln::ValueMap& document,
                                                     std::shared_ptr<QethGames::System::ICalendar> calendar);

    // Stamps the calendar's now and writes it.
    void Save(kiln::ValueMap& document) override;

    double time = 0.0;

private:
    std::shared_ptr<QethGames::System::ICalendar> calendar_;
};

class Context : public Storage::IStateHandler
{
public:
    Context(std::shared_ptr<TextContext> text, std::shared_ptr<QethGames::System::ICalendar> calendar,
            std::shared_ptr<IBalance> balance, std::shared_ptr<State> state, Storage::SaveNow save = nullptr);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Due once 30 minutes of local time have passed since the last save; never before a first save.
    bool IsRewardDue() const;
    // Adds the reward to the balance and writes the save document at once: the coins and the last save,
    // which makes the reward no longer due, reach the disk together.
    void Collect();
    // The save about to be written moves the last save to now.
    void SaveState() override;

    long long GetAmount() const { return amount_; }
    std::string FormatCoins(long long amount) const;
    // "ReturnRewardDialog.Text2" with the amount for "$0"; the key itself when the texts lack it.
    std::string FormatDetails(long long amount) const;

private:
    std::shared_ptr<TextContext> text_;
    std::shared_ptr<QethGames::System::ICalendar> calendar_;
    std::shared_ptr<IBalance> balance_;
    std::shared_ptr<State> state_;
    Storage::SaveNow save_;
    long long amount_ = kRewardAmount;
    long long lastTime_ = 0;
    // Last: released first, so no save reaches the members after they are gone.
    HandlerRegistration<Storage::IState, Storage::IStateHandler> registration_;
};

} // namespace Velmora::ReturnReward
