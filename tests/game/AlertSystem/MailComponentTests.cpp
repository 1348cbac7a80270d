/*
 * Plays the mail exchange against an in-memory server and checks both what is stored and which
 * requests went out, in order. A request is answered from a table, but its reply waits until the
 * test delivers it, so a test can act between the two. Delivering one reply may start the next
 * request, which carries a new player through registering, fetching and acknowledging in a single
 * call. The notification is tested apart from the server, with a callback standing for the dialog.
 */
#include "game/AlertSystem/AppMailComponent.h"
#include "game/AlertSystem/MailNotification.h"
#include "game/Mail/Context.h"
#include "game/RemoteServer/RemoteServerContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

// A game server answering from a table; replies are kept until the test delivers them.
struct ScriptedServer
{
    // Keyed by the path without the host. A path with no entry is answered with 404 and an empty
    // body.
    std::map<std::string, std::pair<long, std::string>> replies;
    std::vector<std::pair<std::string, std::string>> requests;
    std::vector<std::function<void()>> pending;

    RemoteServerContext::Transport Transport()
    {
        // Captures this, so the script must stay in place and outlive whoever holds the transport;
        // the fixture declares it ahead of the server for that.
        return [this](std::string url, std::string body, std::function<void(long, std::string)> completion)
        {
            const std::string path = url.substr(std::string("http://server").size());
            requests.emplace_back(path, body);
            const auto found = replies.find(path);
            // The reply is chosen when the request is made, so editing the table afterwards does
            // not alter a reply that already waits.
            const auto reply = found != replies.end() ? found->second : std::pair<long, std::string>{404, ""};
            pending.push_back([completion, reply] { completion(reply.first, reply.second); });
        };
    }
    // Delivers every pending reply, also those that replies start.
    void Deliver()
    {
        while (!pending.empty())
        {
            // Taken out of the list before it runs, since the completion may send another request
            // and so append to the list.
            auto next = std::move(pending.front());
            pending.erase(pending.begin());
            next();
        }
    }
    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (const auto& request : requests)
            paths.push_back(request.first);
        return paths;
    }
};

struct MailComponentFixture : ::testing::Test
{
    ScriptedServer script;
    // The function given here runs whatever it receives at once, so no loop has to be pumped for a
    // reply to take effect.
    std::shared_ptr<RemoteServerContext> server = std::make_shared<RemoteServerContext>(
        "http://server", [](std::function<void()> function) { function(); }, script.Transport());
    // Shared with the context so that a second context can be built on what the first one stored.
    std::shared_ptr<Mail::State> record = std::make_shared<Mail::State>();
    std::shared_ptr<Mail::Context> mail = std::make_shared<Mail::Context>(nullptr, record);
    std::shared_ptr<AppMailComponent> component =
        AppMailComponent::Create(mail, server, [] { return std::string("install-1"); });

    void Letters(std::string letters)
    {
        script.replies["/api/mail"] = {200, R"({"status":0,"data":{"m_Letters":)" + letters + "}}"};
    }
};

TEST_F(MailComponentFixture, AnUnregisteredPlayerRegistersThenFetchesAndAcknowledges)
{
    script.replies["/api/data/get"] = {200, R"({"status":0,"data":{"player_id":"P9"}})"};
    Letters(R"([{"m_id":"A"},{"m_id":"B"}])");
    component->Start();
    script.Deliver();
    EXPECT_EQ(mail->playerId, "P9");
    // The acknowledgement has no scripted reply and gets the 404; both letters are kept all the
    // same.
    EXPECT_EQ(script.Paths(), (std::vector<std::string>{"/api/data/get", "/api/mail", "/api/mail/seen"}));
    EXPECT_EQ(script.requests[0].second, R"({"user_id":"install-1","user_name":""})");
    EXPECT_EQ(script.requests[1].second, R"({"player_id":"P9"})");
    EXPECT_EQ(script.requests[2].second, R"({"m_ids":["A","B"]})");
    EXPECT_EQ(mail->letters.size(), 2u);
}

