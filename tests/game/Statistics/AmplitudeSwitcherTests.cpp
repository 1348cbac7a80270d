/*
 * Exercises two gates that ask a server, as they are constructed, whether reports may pass on to a
 * client. The test server holds the reply, the answer comes back as one piece of work on a test
 * main queue, and the gate changes state only when the test runs that work. Until then, and after
 * a refusal or an unreadable reply, reports are dropped and not kept for later. Recording clients
 * show what came through. The last test covers how the address of the advertising flag is put
 * together from the bundle.
 */
#include "game/Statistics/AmplitudeSwitcher.h"
#include "game/Statistics/FBRemoteAdsRewenue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/http/Http.h"
#include "tests/game/Statistics/StatisticsTestSupport.h"
#include "tests/platform/http/TestServer.h"

namespace
{

using Velmora::Statistics::iOS::AmplitudeSwitcher;
using velmora::test::TestServer;

// What reaches the product-analytics client, one line a call.
struct Client : Velmora::Statistics::iOS::AmplitudeReporter
{
    void ReportPurchase(const Velmora::Statistics::PurchaseInfo& purchase) override
    {
        calls.push_back("purchase " + purchase.productId);
    }
    void ReportRestore() override { calls.push_back("restore"); }
    // The values are ignored, so these tests check that an event passes and under which name, not
    // its contents.
    void ReportEvent(const std::string& name, const kiln::ValueMap&) override
    {
        calls.push_back("event " + name);
    }
    void ReportEventJson(const std::string& name, const std::string& json) override
    {
        calls.push_back("json " + name + " " + json);
    }
    void SetUserProperties(const kiln::ValueMap& properties) override
    {
        // Only the number of properties is kept: age and job together give "properties 2".
        calls.push_back("properties " + std::to_string(properties.size()));
    }
    void SetUserPropertiesJson(std::string json) override { calls.push_back("properties json " + json); }
    void ReportAdvertiserTrackingEnabled(bool allowed) override
    {
        calls.push_back(allowed ? "tracking yes" : "tracking no");
    }

    std::vector<std::string> calls;
};

// The main queue of the tests; RunAnswer waits for the one answer, then runs it.
struct MainQueue : Velmora::Statistics::Testing::MainQueue
{
    bool RunAnswer() { return RunOne(); }
};

class AmplitudeSwitcherTest : public ::testing::Test
{
protected:
    // Fixture members are destroyed after TearDown, so HTTP is stopped while the server and the
    // queue still exist.
    void TearDown() override { platform::http::shutdown(); }

    std::unique_ptr<AmplitudeSwitcher> Make(const std::string& body)
    {
        // The reply has to be in place first, because constructing the switcher is what sends the
        // request.
        server.reply("/country", 200, body);
        return std::make_unique<AmplitudeSwitcher>(client, server.url("/country"), queue.Get());
    }

    // Every kind of call once.
    static void CallAll(AmplitudeSwitcher& switcher)
    {
        switcher.ReportEvent("CharacterNewAge", {{"age", kiln::Value(30)}});
        switcher.ReportEventJson("Deposit", R"({"id":30})");
        switcher.SetUserProperties({{"age", kiln::Value(30)}, {"job", kiln::Value("Job1")}});
        switcher.SetUserPropertiesJson(R"({"media_source":"organic"})");
        switcher.ReportPurchase({0.99, "USD", "game.velmora.coins1", nullptr});
        switcher.ReportRestore();
        switcher.ReportAdvertiserTrackingEnabled(true);
    }

