#pragma once

#include "engine/base/Value.h"

#include <optional>

namespace Velmora::Utils
{

// A stored value as a signed 32-bit integer: 32-bit integers and texts through the value's integer
// conversion, floats and doubles truncated toward zero (saturated at the bounds; NaN gives nothing),
// booleans as 0 or 1. Nothing for empty values, containers and the unsigned and 64-bit integer kinds.
[[nodiscard]] std::optional<int> ToOptionalInt(const kiln::Value& value);

// As ToOptionalInt with a 64-bit result; signed 64-bit integers (how the property-list reader keeps
// integers outside 32 bits) are accepted as stored.
[[nodiscard]] std::optional<long long> ToOptionalInt64(const kiln::Value& value);

} // namespace Velmora::Utils
