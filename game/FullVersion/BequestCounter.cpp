/*
 * Works out a bequest as a truncated share of a coin amount, raised to the minimum. With a minimum
 * of 100 and a share of 0.25, 1003 coins give 250, while 200 coins give 50, which becomes 100.
 */
#include "game/FullVersion/BequestCounter.h"

#include "game/Game/State.h"

#include <cmath>
#include <limits>

namespace Velmora::FullVersion
{

BequestCounter::BequestCounter(long long minimum, float share) : minimum_(minimum), share_(share) {}

long long BequestCounter::Count(const Game::State& model) const
{
    return Count(model.balance);
}

long long BequestCounter::Count(long long coins) const
{
    const long double product = std::trunc(static_cast<long double>(coins) * share_);
    long long count = 0;
    // Converting NaN or an out-of-range floating value to an integer is undefined, so these cases
    // are settled before the cast.
    if (std::isnan(product))
        count = 0;
    else if (product >= static_cast<long double>(std::numeric_limits<long long>::max()))
        count = std::numeric_limits<long long>::max();
    else if (product <= static_cast<long double>(std::numeric_limits<long long>::min()))
        count = std::numeric_limits<long long>::min();
    else
        count = static_cast<long long>(product);
    return minimum_ > count ? minimum_ : count;
}

} // namespace Velmora::FullVersion
