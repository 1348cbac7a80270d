// The reporters of the four clients as their stand-ins record the calls: the product-analytics client
// (with the advertising identifier's provider), the install-attribution client (purchases, events, its
// start), the social platform's app-events client, the measurement client's sessions and purchases, the
// session parameters and the bundle's prices, and the conversion data's properties.
#include "game/Statistics/AmplitudeReporter.h"
#include "game/Statistics/AppsFlyerReporter.h"
#include "game/Statistics/ClientValues.h"
#include "game/Statistics/FBReporter.h"
#include "game/Statistics/FirebaseReporter.h"
#include "game/Statistics/UserPropsTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/BillingLib/Billing.h"
#include "platform/analytics/CallRecord.h"
#include "platform/analytics/Device.h"
#include "platform/attribution/Attribution.h"
#include "tests/game/Statistics/StatisticsTestSupport.h"

namespace Velmora::Statistics
{
namespace
{

using platform::analytics::RecordedCall;
using Arguments = std::vector<std::pair<std::string, std::string>>;

// The recorded calls, the device answers and both clients are shared by the whole process, so
// whatever one test leaves there would reach the next. Hence the reset both before and after each
// test; a new piece of shared state has to be added to it.
class PlatformReporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::analytics::clearRecordedCalls();
        platform::analytics::resetDeviceAnswers();
        platform::analytics::ProductAnalytics::sharedInstance().setAdvertisingIdProvider(nullptr);
        // Setting the provider can leave a record of its own, so the list is cleared again after
        // it; otherwise a test would begin with a call it did not make.
        platform::analytics::clearRecordedCalls();
    }
    void TearDown() override
    {
        platform::analytics::resetDeviceAnswers();
        platform::analytics::ProductAnalytics::sharedInstance().setAdvertisingIdProvider(nullptr);
        platform::attribution::Attribution::sharedInstance().setConversionAnswer(std::nullopt);
        platform::analytics::clearRecordedCalls();
    }

    // The calls since the last look, with the arguments sorted after the call's first one.
    static std::vector<RecordedCall> Calls()
    {
        // Each look copies the list and then empties it, so a test can look several times and get
        // only what is new. The order of the calls themselves is kept, because tests rely on it.
        std::vector<RecordedCall> calls = platform::analytics::recordedCalls();
        // The first argument, such as the event's name, stays in front; the others are sorted by
        // key so that the order in which a dictionary yields them does not matter. Expected lists
        // must therefore be written with the remaining keys in alphabetical order.
        for (RecordedCall& call : calls)
            if (call.arguments.size() > 1)
                std::sort(call.arguments.begin() + 1, call.arguments.end());
        platform::analytics::clearRecordedCalls();
        return calls;
    }
};

using AmplitudeReporterTest = PlatformReporterTest;

TEST_F(AmplitudeReporterTest, EachOperationBecomesItsClientCall)
{
    // Nine operations give seven client calls. The JSON array is dropped because event properties
    // have to be an object, and the empty JSON text sets nothing. An empty map of properties, by
    // contrast, still becomes a call without arguments.
    iOS::AmplitudeReporter reporter;
    // The price and the product are passed on, but the currency is not: nothing in the recorded
    // revenue says that 4.99 was in euros.
    reporter.ReportPurchase({4.99, "EUR", "coins3", nullptr});
    reporter.ReportRestore();
    reporter.ReportEvent("Empty", {});
    reporter.ReportEvent("Full", {{"age", kiln::Value(3)}});
    reporter.ReportEventJson("Array", "[1]");
    reporter.ReportEventJson("Object", R"({"a":"b"})");
    reporter.SetUserProperties({});
    reporter.SetUserPropertiesJson(R"({"media_source":"organic"})");
    reporter.SetUserPropertiesJson("");
    EXPECT_EQ(Calls(), (std::vector<RecordedCall>{
                           {"product-analytics", "logRevenue", {{"productId", "coins3"}, {"price", "4.99"}}},
                           {"product-analytics", "logEvent", {{"event", "OnRestore"}}},
                           {"product-analytics", "logEvent", {{"event", "Empty"}}},
                           {"product-analytics", "logEvent", {{"event", "Full"}, {"age", "3"}}},
                           {"product-analytics", "logEvent", {{"event", "Object"}, {"a", "b"}}},
                           {"product-analytics", "setUserProperties", {}},
                           {"product-analytics", "setUserProperties", {{"media_source", "organic"}}},
                       }));
}

