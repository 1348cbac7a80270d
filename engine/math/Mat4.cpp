// 4x4 column-major matrices: construction of view, projection, scale, rotation and translation
// matrices, products, inversion (an uninvertible matrix stays as it is) and vector transforms.

#include "engine/math/Mat4.h"

#include <cmath>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace kiln
{

namespace
{
constexpr float IDENTITY_VALUES[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The 2x2 minors of the first two columns (a) and the last two (b), which the determinant and the inverse
// share.
struct Minors
{
    // The suffix 0 to 5 stands for the row pairs 01, 02, 03, 12, 13 and 23, in both sets. minorsOf
    // and the structured binding in inverse fill and read the fields by position, so their order
    // must not change.
    float a0, a1, a2, a3, a4, a5;
    float b0, b1, b2, b3, b4, b5;

    // Laplace expansion over two columns at a time: each minor of a meets the minor of b from the
    // two other rows, such as a1 (rows 0 and 2) with b4 (rows 1 and 3). The signs follow from the
    // row pairs.
    float determinant() const { return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0; }
};

Minors minorsOf(const float* m)
{
    return {m[0] * m[5] - m[1] * m[4],    m[0] * m[6] - m[2] * m[4],    m[0] * m[7] - m[3] * m[4],
            m[1] * m[6] - m[2] * m[5],    m[1] * m[7] - m[3] * m[5],    m[2] * m[7] - m[3] * m[6],
            m[8] * m[13] - m[9] * m[12],  m[8] * m[14] - m[10] * m[12], m[8] * m[15] - m[11] * m[12],
            m[9] * m[14] - m[10] * m[13], m[9] * m[15] - m[11] * m[13], m[10] * m[15] - m[11] * m[14]};
}
} // namespace

const Mat4 Mat4::IDENTITY{};
const Mat4 Mat4::ZERO{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

Mat4::Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
           float m32, float m33, float m34, float m41, float m42, float m43, float m44)
{
    set(m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44);
}

// The arguments read like a matrix on paper, so m14, the end of the first row, lands in m[12] as
// the x translation.
void Mat4::set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
               float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
{
    m[0] = m11;
    m[1] = m21;
    m[2] = m31;
    m[3] = m41;
    m[4] = m12;
    m[5] = m22;
    m[6] = m32;
    m[7] = m42;
    m[8] = m13;
    m[9] = m23;
    m[10] = m33;
    m[11] = m43;
    m[12] = m14;
    m[13] = m24;
    m[14] = m34;
    m[15] = m44;
}

// columnMajor must point to 16 readable floats that do not overlap m, as memcpy requires.
void Mat4::set(const float* columnMajor)
{
    std::memcpy(m, columnMajor, sizeof(m));
}

void Mat4::setIdentity()
{
    std::memcpy(m, IDENTITY_VALUES, sizeof(m));
}

void Mat4::setZero()
{
    std::memset(m, 0, sizeof(m));
}

bool Mat4::isIdentity() const
{
    return std::memcmp(m, IDENTITY_VALUES, sizeof(m)) == 0;
}

// Exact comparison without a tolerance; a matrix that holds a NaN is not even equal to itself.
bool Mat4::operator==(const Mat4& mat) const
{
    for (int i = 0; i < 16; ++i)
        if (m[i] != mat.m[i])
            return false;
    return true;
}

void Mat4::multiply(const Mat4& m1, const Mat4& m2, Mat4* dst)
{
#if defined(__SSE__)
    // Column c of the product is the columns of m1 weighted by column c of m2, summed in the same order
    // as the scalar form below, so both give the same bits.
    const __m128 a0 = _mm_loadu_ps(m1.m);
    // Unaligned loads, because an array of floats promises no 16-byte alignment.
    const __m128 a1 = _mm_loadu_ps(m1.m + 4);
    const __m128 a2 = _mm_loadu_ps(m1.m + 8);
    const __m128 a3 = _mm_loadu_ps(m1.m + 12);
    __m128 product[4];
    for (int c = 0; c < 4; ++c)
    {
        const float* b = m2.m + c * 4;
        product[c] = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(b[0])), _mm_mul_ps(a1, _mm_set1_ps(b[1]))),
                       _mm_mul_ps(a2, _mm_set1_ps(b[2]))),
            _mm_mul_ps(a3, _mm_set1_ps(b[3])));
    }
    for (int c = 0; c < 4; ++c)
        _mm_storeu_ps(dst->m + c * 4, product[c]);
