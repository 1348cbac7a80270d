/*
 * Checks how an ad impression, described in JSON, is turned into a revenue call for the
 * attribution client. One test covers the reading step alone, which gives an optional record whose
 * text members are themselves optional. The others send impressions through the reporter and
 * compare the calls recorded by the analytics platform layer. Input that gives no record, or an
 * amount that is not finite, must produce no call.
 */
#include "game/Statistics/AppsFlyerReporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ads/Units.h"
#include "platform/analytics/CallRecord.h"

namespace
{

using platform::analytics::RecordedCall;
using Velmora::Statistics::iOS::AdRevenueRecord;
using Velmora::Statistics::iOS::AppsFlyerReporter;
using Velmora::Statistics::iOS::ReadAdRevenueRecord;

TEST(AdRevenueRecordTest, TheFourTextMembersAreReadAndOthersLeftOut)
{
    // The JSON comes from the ads library's own writer, so the two sides are checked against each
    // other. The quotes in the network name test escaping, and the placement is a member that the
    // reader has to ignore.
    platform::ads::AdScript script;
    script.networkName = "Network \"A\"";
    script.countryCode = "DE";
    script.placement = "Shop";
    const std::string bridge =
        platform::ads::revenueRecord(platform::ads::AdFormat::Rewarded, "unit-7", script);
    EXPECT_EQ(ReadAdRevenueRecord(bridge), (AdRevenueRecord{"Network \"A\"", "DE", "REWARDED", "unit-7"}));

    struct Case
    {
        const char* info;
        std::optional<AdRevenueRecord> record;
    };
    // Two kinds of failure are kept apart. In a valid object, a member that is absent or not text
    // is left empty and the record still exists; anything that is not a complete JSON object gives
    // no record at all.
    const Case cases[] = {
        {R"({})", AdRevenueRecord{}},
        {R"({"networkName":"N","adUnitId":"u"})", AdRevenueRecord{"N", std::nullopt, std::nullopt, "u"}},
        {R"({"networkName":5,"countryCode":null,"adFormat":true,"adUnitId":{"id":"u"}})", AdRevenueRecord{}},
        {R"([{"networkName":"N"}])", std::nullopt},
        {R"("networkName")", std::nullopt},
        {R"({"networkName":"N")", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAdRevenueRecord(c.info), c.record) << c.info;
}

class AppsFlyerReporterTest : public ::testing::Test
{
protected:
    // The recorded calls are shared by the whole process, so they are cleared on both sides of
    // each test.
    void SetUp() override { platform::analytics::clearRecordedCalls(); }
    void TearDown() override { platform::analytics::clearRecordedCalls(); }

    AppsFlyerReporter reporter;
};

TEST_F(AppsFlyerReporterTest, AnImpressionBecomesOneRevenueRecordInDollars)
{
    platform::ads::AdScript script;
    script.revenue = 0.0125;
    reporter.ReportRevenue(
        platform::ads::revenueRecord(platform::ads::AdFormat::Interstitial, "unit-1", script), 0.0125);
    // The amount is written with 17 significant digits, which is why 0.0125 appears as
    // 0.012500000000000001. The ad unit is recorded only as present, not by its name.
    const std::vector<RecordedCall> expected{{"attribution",
                                              "logAdRevenue",
                                              {{"monetizationNetwork", "Stand-in Network"},
                                               {"mediationNetwork", "3"},
                                               {"revenue", "0.012500000000000001"},
                                               {"currency", "USD"},
                                               {"country", "US"},
                                               {"ad_type", "INTERSTITIAL"},
                                               {"ad_unit", "present"}}}};
    EXPECT_EQ(platform::analytics::recordedCalls(), expected);
}

TEST_F(AppsFlyerReporterTest, MissingMembersAreLeftOutAndBadInformationOrAmountsSendNothing)
{
    reporter.ReportRevenue(R"({"adFormat":"REWARDED"})", 1.5);
    // A missing network is still sent, as empty text, while a missing country or ad unit leaves
    // its entry out.
    const std::vector<RecordedCall> expected{{"attribution",
                                              "logAdRevenue",
                                              {{"monetizationNetwork", ""},
                                               {"mediationNetwork", "3"},
                                               {"revenue", "1.5"},
                                               {"currency", "USD"},
                                               {"ad_type", "REWARDED"}}}};
    EXPECT_EQ(platform::analytics::recordedCalls(), expected);

    platform::analytics::clearRecordedCalls();
    reporter.ReportRevenue(R"([{"networkName":"N"}])", 1.0);
    reporter.ReportRevenue("not json", 1.0);
    // The information is valid here, so the amount alone is what stops the call.
    reporter.ReportRevenue(R"({"networkName":"N"})", NAN);
    reporter.ReportRevenue(R"({"networkName":"N"})", INFINITY);
    EXPECT_TRUE(platform::analytics::recordedCalls().empty());
}

} // namespace
