/*
 * Checks DefaultCalendar and the Duration helpers with the time and the zone both fixed, so
 * expected dates can be written as plain text. A test builds a calendar from a zone and a hand-set
 * clock, turns a moment into a DateTime, changes it with Reset or Add, and compares the printed
 * fields or the raw seconds. Tests that depend on daylight saving install a TZ rule with ScopedTz
 * before asking for the system zone.
 */
#include "framework/System/Calendar.h"

#include "platform/foundation/TimeZone.h"
#include "tests/platform/foundation/ScopedTz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace
{
using namespace QethGames::System;
using platform::foundation::fixedOffsetTimeZone;
using platform::foundation::TimeZone;
using platform::foundation::WallClock;

using platform::foundation::testing::ScopedTz;

// Stands still until a test writes to now; both readings derive from that field, so they agree.
class FakeClock : public WallClock
{
public:
    long long now = 0;
    long long seconds() const override { return now; }
    long long microseconds() const override { return now * 1000000; }
};

// Returns shared ownership because the calendar can't make a DateTime without it. The default
// clock is created anew on each call, so two calendars don't share one unless the test passes it
// in.
std::shared_ptr<DefaultCalendar>
MakeCalendar(std::shared_ptr<const TimeZone> zone,
             std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>())
{
    return std::make_shared<DefaultCalendar>(std::move(zone), std::move(clock));
}

std::string Text(const DateTime& t)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.Get(Year), t.Get(Month),
                  t.Get(Day), t.Get(Hour), t.Get(Minute), t.Get(Second));
    return buffer;
}

// The moment of local fields in a zone.
long long LocalMoment(const TimeZone& zone, int year, int month, int day, int hour, int minute, int second)
{
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2. The
    // -1 in tm_isdst leaves it open whether summer time applies.
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return zone.fromLocal(fields);
}

TEST(Calendar, NowAddsTheOffset)
{
    auto clock = std::make_shared<FakeClock>();
    clock->now = 1700000000;
    const auto calendar = MakeCalendar(fixedOffsetTimeZone(0), clock);
    EXPECT_EQ(calendar->Now(), 1700000000);
    calendar->SetOffset(3600.9);
    EXPECT_EQ(calendar->GetOffset(), 3600u);
    EXPECT_EQ(calendar->Now(), 1700003600);
    struct Case
    {
        double offset;
        unsigned long long expected;
    };
    // Converting -5, NaN or 1e30 straight to an unsigned integer is undefined in C++, so such
    // input has to be sorted out first: the first two give 0, the last the maximum.
    const Case cases[] = {{-5.0, 0},
                          {std::numeric_limits<double>::quiet_NaN(), 0},
                          {1e30, std::numeric_limits<unsigned long long>::max()},
                          {0.99, 0}};
    for (const Case& c : cases)
    {
        calendar->SetOffset(c.offset);
        EXPECT_EQ(calendar->GetOffset(), c.expected) << c.offset;
    }
    calendar->SetOffset(1e30);
    EXPECT_EQ(calendar->Now(), std::numeric_limits<long long>::max()); // saturates
}

TEST(Calendar, BreaksMomentsDownInUniversalAndLocalTime)
{
    const auto calendar = MakeCalendar(fixedOffsetTimeZone(3 * 3600));
    const long long moment = 1710524529; // 2024-03-15 17:42:09 UTC, a Friday
    const DateTime universal = calendar->GetUniversalTime(moment);
    EXPECT_EQ(Text(universal), "2024-03-15 17:42:09");
    // Weekdays count from Sunday as 0. Days of the year also start at 0: 31 + 29 + 14 days precede
    // 15 March in a leap year, giving 74.
    EXPECT_EQ(universal.Get(WeekDay), 5);
    EXPECT_EQ(universal.Get(YearDay), 74);
    EXPECT_FALSE(universal.local);
    EXPECT_EQ(universal.seconds, moment);
    EXPECT_EQ(universal.calendar, calendar);
    const DateTime local = calendar->GetLocalTime(moment);
    EXPECT_EQ(Text(local), "2024-03-15 20:42:09");
    EXPECT_TRUE(local.local);
    EXPECT_EQ(local.Get(99), 0);
}

TEST(Calendar, NeedsSharedOwnership)
{
    // An object on the stack has no shared owner, so asking it for a shared pointer to itself
    // throws.
    DefaultCalendar calendar(fixedOffsetTimeZone(0), std::make_shared<FakeClock>());
    EXPECT_THROW(calendar.GetDateTime(0, true), std::bad_weak_ptr);
}

TEST(Calendar, ResetKeepsTheMaskedFieldsInLocalTime)
{
    const ScopedTz rule("CET-1CEST,M3.5.0,M10.5.0/3");
    const std::shared_ptr<const TimeZone> zones[] = {fixedOffsetTimeZone(0), fixedOffsetTimeZone(-5 * 3600),
                                                     fixedOffsetTimeZone(9 * 3600),
                                                     platform::foundation::systemTimeZone()};
    for (const auto& zone : zones)
    {
        const auto calendar = MakeCalendar(zone);
        for (const int month : {3, 7}) // winter and (for the rule zone) summer time
        {
            // Starting from local fields makes the wall clock read 17:42:09 in each zone, so the
            // same expected text serves them all.
            const DateTime at = calendar->GetLocalTime(LocalMoment(*zone, 2024, month, 15, 17, 42, 9));
            // The six mask bits run from the year at the top to the second at the bottom: 0b111000
            // keeps the date and clears the time, 0b111100 also keeps the hour.
            const DateTime day = calendar->Reset(at, 0b111000);
            EXPECT_EQ(Text(day), "2024-0" + std::to_string(month) + "-15 00:00:00");
            EXPECT_TRUE(day.local);
            EXPECT_EQ(day.seconds, LocalMoment(*zone, 2024, month, 15, 0, 0, 0));
            EXPECT_EQ(Text(calendar->Reset(at, 0)), "1900-01-01 00:00:00");
            EXPECT_EQ(Text(calendar->Reset(at, 0b111111)), Text(at));
            EXPECT_EQ(Text(calendar->Reset(at, 0b111100)), "2024-0" + std::to_string(month) + "-15 17:00:00");
        }
    }
}

