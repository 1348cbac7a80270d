#pragma once

#include <ctime>
#include <memory>

// The device's local time zone and wall clock. The calendar breaks moments down and builds them back
// through a TimeZone and reads the time through a WallClock, so tests choose both explicitly.
namespace platform::foundation
{

class TimeZone
{
public:
    virtual ~TimeZone() = default;

    // The moment broken down in local time (as localtime does), with tm_gmtoff and tm_isdst set.
    // Moments too far out for the broken-down year are taken at the nearest representable moment.
    virtual std::tm toLocal(long long seconds) const = 0;

    // The moment of local fields (as mktime does): the fields are normalised in place, tm_wday,
    // tm_yday, tm_isdst and tm_gmtoff set; tm_isdst -1 lets the zone decide daylight-saving time.
    // Fields past the representable range (about a billion years either way) give its nearest end.
    virtual long long fromLocal(std::tm& fields) const = 0;
};

// The C library's zone: TZ from the environment (read again at every call), else the system's.
std::shared_ptr<const TimeZone> systemTimeZone();

// A zone at a fixed offset east of UTC, without daylight-saving time.
std::shared_ptr<const TimeZone> fixedOffsetTimeZone(long offsetSeconds);

class WallClock
{
public:
    virtual ~WallClock() = default;
    // Whole seconds since 1970-01-01 00:00:00 UTC (as time does).
    virtual long long seconds() const = 0;
    // Microseconds since 1970-01-01 00:00:00 UTC.
    virtual long long microseconds() const = 0;
};

// The system clock, or the clock installed in its place (a program that runs on a clock of its own).
std::shared_ptr<const WallClock> systemWallClock();
// What systemWallClock answers from now on; null puts the system clock back. Objects that took the clock
// before keep theirs: install it before building them. Main thread.
void setSystemWallClock(std::shared_ptr<const WallClock> clock);

} // namespace platform::foundation
