/*
 * Runs named countdowns against the calendar's day count. Activate stores or replaces a timer by
 * its end day and joins the calendar; each date change then reports the running timers, removes
 * those whose end has come, and leaves the calendar once none remain. Handlers run in the middle
 * of both steps and may start timers, so copies are handed to them instead of elements of timers_.
 */
#include "game/Game/Scheduler.h"

#include "game/Quantities/Coins.h"

#include <algorithm>
#include <limits>

namespace Velmora::Game
{

namespace
{

// A negative count becomes 0; cast directly, -1 would turn into the largest value and end the
// timers at once.
unsigned long long DayCountOf(const Calendar& calendar)
{
    const long long count = calendar.GetDayCount();
    return count < 0 ? 0ULL : static_cast<unsigned long long>(count);
}

// Timers are kept sorted by name.
template <class Timers> auto LowerBound(Timers& timers, std::string_view name)
{
    return std::lower_bound(timers.begin(), timers.end(), name,
                            [](const Timer& timer, std::string_view key)
                            { return timer.GetName().compare(key) < 0; });
}

} // namespace

Timer::Timer(unsigned long long end, unsigned long long duration, std::shared_ptr<Calendar> calendar,
             std::string name)
    : end_(end), duration_(duration), calendar_(std::move(calendar)), name_(std::move(name))
{
}

bool Timer::IsActive() const
{
    // The end day itself is no longer active: started on day 10 for 5 days, a timer has end 15 and
    // is active through day 14.
    return calendar_ != nullptr && DayCountOf(*calendar_) < end_;
}

unsigned long long Timer::GetRemaining() const
{
    if (calendar_ == nullptr)
        return 0;
    const unsigned long long count = DayCountOf(*calendar_);
    return count >= end_ ? 0 : end_ - count;
}

// The copy into calendar_ comes before the move, since calendar_ is declared before registration_.
// The null handler leaves joining the calendar to Activate.
Scheduler::Scheduler(std::shared_ptr<Calendar> calendar)
    : calendar_(calendar), registration_(std::move(calendar), nullptr)
{
}

void Scheduler::Activate(std::string_view name, TimeUnits duration)
{
    const unsigned long long days = duration.Get();
    // Saturating, so a huge duration cannot wrap round to an early end.
    Timer timer(SaturatingAdd(DayCountOf(*calendar_), days), days, calendar_, std::string(name));
    auto position = LowerBound(timers_, name);
    if (position != timers_.end() && position->GetName() == name)
        *position = std::move(timer);
    else
        position = timers_.insert(position, std::move(timer));
    // Copy: a handler may start another timer and move the vector.
    const Timer stored = *position;
    handlers_.Notify([&stored](ITimerHandler* handler) { handler->OnActivated(stored); });
    registration_.Reset(this);
}

std::optional<Timer> Scheduler::Find(std::string_view name) const
{
    const auto position = LowerBound(timers_, name);
    if (position != timers_.end() && position->GetName() == name)
        return *position;
    return std::nullopt;
}

void Scheduler::OnChanged(const Calendar& calendar)
{
    // A date change raised by a handler during the walk ends here.
    if (walking_)
        return;
    walking_ = true;
    // Walk a snapshot: handlers may start or restart timers while we go.
    const std::vector<Timer> snapshot = timers_;
    const unsigned long long count = DayCountOf(calendar);
    std::vector<std::string> ended;
    for (const Timer& timer : snapshot)
    {
        handlers_.Notify([&timer](ITimerHandler* handler) { handler->OnChanged(timer); });
        if (count >= timer.GetEnd())
            ended.push_back(timer.GetName());
    }
    walking_ = false;
    for (const std::string& name : ended)
    {
        auto position = LowerBound(timers_, name);
        // A timer restarted during the walk has a later end and stays.
        if (position != timers_.end() && position->GetName() == name && count >= position->GetEnd())
            timers_.erase(position);
    }
    if (timers_.empty() && registration_.IsRegistered())
        registration_.Release();
}

} // namespace Velmora::Game
