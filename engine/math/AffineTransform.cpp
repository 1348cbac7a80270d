/*
 * Maps points, sizes and rectangles through 2D affine transforms, or through a Mat4 in the z = 0
 * plane, and combines, inverts and converts those transforms. Both rectangle functions send four
 * corners through the matching point function and let boundsOf box the results. Everything is
 * returned by value and no state is shared.
 */
#include "engine/math/AffineTransform.h"

#include <algorithm>

namespace kiln
{

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty)
{
    return {a, b, c, d, tx, ty};
}

Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t)
{
    // A product of two floats is exact in double, so rounding is left to the sums and the final
    // cast.
    const double x = static_cast<double>(t.a) * point.x + static_cast<double>(t.c) * point.y + t.tx;
    const double y = static_cast<double>(t.b) * point.x + static_cast<double>(t.d) * point.y + t.ty;
    return {static_cast<float>(x), static_cast<float>(y)};
}

// tx and ty are left out because a size has no position. Mirroring gives a negative size: a = -1
// with c = 0 turns width 10 into -10.
Size SizeApplyAffineTransform(const Size& size, const AffineTransform& t)
{
    return {t.a * size.width + t.c * size.height, t.b * size.width + t.d * size.height};
}

namespace
{
Rect boundsOf(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3)
{
    const float minX = std::min({p0.x, p1.x, p2.x, p3.x});
    const float maxX = std::max({p0.x, p1.x, p2.x, p3.x});
    const float minY = std::min({p0.y, p1.y, p2.y, p3.y});
    const float maxY = std::max({p0.y, p1.y, p2.y, p3.y});
    return {minX, minY, maxX - minX, maxY - minY};
}
} // namespace

// A quarter turn (a = 0, b = 1, c = -1, d = 0) takes the rectangle {0, 0, 10, 20} to {-20, 0, 20,
// 10}.
Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t)
{
    return boundsOf(PointApplyAffineTransform({rect.getMinX(), rect.getMinY()}, t),
                    PointApplyAffineTransform({rect.getMaxX(), rect.getMinY()}, t),
                    PointApplyAffineTransform({rect.getMinX(), rect.getMaxY()}, t),
                    PointApplyAffineTransform({rect.getMaxX(), rect.getMaxY()}, t));
}

Vec2 PointApplyTransform(const Vec2& point, const Mat4& transform)
{
    Vec3 v;
    // The resulting w is not computed, so a perspective matrix gets no divide here.
    transform.transformVector(point.x, point.y, 0.0f, 1.0f, &v);
    return {v.x, v.y};
}

Rect RectApplyTransform(const Rect& rect, const Mat4& transform)
{
    return boundsOf(PointApplyTransform({rect.getMinX(), rect.getMinY()}, transform),
                    PointApplyTransform({rect.getMaxX(), rect.getMinY()}, transform),
                    PointApplyTransform({rect.getMinX(), rect.getMaxY()}, transform),
                    PointApplyTransform({rect.getMaxX(), rect.getMaxY()}, transform));
}

// Order matters: a move by tx = 10 followed by a scale of 2 gives tx = 20, the reverse gives 10.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2)
{
    return {t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

AffineTransform AffineTransformInvert(const AffineTransform& t)
{
    const float det = t.a * t.d - t.b * t.c;
    return {t.d / det,
            -t.b / det,
            -t.c / det,
            t.a / det,
            (t.c * t.ty - t.d * t.tx) / det,
            (t.b * t.tx - t.a * t.ty) / det};
}

AffineTransform AffineTransformFromMat4(const Mat4& m)
{
    return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]};
}

Mat4 Mat4FromAffineTransform(const AffineTransform& t)
{
    // Starts as the identity, so z and w pass through unchanged.
    Mat4 m;
    m.m[0] = t.a;
    m.m[1] = t.b;
    m.m[4] = t.c;
    m.m[5] = t.d;
    m.m[12] = t.tx;
    m.m[13] = t.ty;
    return m;
}

} // namespace kiln
