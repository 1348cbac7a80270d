/*
 * Pins down the conventions and edge cases of the math types with small hand-computed examples.
 * Mat4 stores columns and transforms column vectors, so in a product the right-hand matrix acts
 * first and the member forms such as translate and scale append on the right; Mat3 uses the
 * opposite, row-vector layout. Destinations may also be operands, and degenerate input such as
 * zero lengths, singular matrices or NaN must leave values unchanged or report false. Exact
 * comparison is used where a result must not be rounded, and a tolerance where trigonometry or
 * division is involved.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace kiln;

namespace
{
constexpr float PI = 3.14159265358979f;

// The tolerance is absolute, not relative, so it suits matrices with elements of moderate size.
// EXPECT is used so that one failure lists every differing element.
void expectMatNear(const Mat4& actual, const Mat4& expected, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}
} // namespace

TEST(MathVectors, NormalisingTinyOrUnitVectorsLeavesThemUnchanged)
{
    // Squaring 1e-38 underflows to zero in float, so the length comes out as 0 although the vector
    // is not zero; dividing by it would give infinity. The comparison is exact, so a unit vector
    // must not pick up rounding either.
    for (const Vec3 v : {Vec3(0, 0, 0), Vec3(1e-38f, 0, 0), Vec3(0, 1, 0)})
    {
        Vec3 n = v;
        n.normalize();
        EXPECT_EQ(n, v);
    }
    EXPECT_EQ(Vec2(1e-38f, 0).getNormalized(), Vec2(1e-38f, 0));
    EXPECT_EQ(Vec2().getNormalized(), Vec2());

    Vec3 v(3, 0, 4);
    v.normalize();
    EXPECT_NEAR(v.x, 0.6f, 1e-6f);
    EXPECT_NEAR(v.z, 0.8f, 1e-6f);
    EXPECT_NEAR(Vec2(3, 4).getNormalized().y, 0.8f, 1e-6f);
}

TEST(MathVectors, CrossDotAndClamp)
{
    Vec3 c;
    // X cross Y gives Z, which fixes the right-handed convention.
    Vec3::cross(Vec3::UNIT_X, Vec3::UNIT_Y, &c);
    EXPECT_EQ(c, Vec3::UNIT_Z);
    Vec3 a(1, 2, 3);
    // The result replaces the vector itself, so the old components must be read before they are
    // overwritten: (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
    a.cross(Vec3(4, 5, 6));
    EXPECT_EQ(a, Vec3(-3, 6, -3));
    EXPECT_FLOAT_EQ(Vec3(1, 2, 3).dot(Vec3(4, 5, 6)), 32.0f);
    EXPECT_FLOAT_EQ(Vec3(1, 1, 1).distance(Vec3(1, 4, 5)), 5.0f);
    Vec3 d;
    Vec3::subtract(Vec3(5, 5, 5), Vec3(1, 2, 3), &d);
    EXPECT_EQ(d, Vec3(4, 3, 2));

    Vec4 v(-2, 0.5f, 7, 3);
    // The w range is crossed, with minimum 4 and maximum 2: 3 is raised to 4 and then lowered to
    // 2. In the normal ranges -2 becomes 0, 7 becomes 1 and 0.5 stays.
    v.clamp(Vec4(0, 0, 0, 4), Vec4(1, 1, 1, 2));
    // Raised to the minimum, then lowered to the maximum: a crossed range ends at the maximum.
    EXPECT_EQ(v, Vec4(0, 0.5f, 1, 2));
    Vec4 s(1, 2, 3, 4);
    // Each call changes s in place: (2, 4, 6, 8), then (1, 3, 5, 7), then w goes up to 8.
    s.scale(2);
    s.subtract(Vec4(1, 1, 1, 1));
    s.add(Vec4(0, 0, 0, 1));
    EXPECT_EQ(s, Vec4(1, 3, 5, 8));
}

TEST(MathVectors, EqualityTolerancesAndRotation)
{
    EXPECT_TRUE(Vec2(0, 1).equals(Vec2(1e-7f, 1)));
    // One step of FLT_EPSILON is not within the strict tolerance.
    EXPECT_FALSE(Vec2(1, 1).equals(Vec2(1 + FLT_EPSILON, 1)));
    EXPECT_FALSE(Vec2(1, 1).equals(Vec2(1.001f, 1)));
    // The limit is inclusive and applies to each component alone. Both differ by exactly 0.5,
    // while the distance between the points is about 0.71 and would fail a check on length.
    EXPECT_TRUE(Vec2(1, 1).equalsWithin(Vec2(1.5f, 0.5f), 0.5f));
    EXPECT_FALSE(Vec2(1, 1).equalsWithin(Vec2(1.6f, 1), 0.5f));

    // Relative to the pivot the point is (1, 0); a counter-clockwise quarter turn makes that (0,
    // 1), and adding the pivot back gives (1, 2).
    const Vec2 r = Vec2(2, 1).rotateAround(Vec2(1, 1), PI / 2);
    EXPECT_NEAR(r.x, 1.0f, 1e-6f);
    EXPECT_NEAR(r.y, 2.0f, 1e-6f);
}

TEST(MathVectors, LineIntersection)
{
    float s = -1, t = -1;
    // Segments that meet beyond their ends.
    ASSERT_TRUE(Vec2::lineIntersection({0, 0}, {1, 0}, {3, -1}, {3, 1}, &s, &t));
    EXPECT_FLOAT_EQ(s, 3.0f);
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_TRUE(Vec2::lineIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}));

    struct Case
    {
        Vec2 a, b, c, d;
    };
    // Parallel lines, then a first and a second line whose two points coincide and so give no
    // direction. All three must return false.
    for (const Case& c : {Case{{0, 0}, {1, 0}, {0, 1}, {1, 1}}, Case{{1, 1}, {1, 1}, {0, 0}, {0, 5}},
                          Case{{0, 0}, {0, 5}, {2, 2}, {2, 2}}})
        EXPECT_FALSE(Vec2::lineIntersection(c.a, c.b, c.c, c.d, &s, &t));
}

TEST(MathRect, BordersMidpointsAndEquality)
{
    const Rect r(10, 20, 30, 40);
    EXPECT_FLOAT_EQ(r.getMidX(), 25.0f);
    EXPECT_FLOAT_EQ(r.getMaxY(), 60.0f);
    // All four edges belong to the rectangle, including the far ones at x = 40 and y = 60.
    for (const Vec2 p : {Vec2(10, 20), Vec2(40, 60), Vec2(10, 60), Vec2(40, 20), Vec2(25, 40)})
        EXPECT_TRUE(r.containsPoint(p)) << p.x << "," << p.y;
    for (const Vec2 p : {Vec2(9.99f, 30), Vec2(40.01f, 30), Vec2(20, 60.01f)})
        EXPECT_FALSE(r.containsPoint(p));
    // Floats near 0.25 are about 3e-8 apart, so adding 1e-7 really changes the width, yet stays
    // below FLT_EPSILON and counts as equal.
    EXPECT_TRUE(Rect(0, 0, 0.25f, 1).equals(Rect(0, 0, 0.25f + 1e-7f, 1)));
    EXPECT_FALSE(Rect(0, 0, 1, 1).equals(Rect(0, 0, 1.01f, 1)));
}

TEST(MathAffine, ConcatInvertAndRects)
{
    const AffineTransform scale = AffineTransformMake(2, 0, 0, 3, 0, 0);
    const AffineTransform move = AffineTransformMake(1, 0, 0, 1, 5, 7);
    // Scale first, then move.
    const AffineTransform both = AffineTransformConcat(scale, move);
    // (1, 1) is scaled to (2, 3) and moved to (7, 10). Swapping the arguments of the concatenation
    // would give (12, 24).
    const Vec2 p = PointApplyAffineTransform({1, 1}, both);
    EXPECT_EQ(p, Vec2(7, 10));
    const Vec2 back = PointApplyAffineTransform(p, AffineTransformInvert(both));
    EXPECT_NEAR(back.x, 1.0f, 1e-6f);
    EXPECT_NEAR(back.y, 1.0f, 1e-6f);

    // A quarter turn of a rectangle: the bounds of the four corners.
    const float c = std::cos(PI / 2), s = std::sin(PI / 2);
    // The turn maps (x, y) to (-y, x), so the corners land on (0, 0), (0, 2), (-1, 0) and (-1, 2).
    // Their bounds start at (-1, 0) with width 1 and height 2; transforming only the origin and
    // size would miss the shift to the left.
    const Rect turned = RectApplyAffineTransform(Rect(0, 0, 2, 1), AffineTransformMake(c, s, -s, c, 0, 0));
    EXPECT_NEAR(turned.origin.x, -1.0f, 1e-6f);
    EXPECT_NEAR(turned.origin.y, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.size.width, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.size.height, 2.0f, 1e-6f);

    Mat4 m;
    Mat4::createTranslation(5, 7, 0, &m);
    // The scale is appended on the right and therefore acts before the translation, which makes
    // this the same mapping as the affine transform above.
    m.scale(2, 3, 1);
    const AffineTransform fromMat = AffineTransformFromMat4(m);
    EXPECT_EQ(PointApplyAffineTransform({1, 1}, fromMat), PointApplyTransform({1, 1}, m));
    const Rect moved = RectApplyTransform(Rect(0, 0, 1, 1), m);
    EXPECT_EQ(moved, Rect(5, 7, 2, 3));
}

TEST(MathMat4, LayoutIsColumnMajorWithTranslationAt12)
{
    Mat4 m;
    // Arguments are given row by row but stored column by column: the second argument, 2, lands in
    // element 4, and the fifth, 5, in element 1.
    m.set(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // Row 0 is m11..m14: elements 0, 4, 8, 12.
    EXPECT_EQ(m.m[0], 1);
    EXPECT_EQ(m.m[4], 2);
    EXPECT_EQ(m.m[12], 4);
    EXPECT_EQ(m.m[1], 5);
    EXPECT_EQ(m.m[3], 13);

    Mat4 t;
    Mat4::createTranslation(Vec3(1, 2, 3), &t);
    EXPECT_EQ(t.m[12], 1);
    EXPECT_EQ(t.m[13], 2);
    EXPECT_EQ(t.m[14], 3);
    Vec3 point;
    // Points are moved by the translation while vectors, being directions, are not: the same (1,
    // 1, 1) gives (2, 3, 4) here and stays as it is below.
    t.transformPoint(Vec3(1, 1, 1), &point);
    EXPECT_EQ(point, Vec3(2, 3, 4));
    Vec3 direction;
    t.transformVector(Vec3(1, 1, 1), &direction);
    EXPECT_EQ(direction, Vec3(1, 1, 1));
}

TEST(MathMat4, ProductOrderAndAliasing)
{
    Mat4 translate, scale;
    Mat4::createTranslation(10, 0, 0, &translate);
    Mat4::createScale(2, 2, 2, &scale);
    // translate × scale: scale first, then translate.
    Vec3 p;
    (translate * scale).transformPoint(Vec3(1, 0, 0), &p);
    // 1 * 2 + 10 = 12. The other order moves first: (1 + 10) * 2 = 22.
    EXPECT_EQ(p, Vec3(12, 0, 0));
    (scale * translate).transformPoint(Vec3(1, 0, 0), &p);
    EXPECT_EQ(p, Vec3(22, 0, 0));

    // The destination may be an operand.
    Mat4 a = translate;
    // Writing into an operand only works if its elements are read before they are overwritten.
    // Both sides are tried because each operand is read in a different pattern.
    Mat4::multiply(a, scale, &a);
    expectMatNear(a, translate * scale);
    Mat4 b = scale;
    Mat4::multiply(translate, b, &b);
    expectMatNear(b, translate * scale);

    // Member forms post-multiply.
    Mat4 c = translate;
    c.scale(2);
    expectMatNear(c, translate * scale);
    Mat4 d;
    d.translate(1, 2, 3);
    d.rotate(Quaternion(Vec3(0, 0, 1), PI / 2));
    // The rotation, appended last, acts first: (1, 0, 0) turns to (0, 1, 0) and is then moved to
    // (1, 3, 3).
    d.transformPoint(Vec3(1, 0, 0), &p);
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.y, 3.0f, 1e-6f);
    EXPECT_NEAR(p.z, 3.0f, 1e-6f);
}

// Every element is the defining sum taken left to right, to the bit: transforms composed on the main
// thread must not drift from what the same composition gave before (pixel tests compare exactly).
TEST(MathMat4, ProductIsTheDefiningSumToTheBit)
{
    const auto sum = [](const Mat4& a, const Mat4& b, int row, int column)
    {
        // The sum starts from the first product and not from 0, because adding a negative zero to
        // 0 would lose its sign, and the comparison is bitwise. Regrouped or fused additions can
        // round differently as well.
        float total = a.m[row] * b.m[column * 4];
        for (int k = 1; k < 4; ++k)
            total = total + a.m[k * 4 + row] * b.m[column * 4 + k];
        return total;
    };
    Mat4 rotated;
    rotated.translate(123.25f, -7.5f, 0.0f);
    rotated.rotate(Vec3(0, 0, 1), 0.3f);
    rotated.scale(1.5f, 0.75f, 1.0f);
    Mat4 projection;
    Mat4::createPerspective(60.0f, 1242.0f / 2688.0f, 0.5f, 2000.0f, &projection);
    // Magnitudes from 1e-30 to 1e15 with mixed signs make the rounding depend on the order of the
    // additions, so a reordered sum is likely to show up.
    const Mat4 awkward(1e-30f, 3.0e7f, -0.1f, 7.0f, 1.0f / 3.0f, -2.5e-8f, 9.0f, 0.0f, 4.0f, -1.0f,
                       2.0f / 7.0f, 1e15f, 0.0f, 6.5f, -3.0f, 1.0f);
    const Mat4 cases[] = {Mat4::IDENTITY, rotated, projection, awkward};
    for (const Mat4& a : cases)
    {
        for (const Mat4& b : cases)
        {
            Mat4 product;
            Mat4::multiply(a, b, &product);
            Mat4 left = a; // the destination as either operand
            Mat4::multiply(left, b, &left);
            Mat4 right = b;
            Mat4::multiply(a, right, &right);
            for (int i = 0; i < 16; ++i)
            {
                // The element index is split into row and column by the column-major layout:
                // element 6 is row 2, column 1.
                const float expected = sum(a, b, i % 4, i / 4);
                // memcmp rather than ==, which would treat 0 and -0 as equal.
                EXPECT_EQ(std::memcmp(&product.m[i], &expected, sizeof(float)), 0) << "element " << i;
                EXPECT_EQ(std::memcmp(&left.m[i], &expected, sizeof(float)), 0) << "element " << i;
                EXPECT_EQ(std::memcmp(&right.m[i], &expected, sizeof(float)), 0) << "element " << i;
            }
        }
    }
}

TEST(MathMat4, InverseAndSingularMatrices)
{
    Mat4 m;
    m.translate(3, -2, 5);
    m.rotate(Vec3(1, 1, 0), 0.7f);
    m.scale(2, 3, 4);
    const Mat4 inv = m.getInversed();
    expectMatNear(m * inv, Mat4::IDENTITY);

    Mat4 singular;
    // The second row is twice the first, so the determinant is 0. A failed inverse must leave the
    // matrix as it was, and getInversed then returns the original and not the identity.
    singular.set(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);
    const Mat4 copy = singular;
    EXPECT_FALSE(singular.inverse());
    EXPECT_EQ(singular, copy);
    EXPECT_EQ(copy.getInversed(), copy);

    Mat4 tiny;
    // The determinant is about 1e-39: not zero, and the matrix is invertible on paper, but it is
    // treated as singular.
    Mat4::createScale(1e-13f, 1e-13f, 1e-13f, &tiny);
    EXPECT_FALSE(tiny.inverse());

    Mat4 nan;
    // A NaN element makes the determinant NaN, and ordered comparisons with NaN are false. A check
    // written only as "smaller than the limit" would let this matrix through.
    nan.m[5] = std::nanf("");
    EXPECT_FALSE(nan.inverse());

    Mat4 t;
    t.set(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    Mat4 tt = t.getTransposed();
    // Element 1 is row 1, column 0, and element 4 is its mirror image across the diagonal.
    EXPECT_EQ(tt.m[1], t.m[4]);
    tt.transpose();
    EXPECT_EQ(tt, t);
}

TEST(MathMat4, DecomposeRecoversScaleRotationAndTranslation)
{
    const Quaternion rotation(Vec3(0.3f, 1, 0.2f), 1.1f);
    Mat4 m;
    m.translate(4, 5, 6);
    m.rotate(rotation);
    // With the scale acting first, the columns of the upper 3x3 part are the rotated axes times 2,
    // 3 and 4, so their lengths are the scale. A non-uniform scale after the rotation would shear
    // the axes, and no such split would exist.
    m.scale(2, 3, 4);

    Vec3 scale, translation;
    Quaternion q;
    ASSERT_TRUE(m.decompose(&scale, &q, &translation));
    EXPECT_NEAR(scale.x, 2, 1e-5f);
    EXPECT_NEAR(scale.y, 3, 1e-5f);
    EXPECT_NEAR(scale.z, 4, 1e-5f);
    EXPECT_EQ(translation, Vec3(4, 5, 6));
    // q and -q are the same rotation.
    const float sign = q.w * rotation.w >= 0 ? 1.0f : -1.0f;
    EXPECT_NEAR(q.x * sign, rotation.x, 1e-5f);
    EXPECT_NEAR(q.y * sign, rotation.y, 1e-5f);
    EXPECT_NEAR(q.z * sign, rotation.z, 1e-5f);
    EXPECT_NEAR(q.w * sign, rotation.w, 1e-5f);

    // Half turns take the largest-diagonal branches.
    for (const Vec3 axis : {Vec3::UNIT_X, Vec3::UNIT_Y, Vec3::UNIT_Z})
    {
        // A half turn has w = 0. About X the diagonal is 1, -1, -1, so 1 + trace is 0 and the
        // usual formula, which divides by w, cannot be used.
        Mat4 half;
        Mat4::createRotation(axis, PI, &half);
        Quaternion h;
        ASSERT_TRUE(half.getRotation(&h));
        // Either sign of the axis describes the same half turn, so only the magnitude is compared.
        EXPECT_NEAR(std::fabs(h.x), axis.x, 1e-5f);
        EXPECT_NEAR(std::fabs(h.y), axis.y, 1e-5f);
        EXPECT_NEAR(std::fabs(h.z), axis.z, 1e-5f);
        EXPECT_NEAR(h.w, 0.0f, 1e-5f);
    }

    Mat4 mirrored;
    // A mirrored matrix has a negative determinant, which no rotation can produce, so the sign
    // must come back in the scale, here on z. The calls below also show that unwanted results may
    // be passed as null.
    Mat4::createScale(1, 1, -2, &mirrored);
    mirrored.m[12] = 9;
    Vec3 s;
    ASSERT_TRUE(mirrored.decompose(&s, nullptr, nullptr));
    EXPECT_EQ(s, Vec3(1, 1, -2));
    Vec3 onlyTranslation;
    EXPECT_TRUE(mirrored.decompose(nullptr, nullptr, &onlyTranslation));
    EXPECT_EQ(onlyTranslation.x, 9);

    Mat4 flat;
    // A zero scale on y leaves a column without a direction, so no rotation can be recovered.
    Mat4::createScale(1, 0, 1, &flat);
    Quaternion none;
    EXPECT_FALSE(flat.getRotation(&none));
}

TEST(MathMat4, ProjectionsMapDepthToZeroOne)
{
    Mat4 p;
    Mat4::createPerspective(60, 1.5f, 1, 100, &p);
    auto depthOf = [&](float z)
    {
        // The projection is only complete after dividing by w. Elements 11 = -1 and 15 = 0 make w
        // equal to -z, the distance in front of the camera, which looks down negative z.
        Vec4 clip;
        p.transformVector(Vec4(0, 0, z, 1), &clip);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(depthOf(-1), 0.0f, 1e-6f);
    EXPECT_NEAR(depthOf(-100), 1.0f, 1e-5f);
    // The field of view is vertical and in degrees: half of 60 is 30 degrees, or PI / 6. The
    // horizontal factor is the vertical one divided by the aspect ratio.
    EXPECT_NEAR(p.m[5], 1.0f / std::tan(PI / 6), 1e-5f);
    EXPECT_NEAR(p.m[0], p.m[5] / 1.5f, 1e-6f);
    EXPECT_EQ(p.m[11], -1.0f);
    EXPECT_EQ(p.m[15], 0.0f);

    for (const float fov : {0.0f, 180.0f, std::nanf("")})
    {
        Mat4 unchanged;
        // The marker makes the matrix differ from the identity, so a call that resets its output
        // on bad input is caught too.
        unchanged.m[7] = 42;
        const Mat4 before = unchanged;
        Mat4::createPerspective(fov, 1, 1, 100, &unchanged);
        EXPECT_EQ(unchanged, before) << fov;
    }

    Mat4 o;
    Mat4::createOrthographicOffCenter(0, 200, 0, 100, 1, 11, &o);
    Vec4 corner;
    // Near and far are distances, so the near plane 1 lies at z = -1 and maps to depth 0, while z
    // = -11 maps to 1. The right and top edges map to 1, the left edge to -1.
    o.transformVector(Vec4(200, 100, -1, 1), &corner);
    EXPECT_NEAR(corner.x, 1.0f, 1e-6f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-6f);
    EXPECT_NEAR(corner.z, 0.0f, 1e-6f);
    o.transformVector(Vec4(0, 0, -11, 1), &corner);
    EXPECT_NEAR(corner.x, -1.0f, 1e-6f);
    EXPECT_NEAR(corner.z, 1.0f, 1e-6f);

    Mat4 centred, offCentre;
    Mat4::createOrthographic(8, 4, 0, 10, &centred);
    // Width 8 and height 4 centred on the origin mean -4 to 4 and -2 to 2, and both functions must
    // agree exactly.
    Mat4::createOrthographicOffCenter(-4, 4, -2, 2, 0, 10, &offCentre);
    EXPECT_EQ(centred, offCentre);
}

TEST(MathMat4, LookAtMovesTheEyeToTheOrigin)
{
    Mat4 view;
    // The up vector has length 2. The view must still keep distances, so the target ends up
    // exactly 10 units ahead, on negative z.
    Mat4::createLookAt(Vec3(0, 0, 10), Vec3(0, 0, 0), Vec3(0, 2, 0), &view);
    Vec3 eye;
    view.transformPoint(Vec3(0, 0, 10), &eye);
    EXPECT_NEAR(eye.length(), 0.0f, 1e-6f);
    Vec3 target;
    view.transformPoint(Vec3(0, 0, 0), &target);
    EXPECT_NEAR(target.z, -10.0f, 1e-6f);

    Mat4::createLookAt(Vec3(5, 0, 0), Vec3(0, 0, 0), Vec3(0, 1, 0), &view);
    view.transformPoint(Vec3(0, 0, 0), &target);
    EXPECT_NEAR(target.x, 0.0f, 1e-6f);
    EXPECT_NEAR(target.z, -5.0f, 1e-6f);
}

TEST(MathMat4, RotationsFromQuaternionAndAxisAgree)
{
    // The axis is not of unit length, so both paths have to normalise it before they can agree.
    const Vec3 axis(1, 2, 3);
    Mat4 fromAxis, fromQuaternion;
    Mat4::createRotation(axis, 0.9f, &fromAxis);
    Mat4::createRotation(Quaternion(axis, 0.9f), &fromQuaternion);
    expectMatNear(fromAxis, fromQuaternion);

    Vec3 v(1, 0, 0);
    Mat4 z;
    Mat4::createRotation(Vec3(0, 0, 5), PI / 2, &z);
    z.transformVector(&v);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
}

TEST(MathMat4, NormalMatrix)
{
    Mat4 m;
    m.translate(7, 8, 9);
    m.scale(2, 4, 8);
    // Normals need the inverse of the scale, so 2, 4 and 8 become 0.5, 0.25 and 0.125, and the
    // translation has no influence.
    const auto n = normalMatrixOf(m);
    const std::array<float, 9> expected = {0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f};
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(n[i], expected[i]) << i;

    Mat4 singular;
    Mat4::createScale(1, 0, 1, &singular);
    const auto s = normalMatrixOf(singular);
    // The flattened axis would need 1 / 0; the element must be 0 and not infinity.
    EXPECT_EQ(s[4], 0.0f);
    EXPECT_EQ(s[0], 1.0f);
}

TEST(MathMat3, RowRotations)
{
    Mat3 m;
    // The arguments are sine first, then cosine. The positive sine sits at row 1, column 2, the
    // transpose of the Mat4 convention, because vectors are rows here.
    m.setRotationX(0.6f, 0.8f);
    EXPECT_FLOAT_EQ(m.at(1, 1), 0.8f);
    EXPECT_FLOAT_EQ(m.at(1, 2), 0.6f);
    EXPECT_FLOAT_EQ(m.at(2, 1), -0.6f);

    Mat3 r;
    r.rotateZ(PI / 2);
    // Row 0 [1, 0, 0] becomes [cos, sin, 0].
    EXPECT_NEAR(r.at(0, 0), 0.0f, 1e-6f);
    EXPECT_NEAR(r.at(0, 1), 1.0f, 1e-6f);
    EXPECT_NEAR(r.at(1, 0), -1.0f, 1e-6f);

    Mat3 x, y;
    x.rotateX(0.6f, 0.8f);
    y.rotateY(0.6f, 0.8f);
    EXPECT_FLOAT_EQ(x.at(1, 2), 0.6f);
    EXPECT_FLOAT_EQ(y.at(0, 2), -0.6f);
    EXPECT_FLOAT_EQ(y.at(2, 0), 0.6f);

    Mat3 product;
    Mat3::multiply(x, Mat3(), &product);
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(product.m[i], x.m[i]);
    Mat3 aliased = x;
    // All three arguments are the same matrix. Applying the rotation twice doubles the angle: the
    // sine is 2 * 0.6 * 0.8 = 0.96 and the cosine 0.64 - 0.36 = 0.28.
    Mat3::multiply(aliased, aliased, &aliased);
    Mat3 twice;
    twice.rotateX(0.96f, 0.28f);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(aliased.m[i], twice.m[i], 1e-6f);
}

TEST(MathQuaternion, ProductInverseAndNormalise)
{
    EXPECT_TRUE(Quaternion::identity().isIdentity());
    EXPECT_TRUE(Quaternion(0, 0, 0, 0).isZero());

    // Two quarter turns about z make a half turn.
    Quaternion q(Vec3(0, 0, 1), PI / 2);
    q.multiply(Quaternion(Vec3(0, 0, 1), PI / 2));
    EXPECT_NEAR(q.z, 1.0f, 1e-6f);
    EXPECT_NEAR(q.w, 0.0f, 1e-6f);
    // i × j = k.
    const Quaternion k = Quaternion(1, 0, 0, 0) * Quaternion(0, 1, 0, 0);
    EXPECT_EQ(k, Quaternion(0, 0, 1, 0));

    Quaternion unit(0, 0, 0.6f, 0.8f);
    // The inverse of a unit quaternion is its conjugate, with no division. Otherwise the conjugate
    // is divided by the squared length, so w = 2 becomes 2 / 4 = 0.5.
    ASSERT_TRUE(unit.inverse());
    EXPECT_EQ(unit, Quaternion(0, 0, -0.6f, 0.8f));
    Quaternion scaled(0, 0, 0, 2);
    ASSERT_TRUE(scaled.inverse());
    EXPECT_FLOAT_EQ(scaled.w, 0.5f);
    // The squared length is only 1e-8, too small to divide by: inverse reports false and leaves
    // the value alone.
    Quaternion tiny(1e-4f, 0, 0, 0);
    EXPECT_FALSE(tiny.inverse());
    EXPECT_EQ(tiny, Quaternion(1e-4f, 0, 0, 0));

    Quaternion n(0, 3, 0, 4);
    n.normalize();
    EXPECT_FLOAT_EQ(n.y, 0.6f);
    Quaternion small(1e-7f, 0, 0, 0);
    small.normalize();
    EXPECT_EQ(small, Quaternion(1e-7f, 0, 0, 0));

    Quaternion axisAngle;
    Quaternion::createFromAxisAngle(Vec3(0, 2, 0), PI, &axisAngle);
    EXPECT_NEAR(axisAngle.y, 1.0f, 1e-6f);
    Mat4 m;
    Mat4::createRotation(axisAngle, &m);
    Quaternion back;
    Quaternion::createFromRotationMatrix(m, &back);
    EXPECT_NEAR(std::fabs(back.y), 1.0f, 1e-5f);
}

TEST(MathQuaternion, LerpAndSlerp)
{
    const Quaternion a(0, 0, 0, 1);
    const Quaternion b(Vec3(0, 0, 1), PI / 2);
    Quaternion r;
    Quaternion::lerp(a, b, 0, &r);
    EXPECT_EQ(r, a);
    Quaternion::lerp(a, b, 1, &r);
    EXPECT_EQ(r, b);
    Quaternion::lerp(a, Quaternion(0, 0, 1, 0), 0.5f, &r);
    // lerp blends the components and does not normalise: the result has length 0.71, so it is not
    // a unit rotation.
    EXPECT_EQ(r, Quaternion(0, 0, 0.5f, 0.5f));

    Quaternion::slerp(a, b, 0, &r);
    EXPECT_EQ(r, a);
    Quaternion::slerp(a, b, 1, &r);
    EXPECT_EQ(r, b);
    // Equal inputs have an angle of 0, where the textbook slerp formula divides by sin 0.
    Quaternion::slerp(b, b, 0.3f, &r);
    EXPECT_EQ(r, b);

    // The approximation stays close to the exact eighth turn.
    Quaternion::slerp(a, b, 0.5f, &r);
    const Quaternion exact(Vec3(0, 0, 1), PI / 4);
    // The tolerance is wider than elsewhere because slerp is approximated. The exact values are
    // sin and cos of PI / 8, about 0.383 and 0.924.
    EXPECT_NEAR(r.z, exact.z, 1e-3f);
    EXPECT_NEAR(r.w, exact.w, 1e-3f);

    // Opposite quaternions are one rotation: with the fold the halfway point is that rotation again
    // (as -a), not the zero quaternion an unfolded blend would give.
    const Quaternion opposite(0, 0, 0, -1);
    Quaternion::slerp(a, opposite, 0.5f, &r);
    EXPECT_NEAR(std::fabs(r.w), 1.0f, 1e-3f);
    EXPECT_NEAR(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w, 1.0f, 1e-3f);
}
