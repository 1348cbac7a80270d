/*
 * Compares two Value trees for tests, descending into vectors and maps, so that a failed
 * comparison means different content and not different storage.
 */
#pragma once

#include <cmath>
#include <cstddef>

#include "engine/base/Value.h"

namespace kiln::testing
{

// Structural equality with the kind word compared exactly; NaN equals NaN.
inline bool sameValue(const Value& a, const Value& b)
{
    if (a.getType() != b.getType())
        return false;
    // The whole type words already match here, so the mask only selects how to compare.
    switch (a.getType() & Value::KindMask)
    {
    case Value::Double:
        return (std::isnan(a.asDouble()) && std::isnan(b.asDouble())) || a.asDouble() == b.asDouble();
    case Value::Vector:
    {
        const ValueVector& x = a.asValueVector();
        const ValueVector& y = b.asValueVector();
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!sameValue(x[i], y[i]))
                return false;
        return true;
    }
    case Value::Map:
    {
        const ValueMap& x = a.asValueMap();
        const ValueMap& y = b.asValueMap();
        // With equal sizes and unique keys, looking up the keys of one map in the other is enough.
        if (x.size() != y.size())
            return false;
        for (const auto& [key, value] : x)
        {
            const auto found = y.find(key);
            if (found == y.end() || !sameValue(value, found->second))
                return false;
        }
        return true;
    }
    // Kinds without a case of their own are compared by their string form, after the type check
    // has told them apart.
    default:
        return a.asString() == b.asString();
    }
}

} // namespace kiln::testing
