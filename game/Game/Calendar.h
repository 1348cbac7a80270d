#pragma once

#include "base/Date.h"
#include "base/HandlerList.h"

namespace Velmora::Game
{

class Calendar;

class IDateHandler
{
public:
    virtual ~IDateHandler() = default;
    virtual void OnChanged(const Calendar&) {}
};

// Gregorian rule applied to the year index plus 1.
bool IsLeapYear(int yearIndex);
// Length of the date's month in the date's year; a month index outside 0-11 is taken modulo 12.
int GetDaysInMonth(const Date& date);
// Whole years from earlier to later.
int GetYearsBetween(const Date& earlier, const Date& later);
Date GetNextDate(const Date& date);
// Day number of to minus day number of from.
long long GetDaysBetween(const Date& from, const Date& to);
bool IsLeapDay(const Date& date);
// The date moved into its month: month index into 0-11 (years carried), day index into the month.
Date NormalizeDate(const Date& date);

// The clock of one play-through.
class Calendar
{
public:
    // Dates outside their month (a damaged save) are moved to the nearest valid day.
    Calendar(const Date& startDate, const Date& currentDate);

    Calendar(const Calendar&) = delete;
    Calendar& operator=(const Calendar&) = delete;

    void NextDay();
    // Adds whole months (negative counts are ignored); the day index is clamped to the new month.
    void AddMonths(int months);

    bool IsLastDayOfMonth() const;
    int GetElapsedYears() const;
    long long GetDayCount() const { return dayCount_; }
    const Date& GetStartDate() const { return startDate_; }
    const Date& GetCurrentDate() const { return currentDate_; }

    void AddHandler(IDateHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IDateHandler* handler) { handlers_.Remove(handler); }
    const HandlerList<IDateHandler>& GetHandlers() const { return handlers_; }

private:
    void NotifyChanged();

    HandlerList<IDateHandler> handlers_;
    Date startDate_;
    Date currentDate_;
    long long dayCount_ = 0;
};

} // namespace Velmora::Game
