#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

namespace kiln
{

// Component-wise product.
constexpr Vec3 puMultiply(const Vec3& a, const Vec3& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

constexpr bool puIsZero(const Vec3& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

inline Vec3 puNormalised(Vec3 v)
{
    v.normalize();
    return v;
}

inline Vec3 puCross(const Vec3& a, const Vec3& b)
{
    Vec3 result;
    Vec3::cross(a, b, &result);
    return result;
}

// The perpendicular of v: normalise(v × x), or normalise(v × y) when the first is (almost) zero.
Vec3 puPerpendicular(const Vec3& v);
// A random direction on the cone of half-angle `angle` (radians) around `direction`, at a random azimuth
// about it; `up` is a perpendicular of the direction (found when zero).
Vec3 puRandomDeviant(const Vec3& direction, const Vec3& up, float angle);
// The rotation matrix of a rotation by `angle` radians about `axis`, applied to v.
Vec3 puRotateAbout(const Vec3& v, const Vec3& axis, float angle);
// The shortest-arc rotation from one direction to another (a half turn about the fallback axis, or a
// perpendicular when it is zero, for opposite ones).
Quaternion puRotationTo(const Vec3& from, const Vec3& to, const Vec3& fallbackAxis = Vec3());
// v turned by q.
Vec3 puRotate(const Quaternion& q, const Vec3& v);

} // namespace kiln
