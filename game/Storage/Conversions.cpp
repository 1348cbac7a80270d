/*
 * Reads loosely typed stored values as integers, choosing the conversion by the stored kind and
 * returning nothing where none applies, so that callers can tell a missing number from a zero.
 */
#include "game/Storage/Conversions.h"

#include <cmath>
#include <limits>

namespace Velmora::Utils
{
namespace
{

// Truncates toward zero, saturating at the bounds; NaN has no integer value.
template <class Int> std::optional<Int> Truncate(double number)
{
    if (std::isnan(number))
        return std::nullopt;
    constexpr Int lowest = std::numeric_limits<Int>::min();
    constexpr Int highest = std::numeric_limits<Int>::max();
    // For 64 bits the highest value rounds up to 2^63 as a double, which the type cannot hold.
    // Comparing with >= catches that value too, so the cast below sees only numbers in range; -2.9
    // gives -2.
    if (number >= static_cast<double>(highest))
        return highest;
    if (number <= static_cast<double>(lowest))
        return lowest;
    return static_cast<Int>(number);
}

} // namespace

std::optional<int> ToOptionalInt(const kiln::Value& value)
{
    switch (value.getType())
    {
    case kiln::Value::Int32Word:
    case kiln::Value::String:
        return value.asInt();
    case kiln::Value::Float:
    case kiln::Value::Double:
        return Truncate<int>(value.asDouble());
    case kiln::Value::Bool:
        return value.asBool() ? 1 : 0;
    default:
        return std::nullopt;
    }
}

std::optional<long long> ToOptionalInt64(const kiln::Value& value)
{
    switch (value.getType())
    {
    case kiln::Value::Int32Word:
    case kiln::Value::String:
        return static_cast<long long>(value.asInt());
    // Accepted only here; the 32-bit conversion returns nothing rather than narrowing.
    case kiln::Value::Int64Word:
        return value.asInt64();
    case kiln::Value::Float:
    case kiln::Value::Double:
        return Truncate<long long>(value.asDouble());
    case kiln::Value::Bool:
        return value.asBool() ? 1LL : 0LL;
    default:
        return std::nullopt;
    }
}

} // namespace Velmora::Utils
