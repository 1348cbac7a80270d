/*
 * Checks how ComputeLaunchGeometry turns a frame's width and height into a design width, a content
 * scale and a resource folder, including its rounding of halves and its answer for frames that
 * have no usable area.
 */
#include "app/linux/LaunchGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
TEST(LaunchGeometryTest, DesignWidthScaleAndFolderFollowTheFrame)
{
    struct Case
    {
        float width;
        float height;
        float designWidth;
        float contentScale;
        const char* folder;
    };
    // The expected design width is width / height x 1620, rounded and at least 828. Where width /
    // design width is over 1 the scale is 1.5 and the folder 3x, otherwise 0 and 2x. For 1668 x
    // 2388, 1131.56 becomes 1132, and 1668 / 1132 is over 1.
    const Case cases[] = {
        {1170, 2532, 828, 1.5f, "3x"},  // 748.6 is below the minimum; 1170 / 828 > 1
        {1668, 2388, 1132, 1.5f, "3x"}, // 1131.56 rounds up
        {640, 1136, 913, 0, "2x"},      // 912.68; 640 / 913 < 1
        {600, 1200, 828, 0, "2x"},      // 810 is below the minimum
        {1242, 2688, 828, 1.5f, "3x"},  // the phone
        {414, 896, 828, 0, "2x"},       // the desktop's window at scale 1
        {828, 1792, 828, 0, "2x"},      // s = 1 exactly: not over 1
        {1620, 1620, 1620, 0, "2x"},    // square: s = 1
        {2000, 1000, 3240, 0, "2x"},    // landscape
        {1000, 2000, 828, 1.5f, "3x"},  // 810 -> 828, s > 1
        {1, 1, 1620, 0, "2x"},
    };
    for (const Case& c : cases)
    {
        const LaunchGeometry geometry = ComputeLaunchGeometry(c.width, c.height);
        EXPECT_EQ(geometry.designWidth, c.designWidth) << c.width << "x" << c.height;
        EXPECT_EQ(geometry.contentScale, c.contentScale) << c.width << "x" << c.height;
        EXPECT_EQ(geometry.folder, c.folder) << c.width << "x" << c.height;
    }
}

// Rounding halves to even would give 900 for 900.5 but 932 for 931.5, so it is the first pair that
// tells the two ways apart.
TEST(LaunchGeometryTest, HalfwayRoundsAwayFromZero)
{
    // 1801 / 3240 x 1620 and 575 / 1000 x 1620 are 900.5 and 931.5 in single precision.
    EXPECT_EQ(ComputeLaunchGeometry(1801, 3240).designWidth, 901);
    EXPECT_EQ(ComputeLaunchGeometry(575, 1000).designWidth, 932);
    EXPECT_EQ(ComputeLaunchGeometry(1011, 1818).designWidth, 901); // 900.89
}

TEST(LaunchGeometryTest, AFrameWithoutAreaTakesThePhonesSurface)
{
    const LaunchGeometry phone = ComputeLaunchGeometry(kDefaultFrameWidth, kDefaultFrameHeight);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN compares false with every number, so a check such as width <= 0 lets it through; it is
    // tried on both sides. Infinity is above zero and still has to be refused.
    const float frames[][2] = {{0, 0},      {0, 896},   {414, 0},   {-414, 896},
                               {414, -896}, {nan, 896}, {414, nan}, {inf, 896}};
    for (const auto& frame : frames)
    {
        const LaunchGeometry geometry = ComputeLaunchGeometry(frame[0], frame[1]);
        EXPECT_EQ(geometry.designWidth, phone.designWidth) << frame[0] << "x" << frame[1];
        EXPECT_EQ(geometry.contentScale, phone.contentScale);
        EXPECT_EQ(geometry.folder, phone.folder);
    }
}
} // namespace
