#pragma once

#include <cfloat>

namespace kiln
{

// Smallest length or determinant treated as non-zero.
inline constexpr float MATH_TOLERANCE = 2e-37f;
// Guard of quaternion normalisation and inversion, axis normalisation and the perspective angle.
inline constexpr float MATH_EPSILON = 1e-6f;
// Equality tolerance of Vec2::equals and Rect::equals.
inline constexpr float MATH_FLOAT_EQUALITY = FLT_EPSILON;

} // namespace kiln
