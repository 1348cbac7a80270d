/*
 * Carries the clicker's state between the mini-game record and its GameManager. The constructor
 * brings the record's values into range and builds the manager from them; SaveState does the
 * reverse after banking pending coins. The energy refill is stored as a moment in time, so time
 * away counts towards it, while the reward is stored as seconds left and does not run down while
 * the game is closed.
 */
#include "game/RurirodeScene/Context.h"

#include <algorithm>
#include <cmath>

#include "framework/System/Calendar.h"
#include "game/FullVersion/MinigameState.h"
#include "game/Quantities/Coins.h"
#include "game/RurirodeScene/GameManager.h"

namespace Velmora::RurirodeScene
{

Context::Context(const std::shared_ptr<SettingsContext>& settings,
                 std::shared_ptr<QethGames::System::ICalendar> calendar,
                 const std::shared_ptr<IBalance>& balance, std::shared_ptr<Game::Loop> gameLoop,
                 std::shared_ptr<Game::IJob> jobModel,
                 std::shared_ptr<FullVersion::MinigameState> minigameState,
                 const std::shared_ptr<QethGames::System::IScheduler>& scheduler)
    : calendar_(std::move(calendar)), jobModel_(std::move(jobModel)), gameLoop_(std::move(gameLoop)),
      minigameState_(std::move(minigameState)),
      registration_(minigameState_, static_cast<Storage::IStateHandler*>(this), 0)
{
    // Stands in when there is no record, so both cases take the same path below.
    const FullVersion::MinigameState fresh;
    const FullVersion::MinigameState& record = minigameState_ != nullptr ? *minigameState_ : fresh;
    const int energy = std::clamp(record.rurirodeEnergy, 0, Constants::energyCapacity);
    // With 20 seconds left at time 1000 the record holds 1020. Loaded at 1012 that leaves 8
    // seconds; at 1100 it gives -80, which becomes 0. After the clock is set back to 500 it gives
    // 520, cut to the delay of 30.
    const double untilRefill = record.rurirodeEnergyTime - static_cast<double>(Now());
    const int restore =
        std::clamp(TruncateToInt32(std::max(untilRefill, 0.0)), 0, Constants::energyRestoreDelay);
    // -1 is no reward; a damaged time below it is none either.
    const double reward =
        std::clamp(static_cast<double>(record.rurirodeAdsTime), -1.0, Constants::rewardDuration);
    manager_ = std::make_shared<GameManager>(settings, balance, jobModel_, Constants::rewardMultiplier,
                                             energy, restore, reward, scheduler);
}

Context::~Context() = default;

long long Context::Now() const
{
    // Without a calendar both saving and loading use 0, so the seconds left come back as they were
    // saved.
    return calendar_ != nullptr ? calendar_->Now() : 0;
}

void Context::SetBalance(std::shared_ptr<IBalance> balance)
{
    manager_->SetBalance(std::move(balance));
}

void Context::BankPending()
{
    // While the button is held the coins stay pending in the manager, for a later call after the
    // release to bank.
    if (!manager_->IsPressed())
        manager_->ConsumeReward();
}

void Context::SaveState()
{
    // Comes before the test for a record, so the coins are banked even when there is nothing to
    // write to.
    BankPending();
    if (minigameState_ == nullptr)
        return;
    minigameState_->rurirodeEnergy = manager_->GetEnergy();
    const int reward = manager_->GetRewardSecondsLeft();
    // A reward that has run out is written as -1, not 0, matching the constructor's mark for none.
    minigameState_->rurirodeAdsTime = reward > 0 ? reward : -1;
    minigameState_->rurirodeEnergyTime =
        static_cast<double>(Now()) + static_cast<double>(manager_->GetEnergyRestoreSecondsLeft());
}

} // namespace Velmora::RurirodeScene
