#pragma once

#include <compare>

namespace Velmora
{

// A game date: day of month from 0, month 0 (January) to 11, and the Gregorian year minus 1.
struct Date
{
    int dayIndex = 0;
    int monthIndex = 0;
    int yearIndex = 0;

    friend constexpr bool operator==(const Date&, const Date&) = default;

    // Chronological order: year, then month, then day.
    friend constexpr std::strong_ordering operator<=>(const Date& left, const Date& right)
    {
        if (const auto order = left.yearIndex <=> right.yearIndex; order != 0)
            return order;
        if (const auto order = left.monthIndex <=> right.monthIndex; order != 0)
            return order;
        return left.dayIndex <=> right.dayIndex;
    }
};

} // namespace Velmora
