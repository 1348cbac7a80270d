/*
 * Provides a plain four-component float vector whose default is all zeros, w included. The named
 * methods change the vector in place and return nothing, so they cannot be chained, while the
 * operators return new values and leave their operands alone. Comparison is exact.
 */
#pragma once

#include "engine/math/MathBase.h"

namespace kiln
{

struct Vec4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vec4() = default;
    constexpr Vec4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
    constexpr Vec4(const Vec4&) = default;
    Vec4& operator=(const Vec4&) = default;

    void set(float xx, float yy, float zz, float ww)
    {
        x = xx;
        y = yy;
        z = zz;
        w = ww;
    }
    void add(const Vec4& v)
    {
        // Components are handled independently, so passing the vector itself simply doubles it;
        // subtract with itself gives zeros for finite values.
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
    }
    void subtract(const Vec4& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        w -= v.w;
    }
    void scale(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
    }
    // Each component raised to the minimum's, then lowered to the maximum's.
    void clamp(const Vec4& min, const Vec4& max);
    // w counts like the other three components: (1, 0, 0, 1) dotted with itself gives 2.
    float dot(const Vec4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }

    constexpr Vec4 operator+(const Vec4& v) const { return {x + v.x, y + v.y, z + v.z, w + v.w}; }
    constexpr Vec4 operator-(const Vec4& v) const { return {x - v.x, y - v.y, z - v.z, w - v.w}; }
    constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    // Exact float comparison, so a vector holding NaN is not even equal to itself.
    constexpr bool operator==(const Vec4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    constexpr bool operator!=(const Vec4& v) const { return !(*this == v); }
};

} // namespace kiln
