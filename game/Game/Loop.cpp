/*
 * Moves the calendar on by one day per Tick, running the components first when that day ends a
 * month and telling the handlers afterwards. Finish sets a flag, after which further ticks do
 * nothing. SkipMonths runs the calendar to a month's end and leaves the month change to Tick.
 */
#include "game/Game/Loop.h"

#include "game/Game/Calendar.h"

namespace Velmora::Game
{

Loop::Loop(std::vector<std::shared_ptr<ILoopComponent>> components, std::shared_ptr<Calendar> calendar)
    : components_(std::move(components)), calendar_(std::move(calendar))
{
}

void Loop::AddHandler(ILoopHandler* handler, int priority)
{
    handlers_.Add(handler, priority);
}

void Loop::RemoveHandler(ILoopHandler* handler)
{
    handlers_.Remove(handler);
}

void Loop::Tick()
{
    // Read before NextDay, which takes the calendar out of the month that both month steps refer
    // to.
    const bool monthEnd = calendar_->IsLastDayOfMonth();
    if (monthEnd)
    {
        // A component may append another one or finish the game: read the array afresh each step.
        for (std::size_t i = 0; i < components_.size(); ++i)
        {
            if (finished_)
                break;
            // The copied pointer keeps the component alive even if its NextMonth makes the vector
            // reallocate.
            const std::shared_ptr<ILoopComponent> component = components_[i];
            if (component)
                component->NextMonth();
        }
    }
    if (finished_)
        return;
    calendar_->NextDay();
    handlers_.Notify(&ILoopHandler::OnNextDay);
    if (monthEnd)
        handlers_.Notify(&ILoopHandler::OnNextMonth);
}

void Loop::Finish()
{
    if (finished_)
        return;
    // Set before notifying, so a handler that calls Finish again returns at once.
    finished_ = true;
    handlers_.Notify(&ILoopHandler::OnFinished);
}

void Loop::SkipMonths(int count)
{
    if (finished_ || count < 1)
        return;
    for (int pass = 0; pass < count; ++pass)
    {
        // These days send no OnNextDay; the loop's handlers hear only of the day change made by
        // Tick.
        while (!calendar_->IsLastDayOfMonth())
            calendar_->NextDay();
        Tick();
        if (finished_)
            break;
    }
}

void Loop::AddComponent(std::shared_ptr<ILoopComponent> component)
{
    components_.push_back(std::move(component));
}

} // namespace Velmora::Game
