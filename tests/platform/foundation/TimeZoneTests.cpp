#include "platform/foundation/TimeZone.h"
#include "tests/platform/foundation/ScopedTz.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace
{
using platform::foundation::fixedOffsetTimeZone;
using platform::foundation::systemTimeZone;

using platform::foundation::testing::ScopedTz;

std::tm Fields(int year, int month, int day, int hour, int minute, int second)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return fields;
}

TEST(TimeZone, FixedOffsetBreaksDownAndNormalises)
{
    const auto zone = fixedOffsetTimeZone(3 * 3600);
    // 2024-03-15 17:42:09 UTC is 20:42:09 three hours east.
    const std::tm local = zone->toLocal(1710524529);
    EXPECT_EQ(local.tm_hour, 20);
    EXPECT_EQ(local.tm_min, 42);
    EXPECT_EQ(local.tm_gmtoff, 3 * 3600);
    EXPECT_EQ(local.tm_wday, 5); // a Friday

    std::tm overflowing = Fields(2024, 1, 31, 0, 0, 0);
    overflowing.tm_mon += 1; // 31 February
    const long long moment = zone->fromLocal(overflowing);
    EXPECT_EQ(overflowing.tm_mon, 2);
    EXPECT_EQ(overflowing.tm_mday, 2);
    EXPECT_EQ(moment, 1709337600 - 3 * 3600); // 2024-03-02 00:00 local

    // The moment one second before 1970 is a moment, not an error.
    std::tm beforeEpoch = Fields(1969, 12, 31, 23, 59, 59);
    EXPECT_EQ(fixedOffsetTimeZone(0)->fromLocal(beforeEpoch), -1);
}

TEST(TimeZone, OutOfRangeMomentsSaturate)
{
    const auto zone = fixedOffsetTimeZone(0);
    std::tm far = Fields(2024, 1, 1, 0, 0, 0);
    far.tm_year = 2000000000;
    const long long moment = zone->fromLocal(far);
    EXPECT_GT(moment, 1LL << 54);
    const std::tm back = zone->toLocal(moment);
    EXPECT_EQ(back.tm_year, far.tm_year); // the fields describe the moment returned
    const std::tm huge = zone->toLocal(LLONG_MAX);
    EXPECT_GT(huge.tm_year, 1000000);
    EXPECT_EQ(fixedOffsetTimeZone(100000)->toLocal(0).tm_gmtoff, 86400);
}

TEST(TimeZone, SystemZoneFollowsTzAndDaylightSaving)
{
    // A rule written out in full needs no zone database.
    const ScopedTz rule("CET-1CEST,M3.5.0,M10.5.0/3");
    const auto zone = systemTimeZone();
    const std::tm summer = zone->toLocal(1721065329); // 2024-07-15 17:42:09 UTC
    EXPECT_EQ(summer.tm_hour, 19);
    EXPECT_EQ(summer.tm_isdst, 1);
    EXPECT_EQ(summer.tm_gmtoff, 7200);
    std::tm midnight = Fields(2024, 3, 31, 0, 0, 0); // still winter time at midnight
    EXPECT_EQ(zone->fromLocal(midnight), 1711839600);
    EXPECT_EQ(midnight.tm_gmtoff, 3600);
    ASSERT_EQ(setenv("TZ", "UTC", 1), 0);
    EXPECT_EQ(zone->toLocal(1721065329).tm_hour, 17);
}

TEST(WallClock, SystemClockAgreesWithItself)
{
    const auto clock = platform::foundation::systemWallClock();
    const long long seconds = clock->seconds();
    const long long micro = clock->microseconds();
    EXPECT_LE(seconds - 1, micro / 1000000);
    EXPECT_GE(seconds + 2, micro / 1000000);
}
} // namespace
