/*
 * Checks that DefaultTime reports the wall clock in seconds at millisecond steps and converts
 * between seconds and whole units. A hand-set microsecond clock gives exact values; the default
 * clock is compared with the system clock read before and after.
 */
#include "framework/System/Time.h"

#include "platform/foundation/TimeZone.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>

namespace
{
using QethGames::System::DefaultTime;

// Both readings come from micro; the one in seconds is cut toward zero by integer division.
class MicrosecondClock : public platform::foundation::WallClock
{
public:
    long long micro = 0;
    long long seconds() const override { return micro / 1000000; }
    long long microseconds() const override { return micro; }
};

TEST(DefaultTime, NowReadsWholeMilliseconds)
{
    auto clock = std::make_shared<MicrosecondClock>();
    DefaultTime time(clock);
    // 1234567 whole milliseconds remain, and the last 891 microseconds are dropped.
    clock->micro = 1234567891;
    EXPECT_DOUBLE_EQ(time.Now(), 1234.567);
    clock->micro = 1000;
    const double first = time.Now();
    clock->micro = 1999;
    EXPECT_EQ(time.Now(), first); // same millisecond
    // -1.5 milliseconds becomes -1; rounding down would give -0.002.
    clock->micro = -1500;
    EXPECT_DOUBLE_EQ(time.Now(), -0.001); // cut toward zero
}

TEST(DefaultTime, UnitsAreSeconds)
{
    DefaultTime time;
    EXPECT_EQ(time.ToSeconds(90), 90.0);
    struct Case
    {
        double seconds;
        unsigned long long units;
    };
    // Negative and NaN input gives 0 and oversized input the maximum, so range checks must come
    // before the conversion to an integer.
    const Case cases[] = {
        {2.9, 2},
        {0.0, 0},
        {-1.0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e30, std::numeric_limits<unsigned long long>::max()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<unsigned long long>::max()}};
    for (const Case& c : cases)
        EXPECT_EQ(time.FromSeconds(c.seconds), c.units) << c.seconds;
}

TEST(DefaultTime, ReadsTheSystemClockByDefault)
{
    DefaultTime time;
    const auto systemMilliseconds = []
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // The bounds hold as long as the system clock isn't set back between the readings.
    const long long before = systemMilliseconds();
    const double now = time.Now();
    const long long after = systemMilliseconds();
    EXPECT_GE(now, static_cast<double>(before) / 1000);
    EXPECT_LE(now, static_cast<double>(after) / 1000);
}
} // namespace
