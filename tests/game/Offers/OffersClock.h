/*
 * Holds time still until a test moves it. Clock shares one MovingClock with the calendar it
 * builds, so code that is handed the calendar follows the test's moves.
 */
#pragma once

// A UTC calendar whose clock the offers' tests move by hand.

#include <memory>

#include "framework/System/Calendar.h"
#include "platform/foundation/TimeZone.h"

namespace Velmora::Offers::Testing
{

class MovingClock : public platform::foundation::WallClock
{
public:
    explicit MovingClock(long long seconds) : seconds_(seconds) {}
    long long seconds() const override { return seconds_; }
    // Derived from the seconds, so the two readings agree.
    long long microseconds() const override { return seconds_ * 1000000; }
    void Set(long long seconds) { seconds_ = seconds; }
    void Move(long long seconds) { seconds_ += seconds; }

private:
    long long seconds_;
};

inline constexpr long long k2024March5At10 = 1709632800; // 2024-03-05 10:00:00 UTC

struct Clock
{
    explicit Clock(long long now = k2024March5At10)
        : clock(std::make_shared<MovingClock>(now)),
          calendar(std::make_shared<QethGames::System::DefaultCalendar>(
              platform::foundation::fixedOffsetTimeZone(0), clock))
    {
    }
    // Has to stay declared before `calendar`: members are initialized in the order of their
    // declaration, and the calendar is built from this pointer.
    std::shared_ptr<MovingClock> clock;
    std::shared_ptr<QethGames::System::ICalendar> calendar;
};

} // namespace Velmora::Offers::Testing
