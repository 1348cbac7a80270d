/*
 * Builds its directions and turns from cross products and axis-angle rotations. A rotation goes
 * from axis and angle to a quaternion, then to a matrix that is applied to the vector, and a
 * helper axis passed as zero is replaced by a computed perpendicular.
 */
#include "extensions/particle3d/PUMath.h"

#include <cmath>

#include "engine/math/Mat4.h"
#include "extensions/particle3d/PURandom.h"

namespace kiln
{

namespace
{

constexpr float kTwoPi = 6.2831853f;
constexpr float kPi = 3.14159265f;

} // namespace

Vec3 puPerpendicular(const Vec3& v)
{
    Vec3 result = puCross(v, Vec3(1.0f, 0.0f, 0.0f));
    // A v along x has no cross product with x, so y is tried instead.
    if (result.lengthSquared() < 1e-12f)
        result = puCross(v, Vec3(0.0f, 1.0f, 0.0f));
    result.normalize();
    return result;
}

Vec3 puRotateAbout(const Vec3& v, const Vec3& axis, float angle)
{
    Quaternion rotation;
    Quaternion::createFromAxisAngle(puNormalised(axis), angle, &rotation);
    return puRotate(rotation, v);
}

Vec3 puRotate(const Quaternion& q, const Vec3& v)
{
    Mat4 matrix;
    Mat4::createRotation(q, &matrix);
    Vec3 result;
    matrix.transformVector(v, &result);
    return result;
}

Vec3 puRandomDeviant(const Vec3& direction, const Vec3& up, float angle)
{
    const Vec3 start = puIsZero(up) ? puPerpendicular(direction) : up;
    // Spinning the start vector picks the azimuth; tilting the direction about the spun vector
    // then sets the cone angle.
    const Vec3 turnedUp = puRotateAbout(start, direction, PURandom::uniform() * kTwoPi);
    return puRotateAbout(direction, turnedUp, angle);
}

Quaternion puRotationTo(const Vec3& from, const Vec3& to, const Vec3& fallbackAxis)
{
    const Vec3 v0 = puNormalised(from);
    const Vec3 v1 = puNormalised(to);
    const float d = v0.dot(v1);
    if (d >= 1.0f)
        return Quaternion::identity();
    // For nearly opposite directions the cross product gives no axis and s below would approach 0.
    if (d < 1e-6f - 1.0f)
    {
        const Vec3 axis = puIsZero(fallbackAxis) ? puPerpendicular(v0) : puNormalised(fallbackAxis);
        Quaternion half;
        Quaternion::createFromAxisAngle(axis, kPi, &half);
        return half;
    }
    // At 90 degrees d is 0, s is 1.414 and w is 0.707, the cosine of 45 degrees.
    const float s = std::sqrt((1.0f + d) * 2.0f);
    const Vec3 c = puCross(v0, v1) * (1.0f / s);
    Quaternion result(c.x, c.y, c.z, s * 0.5f);
    result.normalize();
    return result;
}

} // namespace kiln
