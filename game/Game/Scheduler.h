/*
 * Counts down named periods in game days. A Timer stores its absolute end day and asks the
 * calendar for the current one, so it needs no updating as days pass; Scheduler owns the timers,
 * listens for date changes and tells ITimerHandler objects. Starting a timer calls OnActivated;
 * later date changes call OnChanged, including the change that ends it.
 */
#pragma once

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "game/Game/Calendar.h"
#include "game/Quantities/NumberTags.h"

#include "framework/Utils/Number.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Game
{

using TimeUnits = QethGames::Utils::Number<unsigned long long, Velmora::Details::TimeUnitTag>;

// One countdown in game days.
class Timer
{
public:
    // end is a day count of the calendar, not a length; duration only keeps the length for
    // GetDuration.
    Timer(unsigned long long end, unsigned long long duration, std::shared_ptr<Calendar> calendar,
          std::string name);

    bool IsActive() const;
    unsigned long long GetRemaining() const;
    unsigned long long GetEnd() const { return end_; }
    unsigned long long GetDuration() const { return duration_; }
    const std::string& GetName() const { return name_; }

private:
    unsigned long long end_ = 0;
    unsigned long long duration_ = 0;
    std::shared_ptr<Calendar> calendar_;
    std::string name_;
};

class ITimerHandler
{
public:
    virtual ~ITimerHandler() = default;
    virtual void OnActivated(const Timer&) {}
    virtual void OnChanged(const Timer&) {}
};

// Named cooldowns counted on the game calendar. It joins the calendar's date handlers only while a
// timer runs.
class Scheduler : public IDateHandler
{
public:
    explicit Scheduler(std::shared_ptr<Calendar> calendar);
    ~Scheduler() override = default;

    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A name already in use has its timer replaced, not extended.
    void Activate(std::string_view name, TimeUnits duration);
    std::optional<Timer> Find(std::string_view name) const;
    void OnChanged(const Calendar& calendar) override;

    void AddHandler(ITimerHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(ITimerHandler* handler) { handlers_.Remove(handler); }

    // The reference shows the live vector; an Activate or a date change can invalidate its
    // iterators.
    const std::vector<Timer>& GetTimers() const { return timers_; }
    bool IsRegistered() const { return registration_.IsRegistered(); }

private:
    HandlerList<ITimerHandler> handlers_;
    std::vector<Timer> timers_;
    std::shared_ptr<Calendar> calendar_;
    HandlerRegistration<Calendar, IDateHandler> registration_;
    bool walking_ = false;
};

} // namespace Velmora::Game
