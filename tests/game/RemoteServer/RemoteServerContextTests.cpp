/*
 * Runs RemoteServerContext against a local HTTP server and checks what is posted and what each
 * callback receives. Requests are transferred away from the test's thread, and their outcomes come
 * back as functions on a queue that the test drains itself with RunUntil. Callbacks therefore fire
 * only inside RunUntil, and a Result records what they were given and how often. The counts passed
 * to RunUntil are running totals for the whole test, and an acknowledgement adds one although it
 * has no callback. The last two tests use a context of their own without the server.
 */
#include "../../platform/http/TestServer.h"
#include "game/RemoteServer/Protocol.h"
#include "game/RemoteServer/RemoteServerContext.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Velmora
{
namespace
{

// The main thread's queue: functions handed over from the transfer worker, run by the test.
class MainQueueStandIn
{
public:
    // The returned function holds a plain pointer to this queue, so the queue must outlive the
    // context and each transfer that may still post to it.
    RemoteServerContext::MainQueue Handle()
    {
        return [this](std::function<void()> function)
        {
            {
                std::lock_guard lock(mutex_);
                queue_.push_back(std::move(function));
            }
            // Notified after the lock is released, so the woken thread can take the mutex at once.
            changed_.notify_all();
        };
    }

    // Runs queued functions until `count` have run in all, waiting a bounded time.
    bool RunUntil(std::size_t count)
    {
        // One deadline covers the whole call rather than each function, and the steady clock keeps
        // it unaffected by changes of the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // ran_ carries over between calls: after RunUntil(1), RunUntil(2) waits for one more
        // function, not two.
        while (ran_ < count)
        {
            std::function<void()> next;
            {
                std::unique_lock lock(mutex_);
                // The predicate is checked once more at the deadline, so false means that the
                // queue was still empty then.
                if (!changed_.wait_until(lock, deadline, [this] { return !queue_.empty(); }))
                    return false;
                next = std::move(queue_.front());
                queue_.pop_front();
            }
            // Run outside the lock, because a function that starts another request may post to
            // this same queue, and the mutex is not recursive.
            next();
            ++ran_;
        }
        return true;
    }

private:
    // Guards queue_ alone. ran_ is touched only by the thread that calls RunUntil and needs no
    // lock.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
    std::size_t ran_ = 0;
};

// The call count tells a callback that never came from one that reported a failure, and exposes a
// second delivery.
struct Result
{
    bool ok = false;
    std::string text;
    int calls = 0;
};

// The callback writes through a reference, so the Result must still exist whenever the queued
// function runs.
RemoteServerContext::Callback Into(Result& result)
{
    return [&result](bool ok, std::string text)
    {
        result.ok = ok;
        result.text = std::move(text);
        ++result.calls;
    };
}

// The context is declared last and so destroyed first, while the server and the queue it uses
// still exist. It is optional so that a test can drop it early or replace it with one built
// differently.
struct RemoteServerFixture : ::testing::Test
{
    velmora::test::TestServer server;
    MainQueueStandIn main;
    std::optional<RemoteServerContext> context{std::in_place, server.url(""), main.Handle()};
};

TEST_F(RemoteServerFixture, RegistersChecksMailAndAcknowledgesOverPost)
{
    server.reply("/api/data/get", 200, R"({"status":0,"data":{"player_id":"P-42"}})");
    server.reply("/api/mail", 200, R"({"status":0,"data":{"m_Letters":[{"m_id":"L1"}]}})");
    server.reply("/api/mail/seen", 200, R"({"status":0})");
    Result registered;
    Result mail;
    context->RegisterUser("device-1", Into(registered));
    context->CheckMail("P-42", Into(mail));
    context->MailSeen({"L1", "L2"});
    // Three functions are awaited: two replies with callbacks and the acknowledgement's. The
    // checks come after all of them, so the order in which the replies arrive does not matter.
    ASSERT_TRUE(main.RunUntil(3));
    EXPECT_TRUE(registered.ok);
    EXPECT_EQ(registered.text, "P-42");
    EXPECT_TRUE(mail.ok);
    EXPECT_EQ(mail.text, R"([{"m_id":"L1"}])");
    // Comparing the whole list also proves that exactly one request reached the path.
    EXPECT_EQ(server.bodies("/api/data/get"),
              (std::vector<std::string>{R"({"user_id":"device-1","user_name":""})"}));
    EXPECT_EQ(server.bodies("/api/mail"), (std::vector<std::string>{R"({"player_id":"P-42"})"}));
    EXPECT_EQ(server.bodies("/api/mail/seen"), (std::vector<std::string>{R"({"m_ids":["L1","L2"]})"}));
    EXPECT_EQ(server.contentType("/api/mail"), "application/json; charset=utf-8");
}

TEST_F(RemoteServerFixture, FailuresReachTheCallbackAsFalseAndEmpty)
{
    // Two different failures: here HTTP succeeds but the body's own status is 3, while the mail
    // reply has a good body under HTTP 500.
    server.reply("/api/data/get", 200, R"({"status":3,"data":{"player_id":"P"}})");
    server.reply("/api/mail", 500, R"({"status":0,"data":{"m_Letters":[]}})");
    Result registered;
    Result mail;
    context->RegisterUser("u", Into(registered));
    context->CheckMail("p", Into(mail));
    ASSERT_TRUE(main.RunUntil(2));
    EXPECT_FALSE(registered.ok);
    EXPECT_EQ(registered.text, "");
    EXPECT_EQ(registered.calls, 1);
    EXPECT_FALSE(mail.ok);
    EXPECT_EQ(mail.text, "");
}

TEST_F(RemoteServerFixture, OverlappingChecksEachReachTheirOwnCallback)
{
    server.reply("/api/mail", 200, R"({"status":0,"data":{"m_Letters":[]}})");
    Result first;
    Result second;
    // Both requests are identical, so only the callback each one carries can keep them apart.
    context->CheckMail("p", Into(first));
    context->CheckMail("p", Into(second));
    ASSERT_TRUE(main.RunUntil(2));
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(first.ok && second.ok);
}

TEST_F(RemoteServerFixture, ALateReplyAfterTheContextIsGoneDoesNothing)
{
    server.reply("/api/mail", 200, R"({"status":0,"data":{"m_Letters":[]}})");
    // The reply is held back until the context has been destroyed, which fixes the order that this
    // test is about.
    server.hold("/api/mail");
    Result mail;
    context->CheckMail("p", Into(mail));
    context.reset();
    server.release();
    // The outcome still arrives on the queue and runs there, but it must not call back into a
    // context that is gone.
    ASSERT_TRUE(main.RunUntil(1));
    EXPECT_EQ(mail.calls, 0);
}

TEST_F(RemoteServerFixture, MistypedMalformedAndOversizedRepliesFailEachRequestOnce)
{
    struct Case
    {
        const char* name;
        // Each body carries both player_id and m_Letters, so one text serves both paths and its
        // single defect has to fail both readers.
        std::string body;
        bool cutOff = false;
    };
    std::string oversized = R"({"status":0,"data":{"player_id":"P","m_Letters":[],"pad":")";
    oversized += std::string(RemoteServer::kMaxReplyBytes, 'x') + "\"}}";
    // Forty arrays inside two objects make 42 levels. The player id is valid, so the register
    // request can fail only because of the depth.
    const std::string deepData = R"({"status":0,"data":{"player_id":"P","m_Letters":)" +
                                 std::string(40, '[') + std::string(40, ']') + "}}";
    // The fractional case uses 0.0, which equals zero but is not written as an integer. The last
    // body is complete and valid, so only the broken transfer can fail it.
    const Case cases[] = {
        {"text status", R"({"status":"0","data":{"player_id":"P","m_Letters":[]}})"},
        {"fractional status", R"({"status":0.0,"data":{"player_id":"P","m_Letters":[]}})"},
        {"no status", R"({"data":{"player_id":"P","m_Letters":[]}})"},
        {"mistyped data", R"({"status":0,"data":{"player_id":7,"m_Letters":{"m_id":"L"}}})"},
        {"data an array", R"({"status":0,"data":[{"player_id":"P","m_Letters":[]}]})"},
        {"truncated", R"({"status":0,"data":{"player_id":"P","m_Letters":[])"},
        {"not JSON", "<html>busy</html>"},
        {"empty", ""},
        {"oversized", oversized},
        {"too deep", deepData},
        {"cut off in transfer", R"({"status":0,"data":{"player_id":"P","m_Letters":[]}})", true},
    };
    // Grows by two per case because RunUntil counts over the whole test: the third case waits for
    // a total of 6.
    std::size_t delivered = 0;
    for (const Case& c : cases)
    {
        for (const char* path : {"/api/data/get", "/api/mail"})
        {
            if (c.cutOff)
                server.cutOff(path, 200, c.body);
            else
                server.reply(path, 200, c.body);
        }
        // Fresh results for each case, so a count of 1 belongs to this case alone.
        Result registered;
        Result mail;
        context->RegisterUser("u", Into(registered));
        context->CheckMail("p", Into(mail));
        delivered += 2;
        ASSERT_TRUE(main.RunUntil(delivered)) << c.name;
        EXPECT_EQ(registered.calls, 1) << c.name;
        EXPECT_EQ(mail.calls, 1) << c.name;
        EXPECT_FALSE(registered.ok || mail.ok) << c.name;
        EXPECT_EQ(registered.text + mail.text, "") << c.name;
    }
    // The same context answers a good reply afterwards.
    server.reply("/api/data/get", 200, R"({"status":0,"data":{"player_id":"P-1"}})");
    Result registered;
    context->RegisterUser("u", Into(registered));
    // Eleven cases have delivered 22 functions by now, so this waits for the 23rd.
    ASSERT_TRUE(main.RunUntil(delivered + 1));
    EXPECT_TRUE(registered.ok);
    EXPECT_EQ(registered.text, "P-1");
}

TEST_F(RemoteServerFixture, ASlowReplyFailsAtItsTimeoutWhileTheOtherRequestsAreAnswered)
{
    platform::http::RequestOptions shortWait;
    shortWait.timeoutMs = 300;
    // emplace destroys the fixture's context before building the one with the 300 ms limit, and
    // nothing has been sent yet.
    context.emplace(server.url(""), main.Handle(), RemoteServerContext::MakeHttpTransport(shortWait));
    server.reply("/api/mail", 200, R"({"status":0,"data":{"m_Letters":[]}})");
    server.hold("/api/mail");
    server.reply("/api/data/get", 200, R"({"status":0,"data":{"player_id":"P-9"}})");
    Result mail;
    Result registered;
    context->CheckMail("p", Into(mail));
    context->RegisterUser("u", Into(registered));
    // The mail request went out first but is held, so the first function to arrive must be the
    // registration's. If requests waited for one another, its text would not be there yet.
    ASSERT_TRUE(main.RunUntil(1));
    EXPECT_EQ(registered.calls, 1);
    EXPECT_EQ(registered.text, "P-9");
    EXPECT_EQ(mail.calls, 0);
    // The test never releases the held reply, so the second function can only come from the
    // timeout.
    ASSERT_TRUE(main.RunUntil(2));
    EXPECT_EQ(mail.calls, 1);
    EXPECT_FALSE(mail.ok);
    EXPECT_EQ(mail.text, "");
}

TEST_F(RemoteServerFixture, AFailingAcknowledgementReachesNoCallbackAndIsNotRetried)
{
    struct Case
    {
        const char* name;
        int status;
        std::string body;
        bool cutOff = false;
    };
    const Case cases[] = {
        {"server error", 500, R"({"status":0})"},
        {"refused", 200, R"({"status":2})"},
        {"malformed", 200, R"({"status":)"},
        {"not found", 404, ""},
        {"cut off in transfer", 200, R"({"status":0,"pad":"xxxxxxxx"})", true},
    };
    server.reply("/api/mail", 200, R"({"status":0,"data":{"m_Letters":[{"m_id":"L3"}]}})");
    std::size_t delivered = 0;
    int sent = 0;
    for (const Case& c : cases)
    {
        if (c.cutOff)
            server.cutOff("/api/mail/seen", c.status, c.body);
        else
            server.reply("/api/mail/seen", c.status, c.body);
        Result mail;
        context->CheckMail("p", Into(mail));
        context->MailSeen({"L1", "L2"});
        ++sent;
        // One function for the mail check and one for the acknowledgement, whatever the outcome of
        // the latter.
        delivered += 2;
        ASSERT_TRUE(main.RunUntil(delivered)) << c.name;
        // The mail callback gets its own reply only, once.
        EXPECT_EQ(mail.calls, 1) << c.name;
        EXPECT_TRUE(mail.ok) << c.name;
        EXPECT_EQ(mail.text, R"([{"m_id":"L3"}])") << c.name;
        // The server counts requests across all cases, so a single retry would put it ahead of
        // sent from then on.
        EXPECT_EQ(server.requests("/api/mail/seen"), sent) << c.name;
    }
    EXPECT_EQ(server.bodies("/api/mail/seen"),
              std::vector<std::string>(std::size(cases), R"({"m_ids":["L1","L2"]})"));
}

TEST(RemoteServerContextTest, WithoutAnAddressNothingIsSentAndTheRequestFails)
{
    MainQueueStandIn main;
    int sent = 0;
    // This transport only counts and never answers, so the failure checked below has to come from
    // the context itself. It still arrives through the queue, like a real reply.
    RemoteServerContext context("", main.Handle(),
                                [&sent](std::string, std::string, std::function<void(long, std::string)>)
                                { ++sent; });
    Result mail;
    context.CheckMail("p", Into(mail));
    ASSERT_TRUE(main.RunUntil(1));
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(mail.calls, 1);
    EXPECT_FALSE(mail.ok);
}

TEST(RemoteServerContextTest, OnlyHttpAddressesAreFetched)
{
    MainQueueStandIn main;
    // Uses the default transport, so the refusal of the file scheme is tested on the path that
    // real requests take. The caller still gets an answer, as a failure.
    RemoteServerContext context("file:///etc", main.Handle());
    Result mail;
    context.CheckMail("p", Into(mail));
    ASSERT_TRUE(main.RunUntil(1));
    EXPECT_FALSE(mail.ok);
}

} // namespace
} // namespace Velmora
