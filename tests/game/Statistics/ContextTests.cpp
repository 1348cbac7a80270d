// The analytics graph as the context builds it: what each entry point reaches of the four clients, the
// two launch switches answered by a local server, the tester's purchase switch, and the records the
// graph shares.
#include "game/Statistics/Context.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/Application/ApplicationContext.h"
#include "game/Settings/SettingsContext.h"
#include "platform/analytics/CallRecord.h"
#include "platform/analytics/Device.h"
#include "platform/foundation/Bundle.h"
#include "platform/http/Http.h"
#include "tests/game/Statistics/StatisticsTestSupport.h"
#include "tests/platform/http/TestServer.h"

namespace Velmora::Statistics
{
namespace
{

// Each client's calls in order, a call written "call" or "call event".
using Reach = std::map<std::string, std::vector<std::string>>;

// Empties the recorder as it reads, so two calls in a row never report the same thing twice. Order
// is kept within one client but not between clients.
Reach Reached()
{
    Reach reach;
    for (const platform::analytics::RecordedCall& call : platform::analytics::recordedCalls())
    {
        std::string line = call.call;
        // Only the first argument is looked at: a logEvent whose first argument is event with the
        // value Raw becomes "logEvent Raw", and other calls keep their bare name.
        if (!call.arguments.empty() && call.arguments.front().first == "event")
            line += " " + call.arguments.front().second;
        reach[call.client].push_back(line);
    }
    platform::analytics::clearRecordedCalls();
    return reach;
}

class StatisticsContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::analytics::resetDeviceAnswers();
        // The path leads nowhere, so no identifier stored on the machine running the tests can
        // influence the results.
        platform::analytics::deviceAnswers().vendorIdentifierPath = "/nonexistent/VendorIdentifier";
        // Both replies say yes and are set before a context exists, so whether a switch opens
        // depends only on Make giving it a queue.
        server.reply("/country", 200, R"({"data":{"countryCode":"US"}})");
        server.reply("/ads", 200, R"({"adRevenueToFacebook":true})");
        application->calendar = Testing::CalendarOver(clock);
        // The calendar is assigned first because the state is loaded through it. A fixed first
        // session time gives the first-day balance case a known day to count from.
        state = Testing::LoadedState(
            application->calendar,
            {{"FirstSessionTime", kiln::Value(static_cast<double>(Testing::kMarch5Midnight))}});
    }
    void TearDown() override
    {
        platform::http::shutdown();
        platform::foundation::setMainBundle({});
        platform::analytics::resetDeviceAnswers();
        // ProductAnalytics is one shared instance, and the tracking answer installs a provider on
        // it that would otherwise outlive the test. Setting the provider can itself be recorded,
        // so the recorded calls are cleared last.
        platform::analytics::ProductAnalytics::sharedInstance().setAdvertisingIdProvider(nullptr);
        platform::analytics::clearRecordedCalls();
    }

    // The graph; with answers, both switches are on before it is handed out.
    std::unique_ptr<Context> Make(bool answered)
    {
        // The addresses have to be in the bundle before the context is constructed, as that is
        // when the two switches send their requests.
        platform::foundation::setMainBundle(
            {"game.velmora",
             {{"CountryCheckURL", server.url("/country")}, {"FBAdsInfoURL", server.url("/ads")}}});
        // With a null queue the answers never arrive, which holds both switches in their initial
        // state for the whole test.
        application->mainQueue = answered ? queue.Get() : nullptr;
        auto context = std::make_unique<Context>(application, state, std::make_shared<Testing::ManualTime>());
        if (answered)
        {
            // One run for each switch; the order in which the two answers arrive does not matter.
            // ASSERT_TRUE cannot be used in a function that returns a value.
            EXPECT_TRUE(queue.RunOne());
            EXPECT_TRUE(queue.RunOne());
        }
        // The clients' identifiers are set before their first calls; the tests look at what follows.
        context->GetStatisticsReporter()->ReportEvent("Warm", {});
        // The amount is zero so that warming up adds nothing to the revenue total, which a later
        // test expects to be exactly 0.5.
        context->GetRevenueReporter()->ReportRevenue("{}", 0.0);
        platform::analytics::clearRecordedCalls();
        return context;
    }

    velmora::test::TestServer server;
    Testing::MainQueue queue;
    std::shared_ptr<Testing::SettableClock> clock = std::make_shared<Testing::SettableClock>();
    std::shared_ptr<Velmora::ApplicationContext> application =
        std::make_shared<Velmora::ApplicationContext>(Testing::BuiltInTables(), nullptr);
    std::shared_ptr<State> state;
};

