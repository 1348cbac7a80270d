#pragma once

#include "engine/math/MathBase.h"

namespace kiln
{

struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    void set(float xx, float yy)
    {
        x = xx;
        y = yy;
    }

    float dot(const Vec2& v) const { return x * v.x + y * v.y; }
    float lengthSquared() const { return x * x + y * y; }
    float length() const;
    float distance(const Vec2& v) const;

    // Unchanged copy when the squared length is exactly 1 or the length is below the tolerance.
    Vec2 getNormalized() const;
    void normalize() { *this = getNormalized(); }

    // Each component within FLT_EPSILON, strictly.
    bool equals(const Vec2& v) const;
    // Each component within the variance, inclusive.
    bool equalsWithin(const Vec2& v, float variance) const;
    // The pivot plus the offset from the pivot rotated counter-clockwise by angle radians.
    Vec2 rotateAround(const Vec2& pivot, float angle) const;

    // Intersection of the lines AB and CD: the lines meet at A + S·(B − A) and C + T·(D − C).
    static bool lineIntersection(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d,
                                 float* s = nullptr, float* t = nullptr);

    constexpr Vec2 operator+(const Vec2& v) const { return {x + v.x, y + v.y}; }
    constexpr Vec2 operator-(const Vec2& v) const { return {x - v.x, y - v.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vec2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    constexpr bool operator!=(const Vec2& v) const { return !(*this == v); }

    static const Vec2 ZERO;
    static const Vec2 ONE;
};

inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ONE{1.0f, 1.0f};

inline constexpr Vec2 operator*(float s, const Vec2& v)
{
    return v * s;
}

struct Size
{
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr explicit Size(const Vec2& v) : width(v.x), height(v.y) {}

    void setSize(float w, float h)
    {
        width = w;
        height = h;
    }
    // Each dimension within FLT_EPSILON, strictly.
    bool equals(const Size& s) const;

    constexpr explicit operator Vec2() const { return {width, height}; }
    constexpr Size operator+(const Size& s) const { return {width + s.width, height + s.height}; }
    constexpr Size operator-(const Size& s) const { return {width - s.width, height - s.height}; }
    constexpr Size operator*(float a) const { return {width * a, height * a}; }
    constexpr Size operator/(float a) const { return {width / a, height / a}; }
    constexpr bool operator==(const Size& s) const { return width == s.width && height == s.height; }
    constexpr bool operator!=(const Size& s) const { return !(*this == s); }

    static const Size ZERO;
};

inline constexpr Size Size::ZERO{0.0f, 0.0f};

} // namespace kiln
