#include "framework/Statistics/AppsFlyerHelper.h"

#include "platform/analytics/CallRecord.h"
#include "platform/attribution/Attribution.h"

#include <gtest/gtest.h>

namespace
{
using platform::analytics::RecordedCall;

TEST(AppsFlyerHelperTest, KeyThenApplicationThenTheWaitForTrackingAuthorisation)
{
    platform::analytics::clearRecordedCalls();
    QethGamesStatisticsAppsFlyerHelper::initializeWithDevKey(std::string("dev"), std::nullopt);
    const std::vector<RecordedCall> expected = {
        {"attribution", "setDeveloperKey", {{"developerKey", "present"}}},
        {"attribution", "setAppleAppID", {{"appID", "absent"}}},
        {"attribution", "waitForTrackingAuthorization", {{"timeoutSeconds", "60"}}},
    };
    EXPECT_EQ(platform::analytics::recordedCalls(), expected);
    EXPECT_EQ(platform::attribution::Attribution::sharedInstance().trackingAuthorizationTimeout(), 60.0);
    platform::analytics::clearRecordedCalls();
}
} // namespace