// All cases run on one context, in order, and the state they leave carries over. Labels such as
// "the first record" and "the first deposit" hold only because no earlier case made such a report,
// so moving or inserting a case can change what is expected.
TEST_F(StatisticsContextTest, EachEntryPointReachesTheClientsOfItsFamily)
{
    const auto context = Make(true);
    const CharacterSnapshot character{1, 30, "Job1.1", 100};
    const std::string pa = "product-analytics", mc = "measurement", sc = "social-app-events",
                      ac = "attribution";
    // The whole map is compared, so a client that is not listed must have received nothing: a
    // restore, for example, may reach product-analytics only.
    const struct
    {
        const char* name;
        std::function<void(Context&)> call;
        Reach reach;
    } cases[] = {
        {"a daily bonus",
         [](Context& c) { c.GetReporter()->ReportDailyBonus(2); },
         {{pa, {"setUserProperties", "logEvent DailyBonus"}},
          {mc, {"logEvent DailyBonus"}},
          {sc, {"logEvent DailyBonus"}},
          {ac, {"logEvent d3_dailybonus"}}}},
        {"a year of age, the first record",
         [&](Context& c) { c.GetGameReporter()->ReportNewAge(character); },
         {{pa, {"setUserProperties", "setUserProperties", "logEvent CharacterNewAge"}},
          {mc, {"setUserProperty", "logEvent CharacterNewAge"}},
          {sc, {"logEvent CharacterNewAge"}}}},
        {"the first deposit",
         [](Context& c) { c.GetGameReporter()->ReportDepositPut(1, 100, 110); },
         {{pa, {"setUserProperties", "logEvent EventDeposit"}},
          {mc, {"logEvent EventDeposit"}},
          {sc, {"logEvent EventDeposit"}},
          {ac, {"logEvent deposit_use"}}}},
        {"a balance on the first day",
         [](Context& c) { c.GetBalanceReporter()->ReportBalance(60000); },
         {{ac, {"logEvent balance_over50000"}}}},
        {"an interstitial watched",
         [](Context& c) { c.GetAdsReporter()->ReportInterstitialWatched(1.0f); },
         {{pa, {"setUserProperties", "logEvent InterstitialWatched"}},
          {mc, {"logEvent InterstitialWatched"}},
          {sc, {"logEvent ad_impression", "logEvent InterstitialWatched"}},
          {ac, {"logEvent af_ad_view_interstitial"}}}},
        {"an interstitial tapped",
         [](Context& c) { c.GetAdsReporter()->ReportAdClicked(0); },
         {{mc, {"logEvent AdClicked"}}, {sc, {"logEvent ad_click"}}}},
        {"a paid impression",
         [](Context& c) { c.GetRevenueReporter()->ReportRevenue(R"({"networkName":"N"})", 0.5); },
         {{pa, {"setUserProperties"}},
          {mc, {"logEvent reportRevenue"}},
          {sc, {"logPurchase"}},
          {ac, {"logAdRevenue"}}}},
        {"a purchase",
         [](Context& c) {
             // A paid impression reaches social-app-events as logPurchase, whereas a real purchase
             // leaves that client out.
             c.GetPurchaseReporter()->ReportPurchase({4.5, "EUR", "coins3", nullptr});
         },
         {{pa, {"logRevenue", "setUserProperties"}},
          {mc, {"logEvent InAppPurchase"}},
          {ac, {"logEvent af_purchase"}}}},
        {"a restore",
         [](Context& c) { c.GetPurchaseReporter()->ReportRestore(); },
         {{pa, {"logEvent OnRestore"}}}},
        {"a session with a mini-game",
         [](Context& c)
         {
             // The three calls make up one session and are checked together: the session time goes
             // to measurement and social-app-events once, and the mini-game event to
             // product-analytics alone.
             const auto& l = c.GetLocationReporter();
             l->ReportStart(Scene::Location::MainScene);
             l->ReportTransfer(Scene::Location::MainScene, Scene::Location::SlotsScene);
             l->ReportStop(Scene::Location::SlotsScene);
         },
         {{pa, {"logEvent MinigamePressed"}},
          {mc, {"logEvent GameSessionTimeLog"}},
          {sc, {"logEvent GameSessionTimeLog"}}}},
        {"a raw event",
         [](Context& c) { c.GetStatisticsReporter()->ReportEvent("Raw", {}); },
         {{pa, {"logEvent Raw"}}, {mc, {"logEvent Raw"}}, {sc, {"logEvent Raw"}}}},
        {"the tracking answer",
         [](Context& c) { c.GetAdsTrackingReporter()->ReportAdvertiserTrackingEnabled(true); },
         {{pa, {"setAdvertisingIdProvider", "setUserProperties"}},
          {sc, {"setAdvertiserTrackingEnabled"}},
          {ac, {"startAdRevenueModule", "start"}},
          {mc, {"setUserProperty"}}}},
        {"a daily challenge accepted and a stage passed",
         [](Context& c)
         {
             // The two kinds of step use different event names but reach the same two clients.
             c.GetDailyChallengeReporter()->ReportStep(DailyChallengeStep::Accepted);
             c.GetDailyChallengeReporter()->ReportStageStep(4);
         },
         {{pa, {"logEvent EventDailyChallenge", "logEvent EventDailyChallenge2"}},
          {mc, {"logEvent EventDailyChallenge", "logEvent EventDailyChallenge2"}}}},
        {"a jackpot",
         [](Context& c) { c.GetSlotReporter()->ReportJackpot(); },
         {{pa, {"setUserProperties", "logEvent SlotWinCoins"}}}},
        {"a car sold back",
         [&](Context& c) { c.GetTransportSellReporter()->ReportTransportSell(character, "Car1"); },
         {{pa, {"logEvent CharacterItemBought"}}, {mc, {"logEvent CharacterItemBought"}}}},
        {"an executed purchase",
         [](Context& c) { c.GetInappExecutingReporter()->ReportExecuted("u", {"a"}); },
         {{ac, {"logEvent booster_receive"}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.call(*context);
        // Reached clears the recorder even when the comparison fails, so one wrong case does not
        // spoil the next.
        EXPECT_EQ(Reached(), c.reach);
    }
}

TEST_F(StatisticsContextTest, BeforeTheAnswersTheSwitchedClientsGetNothingButTheTrackingAnswer)
{
    const auto context = Make(false);
    context->GetRevenueReporter()->ReportRevenue("{}", 0.5);
    context->GetGameReporter()->ReportTimeStop(true);
    context->GetAdsTrackingReporter()->ReportAdvertiserTrackingEnabled(false);
    const Reach reach = Reached();
    // count is used because at would throw for a client with no entry. Even the tracking answer, a
    // refusal here, records nothing for this client, though a consent does in the table above.
    EXPECT_EQ(reach.count("product-analytics"), 0u);
    // The list is exact: the time stop passes because events to this client are not behind the
    // flag, and the missing logPurchase shows that the revenue was held back.
    EXPECT_EQ(reach.at("social-app-events"),
              (std::vector<std::string>{"logEvent Time_stop", "setAdvertiserTrackingEnabled"}))
        << "no revenue before the flag's answer";
    EXPECT_DOUBLE_EQ(state->GetAds()->revenue, 0.5) << "counted all the same";
}

TEST_F(StatisticsContextTest, TheTestersSwitchHoldsEveryPurchaseBack)
{
    const auto context = Make(true);
    context->GetDevPurchaseReporter()->SetDisabled(true);
    EXPECT_TRUE(context->GetDevPurchaseReporter()->IsDisabled());
    context->GetPurchaseReporter()->ReportPurchase({0.99, "USD", "coins1", nullptr});
    context->GetPurchaseReporter()->ReportRestore();
    EXPECT_TRUE(Reached().empty());
    // The purchase is not counted either, so after the switch is turned off again a single
    // purchase brings the count to 1, not 2.
    EXPECT_EQ(state->GetGame()->inapps, 0);
    context->GetDevPurchaseReporter()->SetDisabled(false);
    context->GetPurchaseReporter()->ReportPurchase({0.99, "USD", "coins1", nullptr});
    EXPECT_EQ(state->GetGame()->inapps, 1);
}

TEST_F(StatisticsContextTest, TheGraphSharesTheRecordsAndTheUserIdIsTheClientsDeviceIdentifier)
{
    const auto context = Make(true);
    // Shared pointers compare by address, so this and the next check require the very same
    // objects, not equal copies.
    EXPECT_EQ(context->GetState(), state);
    EXPECT_EQ(context->GetGameStatistics(), state->GetGame());
    context->GetGameReporter()->ReportCharacterCreated({1, 17, "", 1000}, CharacterModel::Marcus, false);
    // The report went in through the game reporter and is read back through the context, which
    // shows that both work on one record.
    EXPECT_EQ(context->GetGameStatistics()->games, 1);
    const std::function<std::string()> userId = Context::CreateUserIdGeter();
    // The function is obtained without a context and must agree with the shared client. Asking
    // again has to give the same identifier, not a newly made one.
    EXPECT_EQ(userId(), platform::analytics::ProductAnalytics::sharedInstance().deviceId());
    EXPECT_EQ(userId(), userId());
    EXPECT_FALSE(userId().empty());
    // A character aged 17 was reported above, yet the age here is still 0, so reporting a
    // character does not fill this record.
    EXPECT_EQ(context->GetAmplitudePropsInfo()->age, 0) << "zeroed until a game writes it";
}

} // namespace
} // namespace Velmora::Statistics
