#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/HandlerList.h"

namespace Velmora::DailyBonus
{

// One rung of the ladder.
struct Reward
{
    std::string identifier;
    long long coins = 0;
    int position = 0;
};

class Bonus;

class IBonusHandler
{
public:
    virtual ~IBonusHandler() = default;
    // A rewarded day began; the rung is the one now pending.
    virtual void OnDayChanged(const Bonus&, const Reward&) {}
    // The pending reward was taken: a paying handler grants it.
    virtual void OnActivated(const Bonus&, const Reward&) {}
};

// The ladder of daily rewards. Each day turn makes the next rung pending; after the last rung comes one
// rest day without a reward, and a reset starts the ladder over. The bonus pays nothing itself.
class Bonus
{
public:
    // The rungs must not be empty (std::invalid_argument).
    Bonus(std::vector<Reward> rungs, std::optional<int> pendingDay, int dayCounter);
    Bonus(const Bonus&) = delete;
    Bonus& operator=(const Bonus&) = delete;

    // One day turn; a reset first sets the counter to 0. A reward still pending is dropped.
    void NextDay(bool reset);
    // Takes the pending reward once; on the rest day nobody is told.
    void Activate();

    // A reward waits to be taken.
    bool HasPendingReward() const;
    const std::optional<int>& GetPendingDay() const { return pendingDay_; }
    int GetDayCounter() const { return dayCounter_; }
    const std::vector<Reward>& GetRewards() const { return rungs_; }

    void AddHandler(IBonusHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IBonusHandler* handler) { handlers_.Remove(handler); }

private:
    HandlerList<IBonusHandler> handlers_;
    std::optional<int> pendingDay_;
    int dayCounter_ = 0;
    std::vector<Reward> rungs_;
};

} // namespace Velmora::DailyBonus
