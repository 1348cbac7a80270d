/*
 * Checks how a one-based device date becomes the game's zero-based start date a year earlier, with
 * 29 February moved on to 1 March.
 */
#include "game/FullVersion/GameFactory.h"

#include <gtest/gtest.h>

namespace Velmora::FullVersion
{
namespace
{

TEST(StartDateTest, DeviceDatesLessOneAndNoLeapDay)
{
    EXPECT_EQ(MakeStartDate(16, 12, 2026), (Date{15, 11, 2025}));
    EXPECT_EQ(MakeStartDate(29, 2, 2024), (Date{0, 2, 2023}));
    EXPECT_EQ(MakeStartDate(28, 2, 2024), (Date{27, 1, 2023}));
    EXPECT_EQ(MakeStartDate(1, 1, 2000), (Date{0, 0, 1999}));
}

} // namespace
} // namespace Velmora::FullVersion
