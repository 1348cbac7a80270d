/*
 * Checks the date arithmetic and the calendar built on it. Dates are written as day, month and
 * year indexes that all count from zero, so {28, 1, 2023} is February 29, 2024, and the leap year
 * rule applies to the index plus one. A calendar takes a start date and a current date, moves the
 * current one by days or months, counts the days lived and tells its handlers after a move.
 * Several tests compare the calendar with the free date functions, which must agree with it.
 */
#include "game/Game/Calendar.h"

#include <gtest/gtest.h>

#include <vector>

namespace Velmora::Game
{
namespace
{

class RecordingDateHandler : public IDateHandler
{
public:
    // Stores the date as it is during the call, since the calendar moves on afterwards.
    void OnChanged(const Calendar& calendar) override { dates.push_back(calendar.GetCurrentDate()); }
    std::vector<Date> dates;
};

struct NextDayCase
{
    Date from;
    Date to;
};

TEST(CalendarTest, NextDayFollowsMonthLengthsAndLeapYears)
{
    const std::vector<NextDayCase> cases{
        {{30, 11, 2023}, {0, 0, 2024}}, // New Year
        {{27, 1, 2023}, {28, 1, 2023}}, // 2024 is a leap year
        {{27, 1, 2022}, {0, 2, 2022}},  // 2023 is not
        {{28, 1, 1999}, {0, 2, 1999}},  // February 29, 2000
        {{27, 1, 1999}, {28, 1, 1999}}, // 2000: divisible by 400
        {{27, 1, 1899}, {0, 2, 1899}},  // 1900: divisible by 100 only
        {{27, 1, 2000}, {0, 2, 2000}},  // 2001
        {{29, 3, 2023}, {0, 4, 2023}},  // April 30
        {{29, 4, 2023}, {30, 4, 2023}}, // May 30
        {{9, 2, 2023}, {10, 2, 2023}},
    };
    for (const NextDayCase& c : cases)
    {
        // Start and current date are the same, so the day counter begins at 0 and must be 1 after
        // one step.
        Calendar calendar(c.from, c.from);
        calendar.NextDay();
        EXPECT_EQ(calendar.GetCurrentDate(), c.to)
            << c.from.dayIndex << "/" << c.from.monthIndex << "/" << c.from.yearIndex;
        EXPECT_EQ(calendar.GetDayCount(), 1);
        EXPECT_EQ(GetNextDate(c.from), c.to);
    }
}

TEST(CalendarTest, MonthLengthsOfEveryMonth)
{
    const int common[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 0; month < 12; ++month)
    {
        EXPECT_EQ(GetDaysInMonth({0, month, 2022}), common[month]) << month;
        EXPECT_EQ(GetDaysInMonth({0, month, 2023}), month == 1 ? 29 : common[month]) << month;
    }
    // Index 1999 is the year 2000, a leap year because 400 divides it; index 1899 is 1900, which
    // 100 divides but 400 does not.
    EXPECT_TRUE(IsLeapYear(1999));
    EXPECT_FALSE(IsLeapYear(1899));
    EXPECT_FALSE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2023));
}

TEST(CalendarTest, LastDayOfMonth)
{
    EXPECT_TRUE(Calendar({0, 0, 0}, {29, 3, 2023}).IsLastDayOfMonth());
    EXPECT_TRUE(Calendar({0, 0, 0}, {28, 1, 2023}).IsLastDayOfMonth());
    EXPECT_FALSE(Calendar({0, 0, 0}, {27, 1, 2023}).IsLastDayOfMonth());
    EXPECT_FALSE(Calendar({0, 0, 0}, {28, 3, 2023}).IsLastDayOfMonth());
    EXPECT_TRUE(Calendar({0, 0, 0}, {30, 11, 2023}).IsLastDayOfMonth());
}

// January and February together have 31 + 29 = 60 days in the leap year at index 2023 and 31 + 28
// = 59 the year before. The result is negative when the second date is the earlier one.
TEST(CalendarTest, DaysAndYearsBetween)
{
    EXPECT_EQ(GetDaysBetween({0, 0, 2023}, {0, 2, 2023}), 60);
    EXPECT_EQ(GetDaysBetween({0, 0, 2022}, {0, 2, 2022}), 59);
    EXPECT_EQ(GetDaysBetween({5, 5, 2022}, {5, 5, 2022}), 0);
    EXPECT_EQ(GetDaysBetween({0, 2, 2022}, {0, 0, 2022}), -59);
    EXPECT_EQ(GetDaysBetween({0, 0, 2023}, {0, 0, 2024}), 366);

    // Years count when the anniversary is reached: one day before it, ten years on, the answer is
    // still 9, and on the day itself 10.
    const Date start{10, 5, 2020};
    EXPECT_EQ(Calendar(start, {9, 5, 2030}).GetElapsedYears(), 9);
    EXPECT_EQ(Calendar(start, {10, 5, 2030}).GetElapsedYears(), 10);
    EXPECT_EQ(Calendar(start, {0, 4, 2030}).GetElapsedYears(), 9);
    EXPECT_EQ(GetYearsBetween(start, {0, 6, 2030}), 10);
}

// The counter is worked out from the two dates at construction, so a loaded game goes on from its
// true age in days.
TEST(CalendarTest, DayCounterStartsAtTheDaysLived)
{
    EXPECT_EQ(Calendar({3, 4, 2020}, {3, 4, 2020}).GetDayCount(), 0);
    EXPECT_EQ(Calendar({0, 0, 2023}, {0, 2, 2023}).GetDayCount(), 60);
}

