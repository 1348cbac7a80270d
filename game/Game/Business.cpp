/*
 * Computes whole-number figures for a business from its stored fields, changing none of them.
 */
#include "game/Game/Business.h"

#include "game/Quantities/Coins.h"

#include <algorithm>

namespace Velmora::Game
{

int Business::GetCycleDays() const
{
    // Widened before multiplying so the product cannot overflow: duration 2 gives 60 days, -1
    // gives 0.
    return SaturateToInt32(static_cast<long long>(std::max(duration, 0)) * kDaysPerMonth);
}

long long Business::GetIncomePerCycle() const
{
    return TruncateToInt64(income * duration);
}

long long Business::GetAccumulatedIncome() const
{
    // Income 100 with timer 10 gives 33.33, returned as 33.
    return TruncateToInt64(income / kDaysPerMonth * timer);
}

long long Business::GetUpgradePrice() const
{
    return TruncateToInt64(upgradePrice);
}

} // namespace Velmora::Game
