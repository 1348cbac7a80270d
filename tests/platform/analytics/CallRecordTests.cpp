/*
 * Checks what the analytics clients leave behind when the app calls them: a list of calls in
 * memory and, when VELMORA_ANALYTICS_LOG names a file, one JSON line per call added to it. The
 * tests call the clients as at launch or for an ad, then compare the whole list and the file's
 * text with what is expected. The list and the variable belong to the process, so the fixture
 * resets them. Keys and ad unit identifiers must show only as present or absent.
 */
#include "platform/analytics/CallRecord.h"

#include "platform/analytics/Clients.h"
#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
using namespace platform::analytics;

class CallRecordTest : public ::testing::Test
{
protected:
    // Cleared here as well as in TearDown, since calls left by another suite in the same program
    // would break the comparisons of the whole list.
    void SetUp() override { clearRecordedCalls(); }
    void TearDown() override
    {
        ::unsetenv("VELMORA_ANALYTICS_LOG");
        clearRecordedCalls();
    }
    kiln::testing::TempFolder folder;
};

TEST_F(CallRecordTest, TheLaunchCallsAreRecordedInOrderWithKeysAsPresentOrAbsent)
{
    SocialAppEvents::applicationDidFinishLaunching({});
    ProductAnalytics::sharedInstance().initializeWithApiKey(std::string("secret-api-key"));
    ProductAnalytics::sharedInstance().initializeWithApiKey(std::nullopt);
    Measurement::configure();
    SocialAppEvents::activateApp();
    EXPECT_FALSE(SocialAppEvents::openURL("velmora://open?token=abc", {}));
    EXPECT_TRUE(ProductAnalytics::sharedInstance().isInitialized());

    const std::vector<RecordedCall> expected = {
        {"social-app-events", "didFinishLaunching", {{"options", "0"}}},
        {"product-analytics", "initialize", {{"apiKey", "present"}}},
        {"product-analytics", "initialize", {{"apiKey", "absent"}}},
        {"measurement", "configure", {}},
        {"social-app-events", "activateApp", {}},
        {"social-app-events", "openURL", {{"url", "velmora://open"}, {"options", "0"}}},
    };
    EXPECT_EQ(recordedCalls(), expected);
}

TEST_F(CallRecordTest, WithTheLogVariableEachCallIsAppendedAsAJsonLine)
{
    const std::string log = folder / "analytics.log";
    // A line already in the file shows that the log is appended to, not emptied.
    folder.write("analytics.log", "{\"earlier\":true}\n");
    ::setenv("VELMORA_ANALYTICS_LOG", log.c_str(), 1);
    ProductAnalytics::sharedInstance().initializeWithApiKey(std::string("api-key-1234"));
    Measurement::configure();
    // Quote, backslash, newline and tab must come out escaped; a raw newline would split one call
    // over two lines.
    recordCall({"test", "quote \"and\" slash \\ line\n", {{"name", "tab\t"}}});
    EXPECT_EQ(
        kiln::testing::TempFolder::read(log),
        "{\"earlier\":true}\n"
        "{\"client\":\"product-analytics\",\"call\":\"initialize\",\"arguments\":{\"apiKey\":\"present\"}}\n"
        "{\"client\":\"measurement\",\"call\":\"configure\",\"arguments\":{}}\n"
        "{\"client\":\"test\",\"call\":\"quote \\\"and\\\" slash \\\\ "
        "line\\n\",\"arguments\":{\"name\":\"tab\\t\"}}\n");
    EXPECT_EQ(kiln::testing::TempFolder::read(log).find("api-key-1234"), std::string::npos);
}

TEST_F(CallRecordTest, AdUnitIdentifiersAreRecordedAsPresentOrAbsentByEveryClient)
{
    const std::string log = folder / "analytics.log";
    ::setenv("VELMORA_ANALYTICS_LOG", log.c_str(), 1);
    Measurement::logEvent("AdLoad", Dictionary{{"isSuccess", 1}, {"adUnitId", std::string("inter-unit-7")}});
    SocialAppEvents::logEvent("reportRevenue", Dictionary{{"adUnitId", std::string("rewarded-unit-9")}});
    // An empty identifier counts as absent, though its key is there.
    ProductAnalytics::sharedInstance().logEvent("AdLoad", Dictionary{{"adUnitId", std::string()}});
    // No client's logEvent is involved here, so the ad_unit value must be replaced in recordCall
    // or beneath it.
    recordCall({"attribution", "logAdRevenue", {{"ad_type", "REWARDED"}, {"ad_unit", "rewarded-unit-9"}}});

    const std::vector<RecordedCall> expected = {
        {"measurement", "logEvent", {{"event", "AdLoad"}, {"adUnitId", "present"}, {"isSuccess", "1"}}},
        {"social-app-events", "logEvent", {{"event", "reportRevenue"}, {"adUnitId", "present"}}},
        {"product-analytics", "logEvent", {{"event", "AdLoad"}, {"adUnitId", "absent"}}},
        {"attribution", "logAdRevenue", {{"ad_type", "REWARDED"}, {"ad_unit", "present"}}},
    };
    EXPECT_EQ(recordedCalls(), expected);
    const std::string written = kiln::testing::TempFolder::read(log);
    EXPECT_NE(written.find("\"adUnitId\":\"present\""), std::string::npos) << written;
    for (const char* unit : {"inter-unit-7", "rewarded-unit-9"})
        EXPECT_EQ(written.find(unit), std::string::npos) << written;
}

TEST_F(CallRecordTest, WithoutTheLogVariableNothingIsWritten)
{
    Measurement::configure();
    EXPECT_EQ(recordedCalls().size(), 1u);
    ::setenv("VELMORA_ANALYTICS_LOG", "", 1);
    // An empty variable must not stop the recording in memory: the count goes from 1 to 2.
    Measurement::configure();
    EXPECT_EQ(recordedCalls().size(), 2u);
}
} // namespace
