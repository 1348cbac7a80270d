/*
 * Checks the two readers that turn a JSON reply into an on/off switch, and the loaders that fetch
 * those replies. Table rows go directly to each `answerFromReply`, and the fixture then runs a few
 * replies through HTTP with a local `TestServer`. Whatever goes wrong, from malformed JSON to a
 * timeout, has to end as false, so a switch turns on only by a well-formed reply. The address
 * built for the flag request is tested on its own, without a network.
 */
#include "platform/http/SwitchReplies.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/http/HttpTestSupport.h"
#include "tests/platform/http/TestServer.h"

namespace
{

using velmora::test::Answer;
using velmora::test::HttpLogCapture;
using velmora::test::TestServer;

// A row for either reader; the name serves only to identify a failing row.
struct SwitchReplyCase
{
    const char* name;
    const char* body;
    bool enabled;
};

// The fuzz targets' seeds are these bodies.
const SwitchReplyCase kCountryReplies[] = {
    {"us", R"({"data":{"countryCode":"US"}})", true},
    {"usa", R"({"data":{"countryCode":"USA"},"status":"ok"})", true},
    {"lower_case", R"({"data":{"countryCode":"us"}})", false},
    {"other_country", R"({"data":{"countryCode":"DE"}})", false},
    {"padded_code", R"({"data":{"countryCode":" US"}})", false},
    {"code_outside_data", R"({"countryCode":"US"})", false},
    {"data_not_object", R"({"data":"US"})", false},
    {"data_array", R"({"data":[{"countryCode":"US"}]})", false},
    {"code_not_text", R"({"data":{"countryCode":1}})", false},
    {"code_null", R"({"data":{"countryCode":null}})", false},
    {"data_missing", R"({})", false},
    {"array", R"([{"data":{"countryCode":"US"}}])", false},
    {"malformed", R"({"data":{"countryCode":"US")", false},
    {"empty_body", "", false},
    {"not_json", "<html>US</html>", false},
};

// A number turns the flag on when it is not zero, with no rounding: 0.5 and -2 give true, 0 and
// 0.0 give false. The text "true" doesn't count, nor does a flag nested under "data".
const SwitchReplyCase kFlagReplies[] = {
    {"flag_true", R"({"adRevenueToFacebook":true})", true},
    {"flag_one", R"({"adRevenueToFacebook":1})", true},
    {"flag_fraction", R"({"adRevenueToFacebook":0.5})", true},
    {"flag_negative", R"({"adRevenueToFacebook":-2})", true},
    {"flag_false", R"({"adRevenueToFacebook":false})", false},
    {"flag_zero", R"({"adRevenueToFacebook":0})", false},
    {"flag_zero_float", R"({"adRevenueToFacebook":0.0})", false},
    {"flag_text", R"({"adRevenueToFacebook":"true"})", false},
    {"flag_null", R"({"adRevenueToFacebook":null})", false},
    {"flag_object", R"({"adRevenueToFacebook":{}})", false},
    {"flag_missing", R"({})", false},
    {"flag_nested", R"({"data":{"adRevenueToFacebook":true}})", false},
    {"array", R"([true])", false},
    {"malformed", R"({"adRevenueToFacebook":)", false},
    {"empty_body", "", false},
};

TEST(SwitchReplyTest, EachReaderGivesTrueOnlyForItsOwnMemberAndValue)
{
    // The code must be exactly "US" or "USA" and sit in an object under "data": "us" and " US"
    // both fail, as does a code at the top level.
    for (const SwitchReplyCase& reply : kCountryReplies)
        EXPECT_EQ(RemoteSettingsLoaderImplementation::answerFromReply(reply.body), reply.enabled)
            << reply.name;
    for (const SwitchReplyCase& reply : kFlagReplies)
        EXPECT_EQ(FBInfoLoaderImplementation::answerFromReply(reply.body), reply.enabled) << reply.name;
    // Neither reads the other's reply, and a NUL byte ends nothing early.
    EXPECT_FALSE(RemoteSettingsLoaderImplementation::answerFromReply(R"({"adRevenueToFacebook":true})"));
    EXPECT_FALSE(FBInfoLoaderImplementation::answerFromReply(R"({"data":{"countryCode":"US"}})"));
    // 25 bytes of JSON, the NUL and one "x" make 27. A reader that stopped at the NUL would see a
    // valid flag of 1 and give true.
    const std::string withNul("{\"adRevenueToFacebook\":1}\0x", 27);
    EXPECT_FALSE(FBInfoLoaderImplementation::answerFromReply(withNul));
}

TEST(SwitchReplyTest, TheFlagsAddressCarriesTheVersionAndTheEncodedBundleIdentifier)
{
    EXPECT_EQ(FBInfoLoaderImplementation::flagURL("https://example.org/ads", "com.example.game"),
              "https://example.org/ads?version=ios&bundle_id=com.example.game");
    // Unescaped, the "&" in the identifier would start a new query parameter, so space, "&" and
    // "=" become %20, %26 and %3D. The dots in the identifier above stay as they are.
    EXPECT_EQ(FBInfoLoaderImplementation::flagURL("https://example.org/ads", "a b&c=d"),
              "https://example.org/ads?version=ios&bundle_id=a%20b%26c%3Dd");
    // An empty base stays empty instead of becoming a bare query string.
    EXPECT_EQ(FBInfoLoaderImplementation::flagURL("", "com.example.game"), "");
}

class SwitchLoadTest : public ::testing::Test
{
protected:
    // Held requests are let go before the client shuts down, since a handler may otherwise wait up
    // to 20 seconds.
    void TearDown() override
    {
        server.release();
        platform::http::shutdown();
    }