    TestServer server;
    MainQueue queue;
    std::shared_ptr<Client> client = std::make_shared<Client>();
};

TEST_F(AmplitudeSwitcherTest, CallsBeforeTheAnswerAreLostAndAnAmericanAnswerLetsTheRestThrough)
{
    // The code sits under "data", and the three-letter form is accepted here; other tests in this
    // fixture use "US".
    const auto switcher = Make(R"({"data":{"countryCode":"USA"}})");
    CallAll(*switcher);
    // The server may have replied by now, but the answer takes effect only when the queue runs it,
    // so this check does not depend on timing.
    EXPECT_EQ(client->calls, std::vector<std::string>{"tracking yes"}) << "only the tracking answer passes";
    EXPECT_FALSE(switcher->IsEnabled());

    ASSERT_TRUE(queue.RunAnswer());
    EXPECT_TRUE(switcher->IsEnabled());
    client->calls.clear();
    CallAll(*switcher);
    EXPECT_EQ(client->calls,
              (std::vector<std::string>{"event CharacterNewAge", R"(json Deposit {"id":30})", "properties 2",
                                        R"(properties json {"media_source":"organic"})",
                                        "purchase game.velmora.coins1", "restore", "tracking yes"}));
}

TEST_F(AmplitudeSwitcherTest, AnotherCountryOrNoAnswerKeepsTheClientOff)
{
    // Three ways to miss: the right letters in lower case, the right code outside "data", and a
    // body that is not JSON. Each of them still puts an answer on the queue, so RunAnswer must
    // succeed before the state means anything.
    for (const char* body : {R"({"data":{"countryCode":"us"}})", R"({"countryCode":"US"})", "<html>"})
    {
        client->calls.clear();
        const auto switcher = Make(body);
        ASSERT_TRUE(queue.RunAnswer()) << body;
        EXPECT_FALSE(switcher->IsEnabled()) << body;
        CallAll(*switcher);
        EXPECT_EQ(client->calls, std::vector<std::string>{"tracking yes"}) << body;
    }
    // Without a main queue the answer never arrives.
    server.reply("/country", 200, R"({"data":{"countryCode":"US"}})");
    AmplitudeSwitcher unqueued(client, server.url("/country"), nullptr);
    // Without a queue there is no answer to wait for, so HTTP is shut down before the check.
    // TearDown then shuts it down a second time.
    platform::http::shutdown();
    EXPECT_FALSE(unqueued.IsEnabled());
}

TEST_F(AmplitudeSwitcherTest, AnAnswerAfterTheSwitcherIsGoneIsDropped)
{
    auto switcher = Make(R"({"data":{"countryCode":"US"}})");
    // The request is still open when its owner goes. The work reaches the queue all the same, so
    // running it must not touch the destroyed switcher.
    switcher.reset();
    ASSERT_TRUE(queue.RunAnswer());
    EXPECT_TRUE(client->calls.empty());
}

TEST_F(AmplitudeSwitcherTest, MissingClientsAreSkipped)
{
    server.reply("/country", 200, R"({"data":{"countryCode":"US"}})");
    // The switch turns on even with a null client. CallAll then passes through the enabled path,
    // and the test succeeds by getting to the end.
    AmplitudeSwitcher switcher(nullptr, server.url("/country"), queue.Get());
    ASSERT_TRUE(queue.RunAnswer());
    EXPECT_TRUE(switcher.IsEnabled());
    CallAll(switcher);
}

// What reaches the social platform's revenue reporter.
struct RevenueClient : Velmora::Statistics::IRevenueReporter
{
    void ReportRevenue(std::string info, double revenue) override
    {
        // std::to_string writes six decimals, so 0.25 is recorded as "0.250000".
        calls.push_back(info + " " + std::to_string(revenue));
    }
    std::vector<std::string> calls;
};

class FBRemoteAdsRewenueTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        platform::http::shutdown();
        // The main bundle is shared by the whole process; an entry left behind would break the
        // check for an empty address in another test.
        platform::foundation::setMainBundle({});
    }

    std::unique_ptr<Velmora::Statistics::FBRemoteAdsRewenue> Make(const std::string& body)
    {
        server.reply("/ads", 200, body);
        return std::make_unique<Velmora::Statistics::FBRemoteAdsRewenue>(inner, server.url("/ads"),
                                                                         queue.Get());
    }

    TestServer server;
    MainQueue queue;
    std::shared_ptr<RevenueClient> inner = std::make_shared<RevenueClient>();
};

TEST_F(FBRemoteAdsRewenueTest, RevenueBeforeAYesIsLostAndAfterItPasses)
{
    // The number 1 counts as yes here, just as true does elsewhere. The 0.5 reported before the
    // answer is missing from the expected list, so it was dropped and not delivered late.
    const auto revenue = Make(R"({"adRevenueToFacebook":1})");
    revenue->ReportRevenue("{}", 0.5);
    ASSERT_TRUE(queue.RunAnswer());
    EXPECT_TRUE(revenue->IsEnabled());
    revenue->ReportRevenue(R"({"adFormat":"REWARDED"})", 0.25);
    EXPECT_EQ(inner->calls, std::vector<std::string>{R"({"adFormat":"REWARDED"} 0.250000)"});
}

TEST_F(FBRemoteAdsRewenueTest, ANoOrALateAnswerKeepsRevenueBack)
{
    // An absent flag, a false one and a body that is not JSON all leave the gate closed.
    for (const char* body : {R"({})", R"({"adRevenueToFacebook":false})", "oops"})
    {
        const auto revenue = Make(body);
        ASSERT_TRUE(queue.RunAnswer()) << body;
        revenue->ReportRevenue("{}", 1.0);
        EXPECT_FALSE(revenue->IsEnabled()) << body;
    }
    // The server says yes, but the object is gone before the answer runs. The final check covers
    // this round and the three refused reports above.
    auto gone = Make(R"({"adRevenueToFacebook":true})");
    gone.reset();
    ASSERT_TRUE(queue.RunAnswer());
    EXPECT_TRUE(inner->calls.empty());
}

TEST_F(FBRemoteAdsRewenueTest, TheFlagsAddressComesFromTheBundle)
{
    // This has to come before setMainBundle, while the bundle has no FBAdsInfoURL entry.
    // Afterwards the entry is extended with the platform and the bundle's identifier as query
    // parameters.
    EXPECT_EQ(Velmora::Statistics::iOS::GetFBAdsInfoURL(), "") << "no entry, no address";
    platform::foundation::setMainBundle(
        {"com.example.velmora", {{"FBAdsInfoURL", "https://example.org/ads"}}});
    EXPECT_EQ(Velmora::Statistics::iOS::GetFBAdsInfoURL(),
              "https://example.org/ads?version=ios&bundle_id=com.example.velmora");
}

} // namespace
