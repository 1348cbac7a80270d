#pragma once

#include <memory>

namespace platform::foundation
{
class WallClock;
} // namespace platform::foundation

namespace QethGames::System
{
// A clock in seconds for durations and cooldowns, with a count of time units for stored durations.
class ITime
{
public:
    virtual ~ITime() = default;
    virtual double ToSeconds(unsigned long long units) = 0;
    // Fraction cut off; negative values and NaN give 0, values past the range its largest count.
    virtual unsigned long long FromSeconds(double seconds) = 0;
    virtual double Now() = 0;
};

// One unit per second; Now reads the wall clock in whole milliseconds.
class DefaultTime : public ITime
{
public:
    DefaultTime();
    explicit DefaultTime(std::shared_ptr<const platform::foundation::WallClock> clock);

    double ToSeconds(unsigned long long units) override;
    unsigned long long FromSeconds(double seconds) override;
    double Now() override;

private:
    std::shared_ptr<const platform::foundation::WallClock> clock;
};
} // namespace QethGames::System
