#include "platform/http/Http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/engine/platform/TempFolder.h"
#include "tests/platform/http/HttpTestSupport.h"
#include "tests/platform/http/TestCertificate.h"
#include "tests/platform/http/TestServer.h"

namespace
{

using platform::http::RequestOptions;
using platform::http::Response;
using velmora::test::Answer;
using velmora::test::HttpLogCapture;
using velmora::test::TestCertificate;
using velmora::test::TestServer;

Response fetch(const std::string& url, RequestOptions options = {})
{
    Answer<Response> answer;
    platform::http::get(url, answer.setter(), options);
    return answer.get();
}

class HttpTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        server.release();
        platform::http::shutdown();
        platform::http::setLocalClock(nullptr);
    }

    HttpLogCapture log;
    TestServer server;
};

TEST(HttpURLTest, OnlyHttpAndHttpsWithAHostAreFetched)
{
    struct Case
    {
        const char* url;
        bool fetched;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/time", true},
        {"HTTPS://example.org", true},
        {"local:clock", true},
        {"", false},
        {"http://", false},
        {"http:///path", false},
        {"ftp://example.org/file", false},
        {"file:///etc/passwd", false},
        {"gopher://example.org", false},
        {"http://example.org/a b", false},
        {"http://example.org/\n", false},
        {"local:clock2", false},
        {"example.org", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::http::isFetchableURL(c.url), c.fetched) << c.url;
}

TEST(HttpURLTest, TheLoggableFormHasNoUserInformationQueryOrLineBreaks)
{
    struct Case
    {
        const char* url;
        const char* logged;
    };
    const Case cases[] = {
        {"https://example.org/time", "https://example.org/time"},
        {"http://user:secret@127.0.0.1:8080/time", "http://127.0.0.1:8080/time"},
        {"HTTPS://name@example.org", "HTTPS://example.org"},
        {"http://a@b:pass@example.org/x", "http://example.org/x"},
        {"http://user:pass@example.org?key=1", "http://example.org"},
        {"https://example.org/path/@me?token=t#part", "https://example.org/path/@me"},
        {"https://example.org/p#user:pass@x", "https://example.org/p"},
        {"ftp://user:pass@example.org/file", "ftp://example.org/file"},
        {"http:/user:pass@example.org/x", "http:/example.org/x"},
        {"//user:pass@example.org/x", "//example.org/x"},
        {"user:pass@example.org/x", "example.org/x"},
        {"file:///etc/passwd?key=secret", "file:///etc/passwd"},
        {"local:clock", "local:clock"},
        // A password may hold an unencoded "#" or "?": the user part ends at the authority's last "@",
        // before the query and the fragment are cut.
        {"http://u:p#x@h/p?q", "http://h/p"},
        {"http://u:p?x@h/p#f", "http://h/p"},
        {"https://u:p#x?y@h", "https://h"},
        {"http://a@u:p#@h:8080/x?q=@r", "http://h:8080/x"},
        // Without a "/" the authority runs to the end, so a later "@" ends the user part too.
        {"http://h?token=t@x", "http://x"},
        {"http://u:p#x@h", "http://h"},
        {"u:p#x@h/p", "h/p"},
        {"http://example.org/a b\r\nHTTP: forged", "http://example.org/a%20b%0D%0AHTTP:%20forged"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::http::loggableURL(c.url), c.logged) << c.url;
}

TEST_F(HttpTest, AReplyArrivesOnTheWorkerWithStatusAndBody)
{
    server.reply("/time", 200, R"({"status":0,"data":250})");
    Answer<std::thread::id> thread;
    Answer<Response> answer;
    platform::http::get(server.url("/time"),
                        [setThread = thread.setter(), setReply = answer.setter()](Response reply)
                        {
                            setThread(std::this_thread::get_id());
                            setReply(std::move(reply));
                        });
    const Response reply = answer.get();
    EXPECT_NE(thread.get(), std::this_thread::get_id());
    EXPECT_TRUE(reply.ok());
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"({"status":0,"data":250})");
    EXPECT_EQ(server.requests("/time"), 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(HttpTest, APostSendsItsBodyAndContentType)
{
    server.reply("/api/mail", 200, R"({"status":0})");
    Answer<Response> answer;
    platform::http::post(server.url("/api/mail"), R"({"player_id":"p"})", "application/json; charset=utf-8",
                         answer.setter());
    const Response reply = answer.get();
    EXPECT_TRUE(reply.ok());
    EXPECT_EQ(reply.body, R"({"status":0})");
    EXPECT_EQ(server.bodies("/api/mail"), (std::vector<std::string>{R"({"player_id":"p"})"}));
    EXPECT_EQ(server.contentType("/api/mail"), "application/json; charset=utf-8");

    // A content type that would add a header line is left out; the body still goes.
    Answer<Response> second;
    platform::http::post(server.url("/api/mail"), "{}", "text/plain\r\nX-Extra: 1", second.setter());
    EXPECT_TRUE(second.get().ok());
    EXPECT_EQ(server.bodies("/api/mail").size(), 2u);
    EXPECT_NE(server.contentType("/api/mail"), "text/plain");
}

TEST_F(HttpTest, AnHttpErrorIsAReplyThatIsNotOk)
{
    server.reply("/missing", 404, "no such page", "text/plain");
    const Response reply = fetch(server.url("/missing"));
    EXPECT_TRUE(reply.error.empty());
    EXPECT_EQ(reply.status, 404);
    EXPECT_FALSE(reply.ok());
}

TEST_F(HttpTest, ABodyOverTheCapFailsTheRequest)
{
    server.reply("/exact", 200, std::string(64 * 1024, 'x'), "text/plain");
    server.reply("/big", 200, std::string(64 * 1024 + 1, 'x'), "text/plain");
    EXPECT_EQ(fetch(server.url("/exact")).body.size(), 64u * 1024u);
    const Response reply = fetch(server.url("/big"));
    EXPECT_FALSE(reply.ok());
    EXPECT_TRUE(reply.body.empty());
    EXPECT_EQ(reply.error, "reply body over 65536 bytes");
    EXPECT_TRUE(log.contains("HTTP: " + server.url("/big") + ": reply body over 65536 bytes"));
}

TEST_F(HttpTest, ASlowReplyTimesOutWhileOtherRequestsGoOn)
{
    server.hold("/slow");
    server.reply("/slow", 200, R"({"status":0,"data":1})");
    server.reply("/fast", 200, "fast", "text/plain");
    RequestOptions shortWait;
    shortWait.timeoutMs = 300;
    Answer<Response> slow;
    platform::http::get(server.url("/slow"), slow.setter(), shortWait);
    EXPECT_EQ(fetch(server.url("/fast")).body, "fast");
    const Response reply = slow.get();
    EXPECT_FALSE(reply.ok());
    EXPECT_NE(reply.error.find("imed out"), std::string::npos) << reply.error;
}

TEST_F(HttpTest, ARefusedConnectionIsAnError)
{
    int port = 0;
    {
        TestServer gone;
        port = gone.port();
    }
    const Response reply = fetch("http://127.0.0.1:" + std::to_string(port) + "/time");
    EXPECT_FALSE(reply.ok());
    EXPECT_EQ(reply.status, 0);
    EXPECT_FALSE(reply.error.empty());
}

TEST_F(HttpTest, RedirectsAreFollowedOnlyToHttp)
{
    server.reply("/time", 200, "here", "text/plain");
    server.redirect("/moved", server.url("/time"));
    server.redirect("/to-file", "file:///etc/hostname");
    server.redirect("/loop", server.url("/loop"));
    EXPECT_EQ(fetch(server.url("/moved")).body, "here");
    EXPECT_EQ(fetch(server.url("/to-file")).error, "refused: a redirect to another scheme is not followed");
    EXPECT_FALSE(fetch(server.url("/loop")).ok());
    EXPECT_LE(server.requests("/loop"), 4);
}

TEST_F(HttpTest, RefusedAddressesAnswerWithAnErrorAndAreLoggedWithoutTheirQuery)
{
    const Response file = fetch("file:///etc/passwd?key=secret");
    EXPECT_EQ(file.error, "refused: only http and https URLs are fetched");
    EXPECT_EQ(fetch("").error, "no URL");
    EXPECT_TRUE(log.contains("HTTP: file:///etc/passwd: refused"));
    EXPECT_TRUE(log.contains("HTTP: no URL"));
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(HttpTest, AFailedRequestIsLoggedWithoutItsUserInformationAndQuery)
{
    server.reply("/big", 200, std::string(64 * 1024 + 1, 'x'), "text/plain");
    const std::string port = std::to_string(server.port());
    EXPECT_FALSE(fetch("http://player:hunter2@127.0.0.1:" + port + "/big?token=abc").ok());
    EXPECT_EQ(server.requests("/big"), 1);
    EXPECT_TRUE(log.contains("HTTP: http://127.0.0.1:" + port + "/big: reply body over 65536 bytes"));
    for (const std::string& line : log.lines())
        for (const char* secret : {"player", "hunter2", "abc"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// A plain and a secure server side by side; the client trusts the secure one's certificate.
class HttpSchemeTest : public HttpTest
{
protected:
    RequestOptions trusting() const
    {
        RequestOptions options;
        options.caFile = certificate.pemPath();
        return options;
    }

    kiln::testing::TempFolder folder;
    TestCertificate certificate{folder / "local.pem"};
    TestServer secure{certificate.certificate(), certificate.key()};
};

TEST_F(HttpSchemeTest, RedirectsStayWithinTheRequestsScheme)
{
    ASSERT_FALSE(certificate.pemPath().empty());
    secure.reply("/direct", 200, "secure", "text/plain");
    ASSERT_EQ(fetch(secure.url("/direct"), trusting()).body, "secure") << "the secure server answers";

    struct Case
    {
        const char* name;
        TestServer& from;
        TestServer& to;
        bool followed;
    };
    const Case cases[] = {
        {"http-to-http", server, server, true},
        {"http-to-https", server, secure, false},
        {"https-to-https", secure, secure, true},
        {"https-to-http", secure, server, false},
    };
    for (const Case& c : cases)
    {
        const std::string target = std::string("/target-") + c.name;
        c.to.reply(target, 200, "here", "text/plain");
        c.from.redirect(std::string("/moved-") + c.name, c.to.url(target));
        const Response reply = fetch(c.from.url(std::string("/moved-") + c.name), trusting());
        EXPECT_EQ(reply.error, c.followed ? "" : "refused: a redirect to another scheme is not followed")
            << c.name;
        EXPECT_EQ(reply.ok(), c.followed) << c.name << ": " << reply.error;
        EXPECT_EQ(reply.body, c.followed ? "here" : "") << c.name;
        EXPECT_EQ(c.to.requests(target), c.followed ? 1 : 0) << c.name;
    }

    // The cap on redirects holds for https too.
    secure.redirect("/loop", secure.url("/loop"));
    EXPECT_FALSE(fetch(secure.url("/loop"), trusting()).ok());
    EXPECT_EQ(secure.requests("/loop"), trusting().maxRedirects + 1);
}

TEST_F(HttpTest, TheLocalClockAnswersInTheTimeServersForm)
{
    platform::http::setLocalClock([] { return 1700000000.25; });
    const Response reply = fetch("local:clock");
    EXPECT_TRUE(reply.ok());
    EXPECT_EQ(reply.body, R"({"status":0,"data":1700000000.250})");
}

// Requests to the local time source are counted apart from the others as well, until their completions
// return.
TEST_F(HttpTest, LocalClockRequestsAreCountedApart)
{
    server.hold("/held");
    server.reply("/held", 200, "held", "text/plain");
    Answer<Response> held;
    platform::http::get(server.url("/held"), held.setter());
    std::atomic<std::size_t> local{0};
    std::atomic<std::size_t> all{0};
    Answer<Response> clock;
    platform::http::get("local:clock",
                        [&, set = clock.setter()](Response reply)
                        {
                            local = platform::http::localClockRequestsUnderWay();
                            all = platform::http::requestsUnderWay();
                            set(std::move(reply));
                        });
    EXPECT_TRUE(clock.get().ok());
    EXPECT_EQ(local.load(), 1u);
    EXPECT_EQ(all.load(), 2u) << "the held request and the clock's";
    server.release();
    EXPECT_EQ(held.get().body, "held");
    platform::http::shutdown();
    EXPECT_EQ(platform::http::localClockRequestsUnderWay(), 0u);
    EXPECT_EQ(platform::http::requestsUnderWay(), 0u);
}

// A request is under way from its start until its completion has returned: held by the server, while the
// completion runs, and no more after it; a refused one too, until it completes with its error.
TEST_F(HttpTest, ARequestIsUnderWayUntilItsCompletionReturns)
{
    ASSERT_EQ(platform::http::requestsUnderWay(), 0u);
    server.hold("/held");
    server.reply("/held", 200, "held", "text/plain");
    std::atomic<std::size_t> duringCompletion{0};
    Answer<Response> held;
    platform::http::get(server.url("/held"),
                        [&, set = held.setter()](Response reply)
                        {
                            duringCompletion = platform::http::requestsUnderWay();
                            set(std::move(reply));
                        });
    EXPECT_EQ(platform::http::requestsUnderWay(), 1u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server.requests("/held") == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(platform::http::requestsUnderWay(), 1u) << "held by the server";
    server.release();
    EXPECT_EQ(held.get().body, "held");
    EXPECT_EQ(duringCompletion.load(), 1u);
    platform::http::shutdown();
    EXPECT_EQ(platform::http::requestsUnderWay(), 0u);

    EXPECT_FALSE(fetch("ftp://example.org/").ok());
    platform::http::shutdown();
    EXPECT_EQ(platform::http::requestsUnderWay(), 0u);
}

TEST_F(HttpTest, ShutdownWaitsForRequestsUnderWayAndALaterRequestStartsAgain)
{
    server.hold("/slow");
    server.reply("/slow", 200, "late", "text/plain");
    Answer<Response> slow;
    platform::http::get(server.url("/slow"), slow.setter());
    std::thread releaser(
        [this]
        {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (server.requests("/slow") == 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            server.release();
        });
    platform::http::shutdown();
    releaser.join();
    ASSERT_TRUE(slow.arrives(std::chrono::milliseconds(0)));
    EXPECT_EQ(slow.get().body, "late");
    server.reply("/again", 200, "again", "text/plain");
    EXPECT_EQ(fetch(server.url("/again")).body, "again");
}

} // namespace
