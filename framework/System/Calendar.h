#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace platform::foundation
{
class TimeZone;
class WallClock;
} // namespace platform::foundation

namespace QethGames::System
{
class ICalendar;

// Field numbers of a date-time.
enum DateTimeField : int
{
    Second = 0,  // 0-60
    Minute = 1,  // 0-59
    Hour = 2,    // 0-23
    Day = 3,     // day of the month, 1-31
    Month = 4,   // 1-12
    Year = 5,    // full year, as 2024
    WeekDay = 6, // 0 Sunday to 6 Saturday
    YearDay = 7, // 0-365
};

// Field numbers of a duration: 0 seconds, 1 minutes, 2 hours, 3 days, 4 months, 5 years.
using Duration = std::array<std::pair<int, int>, 6>;

// A duration of `amount` units of one field, the others 0.
Duration MakeDuration(int field, int amount);

// For each pair of `other`, subtracts its amount from the amount of the same field in `result`.
void SubtractDuration(Duration& result, const Duration& other);

// The duration counted from the epoch as the local clock shows it, in seconds (one day is 86400 in a
// zone without a daylight-saving change in January 1970).
long long DurationToSeconds(const Duration& duration);
long long DurationToSeconds(const Duration& duration, const platform::foundation::TimeZone& zone);

// A moment broken down by the calendar that made it.
struct DateTime
{
    std::shared_ptr<ICalendar> calendar;
    std::array<std::pair<int, int>, 8> fields{};
    long long seconds = 0; // since 1970-01-01 00:00:00 UTC
    bool local = false;    // the fields are local time (else universal time)

    // The value of a field number; 0 for a number the date-time does not hold.
    int Get(int field) const;
};

// Wall-clock dates and times. Date-times keep a shared pointer to their calendar, so a calendar must
// be owned by a shared pointer: otherwise building a date-time throws std::bad_weak_ptr.
class ICalendar : public std::enable_shared_from_this<ICalendar>
{
public:
    virtual ~ICalendar() = default;

    virtual DateTime GetUniversalTime(long long seconds) = 0;
    virtual DateTime GetLocalTime(long long seconds) = 0;
    // Moves what Now returns by whole seconds (fraction cut off; negative values count as 0).
    virtual void SetOffset(double seconds) = 0;
    // The current moment in whole seconds, offset included.
    virtual long long Now() = 0;
    virtual DateTime GetDateTime(long long seconds, bool local) = 0;
    // Sets every field whose bit (0 second ... 5 year) is clear in `keepMask` to its smallest value,
    // in local time: the mask of bits 3, 4 and 5 gives the start of the day.
    virtual DateTime Reset(const DateTime& dateTime, int keepMask) = 0;
    // Adds the duration field by field in local time; the C library normalises the result.
    virtual DateTime Add(const DateTime& dateTime, const Duration& duration) = 0;
};

class DefaultCalendar : public ICalendar
{
public:
    // The system clock and the local zone of the environment (TZ).
    DefaultCalendar();
    DefaultCalendar(std::shared_ptr<const platform::foundation::TimeZone> zone,
                    std::shared_ptr<const platform::foundation::WallClock> clock);

    DateTime GetUniversalTime(long long seconds) override;
    DateTime GetLocalTime(long long seconds) override;
    void SetOffset(double seconds) override;
    long long Now() override;
    DateTime GetDateTime(long long seconds, bool local) override;
    DateTime Reset(const DateTime& dateTime, int keepMask) override;
    DateTime Add(const DateTime& dateTime, const Duration& duration) override;

    std::uint64_t GetOffset() const { return offset; }

private:
    std::uint64_t offset = 0;
    std::shared_ptr<const platform::foundation::TimeZone> zone;
    std::shared_ptr<const platform::foundation::WallClock> clock;
};
} // namespace QethGames::System