TEST_F(AmplitudeReporterTest, TheAdvertisingIdentifiersProviderFollowsTheTrackingAnswerOnNewSystems)
{
    // Below 14.0 the answer changes nothing, even when tracking is allowed, and 14.0 itself
    // already counts as new. A refusal with no provider installed makes no call, while a refusal
    // after a permission takes the provider away again.
    const struct
    {
        const char* name;
        platform::analytics::SystemVersion system;
        std::vector<bool> answers;
        bool installed;
        // Both installing and removing count as calls, so allowed and then withdrawn makes two
        // although no provider is left at the end.
        std::size_t calls;
    } cases[] = {
        {"allowed on 13", {13, 7}, {true}, false, 0},
        {"refused on 17", {17, 0}, {false}, false, 0},
        {"allowed on 14.0", {14, 0}, {true}, true, 1},
        {"allowed, then withdrawn", {16, 2}, {true, false}, false, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The version is set before the reporter is built, so the row holds whenever the reporter
        // reads it.
        platform::analytics::deviceAnswers().systemVersion = c.system;
        iOS::AmplitudeReporter reporter;
        for (const bool answer : c.answers)
            reporter.ReportAdvertiserTrackingEnabled(answer);
        auto& client = platform::analytics::ProductAnalytics::sharedInstance();
        EXPECT_EQ(client.hasAdvertisingIdProvider(), c.installed);
        EXPECT_EQ(Calls().size(), c.calls);
        // The provider sits in the shared client and outlives the reporter of this row. It is
        // removed here, and the record of that cleared, so that the next row starts with none
        // installed and no calls.
        client.setAdvertisingIdProvider(nullptr);
        platform::analytics::clearRecordedCalls();
    }
    EXPECT_EQ(iOS::GetAdvertisingIdentifier(), "00000000-0000-0000-0000-000000000000")
        << "zeros unless configured";
}

using AppsFlyerClientTest = PlatformReporterTest;

TEST_F(AppsFlyerClientTest, APurchaseSendsItsSixValuesAsTheStoreGaveThem)
{
    // The customer identifier comes from a function given to the reporter. The record shows
    // "present" in place of the value, so the test proves that an identifier is sent, not which
    // one.
    iOS::AppsFlyerReporter reporter([] { return std::string("device-7"); });
    // The receipt and the unique identifier depend on the transaction. The first purchase has one
    // and sends all six values; the second has none and sends four, with af_receipt_id and
    // unique_id left out altogether.
    const auto transaction = std::make_shared<BillingLib::Store::Transaction>(
        "1000000042", "Q7X2M9AB", "coins1", BillingLib::Store::Transaction::State::Purchased);
    reporter.ReportPurchase({0.99, "EUR", "coins1", transaction});
    reporter.ReportPurchase({1.5, "USD", "coins2", nullptr});
    // A restore is no event for this client, so two purchases are all that is recorded.
    reporter.ReportRestore();
    EXPECT_EQ(Calls(), (std::vector<RecordedCall>{
                           {"attribution",
                            "logEvent",
                            {{"event", "af_purchase"},
                             {"af_content_id", "coins1"},
                             {"af_currency", "EUR"},
                             {"af_customer_user_id", "present"},
                             {"af_receipt_id", "present"},
                             {"af_revenue", "0.99"},
                             {"unique_id", "present"}}},
                           {"attribution",
                            "logEvent",
                            {{"event", "af_purchase"},
                             {"af_content_id", "coins2"},
                             {"af_currency", "USD"},
                             {"af_customer_user_id", "present"},
                             {"af_revenue", "1.5"}}},
                       }));
}

TEST_F(AppsFlyerClientTest, EventsCarryTheCustomerIdentifierAndEveryTrackingAnswerStartsTheClient)
{
    iOS::AppsFlyerReporter reporter([] { return std::string("device-7"); });
    reporter.ReportEvent("balance_over50000", {});
    // The event brings a property under the same key as the customer identifier. One entry under
    // that key must remain, recorded as "present", next to the event's own car_id.
    reporter.ReportEvent("car_upgrade",
                         {{"car_id", kiln::Value("Car1.1")}, {"af_customer_user_id", kiln::Value("x")}});
    // JSON events and user properties have no counterpart in this client and leave no record.
    reporter.ReportEventJson("ignored", "{}");
    reporter.SetUserProperties({{"ignored", kiln::Value(1)}});
    // The count of starts is not reset between tests, so the difference is compared and not the
    // count itself.
    const int starts = platform::attribution::Attribution::sharedInstance().startCount();
    // A refusal starts the client just as a permission does. Each answer makes two calls in a
    // fixed order, the ad revenue module before the start, so two answers give four records.
    reporter.ReportAdvertiserTrackingEnabled(false);
    reporter.ReportAdvertiserTrackingEnabled(true);
    EXPECT_EQ(platform::attribution::Attribution::sharedInstance().startCount(), starts + 2);
    EXPECT_EQ(
        Calls(),
        (std::vector<RecordedCall>{
            {"attribution", "logEvent", {{"event", "balance_over50000"}, {"af_customer_user_id", "present"}}},
            {"attribution",
             "logEvent",
             {{"event", "car_upgrade"}, {"af_customer_user_id", "present"}, {"car_id", "Car1.1"}}},
            {"attribution", "startAdRevenueModule", {}},
            {"attribution", "start", {}},
            {"attribution", "startAdRevenueModule", {}},
            {"attribution", "start", {}},
        }));
}

using FBReporterTest = PlatformReporterTest;

TEST_F(FBReporterTest, AdsSessionsAndRevenueUseTheClientsOwnNames)
{
    // Kind 1 is recorded as a rewarded video and kind 2 as nothing. An interstitial gives two
    // events, and the impression has to come first. Revenue is logged in USD even when its
    // information text is not JSON, so a bad text costs no purchase record.
    const struct
    {
        const char* name;
        std::function<void(iOS::FBReporter&)> call;
        // These lists leave out the setUserID call; the loop checks it separately and removes it
        // before comparing.
        std::vector<RecordedCall> recorded;
    } cases[] = {
        {"a video watched",
         [](iOS::FBReporter& r) { r.ReportRewardedVideoWatched("Shop", 2.0f); },
         {{"social-app-events", "logEvent", {{"event", "ad_impression"}, {"ad_type", "rewarded_video"}}}}},
        {"an interstitial watched: the impression first",
         [](iOS::FBReporter& r) { r.ReportInterstitialWatched(2.0f); },
         {{"social-app-events", "logEvent", {{"event", "ad_impression"}, {"ad_type", "interstitial"}}},
          {"social-app-events",
           "logEvent",
           {{"event", "InterstitialWatched"}, {"ad_type", "interstitial"}}}}},
        {"a video tapped",
         [](iOS::FBReporter& r) { r.ReportAdClicked(1); },
         {{"social-app-events", "logEvent", {{"event", "ad_click"}, {"ad_type", "rewarded_video"}}}}},
        {"an ad kind outside the two", [](iOS::FBReporter& r) { r.ReportAdClicked(2); }, {}},
        {"a video requested",
         [](iOS::FBReporter& r) { r.ReportRewardedVideoRequested("Pause"); },
         {{"social-app-events", "logEvent", {{"event", "RewardedVideoRequested"}, {"location", "Pause"}}}}},
        {"revenue, whatever its information",
         [](iOS::FBReporter& r) { r.ReportRevenue("not json", 0.012); },
         {{"social-app-events", "logPurchase", {{"amount", "0.012"}, {"currency", "USD"}}}}},
        {"properties and load times",
         [](iOS::FBReporter& r)
         {
             r.SetUserProperties({{"a", kiln::Value(1)}});
             r.ReportInterstitialLoadTime(1.0f);
             r.ReportAdLoad("{}");
             r.ReportAdsDisabled();
         },
         {}},
        {"a JSON event that is no object", [](iOS::FBReporter& r) { r.ReportEventJson("Load", "[]"); }, {}},
        {"refused tracking on 16",
         [](iOS::FBReporter& r) { r.ReportAdvertiserTrackingEnabled(false); },
         {{"social-app-events", "setAdvertiserTrackingEnabled", {{"enabled", "false"}}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Version 16 is new enough for the tracking setting, which the refused row needs in order
        // to record anything.
        platform::analytics::deviceAnswers().systemVersion = {16, 0};
        // Every row gets a new reporter, so each one sets the identifier again before its first
        // event. With no source given, the identifier is recorded as absent.
        iOS::FBReporter reporter(nullptr);
        c.call(reporter);
        std::vector<RecordedCall> calls = Calls();
        // The identifier is set before the first call, as absent without a source.
        if (!c.recorded.empty() && c.recorded.front().call != "setAdvertiserTrackingEnabled")
        {
            // The assertion ends the test at once, since reading the front of an empty list below
            // would be undefined behaviour.
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls.front(),
                      (RecordedCall{"social-app-events", "setUserID", {{"userID", "absent"}}}));
            calls.erase(calls.begin());
        }
        // Rows that expect nothing skip the step above, so for them even a lone setUserID would
        // fail: setting the identifier is tied to a real event. The tracking row likewise expects
        // its call without an identifier in front.
        EXPECT_EQ(calls, c.recorded);
    }
    // On 13.0 the same kind of answer makes no client call, which shows that the version and not
    // the answer decides.
    platform::analytics::deviceAnswers().systemVersion = {13, 0};
    iOS::FBReporter old(nullptr);
    old.ReportAdvertiserTrackingEnabled(true);
    EXPECT_TRUE(Calls().empty()) << "no tracking setting before 14.0";
}

using FirebaseSessionTest = PlatformReporterTest;

TEST_F(FirebaseSessionTest, ASessionSendsItsTotalAndTheMiniGamesVisitedAndAPurchaseItsThreeValues)
{
    // The three times stand for three cases: half a second in the slots is enough to be sent, the
    // main scene is not a mini-game and gets no value of its own, and the casino's negative time
    // is treated as not visited.
    LocationTimes times{};
    times[static_cast<std::size_t>(Scene::Location::SlotsScene)].seconds = 0.5;
    times[static_cast<std::size_t>(Scene::Location::MainScene)].seconds = 30;
    times[static_cast<std::size_t>(Scene::Location::CasinoScene)].seconds = -1;
    // The total is the one passed in and not a sum of the screens: the entries here add up to
    // 29.5, but 30.5 is sent.
    EXPECT_EQ(iOS::MakeSessionTimeParameters(4, times, 30.5),
              (platform::analytics::Dictionary{{"session", 4}, {"total", 30.5}, {"slots", 0.5}}));
    // With no mini-game visited there are no zero entries, just the session and its total.
    EXPECT_EQ(iOS::MakeSessionTimeParameters(1, LocationTimes{}, 2.0),
              (platform::analytics::Dictionary{{"session", 1}, {"total", 2.0}}));

    // The identifier is set once, before the first event, and not again before the purchase. The
    // restore and the revenue leave no record, so four calls to the reporter give three records.
    iOS::FirebaseReporter reporter(nullptr);
    reporter.ReportLocationTimes(4, times, 30.5);
    reporter.ReportPurchase({2.99, "USD", "coins2", nullptr});
    reporter.ReportRestore();
    reporter.ReportRevenue("{}", 1.0);
    EXPECT_EQ(
        Calls(),
        (std::vector<RecordedCall>{
            {"measurement", "setUserID", {{"userID", "absent"}}},
            {"measurement",
             "logEvent",
             {{"event", "GameSessionTimeLog"}, {"session", "4"}, {"slots", "0.5"}, {"total", "30.5"}}},
            {"measurement",
             "logEvent",
             {{"event", "InAppPurchase"}, {"currency", "USD"}, {"productName", "coins2"}, {"value", "2.99"}}},
        }));
}

TEST(PricesInUSDTest, OnlyTheNumbersOfTheDictionaryArePrices)
{
    // An integer counts as a number and becomes 5.0. The text "4.99" is left out although it looks
    // like a price, because texts are not converted, and so is the list. One unusable entry does
    // not spoil the others.
    const kiln::ValueMap configuration = {
        {"InAppPurchasesPricesInUSD", kiln::Value(kiln::ValueMap{{"a", kiln::Value(0.99)},
                                                                 {"b", kiln::Value(5)},
                                                                 {"c", kiln::Value("4.99")},
                                                                 {"d", kiln::Value(kiln::ValueVector{})}})}};
    iOS::PriceTable prices = iOS::PricesInUSD(configuration);
    // The table is sorted first so that the comparison does not depend on the order in which the
    // map yields its entries.
    std::sort(prices.begin(), prices.end());
    EXPECT_EQ(prices, (iOS::PriceTable{{"a", 0.99}, {"b", 5.0}}));
    // A configuration without the key, and one where the key holds something other than a
    // dictionary, both give an empty table and no error.
    EXPECT_TRUE(iOS::PricesInUSD({}).empty());
    EXPECT_TRUE(iOS::PricesInUSD({{"InAppPurchasesPricesInUSD", kiln::Value("x")}}).empty());
}

// ---- Conversion data
// ---------------------------------------------------------------------------------------

TEST_F(PlatformReporterTest, TheConversionDataBecomesTwoPropertiesOnTheMainQueueAndAFailureAnEmptyText)
{
    using platform::attribution::Values;
    // The status becomes source_type and is left out when absent, whereas media_source falls back
    // to "organic" whatever the status says, even "Non-organic". The text is compared character by
    // character, so the indentation and the order of the two keys are part of what is checked.
    const struct
    {
        const char* name;
        // No value here stands for a failed request, which differs from data that has neither key:
        // a failure delivers an empty text, the other a JSON object with the fallback.
        std::optional<Values> data;
        std::string delivered;
    } cases[] = {
        {"a status without a source", Values{{"af_status", std::string("Non-organic")}},
         "{\n    \"source_type\": \"Non-organic\",\n    \"media_source\": \"organic\"\n}"},
        {"a source", Values{{"af_status", std::string("Organic")}, {"media_source", std::string("ads_net")}},
         "{\n    \"source_type\": \"Organic\",\n    \"media_source\": \"ads_net\"\n}"},
        {"neither", Values{{"other", 1}}, "{\n    \"media_source\": \"organic\"\n}"},
        {"a failure", std::nullopt, ""},
    };
    auto& client = platform::attribution::Attribution::sharedInstance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Testing::MainQueue queue;
        std::vector<std::string> seen;
        // The answer has to be in place and the task built with its handler before the client
        // starts, because the start is what brings the answer to the task.
        client.setConversionAnswer(c.data);
        iOS::UserPropsTask task(true, queue.Get());
        task.SetHandler([&seen](std::string text) { seen.push_back(text); });
        client.start(nullptr);
        EXPECT_TRUE(seen.empty()) << "only through the main queue";
        // Exactly one piece of work is waiting, and the handler runs inside this call. That is why
        // the test can check first that nothing was seen and then that the text arrived once.
        EXPECT_EQ(queue.RunQueued(), 1u);
        EXPECT_EQ(seen, std::vector<std::string>{c.delivered});
    }
}

TEST_F(PlatformReporterTest, NoConversionDataIsAskedOnALaterLaunchAndALateResultIsDropped)
{
    // All three parts use a good answer, so an empty `seen` at the end is due to the state of the
    // task and not to failed data.
    auto& client = platform::attribution::Attribution::sharedInstance();
    client.setConversionAnswer(platform::attribution::Values{{"af_status", std::string("Organic")}});
    Testing::MainQueue queue;
    std::vector<std::string> seen;
    {
        // With false the task takes no part in the start: nothing is queued, which is stronger
        // than a result that is queued and then dropped.
        iOS::UserPropsTask later(false, queue.Get());
        later.SetHandler([&seen](std::string text) { seen.push_back(text); });
        client.start(nullptr);
        EXPECT_EQ(queue.RunQueued(), 0u);
    }
    {
        // Here the result does reach the queue, but the task has no handler when it runs. Running
        // it must do nothing, and must not fail on the unset handler.
        iOS::UserPropsTask first(true, queue.Get());
        client.start(nullptr);
        // A result before the handler is set is dropped.
        EXPECT_EQ(queue.RunQueued(), 1u);
    }
    // The task is held by pointer so that it can be destroyed between the start and the running of
    // the queue, which a local object in the same scope would not allow.
    auto gone = std::make_unique<iOS::UserPropsTask>(true, queue.Get());
    gone->SetHandler([&seen](std::string text) { seen.push_back(text); });
    client.start(nullptr);
    // The queued work outlives its task. It has to notice that when it runs, or it would use a
    // destroyed object; the handler was set, so dropping the result depends on this alone.
    gone.reset();
    queue.RunQueued();
    // This covers all three parts together, since the two handlers that were set write to the same
    // list.
    EXPECT_TRUE(seen.empty());
}

} // namespace
} // namespace Velmora::Statistics
