#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace kiln
{

// Floating point to an integer type: truncation toward zero, saturating at the type's bounds; NaN gives 0.
template <typename T> constexpr T saturatingCast(double v)
{
    static_assert(std::is_integral_v<T>);
    if (std::isnan(v))
        return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    // 2^N exactly: the first value above the type's maximum.
    constexpr double hiExclusive = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (v <= lo)
        return std::numeric_limits<T>::min();
    if (v >= hiExclusive)
        return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

} // namespace kiln
