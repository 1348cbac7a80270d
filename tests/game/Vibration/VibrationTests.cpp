/*
 * Drives the vibration switch against a shared tally of haptic impacts, which is kept per feedback
 * style and reset at the start of each test before anything is counted.
 */
#include "game/Vibration/Vibration.h"

#include "platform/uikit/Haptics.h"

#include <gtest/gtest.h>

namespace
{
using platform::uikit::UIImpactFeedbackStyle;

TEST(VibrationTest, OneLightImpactPerCallWhileEnabled)
{
    platform::uikit::resetImpactCounts();
    Velmora::Vibration::Vibration vibration(true);
    EXPECT_TRUE(vibration.IsEnabled());
    vibration.Vibrate();
    vibration.Vibrate();
    EXPECT_EQ(platform::uikit::impactCount(UIImpactFeedbackStyle::Light), 2u);

    vibration.SetEnabled(false);
    EXPECT_FALSE(vibration.IsEnabled());
    vibration.Vibrate();
    // Called without a style, the count covers the other styles too, so a total still at 2 shows
    // that the disabled call made no impact of another kind.
    EXPECT_EQ(platform::uikit::impactCount(), 2u);

    vibration.SetEnabled(true);
    vibration.Vibrate();
    EXPECT_EQ(platform::uikit::impactCount(UIImpactFeedbackStyle::Light), 3u);
    EXPECT_EQ(platform::uikit::impactCount(UIImpactFeedbackStyle::Medium), 0u);
    platform::uikit::resetImpactCounts();
    EXPECT_EQ(platform::uikit::impactCount(), 0u);
}

TEST(VibrationTest, SwitchedOffFromTheStartNeverVibrates)
{
    platform::uikit::resetImpactCounts();
    Velmora::Vibration::Vibration vibration(false);
    vibration.Vibrate();
    EXPECT_EQ(platform::uikit::impactCount(), 0u);
}
} // namespace
