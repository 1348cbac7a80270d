#pragma once

// Points, sizes and rectangles in view points or pixels (doubles), origin at the top left.
namespace platform::uikit
{

struct CGPoint
{
    double x = 0;
    double y = 0;
};

struct CGSize
{
    double width = 0;
    double height = 0;
};

struct CGRect
{
    CGPoint origin;
    CGSize size;
};

inline bool operator==(const CGPoint& a, const CGPoint& b)
{
    return a.x == b.x && a.y == b.y;
}
inline bool operator==(const CGSize& a, const CGSize& b)
{
    return a.width == b.width && a.height == b.height;
}
inline bool operator==(const CGRect& a, const CGRect& b)
{
    return a.origin == b.origin && a.size == b.size;
}

inline CGRect makeRect(double x, double y, double width, double height)
{
    return CGRect{{x, y}, {width, height}};
}

} // namespace platform::uikit
