/*
 * Derives the age from the calendar's elapsed years and keeps the remaining life as a bounded
 * number of months. Update, AddLife and AddLifeMonth all go through ChangeLife, which clamps and
 * then notifies. Calendar changes arrive in OnChanged and can lead to an age notification.
 */
#include "game/Game/LifeTime.h"
#include "game/Quantities/MakeValue.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Game
{

double LifeTime::SanitizeLife(double life)
{
    // Tested first because clamp would let a NaN through.
    if (std::isnan(life))
        return kDefaultLife;
    return std::clamp(life, -kLifeBound, kLifeBound);
}

// The age given is the present one, so the years already elapsed are taken off: age 30 after 5
// years stores 25, and GetAge adds the 5 back.
LifeTime::LifeTime(std::shared_ptr<Calendar> calendar, int age, LifeMonths life)
    : calendar_(std::move(calendar)),
      ageAtStart_(calendar_ ? SaturateToInt32(static_cast<long long>(age) - calendar_->GetElapsedYears())
                            : age),
      life_(SanitizeLife(Raw(life)))
{
    dateRegistration_ = HandlerRegistration<Calendar, IDateHandler>(calendar_, this, 0);
}

LifeTime::~LifeTime() = default;

int LifeTime::GetAge() const
{
    const long long elapsed = calendar_ ? calendar_->GetElapsedYears() : 0;
    return SaturateToInt32(static_cast<long long>(ageAtStart_) + elapsed);
}

LifeMonths LifeTime::GetLife() const
{
    return LifeMonths(life_);
}

int LifeTime::GetYearsLeft() const
{
    // A started year counts whole: 13 months give 2 years, while -6 months give 0.
    return TruncateToInt32(std::ceil(life_ / 12.0));
}

void LifeTime::ChangeLife(double months)
{
    if (!std::isfinite(months))
        return;
    life_ = std::clamp(life_ + months, -kLifeBound, kLifeBound);
    handlers_.Notify([this](ILifeHandler* handler) { handler->OnLifeChanged(*this); });
}

void LifeTime::Update(LifeMonths months)
{
    ChangeLife(-Raw(months));
}

void LifeTime::AddLife(int years)
{
    ChangeLife(static_cast<double>(static_cast<long long>(years) * 12));
}

void LifeTime::AddLifeMonth(int months)
{
    ChangeLife(static_cast<double>(months));
}

void LifeTime::OnChanged(const Calendar& calendar)
{
    const Date& current = calendar.GetCurrentDate();
    const Date& start = calendar.GetStartDate();
    // Only day and month are compared; the year plays no part.
    if (current.dayIndex != start.dayIndex || current.monthIndex != start.monthIndex)
        return;
    handlers_.Notify([this](ILifeHandler* handler) { handler->OnAgeChanged(*this); });
}

// The value shares ownership of the LifeTime, which must not be null because each read
// dereferences it unchecked.
QethGames::Utils::Value<int> Age(std::shared_ptr<const LifeTime> lifeTime)
{
    return Velmora::Game::MakeValue<int>([lifeTime]() { return lifeTime->GetAge(); });
}

} // namespace Velmora::Game
