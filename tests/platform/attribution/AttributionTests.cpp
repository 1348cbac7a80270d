/*
 * Checks that the attribution client keeps its settings and records each setter call, with keys
 * reduced to present or absent. Client and call list are shared by the process, so the list is
 * cleared before and after.
 */
#include "platform/attribution/Attribution.h"

#include "platform/analytics/CallRecord.h"

#include <gtest/gtest.h>

namespace
{
using platform::analytics::RecordedCall;
using platform::attribution::Attribution;

TEST(AttributionTest, KeysAreKeptAndRecordedAsPresentOrAbsent)
{
    platform::analytics::clearRecordedCalls();
    Attribution& client = Attribution::sharedInstance();
    client.setDeveloperKey(std::string("dev-key-1234"));
    client.setAppleAppID(std::nullopt);
    client.waitForTrackingAuthorization(2.5);
    EXPECT_TRUE(client.hasDeveloperKey());
    EXPECT_FALSE(client.hasAppleAppID());
    // 2.5 has an exact binary form, so plain equality holds.
    EXPECT_EQ(client.trackingAuthorizationTimeout(), 2.5);
    const std::vector<RecordedCall> expected = {
        {"attribution", "setDeveloperKey", {{"developerKey", "present"}}},
        {"attribution", "setAppleAppID", {{"appID", "absent"}}},
        {"attribution", "waitForTrackingAuthorization", {{"timeoutSeconds", "2.5"}}},
    };
    EXPECT_EQ(platform::analytics::recordedCalls(), expected);
    // Searches the JSON text too, for a part of the key, so that a shortened key would also be
    // found.
    for (const RecordedCall& call : platform::analytics::recordedCalls())
        EXPECT_EQ(platform::analytics::jsonLine(call).find("dev-key"), std::string::npos);
    platform::analytics::clearRecordedCalls();
}
} // namespace
