#pragma once

// The daily-bonus dialog's view of the bonus ladder, and its observers.

#include <optional>

namespace Velmora::DailyBonusScene
{

class IBonusHandler
{
public:
    virtual ~IBonusHandler() = default;
    virtual void OnDayChanged() {}
    virtual void OnActivated() {}
};

// With n rungs and k the day counter modulo (n + 1): 1 to n on the days of rungs 0 to n - 1, 0 on the
// rest day.
class IDailyBonus
{
public:
    virtual ~IDailyBonus() = default;
    // k modulo n: the rung the next day turn makes pending.
    virtual int GetNextDay() const = 0;
    // k - 1; nothing on the rest day.
    virtual std::optional<int> GetToday() const = 0;
    // A reward waits to be taken.
    virtual bool IsActive() const = 0;
    virtual void Activate() = 0;
    // k < n: false only on the day of the last rung.
    virtual bool IsNextDayRewarded() const = 0;
    virtual void AddHandler(IBonusHandler* handler) = 0;
    virtual void RemoveHandler(IBonusHandler* handler) = 0;
};

} // namespace Velmora::DailyBonusScene