#else
    // Writing straight into dst would break the call where dst is m1: column 0 of a would be
    // overwritten while the later columns of the product still read it.
    float product[16];
    const float* a = m1.m;
    const float* b = m2.m;
    for (int c = 0; c < 4; ++c)
    {
        const float b0 = b[c * 4 + 0], b1 = b[c * 4 + 1], b2 = b[c * 4 + 2], b3 = b[c * 4 + 3];
        product[c * 4 + 0] = a[0] * b0 + a[4] * b1 + a[8] * b2 + a[12] * b3;
        product[c * 4 + 1] = a[1] * b0 + a[5] * b1 + a[9] * b2 + a[13] * b3;
        product[c * 4 + 2] = a[2] * b0 + a[6] * b1 + a[10] * b2 + a[14] * b3;
        product[c * 4 + 3] = a[3] * b0 + a[7] * b1 + a[11] * b2 + a[15] * b3;
    }
    std::memcpy(dst->m, product, sizeof(product));
#endif
}

// The new rotation goes on the right, so it acts on a vector before the transform already held. q
// should have unit length, since createRotation does not normalize it and another length distorts
// the result.
void Mat4::rotate(const Quaternion& q)
{
    Mat4 r;
    createRotation(q, &r);
    multiply(r);
}

void Mat4::rotate(const Vec3& axis, float angle)
{
    Mat4 r;
    createRotation(axis, angle, &r);
    multiply(r);
}

void Mat4::scale(float value)
{
    scale(value, value, value);
}

// Multiplying on the right scales the first three columns and leaves the translation column as it
// was.
void Mat4::scale(float sx, float sy, float sz)
{
    Mat4 s;
    createScale(sx, sy, sz, &s);
    multiply(s);
}

void Mat4::scale(const Vec3& s)
{
    scale(s.x, s.y, s.z);
}

// The offset passes through the existing matrix: after scale(2) on an identity, translate(5, 0, 0)
// puts 10 in m[12].
void Mat4::translate(float tx, float ty, float tz)
{
    Mat4 t;
    createTranslation(tx, ty, tz, &t);
    multiply(t);
}

void Mat4::translate(const Vec3& t)
{
    translate(t.x, t.y, t.z);
}

float Mat4::determinant() const
{
    return minorsOf(m).determinant();
}

void Mat4::transpose()
{
    // The full copy is needed because writing in place would lose elements before they reach their
    // mirrored position.
    const float t[16] = {m[0], m[4], m[8],  m[12], m[1], m[5], m[9],  m[13],
                         m[2], m[6], m[10], m[14], m[3], m[7], m[11], m[15]};
    std::memcpy(m, t, sizeof(m));
}

