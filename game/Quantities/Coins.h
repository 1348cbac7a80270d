#pragma once

#include "framework/Utils/Number.h"
#include "game/Quantities/NumberTags.h"

#include <cmath>
#include <limits>

namespace Velmora
{

using Coins = QethGames::Utils::Number<long long, Details::CoinsTag>;
using LifeMonths = QethGames::Utils::Number<double, Details::LifeTag>;
using HealthPoints = QethGames::Utils::Number<double, Details::ParameterTag<Parameter::Type::Health>>;
using HappinessPoints = QethGames::Utils::Number<double, Details::ParameterTag<Parameter::Type::Happiness>>;

// The plain values of the tagged numbers.
inline long long RawCoins(Coins coins)
{
    return coins.Get();
}
template <class T, class Tag> inline T Raw(QethGames::Utils::Number<T, Tag> number)
{
    return number.Get();
}

// A double truncated toward zero to a 64-bit count: saturates at the bounds, NaN gives 0.
inline long long TruncateToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exact in double; every double below it truncates into range.
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<long long>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

// A double truncated toward zero to a 32-bit count: saturates at the bounds, NaN gives 0.
inline int TruncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// A 64-bit count narrowed to 32 bits with saturation.
inline int SaturateToInt32(long long value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Sum and product of 64-bit counts that saturate instead of wrapping.
inline long long SaturatingAdd(long long left, long long right)
{
    long long result = 0;
    if (__builtin_add_overflow(left, right, &result))
        return right > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
    return result;
}

inline int SaturatingAdd(int left, int right)
{
    return SaturateToInt32(static_cast<long long>(left) + static_cast<long long>(right));
}

// Unsigned counts (timestamps, day counts) stop at the largest value.
inline unsigned long long SaturatingAdd(unsigned long long left, unsigned long long right)
{
    unsigned long long result = 0;
    if (__builtin_add_overflow(left, right, &result))
        return std::numeric_limits<unsigned long long>::max();
    return result;
}

} // namespace Velmora
