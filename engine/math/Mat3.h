#pragma once

namespace kiln
{

// 3x3 matrix, row-major: element index = row × 3 + column.
struct Mat3
{
    float m[9];

    Mat3();
    float& at(int row, int column) { return m[row * 3 + column]; }
    float at(int row, int column) const { return m[row * 3 + column]; }

    void setIdentity();
    // On an identity: (1,1) = cos, (1,2) = sin, (2,1) = −sin, (2,2) = cos.
    void setRotationX(float sinValue, float cosValue);
    // Every row multiplied by the elementary rotation.
    void rotateX(float sinValue, float cosValue);
    void rotateY(float sinValue, float cosValue);
    void rotateZ(float angle);
    // dst = a × b; dst may be a or b.
    static void multiply(const Mat3& a, const Mat3& b, Mat3* dst);
};

} // namespace kiln