TEST_F(MailComponentFixture, ARegisteredPlayerFetchesAtOnceAndSavedLettersAreNotAcknowledgedAgain)
{
    mail->playerId = "P1";
    mail->AddLetters(R"([{"m_id":"Old"}])");
    // Puts the letter into the record, from which the next context starts. The component is made
    // anew as well, because the fixture's one was given the old context.
    mail->UpdateState();
    mail = std::make_shared<Mail::Context>(nullptr, record);
    component = AppMailComponent::Create(mail, server, [] { return std::string("install-1"); });
    Letters("[]");
    component->Start();
    script.Deliver();
    EXPECT_EQ(script.Paths(), (std::vector<std::string>{"/api/mail"}));
    EXPECT_EQ(mail->letters.size(), 1u);
}

// The letters reach the save document before the server hears they arrived: a crash between the two
// cannot lose letters the server would not send again.
TEST_F(MailComponentFixture, NewLettersAreSavedBeforeTheyAreAcknowledged)
{
    mail->playerId = "P1";
    std::vector<std::string> saved;
    component = AppMailComponent::Create(
        mail, server, [] { return std::string("install-1"); },
        [&]
        {
            // Noting the number of requests at the moment of saving is what proves the order: 1
            // means that only the fetch has gone out.
            mail->UpdateState();
            kiln::ValueMap game;
            record->Save(game);
            saved.push_back(std::to_string(record->letters.size()) + " letters, " +
                            std::to_string(script.requests.size()) + " requests");
        });
    Letters(R"([{"m_id":"A"},{"m_id":"B"}])");
    component->Start();
    script.Deliver();
    EXPECT_EQ(saved, (std::vector<std::string>{"2 letters, 1 requests"}))
        << "saved before the acknowledgement";
    EXPECT_EQ(script.Paths(), (std::vector<std::string>{"/api/mail", "/api/mail/seen"}));

    // Nothing new: nothing to save.
    saved.clear();
    // The server sends A and B again, and letters already held do not count as new.
    component->CheckMail();
    script.Deliver();
    EXPECT_TRUE(saved.empty());
}

TEST_F(MailComponentFixture, FailuresChangeNothingAndLateRepliesAreDropped)
{
    // The HTTP code is 200, yet a status other than 0 in the body counts as a failure: no id is
    // stored and no fetch follows.
    script.replies["/api/data/get"] = {200, R"({"status":1})"};
    component->Start();
    script.Deliver();
    EXPECT_EQ(mail->playerId, "");
    EXPECT_EQ(script.Paths(), (std::vector<std::string>{"/api/data/get"}));

    mail->playerId = "P1";
    Letters(R"([{"m_id":"A"}])");
    component->Start();
    // The reply is already waiting and is still delivered, but with the component gone it must not
    // add letter A.
    component.reset();
    script.Deliver();
    EXPECT_TRUE(mail->letters.empty());
}

TEST(MailNotificationTest, ReadyWhileLettersWaitAndEndsAtOnceWhenNothingShows)
{
    auto mail = std::make_shared<Mail::Context>(nullptr, std::make_shared<Mail::State>());
    int opened = 0;
    MailNotification::OnClosed kept;
    bool shows = false;
    MailNotification notification(mail,
                                  [&](MailNotification::OnClosed onClosed)
                                  {
                                      ++opened;
                                      kept = std::move(onClosed);
                                      return shows;
                                  });
    EXPECT_FALSE(notification.IsReady());
    mail->AddLetters(R"([{"m_id":"A"}])");
    EXPECT_TRUE(notification.IsReady());

    int ends = 0;
    // The opener keeps the closing callback but returns false, so the notification itself reports
    // the end and is not left waiting for a dialog.
    notification.Show([&ends] { ++ends; });
    EXPECT_EQ(ends, 1);
    // A dialog that shows ends once, however often it says so.
    shows = true;
    notification.Show([&ends] { ++ends; });
    EXPECT_EQ(ends, 1);
    kept();
    kept();
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(opened, 2);
}

} // namespace
} // namespace Velmora::FullVersion
