/*
 * Turns wall clock readings into seconds and converts durations at one unit per second. Either
 * constructor falls back on the system clock, so Now can read the clock without a null test.
 */
#include "framework/System/Time.h"

#include "platform/foundation/TimeZone.h"

#include <climits>
#include <utility>

namespace QethGames::System
{
DefaultTime::DefaultTime() : clock(platform::foundation::systemWallClock()) {}

DefaultTime::DefaultTime(std::shared_ptr<const platform::foundation::WallClock> clock_)
    : clock(clock_ ? std::move(clock_) : platform::foundation::systemWallClock())
{
}

double DefaultTime::ToSeconds(unsigned long long units)
{
    return static_cast<double>(units);
}

unsigned long long DefaultTime::FromSeconds(double seconds)
{
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(seconds > 0.0))
        return 0;
    // The literal is 2^64; casting it or anything larger would be undefined.
    if (seconds >= 18446744073709551616.0)
        return ULLONG_MAX;
    return static_cast<unsigned long long>(seconds);
}

double DefaultTime::Now()
{
    const long long milliseconds = clock->microseconds() / 1000; // cut toward zero
    return static_cast<double>(milliseconds) / 1000.0;
}
} // namespace QethGames::System
