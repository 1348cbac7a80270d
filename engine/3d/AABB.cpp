/*
 * Tests boxes and points against an axis-aligned box and grows it by taking the smaller minimum
 * and the larger maximum on each axis. The transform builds on the other methods: getCorners
 * copies the corners out, the matrix moves them, and reset with updateMinMax rebuilds the box
 * around them.
 */
#include "engine/3d/AABB.h"

#include <algorithm>

namespace kiln
{

void AABB::getCorners(Vec3* dst) const
{
    dst[0].set(min.x, max.y, max.z);
    dst[1].set(min.x, min.y, max.z);
    dst[2].set(max.x, min.y, max.z);
    dst[3].set(max.x, max.y, max.z);
    dst[4].set(max.x, max.y, min.z);
    dst[5].set(max.x, min.y, min.z);
    dst[6].set(min.x, min.y, min.z);
    dst[7].set(min.x, max.y, min.z);
}

namespace
{
bool overlaps(float aMin, float aMax, float bMin, float bMax)
{
    // Closed ranges overlap when either one starts inside the other: 0 to 2 and 2 to 5 meet, as 2
    // >= 0 and 2 <= 2.
    return (aMin >= bMin && aMin <= bMax) || (bMin >= aMin && bMin <= aMax);
}
} // namespace

bool AABB::intersects(const AABB& other) const
{
    return overlaps(min.x, max.x, other.min.x, other.max.x) &&
           overlaps(min.y, max.y, other.min.y, other.max.y) &&
           overlaps(min.z, max.z, other.min.z, other.max.z);
}

bool AABB::containPoint(const Vec3& point) const
{
    if (point.x < min.x || point.y < min.y || point.z < min.z)
        return false;
    if (point.x > max.x || point.y > max.y || point.z > max.z)
        return false;
    return true;
}

void AABB::merge(const AABB& other)
{
    min.set(std::min(min.x, other.min.x), std::min(min.y, other.min.y), std::min(min.z, other.min.z));
    max.set(std::max(max.x, other.max.x), std::max(max.y, other.max.y), std::max(max.z, other.max.z));
}

void AABB::updateMinMax(const Vec3* points, long long count)
{
    for (long long i = 0; i < count; ++i)
    {
        const Vec3& p = points[i];
        if (min.x > p.x)
            min.x = p.x;
        if (min.y > p.y)
            min.y = p.y;
        if (min.z > p.z)
            min.z = p.z;
        // Not an else of the minimum test: the first point put into an empty box must set both
        // ends.
        if (max.x < p.x)
            max.x = p.x;
        if (max.y < p.y)
            max.y = p.y;
        if (max.z < p.z)
            max.z = p.z;
    }
}

void AABB::transform(const Mat4& matrix)
{
    Vec3 corners[8];
    getCorners(corners);
    for (Vec3& corner : corners)
        matrix.transformVector(corner.x, corner.y, corner.z, 1.0f, &corner);
    // Without this the old extents would stay in the result.
    reset();
    updateMinMax(corners, 8);
}

} // namespace kiln
