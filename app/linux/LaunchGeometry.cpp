#include "app/linux/LaunchGeometry.h"

#include <algorithm>
#include <cmath>

LaunchGeometry ComputeLaunchGeometry(float frameWidth, float frameHeight)
{
    // NaN fails both comparisons too.
    if (!(frameWidth > 0.f && frameHeight > 0.f) || !std::isfinite(frameWidth) || !std::isfinite(frameHeight))
    {
        frameWidth = kDefaultFrameWidth;
        frameHeight = kDefaultFrameHeight;
    }
    LaunchGeometry geometry;
    // std::round rounds halves away from zero; the ratio is finite and positive, so no overflow of the
    // result's float.
    geometry.designWidth = std::max(std::round(frameWidth / frameHeight * 1620.f), 828.f);
    if (frameWidth / geometry.designWidth > 1.f)
    {
        geometry.contentScale = 1.5f;
        geometry.folder = "3x";
    }
    return geometry;
}
