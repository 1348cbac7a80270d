/*
 * Builds, normalises, inverts, multiplies and blends quaternions whose scalar part is w. The
 * axis-angle constructor goes through set to createFromAxisAngle, and the matrix form leaves its
 * work to Mat4. slerp relies on unit-length inputs, while lerp does not keep unit length, so its
 * result needs normalize before it serves as a rotation. Both blends write through dst, which may
 * be one of the inputs.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/Mat4.h"

#include <cmath>

namespace kiln
{

Quaternion::Quaternion(const Vec3& axis, float angle)
{
    set(axis, angle);
}

void Quaternion::set(const Vec3& axis, float angle)
{
    createFromAxisAngle(axis, angle, this);
}

const Quaternion& Quaternion::identity()
{
    static const Quaternion value(0.0f, 0.0f, 0.0f, 1.0f);
    return value;
}

void Quaternion::createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst)
{
    // A rotation is stored by the sine and cosine of half its angle: axis (0, 0, 2) with angle pi
    // is scaled to (0, 0, 1) and gives (0, 0, 1, 0) up to rounding.
    const float halfAngle = angle * 0.5f;
    const float s = std::sin(halfAngle);
    Vec3 n(axis);
    n.normalize();
    dst->x = n.x * s;
    dst->y = n.y * s;
    dst->z = n.z * s;
    dst->w = std::cos(halfAngle);
}

void Quaternion::createFromRotationMatrix(const Mat4& m, Quaternion* dst)
{
    m.getRotation(dst);
}

void Quaternion::normalize()
{
    const float n = x * x + y * y + z * z + w * w;
    if (n == 1.0f)
        return;
    const float len = std::sqrt(n);
    if (len < MATH_EPSILON)
        return;
    const float inv = 1.0f / len;
    x *= inv;
    y *= inv;
    z *= inv;
    w *= inv;
}

bool Quaternion::inverse()
{
    const float n = x * x + y * y + z * z + w * w;
    if (n == 1.0f)
    {
        // At unit length the conjugate already is the inverse, so no division is needed.
        conjugate();
        return true;
    }
    // Also refuses a NaN length.
    if (!(n >= MATH_EPSILON))
        return false;
    // The conjugate over the squared length: (0, 0, 0, 2) has n = 4 and becomes (0, 0, 0, 0.5).
    const float inv = 1.0f / n;
    x = -x * inv;
    y = -y * inv;
    z = -z * inv;
    w = w * inv;
    return true;
}

void Quaternion::multiply(const Quaternion& q)
{
    // All four results are computed before one is stored, so q may be this same quaternion.
    const float nw = w * q.w - x * q.x - y * q.y - z * q.z;
    const float nx = w * q.x + x * q.w + y * q.z - z * q.y;
    const float ny = w * q.y - x * q.z + y * q.w + z * q.x;
    const float nz = w * q.z + x * q.y - y * q.x + z * q.w;
    x = nx;
    y = ny;
    z = nz;
    w = nw;
}

void Quaternion::lerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst)
{
    if (t == 0.0f)
    {
        *dst = q1;
        return;
    }
    if (t == 1.0f)
    {
        *dst = q2;
        return;
    }
    // t is not clamped and no sign is flipped, so inputs with a negative dot product blend the
    // long way round.
    const float t1 = 1.0f - t;
    dst->x = t1 * q1.x + t * q2.x;
    dst->y = t1 * q1.y + t * q2.y;
    dst->z = t1 * q1.z + t * q2.z;
    dst->w = t1 * q1.w + t * q2.w;
}

void Quaternion::slerp(const Quaternion& q1, const Quaternion& q2, float t, Quaternion* dst)
{
    if (t == 0.0f || q1 == q2)
    {
        *dst = q1;
        return;
    }
    if (t == 1.0f)
    {
        *dst = q2;
        return;
    }

    // Trigonometry-free approximation: half-angle secant by one Newton step, then series weights.
    const float cosTheta = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    // q and -q are the same rotation; a negative dot product negates the weight of q1 so that the
    // blend takes the shorter arc.
    const float alpha = cosTheta >= 0.0f ? 1.0f : -1.0f;
    const float h = 1.0f + alpha * cosTheta;

    // Splits the blend at the midpoint: t = 0.25 gives f1 = 0.5 for the midpoint, f2a = 0.5 for q1
    // and f2b = 0, while t = 0.75 swaps f2a and f2b.
    float f2b = t - 0.5f;
    float u = f2b >= 0.0f ? f2b : -f2b;
    float f2a = u - f2b;
    f2b += u;
    u += u;
    float f1 = 1.0f - u;

    // k approaches 1 / sqrt(2h); for equal directions h = 2, k is about 0.5 and v about 0.
    float k = 1.09f - (0.476537f - 0.0903321f * h) * h;
    k *= 1.5f - h * k * k;
    const float v = 1.0f - h * k;

    auto ratio = [v](float a)
    {
        return 1.0f + (a - 1.0f) * v *
                          (-0.33333334f +
                           (a - 4.0f) * v *
                               (0.033333335f +
                                (a - 9.0f) * v * (-0.0015873016f + (a - 16.0f) * v * 0.00004409171f)));
    };

    const float uSquared = u * u;
    f1 *= ratio(f1 * f1) * k;
    f2a *= ratio(uSquared);
    f2b *= ratio(uSquared);

    const float w1 = alpha * (f1 + f2a);
    const float w2 = f1 + f2b;

    float rx = w1 * q1.x + w2 * q2.x;
    float ry = w1 * q1.y + w2 * q2.y;
    float rz = w1 * q1.z + w2 * q2.z;
    float rw = w1 * q1.w + w2 * q2.w;

    // One Newton step towards unit length: a squared length of 1.02 gives the factor 0.99.
    const float correction = 1.5f - 0.5f * (rx * rx + ry * ry + rz * rz + rw * rw);
    dst->x = rx * correction;
    dst->y = ry * correction;
    dst->z = rz * correction;
    dst->w = rw * correction;
}

} // namespace kiln
