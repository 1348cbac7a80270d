/*
 * Checks how a time server's reply becomes one double, with -1 standing for every failure shown
 * here. One table of replies is used twice: its bodies go straight to `answerFromReply`, then the
 * same rows travel over HTTP through `loadWithURL` from a local `TestServer`, so parser and loader
 * must agree. The fixture tests add what a body alone can't show: size, timeout, a closed port,
 * bad addresses and the injected clock. Log lines are captured to tell the kinds of failure apart.
 */
#include "platform/http/RemoteTimerImplementation.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/http/HttpTestSupport.h"
#include "tests/platform/http/TestServer.h"

namespace
{

using velmora::test::Answer;
using velmora::test::HttpLogCapture;
using velmora::test::TestServer;

// One row of the table. The body is a C string and so can't carry a NUL byte; that case has its
// own test.
struct ReplyCase
{
    // Shown when a row fails and also used as the URL path, so keep to characters that need no
    // escaping there.
    const char* name;
    // Matters only over HTTP. The 404, 500 and 302 rows still expect 250, because the body alone
    // decides.
    long status;
    const char* body;
    // Compared exactly, so pick values a double holds exactly, such as 250.5. A missing "data"
    // gives 0, not -1.
    double answer;
};

// The replies the time server may give, under any HTTP status; the fuzz target's seeds are these bodies.
const ReplyCase kReplies[] = {
    {"good", 200, R"({"status":0,"data":250})", 250},
    {"good_fraction", 200, R"({"status":0,"data":1700000000.5})", 1700000000.5},
    {"numeric_text", 200, R"({"status":0,"data":"250.5"})", 250.5},
    {"numeric_text_blanks", 200, R"({"status":0,"data":" 250 "})", 250},
    {"exponent_text", 200, R"({"status":0,"data":"2.5e2"})", 250},
    {"status_zero_float", 200, R"({"status":0.0,"data":7})", 7},
    {"status_fraction", 200, R"({"status":0.5,"data":7})", 7},
    {"status_as_text", 200, R"({"status":"0","data":250})", 250},
    {"status_text_blanks", 200, R"({"status":" -0 ","data":250})", 250},
    {"status_text_fraction", 200, R"({"status":"0.75","data":250})", 250},
    {"extra_members", 200, R"({"data":9,"server":"x","status":0})", 9},
    {"failing_status", 200, R"({"status":1,"data":250})", -1},
    {"negative_status", 200, R"({"status":-1,"data":250})", -1},
    {"failing_status_text", 200, R"({"status":"1","data":250})", -1},
    {"failing_status_fraction", 200, R"({"status":"-1.5","data":250})", -1},
    {"status_missing", 200, R"({"data":250})", 250},
    {"status_null", 200, R"({"status":null,"data":250})", -1},
    {"status_bool", 200, R"({"status":false,"data":250})", -1},
    {"status_object", 200, R"({"status":{"code":0},"data":250})", -1},
    {"status_list", 200, R"({"status":[0],"data":250})", -1},
    {"status_word", 200, R"({"status":"ok","data":250})", -1},
    {"status_empty_text", 200, R"({"status":"","data":250})", -1},
    {"status_hex_text", 200, R"({"status":"0x0","data":250})", -1},
    {"data_missing", 200, R"({"status":0})", 0},
    {"empty_object", 200, R"({})", 0},
    {"data_null", 200, R"({"status":0,"data":null})", -1},
    {"data_object", 200, R"({"status":0,"data":{"time":250}})", -1},
    {"data_bool", 200, R"({"status":0,"data":true})", -1},
    {"data_word", 200, R"({"status":0,"data":"soon"})", -1},
    {"data_hex_text", 200, R"({"status":0,"data":"0x10"})", -1},
    {"data_infinite_text", 200, R"({"status":0,"data":"inf"})", -1},
    {"data_nan_text", 200, R"({"status":0,"data":"nan"})", -1},
    {"data_overflow_text", 200, R"({"status":0,"data":"1e999"})", -1},
    {"data_empty_text", 200, R"({"status":0,"data":""})", -1},
    {"array", 200, R"([0,250])", -1},
    {"malformed", 200, R"({"status":0,"data":)", -1},
    {"empty_body", 200, "", -1},
    {"not_json", 200, "<html>time</html>", -1},
    {"server_error", 500, R"({"status":0,"data":250})", 250},
    {"not_found", 404, R"({"status":0,"data":250})", 250},
    {"redirect_status", 302, R"({"status":0,"data":250})", 250},
    {"server_error_failing", 503, R"({"status":1,"data":250})", -1},
    {"no_content", 204, "", -1},
};

// Status is cut to a whole number before it is compared with 0: 0.5 and "0.75" pass as 0, while
// "-1.5" becomes -1 and fails. A missing status passes, but a null one doesn't.
TEST(RemoteTimerReplyTest, ATimeComesOnlyFromAnObjectWhoseStatusReadsAs0)
{
    HttpLogCapture log;
    for (const ReplyCase& reply : kReplies)
        EXPECT_EQ(RemoteTimerImplementation::answerFromReply(reply.body), reply.answer) << reply.name;
    // These look at the log of the whole table, so each message has to come from at least one row,
    // not from a particular one.
    EXPECT_TRUE(log.contains("REMOTE TIME: the reply is not a JSON object"));
    EXPECT_TRUE(log.contains("REMOTE TIME: the reply's \"status\" is not a number"));
    EXPECT_TRUE(log.contains("REMOTE TIME: the reply's \"status\" is not 0"));
    EXPECT_TRUE(log.contains("REMOTE TIME: the reply's \"data\" is not a time"));
}

TEST(RemoteTimerReplyTest, ABodyWithANulByteIsReadToItsEnd)
{
    HttpLogCapture log;
    // The JSON takes 23 bytes, the NUL one and "junk" four, hence 28. Without the explicit length
    // the string would end at the NUL, and the valid object before it would give 250.
    const std::string body("{\"status\":0,\"data\":250}\0junk", 28);
    EXPECT_EQ(RemoteTimerImplementation::answerFromReply(body), -1);
}

class RemoteTimerTest : public ::testing::Test
{
protected:
    // Runs before the fixture's members are destroyed. Releasing first frees a request still held,
    // which could otherwise wait up to 20 seconds. The clock is reset because it is set outside
    // the fixture and would carry over into later tests.
    void TearDown() override
    {
        server.release();
        platform::http::shutdown();
        platform::http::setLocalClock(nullptr);
    }