    // Both helpers make a callback loader return its answer, so the tests can state the expected
    // value directly.
    bool country(const std::string& url, platform::http::RequestOptions options = {})
    {
        Answer<bool> answer;
        RemoteSettingsLoaderImplementation::loadWithCompletionHandler(url, answer.setter(), options);
        return answer.get();
    }
    bool flag(const std::string& url, platform::http::RequestOptions options = {})
    {
        Answer<bool> answer;
        FBInfoLoaderImplementation::loadWithURL(url, answer.setter(), options);
        return answer.get();
    }

    HttpLogCapture log;
    TestServer server;
};

TEST_F(SwitchLoadTest, AnyStatusWithAGoodBodyCountsAndNoReplyGivesFalse)
{
    // Setting a reply again replaces the one stored for that path, so each round serves the same
    // bodies under a new status.
    for (const int status : {200, 500, 404})
    {
        server.reply("/country", status, R"({"data":{"countryCode":"USA"}})");
        server.reply("/ads", status, R"({"adRevenueToFacebook":1})");
        EXPECT_TRUE(country(server.url("/country"))) << status;
        EXPECT_TRUE(flag(server.url("/ads"))) << status;
    }
    // Both replies now come with status 200 yet give false, which shows that success at the HTTP
    // level is not enough.
    server.reply("/country", 200, R"({"data":{"countryCode":"us"}})");
    server.reply("/ads", 200, R"({})");
    EXPECT_FALSE(country(server.url("/country")));
    EXPECT_FALSE(flag(server.url("/ads")));

    // Too big, too slow, nobody listening.
    server.reply("/big", 200, R"({"adRevenueToFacebook":1,"pad":")" + std::string(70000, ' ') + "\"}");
    // Apart from its 70,034 bytes this reply is good: the flag is 1, so false can only come from
    // the size.
    EXPECT_FALSE(flag(server.url("/big")));
    server.hold("/slow");
    server.reply("/slow", 200, R"({"data":{"countryCode":"US"}})");
    platform::http::RequestOptions shortWait;
    shortWait.timeoutMs = 300;
    // The hold outlasts the 300 ms allowed, and the waiting reply says "US", so an ignored timeout
    // would show up as true.
    EXPECT_FALSE(country(server.url("/slow"), shortWait));
    server.release();
    int port = 0;
    {
        // Gone by the end of this scope, so the port read from it no longer has a listener.
        TestServer gone;
        port = gone.port();
    }
    EXPECT_FALSE(country("http://127.0.0.1:" + std::to_string(port) + "/country"));
}

TEST_F(SwitchLoadTest, AMissingOrRefusedAddressGivesFalse)
{
    // Each address goes through both loaders; the `file` one names a local path, which must not be
    // read as a reply.
    for (const char* url : {"", "ftp://example.org/country", "not a url", "file:///etc/passwd"})
    {
        EXPECT_FALSE(country(url)) << url;
        EXPECT_FALSE(flag(url)) << url;
    }
    // Asks only that the message appeared at least once in the loop.
    EXPECT_TRUE(log.contains("HTTP: no URL"));
}

} // namespace
