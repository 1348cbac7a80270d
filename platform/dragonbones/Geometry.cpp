/*
 * Composes affine matrices and builds one from a position, rotation, skew and scale.
 */
#include "platform/dragonbones/Geometry.h"

#include <cmath>

namespace dragonBones
{

namespace
{
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
} // namespace

Matrix Matrix::concat(const Matrix& first) const
{
    return {a * first.a + c * first.b, b * first.a + d * first.b,        a * first.c + c * first.d,
            b * first.c + d * first.d, a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
}

Matrix Transform::toMatrix() const
{
    const float r = rotation * kDegreesToRadians;
    // The y axis turns by rotation plus skew. With rotation 90, no skew and unit scale, a = 0, b =
    // 1, c = -1 and d = 0, up to rounding.
    const float ry = (rotation + skew) * kDegreesToRadians;
    return {std::cos(r) * scaleX, std::sin(r) * scaleX, -std::sin(ry) * scaleY, std::cos(ry) * scaleY, x, y};
}

} // namespace dragonBones
