/*
 * Describes an axis-aligned rectangle by its origin and size. The edges and centre are worked out
 * from these two on each call, so there is no second copy to keep in step, and containsPoint is
 * built on the same getters. The operators compare exactly, while equals allows a small tolerance.
 */
#pragma once

#include "engine/math/Vec2.h"

namespace kiln
{

struct Rect
{
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
    constexpr Rect(const Vec2& pos, const Size& dimension) : origin(pos), size(dimension) {}
    constexpr Rect(const Rect&) = default;
    Rect& operator=(const Rect&) = default;

    void setRect(float x, float y, float width, float height)
    {
        origin.set(x, y);
        size.setSize(width, height);
    }

    // Origin and size each compared with Vec2::equals.
    bool equals(const Rect& r) const;

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }

    // Inclusive on all four borders.
    bool containsPoint(const Vec2& point) const
    {
        // Because borders count as inside, rectangles spanning x from 0 to 10 and from 10 to 20
        // both contain a point at x = 10.
        return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
    }

    constexpr bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
    constexpr bool operator!=(const Rect& r) const { return !(*this == r); }

    // Only declared here, since Rect is still incomplete inside its own body; the constexpr
    // definition follows the struct.
    static const Rect ZERO;
};

inline constexpr Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

} // namespace kiln
