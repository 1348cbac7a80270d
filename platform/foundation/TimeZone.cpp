/*
 * Converts between moments and broken-down local fields, either through the C library's zone or by
 * shifting UTC by a fixed offset, and supplies the wall clock. Both zones hold moments within
 * kLimit in either direction, so out-of-range input gives an end of that range instead of an
 * error. Zones and clocks are handed out as shared pointers to const.
 */
#include "platform/foundation/TimeZone.h"

#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform::foundation
{
namespace
{
// About a billion years either way: the broken-down year stays within an int.
constexpr long long kLimit = 1LL << 55;

long long clampMoment(long long seconds)
{
    return seconds < -kLimit ? -kLimit : (seconds > kLimit ? kLimit : seconds);
}

// Fields past the representable range give its nearest end (by the year's direction).
long long saturate(std::tm& fields, const TimeZone& zone)
{
    // tm_year counts from 1900, so 70 is 1970: earlier years go to the low end, the rest to the
    // high end.
    const long long moment = fields.tm_year < 70 ? -kLimit : kLimit;
    fields = zone.toLocal(moment);
    return moment;
}

class SystemTimeZone final : public TimeZone
{
public:
    std::tm toLocal(long long seconds) const override
    {
        // localtime_r is not required to read TZ again by itself.
        tzset();
        const std::time_t moment = static_cast<std::time_t>(clampMoment(seconds));
        std::tm fields{};
        if (localtime_r(&moment, &fields) == nullptr)
            std::memset(&fields, 0, sizeof fields);
        return fields;
    }

    long long fromLocal(std::tm& fields) const override
    {
        // Works on a copy so that saturate still sees the caller's year when the conversion fails.
        std::tm copy = fields;
        // -1 is also a valid moment, one second before 1970 UTC, so errno has to tell it from a
        // failure.
        errno = 0;
        const std::time_t result = std::mktime(&copy);
        if ((result == static_cast<std::time_t>(-1) && errno != 0) || result < -kLimit || result > kLimit)
            return saturate(fields, *this);
        fields = copy;
        return static_cast<long long>(result);
    }
};

class FixedOffsetTimeZone final : public TimeZone
{
public:
    explicit FixedOffsetTimeZone(long offset_) : offset(offset_) {}

    std::tm toLocal(long long seconds) const override
    {
        // Clamped before the offset is added, so the sum cannot overflow.
        const std::time_t moment = static_cast<std::time_t>(clampMoment(seconds) + offset);
        std::tm fields{};
        if (gmtime_r(&moment, &fields) == nullptr)
            std::memset(&fields, 0, sizeof fields);
        fields.tm_isdst = 0;
        fields.tm_gmtoff = offset;
        fields.tm_zone = nullptr;
        return fields;
    }

    long long fromLocal(std::tm& fields) const override
    {
        std::tm copy = fields;
        // The zone has no daylight-saving time, so the caller's flag is cleared before the
        // conversion.
        copy.tm_isdst = 0;
        errno = 0;
        const std::time_t local = timegm(&copy);
        if (local == static_cast<std::time_t>(-1) && errno != 0)
            return saturate(fields, *this);
        // At offset 3600, local 01:00:00 on 1970-01-01 reads as 3600 and gives moment 0.
        const long long result = static_cast<long long>(local) - offset;
        if (result < -kLimit || result > kLimit)
            return saturate(fields, *this);
        // timegm fills these in for UTC, so the zone's own offset is put back.
        copy.tm_gmtoff = offset;
        copy.tm_zone = nullptr;
        fields = copy;
        return result;
    }

private:
    long offset;
};

class SystemWallClock final : public WallClock
{
public:
    long long seconds() const override { return static_cast<long long>(std::time(nullptr)); }
    long long microseconds() const override
    {
        using namespace std::chrono;
        return duration_cast<std::chrono::microseconds>(system_clock::now().time_since_epoch()).count();
    }
};
} // namespace

std::shared_ptr<const TimeZone> systemTimeZone()
{
    static const auto zone = std::make_shared<const SystemTimeZone>();
    return zone;
}

std::shared_ptr<const TimeZone> fixedOffsetTimeZone(long offsetSeconds)
{
    // Real zones lie within a day of UTC.
    if (offsetSeconds < -86400 || offsetSeconds > 86400)
        offsetSeconds = offsetSeconds < 0 ? -86400 : 86400;
    return std::make_shared<const FixedOffsetTimeZone>(offsetSeconds);
}

namespace
{
// Null until a clock is installed, and null again once setSystemWallClock is given null.
std::shared_ptr<const WallClock>& installedWallClock()
{
    static std::shared_ptr<const WallClock> clock;
    return clock;
}
} // namespace

std::shared_ptr<const WallClock> systemWallClock()
{
    if (installedWallClock() != nullptr)
        return installedWallClock();
    static const auto clock = std::make_shared<const SystemWallClock>();
    return clock;
}

void setSystemWallClock(std::shared_ptr<const WallClock> clock)
{
    installedWallClock() = std::move(clock);
}

} // namespace platform::foundation
