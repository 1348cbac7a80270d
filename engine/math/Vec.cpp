/*
 * Holds the out-of-line arithmetic of the vector, size and rectangle types: lengths,
 * normalisation, tolerant comparison, rotation, line intersection and clamping. The distance
 * methods subtract and then take length, and Rect::equals reuses Vec2::equals for both of its
 * halves. Functions with a dst pointer finish their reads before writing, so dst may be an
 * operand.
 */
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

#include <algorithm>
#include <cmath>

namespace kiln
{

float Vec2::length() const
{
    return std::sqrt(x * x + y * y);
}

float Vec2::distance(const Vec2& v) const
{
    return (*this - v).length();
}

Vec2 Vec2::getNormalized() const
{
    const float n = x * x + y * y;
    if (n == 1.0f)
        return *this;
    const float len = std::sqrt(n);
    // This catches the zero vector and also tiny ones: components of 1e-30 have squares that
    // underflow to 0, so they come back unscaled instead of being divided by 0.
    if (len < MATH_TOLERANCE)
        return *this;
    const float inv = 1.0f / len;
    return {x * inv, y * inv};
}

bool Vec2::equals(const Vec2& v) const
{
    // The tolerance is absolute. Floats from 1 upwards lie at least FLT_EPSILON apart, so between
    // such values the strict test amounts to exact equality.
    return std::fabs(x - v.x) < MATH_FLOAT_EQUALITY && std::fabs(y - v.y) < MATH_FLOAT_EQUALITY;
}

bool Vec2::equalsWithin(const Vec2& v, float variance) const
{
    return std::fabs(x - v.x) <= variance && std::fabs(y - v.y) <= variance;
}

Vec2 Vec2::rotateAround(const Vec2& pivot, float angle) const
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float dx = x - pivot.x;
    const float dy = y - pivot.y;
    // For (2, 1) around (1, 1) by a quarter turn, dx = 1 and dy = 0 give (1, 2).
    return {pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
}

bool Vec2::lineIntersection(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, float* s, float* t)
{
    // A line needs two distinct points; on this and the parallel case below, s and t are left
    // untouched.
    if ((a.x == b.x && a.y == b.y) || (c.x == d.x && c.y == d.y))
        return false;
    const float denominator = (d.y - c.y) * (b.x - a.x) - (d.x - c.x) * (b.y - a.y);
    if (denominator == 0.0f)
        return false;
    // s and t are not limited to 0..1, so a segment test must check both ranges. A(0, 0), B(2, 0),
    // C(1, -1), D(1, 1) give a denominator of 4 and s = t = 0.5, the point (1, 0).
    if (s != nullptr)
        *s = ((a.y - c.y) * (d.x - c.x) - (d.y - c.y) * (a.x - c.x)) / denominator;
    if (t != nullptr)
        *t = ((a.y - c.y) * (b.x - a.x) - (b.y - a.y) * (a.x - c.x)) / denominator;
    return true;
}

bool Size::equals(const Size& s) const
{
    return std::fabs(width - s.width) < MATH_FLOAT_EQUALITY &&
           std::fabs(height - s.height) < MATH_FLOAT_EQUALITY;
}

void Vec3::cross(const Vec3& a, const Vec3& b, Vec3* dst)
{
    const float x = a.y * b.z - a.z * b.y;
    const float y = a.z * b.x - a.x * b.z;
    const float z = a.x * b.y - a.y * b.x;
    dst->set(x, y, z);
}

void Vec3::cross(const Vec3& v)
{
    // Passing this as operand and target works because the static version computes into locals
    // first.
    cross(*this, v, this);
}

float Vec3::length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

float Vec3::distance(const Vec3& v) const
{
    return (*this - v).length();
}

void Vec3::subtract(const Vec3& a, const Vec3& b, Vec3* dst)
{
    dst->set(a.x - b.x, a.y - b.y, a.z - b.z);
}

void Vec3::normalize()
{
    const float n = x * x + y * y + z * z;
    if (n == 1.0f)
        return;
    const float len = std::sqrt(n);
    if (len < MATH_TOLERANCE)
        return;
    const float inv = 1.0f / len;
    x *= inv;
    y *= inv;
    z *= inv;
}

void Vec4::clamp(const Vec4& min, const Vec4& max)
{
    // The upper bound is applied last, so it wins if min exceeds max.
    x = std::min(std::max(x, min.x), max.x);
    y = std::min(std::max(y, min.y), max.y);
    z = std::min(std::max(z, min.z), max.z);
    w = std::min(std::max(w, min.w), max.w);
}

bool Rect::equals(const Rect& r) const
{
    return origin.equals(r.origin) && Vec2(size).equals(Vec2(r.size));
}

} // namespace kiln
