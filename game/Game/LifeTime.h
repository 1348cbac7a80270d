#pragma once

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "framework/Utils/Value.h"
#include "game/Game/Calendar.h"
#include "game/Quantities/Coins.h"

#include <memory>

namespace Velmora::Game
{

class LifeTime;

// Told on every anniversary of the start date and after every change of the remaining life.
class ILifeHandler
{
public:
    virtual ~ILifeHandler() = default;
    virtual void OnAgeChanged(const LifeTime&) {}
    virtual void OnLifeChanged(const LifeTime&) {}
};

// The character's age, from the calendar, and the remaining life in months.
class LifeTime : public IDateHandler
{
public:
    // What a new game starts with; also what a remaining life that is not a number is read as.
    static constexpr double kDefaultLife = 1032.0;
    // Remaining lives beyond this (infinities included) are held at it, so that a month still counts.
    static constexpr double kLifeBound = 9007199254740992.0;

    LifeTime(std::shared_ptr<Calendar> calendar, int age, LifeMonths life);
    ~LifeTime() override;

    LifeTime(const LifeTime&) = delete;
    LifeTime& operator=(const LifeTime&) = delete;

    int GetAge() const;
    LifeMonths GetLife() const;
    // The remaining life in years, rounded up.
    int GetYearsLeft() const;

    // Each change tells every life handler; amounts that are not finite are ignored.
    void Update(LifeMonths months);
    void AddLife(int years);
    void AddLifeMonth(int months);

    void OnChanged(const Calendar& calendar) override;

    void AddHandler(ILifeHandler* handler) { handlers_.Add(handler, 0); }
    void RemoveHandler(ILifeHandler* handler) { handlers_.Remove(handler); }

    static double SanitizeLife(double life);

private:
    void ChangeLife(double months);

    HandlerList<ILifeHandler> handlers_;
    std::shared_ptr<Calendar> calendar_;
    int ageAtStart_ = 0;
    double life_ = 0.0;
    HandlerRegistration<Calendar, IDateHandler> dateRegistration_;
};

// The character's age as an observable value, read afresh on every read.
QethGames::Utils::Value<int> Age(std::shared_ptr<const LifeTime> lifeTime);

} // namespace Velmora::Game
