#pragma once

// The money clicker's rules and live state: coins per click by job tier, a bar of 150 energy that refills
// 30 seconds after it ran empty, a rewarded-video multiplier of 5 for 60 seconds, and the pending coins
// that are banked into the balance. The manager's three timers (every frame, every second, every 0.15
// seconds) run on the scheduler it is given for as long as it lives. Main thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/HandlerList.h"
#include "game/Quantities/Coins.h"
#include "game/Storage/SaveNow.h"

namespace QethGames::System
{
class IScheduler;
class ITimer;
} // namespace QethGames::System

namespace Velmora
{
class IBalance;
struct SettingsContext;
} // namespace Velmora

namespace Velmora::Game
{
class IJob;
}

namespace Velmora::Settings
{
class Library;
}

namespace Velmora::RurirodeScene
{

struct Constants
{
    static constexpr int rewardMultiplier = 5;
    static constexpr double rewardDuration = 60.0;
    static constexpr int energyRestoreDelay = 30;
    static constexpr int energyCapacity = 150;
};

// Observer of the manager; handlers remove themselves before they go.
class IGameHandler
{
public:
    virtual ~IGameHandler() = default;
    // Every accepted press or release, and false when a held press is cut off by an empty bar.
    virtual void OnClick(bool pressed) = 0;
    // False after coins were credited to the pending coins, true after they were banked.
    virtual void OnPendingChanged(bool banked) = 0;
    virtual void OnRewardChanged() = 0;
    // Every 0.15 seconds.
    virtual void OnEmitTick() = 0;
    // The bar ran empty or was refilled.
    virtual void OnEnergyChanged() = 0;
};

// Coins per click by the tier of the current job.
class JobValueTable
{
public:
    JobValueTable(std::shared_ptr<Game::IJob> job, std::shared_ptr<Settings::Library> library);

    // The coins of the last tier the current job has reached in catalogue order; 0 without a job.
    long long GetValue() const;
    const std::vector<std::pair<std::string, long long>>& GetEntries() const { return entries_; }

private:
    std::shared_ptr<Game::IJob> job_;
    std::shared_ptr<Settings::Library> library_;
    std::vector<std::pair<std::string, long long>> entries_;
};

class GameManager
{
public:
    // The tables and their item library are required (MissingService naming the one missing). A null
    // scheduler starts no timers (the ticks are then the caller's). rewardSecondsLeft above 0 starts
    // with the reward running; restore seconds of 0 refill the bar on the first second tick.
    GameManager(const std::shared_ptr<SettingsContext>& settings, std::shared_ptr<IBalance> balance,
                std::shared_ptr<Game::IJob> job, int rewardMultiplier, int energy,
                int energyRestoreSecondsLeft, double rewardSecondsLeft,
                const std::shared_ptr<QethGames::System::IScheduler>& scheduler);
    // Stops the timers, the 0.15-second one first.
    ~GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    void AddHandler(IGameHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IGameHandler* handler) { handlers_.Remove(handler); }

    // A press (true) or release (false) of the clicker button; dropped while the bar is empty.
    void SetClick(bool pressed);
    void ApplyFrameTimeTick(float seconds);
    void ApplySecondTick();
    void ApplyEmitTick();
    // Banks the pending coins into the balance once; nothing below one coin.
    void ConsumeReward();
    // The player's banking: ConsumeReward, then the save document written at once when coins were banked.
    // The save's own banking calls ConsumeReward.
    void Bank();
    // What Bank writes with; may be empty.
    void SetSaveNow(Storage::SaveNow save) { save_ = std::move(save); }
    void SetReward(bool active);
    void ConsumeEnergy(int amount);

    long long GetClickValue() const;
    float GetEnergyFraction() const;

    long long GetPendingCoins() const { return pendingCoins_; }
    int GetRewardSecondsLeft() const { return rewardSecondsLeft_; }
    int GetEnergyRestoreSecondsLeft() const { return energyRestoreSecondsLeft_; }
    bool IsRewardActive() const { return rewardActive_; }
    bool IsPressed() const { return pressed_; }
    int GetEnergy() const { return energy_; }
    float GetHoldTime() const { return holdTime_; }
    const std::shared_ptr<IBalance>& GetBalance() const { return balance_; }
    void SetBalance(std::shared_ptr<IBalance> balance) { balance_ = std::move(balance); }

private:
    // The timers, each stopped when it goes: declared per-frame first, so the emit timer goes first.
    struct TimerImpl
    {
        std::unique_ptr<QethGames::System::ITimer> frame;
        std::unique_ptr<QethGames::System::ITimer> second;
        std::unique_ptr<QethGames::System::ITimer> emit;
    };

    bool IsBlocked() const { return energy_ < 1 || energyRestoreSecondsLeft_ > 0; }
    void AddPending(long long coins);

    TimerImpl timers_;
    HandlerList<IGameHandler> handlers_;
    std::shared_ptr<IBalance> balance_;
    Storage::SaveNow save_;
    int rewardSecondsLeft_ = -1;
    int rewardDuration_ = static_cast<int>(Constants::rewardDuration);
    int energyRestoreSecondsLeft_ = -1;
    int energyRestoreDelay_ = Constants::energyRestoreDelay;
    float holdTime_ = 0.0f;
    bool rewardActive_ = false;
    bool pressed_ = false;
    int rewardMultiplier_ = Constants::rewardMultiplier;
    int energy_ = 0;
    long long pendingCoins_ = 0;
    JobValueTable jobValues_;
};

} // namespace Velmora::RurirodeScene
