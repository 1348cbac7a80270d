/*
 * Keeps a counter of day turns and the day now pending, and tells the handlers when a rewarded day
 * begins or its reward is taken. NextDay selects a day from the counter, and Activate consumes it.
 */
#include "game/DailyBonus/Bonus.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace Velmora::DailyBonus
{

Bonus::Bonus(std::vector<Reward> rungs, std::optional<int> pendingDay, int dayCounter)
    : pendingDay_(pendingDay), dayCounter_(dayCounter < 0 ? 0 : dayCounter), rungs_(std::move(rungs))
{
    if (rungs_.empty())
        throw std::invalid_argument("DailyBonus: the ladder has no rungs");
    // The extra day is the rest day: with three rungs, days 0 to 2 pay and 3 rests, so a stored
    // pending day of -1 or 4 is dropped.
    const int cycle = static_cast<int>(rungs_.size()) + 1;
    if (pendingDay_ && (*pendingDay_ < 0 || *pendingDay_ >= cycle))
        pendingDay_.reset();
}

void Bonus::NextDay(bool reset)
{
    if (reset)
        dayCounter_ = 0;
    const int count = static_cast<int>(rungs_.size());
    // With three rungs the counters 0 to 4 give days 0, 1, 2, 3, 0. At the largest int the day is
    // 3 and the counter goes on from 4, which gives day 0 as it should.
    const int day = dayCounter_ % (count + 1);
    pendingDay_ = day;
    // The counter only selects a rung modulo the cycle, so it wraps instead of overflowing.
    dayCounter_ = dayCounter_ == std::numeric_limits<int>::max() ? day + 1 : dayCounter_ + 1;
    if (day < count)
    {
        const Reward& reward = rungs_[static_cast<std::size_t>(day)];
        handlers_.Notify([&](IBonusHandler* handler) { handler->OnDayChanged(*this, reward); });
    }
}

void Bonus::Activate()
{
    if (!pendingDay_)
        return;
    const int day = *pendingDay_;
    // Cleared first, so a handler that activates again cannot pay twice.
    pendingDay_.reset();
    if (day < static_cast<int>(rungs_.size()))
    {
        const Reward& reward = rungs_[static_cast<std::size_t>(day)];
        handlers_.Notify([&](IBonusHandler* handler) { handler->OnActivated(*this, reward); });
    }
}

bool Bonus::HasPendingReward() const
{
    return pendingDay_ && *pendingDay_ < static_cast<int>(rungs_.size());
}

} // namespace Velmora::DailyBonus
