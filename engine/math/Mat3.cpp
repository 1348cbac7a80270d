/*
 * Builds and turns 3x3 rotation matrices in place and multiplies them. The rotate functions
 * multiply on the right, mixing two columns within each row, while setRotationX discards the old
 * contents first. Calls therefore accumulate in the order they are made.
 */
#include "engine/math/Mat3.h"

#include <cmath>
#include <cstring>

namespace kiln
{

Mat3::Mat3()
{
    setIdentity();
}

void Mat3::setIdentity()
{
    static constexpr float IDENTITY[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(m, IDENTITY, sizeof(m));
}

// sinValue and cosValue must belong to one angle, otherwise the matrix also scales.
void Mat3::setRotationX(float sinValue, float cosValue)
{
    setIdentity();
    at(1, 1) = cosValue;
    at(1, 2) = sinValue;
    at(2, 1) = -sinValue;
    at(2, 2) = cosValue;
}

void Mat3::rotateX(float sinValue, float cosValue)
{
    for (int row = 0; row < 3; ++row)
    {
        // Both old values are read first, since each new one needs both.
        const float y = at(row, 1);
        const float z = at(row, 2);
        at(row, 1) = y * cosValue - z * sinValue;
        at(row, 2) = y * sinValue + z * cosValue;
    }
}

void Mat3::rotateY(float sinValue, float cosValue)
{
    for (int row = 0; row < 3; ++row)
    {
        const float x = at(row, 0);
        const float z = at(row, 2);
        at(row, 0) = x * cosValue + z * sinValue;
        at(row, 2) = z * cosValue - x * sinValue;
    }
}

// The angle is in radians, unlike the ready sine and cosine the other two take.
void Mat3::rotateZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (int row = 0; row < 3; ++row)
    {
        const float x = at(row, 0);
        const float y = at(row, 1);
        at(row, 0) = x * c - y * s;
        at(row, 1) = x * s + y * c;
    }
}

void Mat3::multiply(const Mat3& a, const Mat3& b, Mat3* dst)
{
    // Collected apart so that dst can be an operand without spoiling later sums.
    float product[9];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            product[row * 3 + column] = a.at(row, 0) * b.at(0, column) + a.at(row, 1) * b.at(1, column) +
                                        a.at(row, 2) * b.at(2, column);
    std::memcpy(dst->m, product, sizeof(product));
}

} // namespace kiln
