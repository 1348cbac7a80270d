#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/HandlerRegistration.h"
#include "game/Quantities/Coins.h"
#include "game/Storage/SaveNow.h"
#include "game/Storage/State.h"

namespace QethGames::System
{
class ICalendar;
}

namespace Velmora
{
class IBalance;
}

namespace Velmora::FullVersion
{
class MinigameState;
}

namespace Velmora::OLSlots
{

class ApplicationContext;
class IBetPolicy;
class JackpotContext;

inline constexpr int kBoostsPerCooldown = 3;
inline constexpr int kCooldownHours = 12;

// The slot game's window on a play-through: the boost counters and the allowance of boosts with its
// twelve-hour cooldown, the jackpot and the coin account, copied from the mini-game record and pushed
// back into it before every save and when the context goes. Main thread only.
class GameContext : public Storage::IStateHandler
{
public:
    using JackpotReport = std::function<void(long long amount)>;
    using WinFormatter = std::function<std::string(long long amount)>;

    // The application context is the screens' (opaque here); the win formatter is its signed coins text.
    GameContext(std::shared_ptr<QethGames::System::ICalendar> calendar,
                std::shared_ptr<FullVersion::MinigameState> record, std::shared_ptr<IBalance> balance,
                JackpotReport onJackpot = nullptr, std::shared_ptr<ApplicationContext> application = nullptr,
                WinFormatter winFormatter = nullptr);
    ~GameContext() override;
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    void SaveState() override;

    void StartBoost(int spins, int winStep);
    void ConsumeBoostSpin();
    int GetBoostCount() const { return slotBoostCount_; }
    int GetWinStep() const { return slotWinStep_; }
    int GetAdsCount() const { return slotAdsCount_; }
    int GetX2Count() const { return x2Count_; }
    void ResetX2Count() { x2Count_ = 0; }
    // Seconds until the allowance refills; 0 once it may.
    double GetCooldownLeft() const;

    bool IsJackpotDue() const;
    void CountJackpotSpin();
    long long GetJackpot() const;
    const std::shared_ptr<JackpotContext>& GetJackpotContext() const { return jackpot_; }
    // Reports the jackpot won and moves it to its next stage.
    void OnJackpotCollected();
    // Writes the save document at once; the game runs it after a collected jackpot or cashback. May be
    // empty.
    void SetSaveNow(Storage::SaveNow save) { save_ = std::move(save); }
    const Storage::SaveNow& GetSaveNow() const { return save_; }

    const std::shared_ptr<IBalance>& GetBalance() const { return balance_; }
    const std::shared_ptr<ApplicationContext>& GetApplicationContext() const { return application_; }

    // The text of a win amount; the play-through's context adds the buff's bonus.
    virtual WinFormatter GetWinFormatter() const { return winFormatter_; }
    // The stake limits in normal play and during a boost; none without a play-through.
    virtual std::shared_ptr<IBetPolicy> GetBetPolicy() const { return nullptr; }
    virtual std::shared_ptr<IBetPolicy> GetWinBetPolicy() const { return nullptr; }
    // The player's monthly expenses; none without a play-through. The slot machine asks nothing of it.
    virtual Coins GetMonthlyExpenses() const { return Coins(0); }
    // Tells the player that the stake is at its maximum.
    virtual void ShowMaxBetNotice() {}

private:
    long long CooldownEnd() const;

    std::shared_ptr<QethGames::System::ICalendar> calendar_;
    std::shared_ptr<FullVersion::MinigameState> record_;
    std::shared_ptr<IBalance> balance_;
    JackpotReport onJackpot_;
    std::shared_ptr<ApplicationContext> application_;
    WinFormatter winFormatter_;
    std::shared_ptr<JackpotContext> jackpot_;
    int slotBoostCount_ = 0;
    int slotWinStep_ = 0;
    int slotAdsCount_ = 0;
    int x2Count_ = 0;
    double slotCooldownTime_ = 0.0;
    Storage::SaveNow save_;
    // Last: released first, so no save reaches the members after they are gone.
    HandlerRegistration<Storage::IState, Storage::IStateHandler> registration_;
};

} // namespace Velmora::OLSlots