// Divides the adjugate (the transposed cofactors) by the determinant. The limit is absolute, and
// the determinant shrinks with the cube of a uniform scale: 0.01 gives 0.000001. A small enough
// scale therefore counts as uninvertible.
bool Mat4::inverse()
{
    const Minors minors = minorsOf(m);
    const auto& [a0, a1, a2, a3, a4, a5, b0, b1, b2, b3, b4, b5] = minors;
    const float det = minors.determinant();
    // Also refuses a NaN determinant.
    if (!(std::fabs(det) > MATH_TOLERANCE))
        return false;

    // Each element is a 3x3 cofactor put together from three elements of m and three shared
    // minors. The result is built apart because m is read until the last one.
    Mat4 inv;
    inv.m[0] = m[5] * b5 - m[6] * b4 + m[7] * b3;
    inv.m[1] = -m[1] * b5 + m[2] * b4 - m[3] * b3;
    inv.m[2] = m[13] * a5 - m[14] * a4 + m[15] * a3;
    inv.m[3] = -m[9] * a5 + m[10] * a4 - m[11] * a3;
    inv.m[4] = -m[4] * b5 + m[6] * b2 - m[7] * b1;
    inv.m[5] = m[0] * b5 - m[2] * b2 + m[3] * b1;
    inv.m[6] = -m[12] * a5 + m[14] * a2 - m[15] * a1;
    inv.m[7] = m[8] * a5 - m[10] * a2 + m[11] * a1;
    inv.m[8] = m[4] * b4 - m[5] * b2 + m[7] * b0;
    inv.m[9] = -m[0] * b4 + m[1] * b2 - m[3] * b0;
    inv.m[10] = m[12] * a4 - m[13] * a2 + m[15] * a0;
    inv.m[11] = -m[8] * a4 + m[9] * a2 - m[11] * a0;
    inv.m[12] = -m[4] * b3 + m[5] * b1 - m[6] * b0;
    inv.m[13] = m[0] * b3 - m[1] * b1 + m[2] * b0;
    inv.m[14] = -m[12] * a3 + m[13] * a1 - m[14] * a0;
    inv.m[15] = m[8] * a3 - m[9] * a1 + m[10] * a0;

    const float scaleBy = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        m[i] = inv.m[i] * scaleBy;
    return true;
}

// Reads the scale as the lengths of the first three columns and the rotation from those columns
// once normalized. Shear is not separated out, so the rotation is meaningful for matrices made of
// translation, rotation and scale. On a false return the translation and scale asked for are
// already written, while the rotation is untouched.
bool Mat4::decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const
{
    if (translation != nullptr)
        translation->set(m[12], m[13], m[14]);
    if (scale == nullptr && rotation == nullptr)
        return true;

    Vec3 xaxis(m[0], m[1], m[2]);
    Vec3 yaxis(m[4], m[5], m[6]);
    Vec3 zaxis(m[8], m[9], m[10]);
    const float scaleX = xaxis.length();
    const float scaleY = yaxis.length();
    float scaleZ = zaxis.length();
    // Lengths are positive, so a mirroring shows up only in the determinant's sign, and it is put
    // on z whichever axis was mirrored. A scale of (-1, 1, 1) comes back as (1, 1, -1) with a half
    // turn about y, which gives the same matrix.
    if (determinant() < 0.0f)
        scaleZ = -scaleZ;
    if (scale != nullptr)
        scale->set(scaleX, scaleY, scaleZ);
    if (rotation == nullptr)
        return true;

    // A flattened axis has no direction to recover, and the divisions below would blow up.
    if (std::fabs(scaleX) < MATH_TOLERANCE || std::fabs(scaleY) < MATH_TOLERANCE ||
        std::fabs(scaleZ) < MATH_TOLERANCE)
        return false;

    xaxis = xaxis * (1.0f / scaleX);
    yaxis = yaxis * (1.0f / scaleY);
    zaxis = zaxis * (1.0f / scaleZ);

    // For a pure rotation this sum equals 4w². The branch divides by a multiple of w, so when w is
    // near zero the other branches start from the largest of x, y and z instead, read off the
    // largest diagonal element.
    const float trace = xaxis.x + yaxis.y + zaxis.z + 1.0f;
    if (trace > MATH_EPSILON)
    {
        // With sqrt(trace) = 2w, s is 1 / (4w). Hence 0.25 / s gives w back, and each difference
        // of mirrored elements, such as 4wx, becomes one component.
        const float s = 0.5f / std::sqrt(trace);
        rotation->w = 0.25f / s;
        rotation->x = (yaxis.z - zaxis.y) * s;
        rotation->y = (zaxis.x - xaxis.z) * s;
        rotation->z = (xaxis.y - yaxis.x) * s;
    }
    else if (xaxis.x > yaxis.y && xaxis.x > zaxis.z)
    {
        // Here the root is 2x, so x takes the part that w has above; the sums of mirrored elements
        // give 4xy and 4xz. The next two branches do the same for y and z.
        const float s = 0.5f / std::sqrt(1.0f + xaxis.x - yaxis.y - zaxis.z);
        rotation->w = (yaxis.z - zaxis.y) * s;
        rotation->x = 0.25f / s;
        rotation->y = (yaxis.x + xaxis.y) * s;
        rotation->z = (zaxis.x + xaxis.z) * s;
    }
    else if (yaxis.y > zaxis.z)
    {
        const float s = 0.5f / std::sqrt(1.0f + yaxis.y - xaxis.x - zaxis.z);
        rotation->w = (zaxis.x - xaxis.z) * s;
        rotation->x = (yaxis.x + xaxis.y) * s;
        rotation->y = 0.25f / s;
        rotation->z = (zaxis.y + yaxis.z) * s;
    }
    else
    {
        const float s = 0.5f / std::sqrt(1.0f + zaxis.z - xaxis.x - yaxis.y);
        rotation->w = (xaxis.y - yaxis.x) * s;
        rotation->x = (zaxis.x + xaxis.z) * s;
        rotation->y = (zaxis.y + yaxis.z) * s;
        rotation->z = 0.25f / s;
    }
    return true;
}

void Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst)
{
    createLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z, dst);
}

// Builds the inverse of the camera's placement: world points come out relative to the eye, with
// the view along -z. eye and target must differ and up must not be parallel to the view, or the
// cross product has no direction to give.
void Mat4::createLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                        float upX, float upY, float upZ, Mat4* dst)
{
    const Vec3 eye(eyeX, eyeY, eyeZ);
    Vec3 up(upX, upY, upZ);
    up.normalize();

    Vec3 zaxis;
    // Points from the target back to the eye. With the eye at (0, 0, 10), the target at the origin
    // and up along y, zaxis is (0, 0, 1) and d[14] is -10, so the target lies at z = -10.
    Vec3::subtract(eye, Vec3(targetX, targetY, targetZ), &zaxis);
    zaxis.normalize();
    Vec3 xaxis;
    Vec3::cross(up, zaxis, &xaxis);
    xaxis.normalize();
    Vec3 yaxis;
    // Recomputed from the other two axes, so up need not be exactly perpendicular to the view.
    Vec3::cross(zaxis, xaxis, &yaxis);
    yaxis.normalize();

    float* d = dst->m;
    // The axes fill the rows, not the columns, because the inverse of a rotation is its transpose.
    d[0] = xaxis.x;
    d[1] = yaxis.x;
    d[2] = zaxis.x;
    d[3] = 0.0f;
    d[4] = xaxis.y;
    d[5] = yaxis.y;
    d[6] = zaxis.y;
    d[7] = 0.0f;
    d[8] = xaxis.z;
    d[9] = yaxis.z;
    d[10] = zaxis.z;
    d[11] = 0.0f;
    // Minus the eye's coordinate along each axis, which takes the eye itself to the origin.
    d[12] = -xaxis.dot(eye);
    d[13] = -yaxis.dot(eye);
    d[14] = -zaxis.dot(eye);
    d[15] = 1.0f;
}

void Mat4::createPerspective(float fieldOfView, float aspectRatio, float zNear, float zFar, Mat4* dst)
{
    // Half the field of view, converted from degrees to radians.
    const float theta = fieldOfView * 0.017453292f * 0.5f;
    const float halfPi = 1.5707963267948966f;
    // Also refuses a NaN angle.
    if (!(std::fabs(std::fmod(theta, halfPi)) >= MATH_EPSILON))
        return;
    // 90 degrees gives f = 1. zNear and zFar must differ, as range is a divisor.
    const float f = 1.0f / std::tan(theta);
    const float range = zFar - zNear;
    dst->setZero();
    dst->m[0] = f / aspectRatio;
    dst->m[5] = f;
    dst->m[10] = -zFar / range;
    // Makes the resulting w equal to -z, the distance in front of the eye. With zNear = 1 and zFar
    // = 101, m[10] and m[14] are both -1.01: z = -1 gives depth 0 and z = -101 gives 101 / 101 =
    // 1.
    dst->m[11] = -1.0f;
    dst->m[14] = -zFar * zNear / range;
}

