#pragma once

// Checked conversions of the values armature files hold: numbers out of range saturate, NaN reads as 0,
// integer texts are read like atoi reads them (leading blanks, sign, digits) but without overflow.

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace kilnstudio::armature_values
{

inline float toFloat(double value)
{
    if (std::isnan(value))
        return 0.0f;
    return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

inline std::int32_t toInt(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<std::int32_t>(
        std::clamp(std::trunc(value), static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

inline std::int32_t toInt(long long value)
{
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// The integer a decimal text starts with; 0 for null or a text without digits.
inline std::int32_t parseInt(const char* text)
{
    if (text == nullptr)
        return 0;
    return toInt(std::strtoll(text, nullptr, 10));
}

} // namespace kilnstudio::armature_values
