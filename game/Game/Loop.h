#pragma once

#include "base/HandlerList.h"

#include <memory>
#include <vector>

namespace Velmora::Game
{

class Calendar;

// One monthly step of the game model.
class ILoopComponent
{
public:
    virtual ~ILoopComponent() = default;
    virtual void NextMonth() = 0;
};

// Observer of days, months and the end of the game.
class ILoopHandler
{
public:
    virtual ~ILoopHandler() = default;
    virtual void OnFinished() {}
    virtual void OnNextDay() {}
    virtual void OnNextMonth() {}
};

// Advances a play-through by one game day per tick and carries the end of the game.
class Loop
{
public:
    Loop(std::vector<std::shared_ptr<ILoopComponent>> components, std::shared_ptr<Calendar> calendar);
    virtual ~Loop() = default;

    virtual void AddHandler(ILoopHandler* handler, int priority);
    virtual void RemoveHandler(ILoopHandler* handler);

    void Tick();
    void Finish();
    void SkipMonths(int count);
    void AddComponent(std::shared_ptr<ILoopComponent> component);

    bool IsFinished() const { return finished_; }
    bool IsPendingGameOver() const { return pendingGameOver_; }
    void SetPendingGameOver(bool pending) { pendingGameOver_ = pending; }

    const std::shared_ptr<Calendar>& GetCalendar() const { return calendar_; }

private:
    HandlerList<ILoopHandler> handlers_;
    std::vector<std::shared_ptr<ILoopComponent>> components_;
    std::shared_ptr<Calendar> calendar_;
    bool finished_ = false;
    bool pendingGameOver_ = false;
};

} // namespace Velmora::Game
