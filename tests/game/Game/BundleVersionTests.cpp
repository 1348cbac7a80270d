/*
 * Checks that the version text is the short version followed by the build in parentheses, and that
 * a missing key leaves its part empty while the space and parentheses stay.
 */
#include "game/Game/BundleVersion.h"

#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>

namespace
{
TEST(BundleVersionTest, ShortVersionThenBuildInParentheses)
{
    platform::foundation::setMainBundle(
        {"test.velmora", {{"CFBundleShortVersionString", "1.4.2"}, {"CFBundleVersion", "57"}}});
    EXPECT_EQ(Velmora::GetBundleVersion(), "1.4.2 (57)");
    platform::foundation::setMainBundle({"test.velmora", {{"CFBundleShortVersionString", "2.0"}}});
    EXPECT_EQ(Velmora::GetBundleVersion(), "2.0 ()");
    platform::foundation::setMainBundle({});
    EXPECT_EQ(Velmora::GetBundleVersion(), " ()");
}
} // namespace
