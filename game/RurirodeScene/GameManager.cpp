/*
 * Turns button presses and timer ticks into pending coins, spent energy and handler notifications.
 * SetClick marks a press and pays on its release, while ApplyFrameTimeTick adds up the time the
 * press is held and pays in batches; both share holdTime_ and pressed_ and pay nothing while
 * IsBlocked holds. ApplySecondTick runs the reward and refill countdowns, where -1 means that the
 * countdown is not running. Coins, energy and countdowns are written before the handlers hear of
 * them, so a handler that reads the manager back sees the new values.
 */
#include "game/RurirodeScene/GameManager.h"

#include <algorithm>
#include <limits>

#include "base/Required.h"
#include "framework/System/IScheduler.h"
#include "framework/System/ITimer.h"
#include "game/Game/IBalance.h"
#include "game/Game/IJob.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"

namespace Velmora::RurirodeScene
{

namespace
{

constexpr float kEmitInterval = 0.15f;
constexpr float kHoldBatch = 1.0f;
constexpr int kHoldClicks = 3;
// What a press adds to the hold time: it marks a press not yet answered by a release.
constexpr double kPressMark = 0.0001;

const std::vector<std::pair<std::string, long long>>& JobTiers()
{
    static const std::vector<std::pair<std::string, long long>> tiers{
        {"Job1.1", 1}, {"Job3.1", 2}, {"Job5.1", 3}, {"Job6.1", 4}, {"Job7.1", 5}};
    return tiers;
}

// Clamps instead of wrapping. An overflow needs two factors other than zero, so comparing their
// signs is enough to pick the end of the range: a large negative value times 5 clamps to the
// minimum.
long long SaturatingMultiply(long long value, int factor)
{
    long long result = 0;
    if (__builtin_mul_overflow(value, static_cast<long long>(factor), &result))
        return (value < 0) != (factor < 0) ? std::numeric_limits<long long>::min()
                                           : std::numeric_limits<long long>::max();
    return result;
}

// The item library of the tables, which rank the jobs; MissingService without either.
std::shared_ptr<Settings::Library> RequiredLibrary(const std::shared_ptr<SettingsContext>& settings)
{
    const SettingsContext& tables = Require(settings, "RurirodeScene", "tables");
    return Required<Settings::Library>(tables.library, "RurirodeScene", "item library");
}

} // namespace

// ---- Coins per click --------------------------------------------------------------------------------------

JobValueTable::JobValueTable(std::shared_ptr<Game::IJob> job, std::shared_ptr<Settings::Library> library)
    : job_(std::move(job)), library_(std::move(library)), entries_(JobTiers())
{
}

// Walks the tiers in ascending order and overwrites the result, so the last one reached wins: a
// job ranked between Job3.1 and Job5.1 passes the first two and yields 2. JobTiers has to stay
// sorted for this.
long long JobValueTable::GetValue() const
{
    const Game::JobItem* current = job_ != nullptr ? Game::GetCurrentJob(*job_) : nullptr;
    if (current == nullptr || library_ == nullptr)
        return 0;
    long long value = 0;
    for (const auto& [id, coins] : entries_)
        if (!library_->IsBefore(current->id, id))
            value = coins;
    return value;
}

// ---- Manager ----------------------------------------------------------------------------------------------

GameManager::GameManager(const std::shared_ptr<SettingsContext>& settings, std::shared_ptr<IBalance> balance,
                         std::shared_ptr<Game::IJob> job, int rewardMultiplier, int energy,
                         int energyRestoreSecondsLeft, double rewardSecondsLeft,
                         const std::shared_ptr<QethGames::System::IScheduler>& scheduler)
    : balance_(std::move(balance)), rewardSecondsLeft_(TruncateToInt32(rewardSecondsLeft)),
      energyRestoreSecondsLeft_(energyRestoreSecondsLeft), rewardActive_(rewardSecondsLeft > 0.0),
      rewardMultiplier_(rewardMultiplier), energy_(energy),
      jobValues_(std::move(job), RequiredLibrary(settings))
{
    // The library is resolved in the initialiser list, so a failure there comes before any timer
    // holds this.
    if (scheduler == nullptr)
        return;
    timers_.frame = scheduler->EveryFrame([this](float dt) { ApplyFrameTimeTick(dt); });
    timers_.second = scheduler->Repeat(1.0f, [this](float) { ApplySecondTick(); });
    timers_.emit = scheduler->Repeat(kEmitInterval, [this](float) { ApplyEmitTick(); });
}

GameManager::~GameManager()
{
    // The callbacks hold a bare this, and timers_, declared before the other members, would be
    // destroyed after them. Stopping here ends the ticks while the other members still exist.
    timers_.emit.reset();
    timers_.second.reset();
    timers_.frame.reset();
}

long long GameManager::GetClickValue() const
{
    return SaturatingMultiply(jobValues_.GetValue(), rewardActive_ ? rewardMultiplier_ : 1);
}

float GameManager::GetEnergyFraction() const
{
    return static_cast<float>(energy_) / static_cast<float>(Constants::energyCapacity);
}

void GameManager::AddPending(long long coins)
{
    pendingCoins_ = SaturatingAdd(pendingCoins_, coins);
}

void GameManager::SetClick(bool pressed)
{
    // A release is dropped here too; a press cut off by the empty bar is ended by
    // ApplyFrameTimeTick instead.
    if (IsBlocked())
        return;
    pressed_ = pressed;
    if (pressed)
    {
        holdTime_ = static_cast<float>(static_cast<double>(holdTime_) + kPressMark);
    }
    else if (holdTime_ > 0.0f)
    {
        // The coins are credited before ConsumeEnergy, whose OnEnergyChanged may make handlers
        // read them. The click costs 1 energy even when it is worth 0 coins.
        holdTime_ = 0.0f;
        AddPending(GetClickValue());
        ConsumeEnergy(1);
        handlers_.Notify([](IGameHandler* handler) { handler->OnPendingChanged(false); });
        if (pressed_)
            holdTime_ = static_cast<float>(static_cast<double>(holdTime_) + kPressMark);
    }
    handlers_.Notify([pressed](IGameHandler* handler) { handler->OnClick(pressed); });
}

void GameManager::ApplyFrameTimeTick(float seconds)
{
    if (IsBlocked())
    {
        if (pressed_)
            handlers_.Notify([](IGameHandler* handler) { handler->OnClick(false); });
        pressed_ = false;
        return;
    }
    if (!pressed_)
        return;
    // A frame time that is not a number or negative adds nothing.
    if (seconds > 0.0f)
        holdTime_ += seconds;
    // The batch needs more than one second, so some time is left over and the release still pays
    // its own click: 1.25 seconds held pay 3 clicks here and 1 on release. A frame pays one batch
    // at most; after a frame of 2.5 seconds the second batch waits for the next one.
    if (holdTime_ <= kHoldBatch)
        return;
    holdTime_ -= kHoldBatch;
    AddPending(SaturatingMultiply(GetClickValue(), kHoldClicks));
    ConsumeEnergy(kHoldClicks);
    handlers_.Notify([](IGameHandler* handler) { handler->OnPendingChanged(false); });
}

void GameManager::ConsumeEnergy(int amount)
{
    // A batch may cost more than is left: 2 energy minus 3 gives -1, which becomes 0 and starts
    // the refill delay. A negative amount counts as 0.
    energy_ = energy_ - std::max(amount, 0);
    if (energy_ >= 1)
        return;
    energy_ = 0;
    energyRestoreSecondsLeft_ = energyRestoreDelay_;
    handlers_.Notify(&IGameHandler::OnEnergyChanged);
}

void GameManager::ApplySecondTick()
{
    // The old value decides and the lower one is stored first, so a handler that restarts the
    // reward from OnRewardChanged keeps its full 60 seconds.
    const int reward = rewardSecondsLeft_;
    if (reward != -1)
    {
        rewardSecondsLeft_ = reward - 1;
        if (reward == 0)
            SetReward(false);
    }
    // Zero still takes a tick of its own: a delay of 30 reaches 0 after 30 ticks and the bar is
    // refilled on the 31st.
    const int restore = energyRestoreSecondsLeft_;
    if (restore >= 0)
    {
        energyRestoreSecondsLeft_ = restore - 1;
        if (restore == 0 && energy_ < 1)
        {
            energy_ = Constants::energyCapacity;
            handlers_.Notify(&IGameHandler::OnEnergyChanged);
        }
    }
}

void GameManager::SetReward(bool active)
{
    // Starting a reward that already runs sets it back to the full duration rather than adding to
    // it; false leaves the countdown as it stands.
    rewardActive_ = active;
    if (active)
        rewardSecondsLeft_ = rewardDuration_;
    handlers_.Notify(&IGameHandler::OnRewardChanged);
}

void GameManager::ApplyEmitTick()
{
    handlers_.Notify(&IGameHandler::OnEmitTick);
}

void GameManager::ConsumeReward()
{
    if (pendingCoins_ < 1)
        return;
    const long long coins = pendingCoins_;
    // Cleared first: a handler of the balance that banks again finds nothing left.
    pendingCoins_ = 0;
    if (balance_ != nullptr)
        balance_->Add(Coins(coins), true, false);
    handlers_.Notify([](IGameHandler* handler) { handler->OnPendingChanged(true); });
}

void GameManager::Bank()
{
    // Checked here as well as in ConsumeReward, so that no save is requested when nothing is
    // pending.
    if (pendingCoins_ < 1)
        return;
    Storage::GrantAndSave([this] { ConsumeReward(); }, save_);
}

} // namespace Velmora::RurirodeScene
