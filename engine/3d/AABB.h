#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

namespace kiln
{

// An axis-aligned box of two corners. The empty box has min (99999, 99999, 99999) and max (-99999,
// -99999, -99999): growing it by a point takes that point, but coordinates beyond ±99999 lie outside what
// the empty state can bound. Corners are used as given (never reordered). A plain value.
class AABB
{
public:
    static constexpr float EMPTY_EXTENT = 99999.0f;

    AABB() = default;
    AABB(const Vec3& minimum, const Vec3& maximum) : min(minimum), max(maximum) {}

    void set(const Vec3& minimum, const Vec3& maximum)
    {
        min = minimum;
        max = maximum;
    }
    void reset() { *this = AABB(); }
    bool isEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    Vec3 getCenter() const { return (min + max) * 0.5f; }

    // The eight corners: 0 to 3 the face at the largest z (min x max y, min x min y, max x min y, max x
    // max y), 4 to 7 the face at the smallest z (max x max y, max x min y, min x min y, min x max y).
    void getCorners(Vec3* dst) const;
    // Closed intervals: boxes that only touch intersect.
    bool intersects(const AABB& other) const;
    // Inside or on the surface.
    bool containPoint(const Vec3& point) const;
    // Grows to enclose the other box.
    void merge(const AABB& other);
    // Grows to enclose `count` points (nothing for a count of 0 or less).
    void updateMinMax(const Vec3* points, long long count);
    // The box enclosing the eight corners transformed as points (an empty box does not stay empty).
    void transform(const Mat4& matrix);

    Vec3 min{EMPTY_EXTENT, EMPTY_EXTENT, EMPTY_EXTENT};
    Vec3 max{-EMPTY_EXTENT, -EMPTY_EXTENT, -EMPTY_EXTENT};
};

// A plane of the camera's view frustum: points p with normal · p = distance.
class Plane
{
public:
    Plane() = default;
    Plane(const Vec3& planeNormal, float planeDistance) : normal(planeNormal), distance(planeDistance) {}

    Vec3 normal{0.0f, 0.0f, 1.0f};
    float distance = 0.0f;
};

} // namespace kiln