// The span crosses February 29, 2024, so stepping day by day and calculating directly would drift
// apart if either one missed it.
TEST(CalendarTest, CountingDayByDayMatchesDaysBetween)
{
    const Date start{14, 6, 2021};
    Calendar calendar(start, start);
    for (int i = 0; i < 1500; ++i)
        calendar.NextDay();
    EXPECT_EQ(GetDaysBetween(start, calendar.GetCurrentDate()), 1500);
    EXPECT_EQ(calendar.GetDayCount(), 1500);
}

TEST(CalendarTest, AddMonthsKeepsTheDayAndCarriesYears)
{
    Calendar five({0, 0, 0}, {14, 3, 2020});
    five.AddMonths(60);
    EXPECT_EQ(five.GetCurrentDate(), (Date{14, 3, 2025}));

    Calendar december({0, 0, 0}, {4, 11, 2020});
    december.AddMonths(1);
    EXPECT_EQ(december.GetCurrentDate(), (Date{4, 0, 2021}));

    Calendar january({0, 0, 0}, {4, 0, 2020});
    const long long before = january.GetDayCount();
    january.AddMonths(12);
    EXPECT_EQ(january.GetCurrentDate(), (Date{4, 0, 2021}));
    // Moving by months changes the date but not the number of days lived.
    EXPECT_EQ(january.GetDayCount(), before);
}

TEST(CalendarTest, AddMonthsClampsTheDayIntoAShorterMonth)
{
    // February 29 moved into a common year, and day 31 moved into April: the month end must stay
    // reachable so the monthly steps keep running.
    Calendar leap({0, 0, 0}, {28, 1, 2023});
    leap.AddMonths(12);
    EXPECT_EQ(leap.GetCurrentDate(), (Date{27, 1, 2024}));
    EXPECT_TRUE(leap.IsLastDayOfMonth());

    Calendar march({0, 0, 0}, {30, 2, 2023});
    march.AddMonths(1);
    EXPECT_EQ(march.GetCurrentDate(), (Date{29, 3, 2023}));
    EXPECT_TRUE(march.IsLastDayOfMonth());
    // The original day 31 is not remembered: from April 30 the next day is May 1.
    march.NextDay();
    EXPECT_EQ(march.GetCurrentDate(), (Date{0, 4, 2023}));
}

// A month outside 0 to 11 is carried into the year, so month 14 of 2023 becomes month 2 of 2024
// and month -1 becomes month 11 of the year before. The day is then held inside the resulting
// month: day 30 in February of index 2022 becomes 27.
TEST(CalendarTest, DamagedDatesAreClampedOnConstruction)
{
    struct Case
    {
        Date stored;
        Date expected;
    };
    const std::vector<Case> cases{
        {{40, 3, 2023}, {29, 3, 2023}}, {{-5, 3, 2023}, {0, 3, 2023}},  {{2, 14, 2023}, {2, 2, 2024}},
        {{2, -1, 2023}, {2, 11, 2022}}, {{30, 1, 2022}, {27, 1, 2022}},
    };
    for (const Case& c : cases)
    {
        Calendar calendar(c.stored, c.stored);
        EXPECT_EQ(calendar.GetCurrentDate(), c.expected);
        EXPECT_EQ(calendar.GetStartDate(), c.expected);
        EXPECT_EQ(calendar.GetDayCount(), 0);
    }
    // A month end is found within a month of days.
    Calendar damaged({0, 0, 2023}, {45, 7, 2023});
    int steps = 0;
    // The limit of 40 steps makes the test fail instead of running for ever if a month end can't
    // be reached.
    while (!damaged.IsLastDayOfMonth() && steps < 40)
    {
        damaged.NextDay();
        ++steps;
    }
    EXPECT_TRUE(damaged.IsLastDayOfMonth());
}

TEST(CalendarTest, LeapDay)
{
    EXPECT_TRUE(IsLeapDay({28, 1, 2023}));
    EXPECT_FALSE(IsLeapDay({28, 2, 2023}));
    EXPECT_FALSE(IsLeapDay({27, 1, 2023}));
    EXPECT_EQ(GetNextDate({28, 1, 2023}), (Date{0, 2, 2023}));
}

TEST(CalendarTest, DateHandlersHearEveryChange)
{
    Calendar calendar({0, 0, 2022}, {29, 0, 2022});
    RecordingDateHandler first;
    RecordingDateHandler second;
    calendar.AddHandler(&first);
    calendar.AddHandler(&second);
    calendar.NextDay();
    // January 31 plus one month is February 28. Month and day both change, but the handlers are
    // called once, with the final date.
    calendar.AddMonths(1);
    ASSERT_EQ(first.dates.size(), 2U);
    EXPECT_EQ(first.dates[0], (Date{30, 0, 2022}));
    EXPECT_EQ(first.dates[1], (Date{27, 1, 2022}));
    EXPECT_EQ(second.dates, first.dates);
    calendar.RemoveHandler(&first);
    calendar.NextDay();
    EXPECT_EQ(first.dates.size(), 2U);
    EXPECT_EQ(second.dates.size(), 3U);
}

} // namespace
} // namespace Velmora::Game
