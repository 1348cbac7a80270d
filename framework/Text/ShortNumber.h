#pragma once

#include <ostream>
#include <string_view>
#include <utility>

namespace QethGames::Text
{
// A number shortened with a magnitude suffix: 1050 becomes 1.05K.
struct ShortNumber
{
    int sign = 1;            // -1 for a negative value, 1 otherwise
    int integerPart = 0;     // digits before the point, after the suffix took its share
    int fraction = 0;        // digits after the point, as a number
    int fractionDigits = 0;  // how many digits the fraction is written with (leading zeros fill it up)
    std::string_view suffix; // points into the shared suffix buffer: valid until the next shortening
};

// The most fraction digits a short number carries (the fraction is a 32-bit number).
inline constexpr int MaxShortNumberFractionDigits = 9;

// For the position of a value's leading digit (0 for 1..9, 3 for 1000..9999) returns how many
// trailing digits the suffix stands for, and the suffix. The suffix view is overwritten by the next call.
std::pair<int, std::string_view> AbbreviateDigits(int digitPosition);

ShortNumber MakeShortNumber(long long value, int maxFractionDigits);
ShortNumber MakeShortNumber(double value, int maxFractionDigits);

void WriteNumber(std::ostream& stream, const ShortNumber& number);

// 10 to a non-negative power; a negative power gives 1, an integer result too large saturates.
template <class T> T PowerOfTen(int power);
template <> long long PowerOfTen<long long>(int power);
template <> double PowerOfTen<double>(int power);
} // namespace QethGames::Text
