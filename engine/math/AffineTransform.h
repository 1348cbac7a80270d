#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"

namespace kiln
{

// A point maps to (a·x + c·y + tx, b·x + d·y + ty).
struct AffineTransform
{
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static const AffineTransform IDENTITY;
};

inline constexpr AffineTransform AffineTransform::IDENTITY{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty);
Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t);
Size SizeApplyAffineTransform(const Size& size, const AffineTransform& t);
Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t);
Rect RectApplyTransform(const Rect& rect, const Mat4& transform);
Vec2 PointApplyTransform(const Vec2& point, const Mat4& transform);
// t1 followed by t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
// Not checked for a singular transform (which yields infinities).
AffineTransform AffineTransformInvert(const AffineTransform& t);
AffineTransform AffineTransformFromMat4(const Mat4& m);
Mat4 Mat4FromAffineTransform(const AffineTransform& t);

} // namespace kiln
