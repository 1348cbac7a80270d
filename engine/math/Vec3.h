/*
 * Provides a three-component float vector with value operators, in-place operators and
 * pointer-output functions. Simple arithmetic is inline, and the value operators are constexpr so
 * that they can form compile-time constants. getNormalized works by running normalize on a copy,
 * so both share the same handling of very short vectors. The comparison operators are exact, with
 * no tolerance.
 */
#pragma once

#include "engine/math/MathBase.h"

namespace kiln
{

struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}

    void set(float xx, float yy, float zz)
    {
        x = xx;
        y = yy;
        z = zz;
    }

    float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    static float dot(const Vec3& a, const Vec3& b) { return a.dot(b); }
    // dst = a × b (dst may be a or b).
    static void cross(const Vec3& a, const Vec3& b, Vec3* dst);
    // this = this × v.
    void cross(const Vec3& v);
    // Avoids the square root; comparing squared lengths orders vectors the same way as comparing
    // lengths, unless the squares overflow or underflow.
    float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const;
    float distance(const Vec3& v) const;
    // dst = a − b.
    static void subtract(const Vec3& a, const Vec3& b, Vec3* dst);
    // In place; unchanged when the squared length is exactly 1 or the length is below the tolerance.
    void normalize();
    Vec3 getNormalized() const
    {
        Vec3 v(*this);
        v.normalize();
        return v;
    }

    constexpr Vec3 operator+(const Vec3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr Vec3 operator-(const Vec3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // There is no check for zero: with IEEE floats a zero divisor yields infinities, or NaN for
    // components that are zero.
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& v)
    {
        // Each component reads only its own counterpart, so v may be this same vector, which then
        // doubles.
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vec3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    constexpr bool operator!=(const Vec3& v) const { return !(*this == v); }

    // The constants are declared here and defined after the struct, because a constexpr member of
    // type Vec3 needs the complete type.
    static const Vec3 ZERO;
    static const Vec3 ONE;
    static const Vec3 UNIT_X;
    static const Vec3 UNIT_Y;
    static const Vec3 UNIT_Z;
};

inline constexpr Vec3 Vec3::ZERO{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::ONE{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 Vec3::UNIT_X{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::UNIT_Y{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Vec3::UNIT_Z{0.0f, 0.0f, 1.0f};

// A member operator can only take the vector on the left; this overload allows 2.0f * v as well.
inline constexpr Vec3 operator*(float s, const Vec3& v)
{
    return v * s;
}

} // namespace kiln