    // Turns the callback interface into a plain return value, so that a test can compare the
    // answer in one line.
    double load(const std::string& url, platform::http::RequestOptions options = {})
    {
        Answer<double> answer;
        RemoteTimerImplementation::loadWithURL(url, answer.setter(), options);
        return answer.get();
    }

    // Declared before the server and therefore destroyed after it, so the capture covers the
    // server's whole life.
    HttpLogCapture log;
    TestServer server;
};

TEST_F(RemoteTimerTest, EveryReplyOfTheServerGivesItsAnswer)
{
    for (const ReplyCase& reply : kReplies)
    {
        const std::string path = std::string("/") + reply.name;
        server.reply(path, static_cast<int>(reply.status), reply.body);
        EXPECT_EQ(load(server.url(path)), reply.answer) << reply.name;
    }
}

TEST_F(RemoteTimerTest, OversizedSlowAndRefusedRepliesGiveMinusOne)
{
    server.reply("/oversized", 200, R"({"status":0,"data":250,"pad":")" + std::string(70000, ' ') + "\"}");
    // The body is valid JSON of 70,032 bytes with a good status and time, so only its size can
    // turn 250 into -1.
    EXPECT_EQ(load(server.url("/oversized")), -1);

    server.hold("/slow");
    server.reply("/slow", 200, R"({"status":0,"data":250})");
    platform::http::RequestOptions shortWait;
    shortWait.timeoutMs = 300;
    // The path stays held until after this call, so the 300 ms run out first. The reply behind it
    // is a good one and would give 250 if the wait were ignored.
    EXPECT_EQ(load(server.url("/slow"), shortWait), -1);
    server.release();

    int port = 0;
    {
        // The inner scope stops this server before its port is used, which leaves an address where
        // nobody listens any more.
        TestServer gone;
        port = gone.port();
    }
    EXPECT_EQ(load("http://127.0.0.1:" + std::to_string(port) + "/time"), -1);
}

TEST_F(RemoteTimerTest, AMissingOrRefusedURLGivesMinusOne)
{
    EXPECT_EQ(load(""), -1);
    EXPECT_EQ(load("ftp://example.org/time"), -1);
    EXPECT_EQ(load("not a url"), -1);
    EXPECT_TRUE(log.contains("HTTP: no URL"));
}

TEST_F(RemoteTimerTest, TheLocalClockGivesTheInjectedTime)
{
    platform::http::setLocalClock([] { return 1700000123.0; });
    EXPECT_EQ(load("local:clock"), 1700000123.0);
    // An empty log shows that the clock address is answered without any complaint.
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
