#pragma once

// A daily-bonus ladder of seven rungs for the dialog's tests: the test sets the day and whether its reward
// waits, and turns the day.

#include <optional>

#include "base/HandlerList.h"
#include "game/DailyBonusScene/DailyBonus.h"

namespace Velmora::DailyBonusScene::Testing
{

// A ladder of seven rungs whose day the test sets.
class Ladder : public IDailyBonus
{
public:
    int GetNextDay() const override { return today ? (*today + 1) % 7 : 0; }
    std::optional<int> GetToday() const override { return today; }
    bool IsActive() const override { return active; }
    void Activate() override
    {
        active = false;
        handlers.Notify([](IBonusHandler* handler) { handler->OnActivated(); });
    }
    bool IsNextDayRewarded() const override { return !today || *today < 6; }
    void AddHandler(IBonusHandler* handler) override
    {
        ++registered;
        handlers.Add(handler);
    }
    void RemoveHandler(IBonusHandler* handler) override
    {
        --registered;
        handlers.Remove(handler);
    }

    void Turn(std::optional<int> day)
    {
        today = day;
        active = day.has_value();
        handlers.Notify([](IBonusHandler* handler) { handler->OnDayChanged(); });
    }

    std::optional<int> today;
    bool active = false;
    int registered = 0;
    HandlerList<IBonusHandler> handlers;
};

} // namespace Velmora::DailyBonusScene::Testing
