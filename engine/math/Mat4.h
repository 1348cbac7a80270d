#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

#include <array>

namespace kiln
{

// 4x4 transform, column-major: element index = column × 4 + row; the translation is in elements
// 12, 13 and 14. Vectors are columns (a transformed vector is matrix × vector). Projections map depth
// to 0..1.
struct Mat4
{
    float m[16];

    static const Mat4 IDENTITY;
    static const Mat4 ZERO;

    Mat4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    Mat4(const Mat4&) = default;
    Mat4& operator=(const Mat4&) = default;
    // Values given row by row, stored column-major.
    Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
         float m32, float m33, float m34, float m41, float m42, float m43, float m44);

    void set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
             float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44);
    // Sixteen values in column-major order.
    void set(const float* columnMajor);
    void setIdentity();
    void setZero();
    bool isIdentity() const;

    // dst = m1 × m2; dst may be either operand.
    static void multiply(const Mat4& m1, const Mat4& m2, Mat4* dst);
    void multiply(const Mat4& mat) { multiply(*this, mat, this); }
    Mat4 operator*(const Mat4& mat) const
    {
        Mat4 r;
        multiply(*this, mat, &r);
        return r;
    }
    Mat4& operator*=(const Mat4& mat)
    {
        multiply(mat);
        return *this;
    }
    bool operator==(const Mat4& mat) const;
    bool operator!=(const Mat4& mat) const { return !(*this == mat); }

    // this = this × the elementary matrix.
    void rotate(const Quaternion& q);
    void rotate(const Vec3& axis, float angle);
    void scale(float value);
    void scale(float sx, float sy, float sz);
    void scale(const Vec3& s);
    void translate(float tx, float ty, float tz);
    void translate(const Vec3& t);

    // (x, y, z, w) transformed; x, y, z of the result.
    void transformVector(float x, float y, float z, float w, Vec3* dst) const
    {
        dst->set(x * m[0] + y * m[4] + z * m[8] + w * m[12], x * m[1] + y * m[5] + z * m[9] + w * m[13],
                 x * m[2] + y * m[6] + z * m[10] + w * m[14]);
    }
    // v with w = 0.
    void transformVector(const Vec3& v, Vec3* dst) const { transformVector(v.x, v.y, v.z, 0.0f, dst); }
    void transformVector(Vec3* v) const { transformVector(*v, v); }
    // v with w = 1.
    void transformPoint(const Vec3& v, Vec3* dst) const { transformVector(v.x, v.y, v.z, 1.0f, dst); }
    void transformPoint(Vec3* v) const { transformPoint(*v, v); }
    void transformVector(const Vec4& v, Vec4* dst) const
    {
        const float x = v.x, y = v.y, z = v.z, w = v.w;
        dst->set(x * m[0] + y * m[4] + z * m[8] + w * m[12], x * m[1] + y * m[5] + z * m[9] + w * m[13],
                 x * m[2] + y * m[6] + z * m[10] + w * m[14], x * m[3] + y * m[7] + z * m[11] + w * m[15]);
    }
    void transformVector(Vec4* v) const { transformVector(*v, v); }

    float determinant() const;
    void transpose();
    Mat4 getTransposed() const
    {
        Mat4 r(*this);
        r.transpose();
        return r;
    }
    // False (and unchanged) when the determinant's magnitude is at most the tolerance.
    bool inverse();
    Mat4 getInversed() const
    {
        Mat4 r(*this);
        r.inverse();
        return r;
    }

    // Each output is optional.
    bool decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const;
    bool getRotation(Quaternion* rotation) const { return decompose(nullptr, rotation, nullptr); }
    void getScale(Vec3* scale) const { decompose(scale, nullptr, nullptr); }
    void getTranslation(Vec3* translation) const { decompose(nullptr, nullptr, translation); }

    static void createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst);
    static void createLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                             float upX, float upY, float upZ, Mat4* dst);
    // Field of view in degrees; depth maps to 0..1. A degenerate angle leaves dst unchanged.
    static void createPerspective(float fieldOfView, float aspectRatio, float zNear, float zFar, Mat4* dst);
    static void createOrthographic(float width, float height, float zNear, float zFar, Mat4* dst);
    static void createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear,
                                            float zFar, Mat4* dst);
    static void createScale(const Vec3& s, Mat4* dst);
    static void createScale(float sx, float sy, float sz, Mat4* dst);
    // Inline: a node's transform goes on from the rotation in registers, not read back from memory.
    static void createRotation(const Quaternion& q, Mat4* dst);
    static void createRotation(const Vec3& axis, float angle, Mat4* dst);
    static void createTranslation(const Vec3& t, Mat4* dst);
    static void createTranslation(float tx, float ty, float tz, Mat4* dst);
};

// The translation cleared, inverted (left as it is when singular) and transposed: the upper-left 3x3,
// column by column.
std::array<float, 9> normalMatrixOf(const Mat4& mat);

inline void Mat4::createRotation(const Quaternion& q, Mat4* dst)
{
    const float x2 = q.x + q.x;
    const float y2 = q.y + q.y;
    const float z2 = q.z + q.z;
    const float xx2 = q.x * x2, yy2 = q.y * y2, zz2 = q.z * z2;
    const float xy2 = q.x * y2, xz2 = q.x * z2, yz2 = q.y * z2;
    const float wx2 = q.w * x2, wy2 = q.w * y2, wz2 = q.w * z2;

    float* d = dst->m;
    d[0] = 1.0f - yy2 - zz2;
    d[1] = xy2 + wz2;
    d[2] = xz2 - wy2;
    d[3] = 0.0f;
    d[4] = xy2 - wz2;
    d[5] = 1.0f - xx2 - zz2;
    d[6] = yz2 + wx2;
    d[7] = 0.0f;
    d[8] = xz2 + wy2;
    d[9] = yz2 - wx2;
    d[10] = 1.0f - xx2 - yy2;
    d[11] = 0.0f;
    d[12] = 0.0f;
    d[13] = 0.0f;
    d[14] = 0.0f;
    d[15] = 1.0f;
}

inline Vec4 operator*(const Mat4& m, const Vec4& v)
{
    Vec4 r;
    m.transformVector(v, &r);
    return r;
}

} // namespace kiln
