#pragma once

#include "engine/math/Vec3.h"

namespace kiln
{

struct Mat4;

struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // The identity (0, 0, 0, 1).
    constexpr Quaternion() = default;
    constexpr Quaternion(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
    constexpr Quaternion(const Quaternion&) = default;
    Quaternion& operator=(const Quaternion&) = default;
    // Rotation of angle radians about the axis (normalised first).
    Quaternion(const Vec3& axis, float angle);

    void set(float xx, float yy, float zz, float ww)
    {
        x = xx;
        y = yy;
        z = zz;
        w = ww;
    }
    void set(const Vec3& axis, float angle);

    static const Quaternion& identity();
    static void createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst);
    // The rotation part of the matrix, as Mat4::decompose extracts it.
    static void createFromRotationMatrix(const Mat4& m, Quaternion* dst);

    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }
    bool isIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
    void conjugate()
    {
        x = -x;
        y = -y;
        z = -z;
    }
    // Unchanged when the squared length is exactly 1 or the length is below 1e-6.
    void normalize();
    // False (and unchanged) when the squared length is below 1e-6.
    bool inverse();
    // this = this × q (Hamilton product).
    void multiply(const Quaternion& q);
    Quaternion operator*(const Quaternion& q) const
    {
        Quaternion r(*this);
        r.multiply(q);
        return r;
    }
    constexpr bool operator==(const Quaternion& q) const
    {
        return x == q.x && y == q.y && z == q.z && w == q.w;
    }
    constexpr bool operator!=(const Quaternion& q) const { return !(*this == q); }

    static void lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);
    static void slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst);
};

} // namespace kiln
