/*
 * Tallies fired impacts in one process-wide array indexed by style value, which firing, reading
 * and resetting all share.
 */
#include "platform/uikit/Haptics.h"

#include <array>

namespace platform::uikit
{

namespace
{
std::array<std::size_t, 3>& counts()
{
    static std::array<std::size_t, 3> impacts{};
    return impacts;
}
} // namespace

void UIImpactFeedbackGenerator::impactOccurred()
{
    // The style must be 0 to 2, the array's only indices.
    ++counts()[static_cast<std::size_t>(_style)];
}

std::size_t impactCount(UIImpactFeedbackStyle style)
{
    return counts()[static_cast<std::size_t>(style)];
}

std::size_t impactCount()
{
    return counts()[0] + counts()[1] + counts()[2];
}

void resetImpactCounts()
{
    counts() = {};
}

} // namespace platform::uikit
