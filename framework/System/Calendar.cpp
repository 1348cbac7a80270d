/*
 * Converts between seconds since the epoch and broken-down dates, and does date arithmetic on
 * them. Reset and Add share one path: break the moment down in the local zone, change the std::tm
 * fields, convert back to seconds, and let GetDateTime build the result. Durations use the same
 * field numbers as dates, 0 to 5, and their arithmetic saturates instead of overflowing.
 */
#include "framework/System/Calendar.h"

#include "platform/foundation/TimeZone.h"

#include <climits>
#include <cmath>
#include <ctime>

namespace QethGames::System
{
namespace
{
// A sum overflows only when both operands have the same sign, so the sign of b tells which limit
// was passed: INT_MAX + 1 stays INT_MAX.
int SaturatingAdd(int a, int b)
{
    int result = 0;
    if (__builtin_add_overflow(a, b, &result))
        return b > 0 ? INT_MAX : INT_MIN;
    return result;
}

// Subtracting a negative b overflows upwards, so the limits are swapped against the addition: 0 -
// INT_MIN gives INT_MAX.
int SaturatingSubtract(int a, int b)
{
    int result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        return b < 0 ? INT_MAX : INT_MIN;
    return result;
}

// Numbers outside 0 to 5, WeekDay and YearDay among them, give null, and AddDuration skips them.
int* FieldOf(std::tm& fields, int number)
{
    switch (number)
    {
    case 0:
        return &fields.tm_sec;
    case 1:
        return &fields.tm_min;
    case 2:
        return &fields.tm_hour;
    case 3:
        return &fields.tm_mday;
    case 4:
        return &fields.tm_mon;
    case 5:
        return &fields.tm_year;
    default:
        return nullptr;
    }
}

const platform::foundation::TimeZone& Universal()
{
    static const auto utc = platform::foundation::fixedOffsetTimeZone(0);
    return *utc;
}

// Leaves fields out of range, such as minute 50 + 20 = 70; the later fromLocal call has to carry
// them over.
void AddDuration(std::tm& fields, const Duration& duration)
{
    for (const auto& [number, amount] : duration)
        if (int* field = FieldOf(fields, number))
            *field = SaturatingAdd(*field, amount);
}
} // namespace

Duration MakeDuration(int field, int amount)
{
    // A field number outside 0 to 5 matches no pair and leaves a duration of zeros.
    Duration duration{{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}};
    for (auto& pair : duration)
        if (pair.first == field)
            pair.second = amount;
    return duration;
}

void SubtractDuration(Duration& result, const Duration& other)
{
    for (const auto& [number, amount] : other)
        for (auto& pair : result)
            if (pair.first == number)
            {
                pair.second = SaturatingSubtract(pair.second, amount);
                break;
            }
}

long long DurationToSeconds(const Duration& duration)
{
    return DurationToSeconds(duration, *platform::foundation::systemTimeZone());
}

long long DurationToSeconds(const Duration& duration, const platform::foundation::TimeZone& zone)
{
    // Months and years get their length from the calendar after the epoch: in UTC one month is
    // January's 31 days, 2678400 seconds.
    std::tm fields = zone.toLocal(0);
    AddDuration(fields, duration);
    return zone.fromLocal(fields);
}

int DateTime::Get(int field) const
{
    for (const auto& [number, value] : fields)
        if (number == field)
            return value;
    return 0;
}

DefaultCalendar::DefaultCalendar()
    : DefaultCalendar(platform::foundation::systemTimeZone(), platform::foundation::systemWallClock())
{
}

DefaultCalendar::DefaultCalendar(std::shared_ptr<const platform::foundation::TimeZone> zone_,
                                 std::shared_ptr<const platform::foundation::WallClock> clock_)
    : zone(zone_ ? std::move(zone_) : platform::foundation::systemTimeZone()),
      clock(clock_ ? std::move(clock_) : platform::foundation::systemWallClock())
{
}

DateTime DefaultCalendar::GetUniversalTime(long long seconds)
{
    return GetDateTime(seconds, false);
}

DateTime DefaultCalendar::GetLocalTime(long long seconds)
{
    return GetDateTime(seconds, true);
}

void DefaultCalendar::SetOffset(double seconds)
{
    // The upper bound is 2^64, the first double too large for the offset; converting it would be
    // undefined. 2.9 is stored as 2.
    if (!(seconds > 0.0)) // negative values and NaN
        offset = 0;
    else if (seconds >= 18446744073709551616.0)
        offset = UINT64_MAX;
    else
        offset = static_cast<std::uint64_t>(seconds);
}

long long DefaultCalendar::Now()
{
    const long long now = clock->seconds();
    // The offset can exceed the signed range, so it is capped before the cast. The shift is never
    // negative, so the sum can only overflow upwards.
    const long long shift =
        offset > static_cast<std::uint64_t>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(offset);
    long long result = 0;
    if (__builtin_add_overflow(now, shift, &result))
        return LLONG_MAX;
    return result;
}

DateTime DefaultCalendar::GetDateTime(long long seconds, bool local)
{
    std::tm fields{};
    if (local)
        fields = zone->toLocal(seconds);
    else
        fields = Universal().toLocal(seconds);
    DateTime dateTime;
    dateTime.calendar = shared_from_this();
    // std::tm counts months from 0 and years from 1900: tm_mon 0 and tm_year 124 become month 1 of
    // 2024.
    dateTime.fields = {{{Second, fields.tm_sec},
                        {Minute, fields.tm_min},
                        {Hour, fields.tm_hour},
                        {Day, fields.tm_mday},
                        {Month, fields.tm_mon + 1},
                        {Year, SaturatingAdd(fields.tm_year, 1900)},
                        {WeekDay, fields.tm_wday},
                        {YearDay, fields.tm_yday}}};
    dateTime.seconds = seconds;
    dateTime.local = local;
    return dateTime;
}

// The mask 8 + 16 + 32 = 56 keeps day, month and year. A cleared day becomes 1, since days of the
// month do not start at 0, and a cleared year becomes 1900.
DateTime DefaultCalendar::Reset(const DateTime& dateTime, int keepMask)
{
    std::tm fields = zone->toLocal(dateTime.seconds);
    if ((keepMask & (1 << 0)) == 0)
        fields.tm_sec = 0;
    if ((keepMask & (1 << 1)) == 0)
        fields.tm_min = 0;
    if ((keepMask & (1 << 2)) == 0)
        fields.tm_hour = 0;
    if ((keepMask & (1 << 3)) == 0)
        fields.tm_mday = 1;
    if ((keepMask & (1 << 4)) == 0)
        fields.tm_mon = 0;
    if ((keepMask & (1 << 5)) == 0)
        fields.tm_year = 0;
    // The zone's daylight-saving rule decides for the new fields, not the old moment's flag.
    fields.tm_isdst = -1;
    const long long converted = zone->fromLocal(fields);
    if (dateTime.local)
        return GetDateTime(converted, true);
    long long shift = fields.tm_gmtoff;
    if (shift < 0)
        shift += 86400;
    return GetDateTime(converted + shift, false);
}

DateTime DefaultCalendar::Add(const DateTime& dateTime, const Duration& duration)
{
    // Universal date-times are also added to in local time; only the result's fields are
    // universal. January 31 plus one month is February 31, which normalises to March 3 in a 28-day
    // February.
    std::tm fields = zone->toLocal(dateTime.seconds);
    AddDuration(fields, duration);
    // With the old flag kept, adding a day across a daylight-saving change could shift the clock
    // time by an hour.
    fields.tm_isdst = -1;
    const long long converted = zone->fromLocal(fields);
    return GetDateTime(converted, dateTime.local);
}
} // namespace QethGames::System
