/*
 * Does date arithmetic on year, month and day indexes that start at 0, and runs the play-through
 * clock on top of it. The constructor normalizes both dates before it derives the day count, and
 * the moves that follow keep the current date valid. NextDay and AddMonths end by telling the
 * handlers, which therefore see the new date already in place.
 */
#include "game/Game/Calendar.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Velmora::Game
{

namespace
{

constexpr std::array<int, 12> kMonthLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int MonthSlot(int monthIndex)
{
    // The remainder keeps the sign of the dividend: -1 % 12 is -1, which becomes slot 11,
    // December.
    const int slot = monthIndex % 12;
    return slot < 0 ? slot + 12 : slot;
}

int MonthLength(int monthIndex, int yearIndex)
{
    const int slot = MonthSlot(monthIndex);
    return kMonthLengths[static_cast<std::size_t>(slot)] + (slot == 1 && IsLeapYear(yearIndex) ? 1 : 0);
}

int SaturatedYear(long long year)
{
    return static_cast<int>(
        std::clamp<long long>(year, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

long long DayNumber(const Date& date)
{
    const long long year = date.yearIndex;
    // From index 0 on, the year index equals the number of full years before it, so the divisions
    // count the leap days in them: index 4 gives 1460 + 1 = 1461.
    long long days = 365 * year + year / 4 - year / 100 + year / 400;
    const int month = MonthSlot(date.monthIndex);
    for (int i = 0; i < month; ++i)
        days += kMonthLengths[static_cast<std::size_t>(i)];
    // The leap day of the date's own year counts only from March on, when February lies wholly
    // behind.
    if (month >= 2 && IsLeapYear(date.yearIndex))
        days += 1;
    return days + date.dayIndex;
}

} // namespace

bool IsLeapYear(int yearIndex)
{
    // Widened before adding 1, so the largest index does not overflow. Index 1999 is year 2000, a
    // leap year; index 1899 is 1900, which is not.
    const long long year = static_cast<long long>(yearIndex) + 1;
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int GetDaysInMonth(const Date& date)
{
    return MonthLength(date.monthIndex, date.yearIndex);
}

int GetYearsBetween(const Date& earlier, const Date& later)
{
    long long years = static_cast<long long>(later.yearIndex) - earlier.yearIndex;
    // The last year is not complete until its anniversary: from year 10, month 5, day 3 to year
    // 12, month 5, day 2 gives 2 - 1 = 1.
    if (later.monthIndex < earlier.monthIndex ||
        (later.monthIndex == earlier.monthIndex && later.dayIndex < earlier.dayIndex))
        --years;
    return SaturatedYear(years);
}

Date GetNextDate(const Date& date)
{
    // Normalized first, so the step below starts from a real day even if the argument was out of
    // range.
    Date next = NormalizeDate(date);
    if (next.dayIndex + 1 >= MonthLength(next.monthIndex, next.yearIndex))
    {
        next.dayIndex = 0;
        if (next.monthIndex == 11)
        {
            next.monthIndex = 0;
            next.yearIndex = SaturatedYear(static_cast<long long>(next.yearIndex) + 1);
        }
        else
        {
            ++next.monthIndex;
        }
    }
    else
    {
        ++next.dayIndex;
    }
    return next;
}

long long GetDaysBetween(const Date& from, const Date& to)
{
    return DayNumber(to) - DayNumber(from);
}

bool IsLeapDay(const Date& date)
{
    return date.dayIndex == 28 && date.monthIndex == 1;
}

Date NormalizeDate(const Date& date)
{
    Date result = date;
    const long long month = date.monthIndex;
    long long carry = month / 12;
    long long slot = month % 12;
    // Division rounds toward zero, so a negative month needs a borrow: month -1 of year 5 has
    // carry 0 and slot -1, and becomes month 11 of year 4.
    if (slot < 0)
    {
        slot += 12;
        --carry;
    }
    result.monthIndex = static_cast<int>(slot);
    result.yearIndex = SaturatedYear(static_cast<long long>(date.yearIndex) + carry);
    // Clamped last, because the limit depends on the final month and year: day index 30 in
    // February of a common year becomes 27.
    result.dayIndex = std::clamp(date.dayIndex, 0, MonthLength(result.monthIndex, result.yearIndex) - 1);
    return result;
}

Calendar::Calendar(const Date& startDate, const Date& currentDate)
    : startDate_(NormalizeDate(startDate)), currentDate_(NormalizeDate(currentDate)),
      dayCount_(GetDaysBetween(startDate_, currentDate_))
{
}

void Calendar::NextDay()
{
    if (dayCount_ < std::numeric_limits<long long>::max())
        ++dayCount_;
    currentDate_ = GetNextDate(currentDate_);
    NotifyChanged();
}

void Calendar::AddMonths(int months)
{
    if (months < 0)
        months = 0;
    // The sum is widened against overflow. From month 10, 5 months more make 15: month 3 of the
    // next year.
    const long long total = static_cast<long long>(currentDate_.monthIndex) + months;
    Date moved = currentDate_;
    moved.monthIndex = static_cast<int>(total % 12);
    moved.yearIndex = SaturatedYear(static_cast<long long>(currentDate_.yearIndex) + total / 12);
    currentDate_ = NormalizeDate(moved);
    NotifyChanged();
}

bool Calendar::IsLastDayOfMonth() const
{
    return currentDate_.dayIndex + 1 == GetDaysInMonth(currentDate_);
}

int Calendar::GetElapsedYears() const
{
    return GetYearsBetween(startDate_, currentDate_);
}

void Calendar::NotifyChanged()
{
    handlers_.Notify([this](IDateHandler* handler) { handler->OnChanged(*this); });
}

} // namespace Velmora::Game