TEST(Calendar, ResetOfUniversalTimeShiftsByTheZoneOffset)
{
    const long long moment = 1710524529; // 2024-03-15 17:42:09 UTC
    // East of UTC: the start of the local day, written as universal fields.
    const auto east = MakeCalendar(fixedOffsetTimeZone(3 * 3600));
    EXPECT_EQ(Text(east->Reset(east->GetUniversalTime(moment), 0b111000)), "2024-03-15 00:00:00");
    EXPECT_FALSE(east->Reset(east->GetUniversalTime(moment), 0b111000).local);
    // West of UTC the offset is taken one day ahead.
    const auto west = MakeCalendar(fixedOffsetTimeZone(-5 * 3600));
    // At UTC-5 the local clock shows 12:42:09 on the 15th, yet the result is midnight of the 16th,
    // so callers can't assume that a universal reset stays on the same date.
    EXPECT_EQ(Text(west->Reset(west->GetUniversalTime(moment), 0b111000)), "2024-03-16 00:00:00");
}

TEST(Calendar, AddNormalisesThroughTheCLibrary)
{
    const ScopedTz rule("CET-1CEST,M3.5.0,M10.5.0/3");
    const auto calendar = MakeCalendar(platform::foundation::systemTimeZone());
    const auto& zone = *platform::foundation::systemTimeZone();
    const DateTime january = calendar->GetLocalTime(LocalMoment(zone, 2024, 1, 31, 12, 0, 0));
    // One month after 31 January is 31 February, which rolls over to 2 March because February 2024
    // has 29 days.
    EXPECT_EQ(Text(calendar->Add(january, MakeDuration(4, 1))), "2024-03-02 12:00:00");
    // Across the switch to summer time a day keeps the wall-clock time.
    const DateTime beforeSwitch = calendar->GetLocalTime(LocalMoment(zone, 2024, 3, 30, 0, 0, 0));
    const DateTime nextDay = calendar->Add(beforeSwitch, MakeDuration(3, 1));
    EXPECT_EQ(Text(nextDay), "2024-03-31 00:00:00");
    // Both midnights come before the clocks change at 02:00 on the 31st, so this step still spans
    // 24 full hours.
    EXPECT_EQ(nextDay.seconds - beforeSwitch.seconds, 86400);
    const DateTime later = calendar->Add(nextDay, MakeDuration(2, 3));
    EXPECT_EQ(Text(later), "2024-03-31 03:00:00"); // wall-clock hours: the skipped hour is not counted
    EXPECT_EQ(later.seconds - nextDay.seconds, 2 * 3600);
    // A universal date-time stays universal.
    const DateTime universal = calendar->GetUniversalTime(january.seconds);
    const DateTime plus = calendar->Add(universal, MakeDuration(0, 90));
    EXPECT_FALSE(plus.local);
    EXPECT_EQ(plus.seconds, universal.seconds + 90);
    // Amounts past the range saturate instead of overflowing.
    const DateTime far = calendar->Add(january, MakeDuration(5, std::numeric_limits<int>::max()));
    EXPECT_GT(far.seconds, january.seconds);
}

TEST(Duration, SubtractAndConvertToSeconds)
{
    Duration result = MakeDuration(3, 2);
    Duration other = MakeDuration(3, 1);
    other[0].second = 30;
    // Units are subtracted one by one without borrowing, so 0 - 30 seconds stays -30 beside the
    // remaining day.
    SubtractDuration(result, other);
    EXPECT_EQ(result[3], (std::pair<int, int>{3, 1}));
    EXPECT_EQ(result[0], (std::pair<int, int>{0, -30}));
    Duration low = MakeDuration(1, std::numeric_limits<int>::min());
    SubtractDuration(low, MakeDuration(1, 1));
    EXPECT_EQ(low[1].second, std::numeric_limits<int>::min());

    EXPECT_EQ(DurationToSeconds(MakeDuration(3, 1), *fixedOffsetTimeZone(0)), 86400);
    EXPECT_EQ(DurationToSeconds(MakeDuration(3, 1), *fixedOffsetTimeZone(4 * 3600)), 86400);
    EXPECT_EQ(DurationToSeconds(MakeDuration(2, 5), *fixedOffsetTimeZone(-7 * 3600)), 5 * 3600);
    EXPECT_EQ(DurationToSeconds(MakeDuration(4, 1), *fixedOffsetTimeZone(0)), 31 * 86400);
    // Without a zone argument the result depends on the environment, so the test pins it.
    const ScopedTz utc("UTC");
    EXPECT_EQ(DurationToSeconds(MakeDuration(3, 1)), 86400); // the local zone of the environment
}
} // namespace
