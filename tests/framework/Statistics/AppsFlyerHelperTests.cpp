#include "framework/Statistics/AppsFlyerHelper.h"

#include "engine/base/Log.h"
#include "platform/analytics/CallRecord.h"
#include "platform/analytics/Device.h"
#include "platform/attribution/Attribution.h"

#include <gtest/gtest.h>

namespace
{
using platform::analytics::RecordedCall;

TEST(AppsFlyerHelperTest, KeyThenApplicationThenTheWaitForTrackingAuthorisation)
{
    platform::analytics::clearRecordedCalls();
    QethGamesStatisticsAppsFlyerHelper::initializeWithDevKey(std::string("dev"), std::nullopt);
    // The record holds only whether a key or ID was given, so a nullopt ID still yields a
    // setAppleAppID call, marked absent. Vector equality also rejects extra or reordered calls.
    const std::vector<RecordedCall> expected = {
        {"attribution", "setDeveloperKey", {{"developerKey", "present"}}},
        {"attribution", "setAppleAppID", {{"appID", "absent"}}},
        {"attribution", "waitForTrackingAuthorization", {{"timeoutSeconds", "60"}}},
    };
    EXPECT_EQ(platform::analytics::recordedCalls(), expected);
    EXPECT_EQ(platform::attribution::Attribution::sharedInstance().trackingAuthorizationTimeout(), 60.0);
    platform::analytics::clearRecordedCalls();
}

TEST(AppsFlyerHelperTest, OnlySystemsFrom14Point5WaitForTheTrackingAnswer)
{
    for (const auto& [version, waits] : {std::pair{platform::analytics::SystemVersion{14, 4}, false},
                                         std::pair{platform::analytics::SystemVersion{14, 5}, true}})
    {
        platform::analytics::clearRecordedCalls();
        platform::analytics::deviceAnswers().systemVersion = version;
        QethGamesStatisticsAppsFlyerHelper::initializeWithDevKey(std::nullopt, std::string("123"));
        // Key and application ID make two calls on either system; 14.5 adds the wait as the third,
        // while 14.4 stops at two.
        EXPECT_EQ(platform::analytics::recordedCalls().size(), waits ? 3u : 2u) << version.minor;
    }
    platform::analytics::resetDeviceAnswers();
    platform::analytics::clearRecordedCalls();
}

TEST(AppsFlyerHelperTest, StartingRunsTheRevenueModuleFirstAndLogsAFailedStart)
{
    auto& client = platform::attribution::Attribution::sharedInstance();
    platform::analytics::clearRecordedCalls();
    client.setStartError(std::string("no network"));
    kiln::ScopedLogCapture capture;
    QethGamesStatisticsAppsFlyerHelper::start();
    // The client is shared, so clearing the error makes the second start succeed and keeps the
    // failure out of later tests.
    client.setStartError(std::nullopt);
    QethGamesStatisticsAppsFlyerHelper::start();
    const std::vector<RecordedCall> expected = {{"attribution", "startAdRevenueModule", {}},
                                                {"attribution", "start", {}},
                                                {"attribution", "startAdRevenueModule", {}},
                                                {"attribution", "start", {}}};
    EXPECT_EQ(platform::analytics::recordedCalls(), expected);
    EXPECT_TRUE(capture.contains("APPSFLYER ERROR : no network"));
    // The capture spans both starts, so a single line in total means the second one added none.
    EXPECT_EQ(capture.lines().size(), 1u) << "a good start logs nothing";
    platform::analytics::clearRecordedCalls();
}
} // namespace