void Mat4::createOrthographic(float width, float height, float zNear, float zFar, Mat4* dst)
{
    const float halfWidth = width / 2.0f;
    const float halfHeight = height / 2.0f;
    createOrthographicOffCenter(-halfWidth, halfWidth, -halfHeight, halfHeight, zNear, zFar, dst);
}

// Maps left and right to -1 and 1, and bottom and top likewise. With left = 0 and right = 800,
// m[0] is 0.0025 and m[12] is -1, so x = 800 gives 1. Depth runs from 0 at z = -zNear to 1 at z =
// -zFar. The two bounds of each pair must differ, as their difference is a divisor.
void Mat4::createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear,
                                       float zFar, Mat4* dst)
{
    dst->setZero();
    dst->m[0] = 2.0f / (right - left);
    dst->m[5] = 2.0f / (top - bottom);
    dst->m[10] = 1.0f / (zNear - zFar);
    dst->m[12] = (left + right) / (left - right);
    dst->m[13] = (bottom + top) / (bottom - top);
    dst->m[14] = zNear / (zNear - zFar);
    dst->m[15] = 1.0f;
}

void Mat4::createScale(const Vec3& s, Mat4* dst)
{
    createScale(s.x, s.y, s.z, dst);
}

void Mat4::createScale(float sx, float sy, float sz, Mat4* dst)
{
    dst->setIdentity();
    dst->m[0] = sx;
    dst->m[5] = sy;
    dst->m[10] = sz;
}

// Axis-angle rotation with the angle in radians, counterclockwise when the axis points at the
// viewer: a quarter turn about z takes x to y. The axis may have any length that is not close to
// zero; a zero axis leaves just cos(angle) on the first three diagonal elements.
void Mat4::createRotation(const Vec3& axis, float angle, Mat4* dst)
{
    float x = axis.x, y = axis.y, z = axis.z;
    const float n = x * x + y * y + z * z;
    // An axis of exactly unit length skips the root and keeps its bits.
    if (n != 1.0f)
    {
        const float len = std::sqrt(n);
        if (len > MATH_EPSILON)
        {
            const float inv = 1.0f / len;
            x *= inv;
            y *= inv;
            z *= inv;
        }
    }
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;

    float* d = dst->m;
    d[0] = t * x * x + c;
    d[1] = t * x * y + s * z;
    d[2] = t * x * z - s * y;
    d[3] = 0.0f;
    d[4] = t * x * y - s * z;
    d[5] = t * y * y + c;
    d[6] = t * y * z + s * x;
    d[7] = 0.0f;
    d[8] = t * x * z + s * y;
    d[9] = t * y * z - s * x;
    d[10] = t * z * z + c;
    d[11] = 0.0f;
    d[12] = 0.0f;
    d[13] = 0.0f;
    d[14] = 0.0f;
    d[15] = 1.0f;
}

void Mat4::createTranslation(const Vec3& t, Mat4* dst)
{
    createTranslation(t.x, t.y, t.z, dst);
}

void Mat4::createTranslation(float tx, float ty, float tz, Mat4* dst)
{
    dst->setIdentity();
    dst->m[12] = tx;
    dst->m[13] = ty;
    dst->m[14] = tz;
}

// Normals need the inverse transpose to stay perpendicular to a surface under uneven scale: a
// scale of (2, 1, 1) gives the diagonal 0.5, 1, 1.
std::array<float, 9> normalMatrixOf(const Mat4& mat)
{
    Mat4 n(mat);
    n.m[12] = 0.0f;
    n.m[13] = 0.0f;
    n.m[14] = 0.0f;
    n.inverse();
    n.transpose();
    // Skips elements 3, 7 and 11, the fourth row of the 4x4 layout.
    return {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
}

} // namespace kiln
