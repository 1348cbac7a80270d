// The small reporter families: purchases (currency correction, count, executed purchases), application
// notices, slot wins, transport sales and conversion-data properties, advertising events with the
// counting decorator and the attribution milestones, ad revenue and the tracking answer, and the
// balance milestones.
#include "game/Statistics/AdsReporters.h"
#include "game/Statistics/ApplicationReporters.h"
#include "game/Statistics/AttributionReporters.h"
#include "game/Statistics/PurchaseReporters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/Statistics/StatisticsTestSupport.h"

namespace Velmora::Statistics
{
namespace
{

using Testing::Call;
using Testing::Event;
using Testing::Properties;
using Testing::RecordingClient;

// ---- Purchases --------------------------------------------------------------------------------------------

struct Purchases : IPurchaseReporter
{
    void ReportPurchase(const PurchaseInfo& purchase) override
    {
        // std::to_string writes a double with six decimals, so a price of 4.99 is recorded as
        // "4.990000". The expected texts have to be written in that form.
        lines.push_back(purchase.productId + " " + std::to_string(purchase.price) + " " + purchase.currency);
    }
    void ReportRestore() override { lines.push_back("restore"); }
    std::vector<std::string> lines;
};

// A purchase already in the decorator's currency keeps its own price even if the table lists
// another: coins1 goes on at 1.5, not at the listed 0.99. For other currencies the amount paid is
// dropped, not converted, and the listed price takes its place.
TEST(PurchaseReporterCurrencyCorrectionTest, ForeignPurchasesGoOnInDollarsAtTheListedPrice)
{
    // The last two rows are the edge cases. A product without a listed price is still reported, at
    // 0, and the currency is compared with regard to case, so "usd" counts as foreign and 4.5
    // becomes 4.99.
    const struct
    {
        PurchaseInfo purchase;
        std::string reported;
    } cases[] = {
        {{1.5, "USD", "coins1", nullptr}, "coins1 1.500000 USD"},
        {{4.5, "EUR", "coins3", nullptr}, "coins3 4.990000 USD"},
        {{4.5, "EUR", "unlisted", nullptr}, "unlisted 0.000000 USD"},
        {{4.5, "usd", "coins3", nullptr}, "coins3 4.990000 USD"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reported);
        // A new recorder for each row, because the check compares the whole list. A purchase
        // forwarded twice would fail it as well.
        const auto inner = std::make_shared<Purchases>();
        PurchaseReporterCurrencyCorrectionDecorator decorator(inner, {{"coins1", 0.99}, {"coins3", 4.99}},
                                                              "USD");
        decorator.ReportPurchase(c.purchase);
        EXPECT_EQ(inner->lines, std::vector<std::string>{c.reported});
    }
    const auto inner = std::make_shared<Purchases>();
    // The decorator is a temporary that is gone after this statement, while the recorder lives on
    // because the test holds it too. The empty price table shows that a restore is passed on
    // without looking up a price.
    PurchaseReporterCurrencyCorrectionDecorator(inner, {}, "USD").ReportRestore();
    EXPECT_EQ(inner->lines, std::vector<std::string>{"restore"});
}

TEST(PurchaseCountPropertyReporterTest, EachPurchaseIsCountedIntoThePayingPropertiesAndARestoreIsNot)
{
    const auto client = std::make_shared<RecordingClient>();
    const auto game = std::make_shared<GameStatistics>();
    // Starting from 2 shows that the stored count is raised and not set: 2 + 1 = 3.
    game->inapps = 2;
    PurchaseCountPropertyReporter reporter(client, game);
    // The restore comes first on purpose. Had it been counted, the purchase would end at 4 and the
    // client would hold more than one call.
    reporter.ReportRestore();
    reporter.ReportPurchase({0.99, "USD", "coins1", nullptr});
    EXPECT_EQ(game->inapps, 3);
    // The property carries 3, the count that includes this purchase, so the reporter has to raise
    // the counter before it builds the properties.
    EXPECT_EQ(client->calls,
              (std::vector<Call>{Properties({{"Paying", "bool true"}, {"PayingCount", "int 3"}})}));
}

TEST(InappExecutingReporterTest, TheGrantedItemsAreNumberedBesideTheUniqueIdentifier)
{
    const auto client = std::make_shared<RecordingClient>();
    InappExecutingReporter reporter(client);
    // Each item's key is made from its position in the list, starting at zero: "x" becomes item0
    // and "y" becomes item1.
    reporter.ReportExecuted("abc", {"x", "y"});
    // Without items the event still goes out, with the identifier alone.
    reporter.ReportExecuted("none", {});
    EXPECT_EQ(client->calls,
              (std::vector<Call>{Event("booster_receive",
                                       {{"item0", "text x"}, {"item1", "text y"}, {"uniqueId", "text abc"}}),
                                 Event("booster_receive", {{"uniqueId", "text none"}})}));
}

// ---- Application notices ----------------------------------------------------------------------------------

TEST(ReporterTest, EachClientsVariantLeavesOutWhatItDoesNotTake)
{
    const std::vector<Call> bonus = {Event("DailyBonus", {{"day", "int 3"}})};
    const std::vector<Call> age = {Properties({{"maxCharacterAge", "int 54"}})};
    const std::vector<Call> job = {Properties({{"bestCharacterJob", "text Job4.1"}})};
    // One answer makes two calls in a fixed order: first the property as the text YES or NO, then
    // the event with the same answer as a bool. Call lists are compared in order, so swapping the
    // two would fail.
    const std::vector<Call> push = {Properties({{"pushNotificationsEnabled", "text YES"}}),
                                    Event("PushNotificationsRequested", {{"enabled", "bool true"}})};
    const std::vector<Call> refused = {Properties({{"pushNotificationsEnabled", "text NO"}}),
                                       Event("PushNotificationsRequested", {{"enabled", "bool false"}})};
    // Turns a number from 0 to 5 into one reporter call. The same number picks the entry in a
    // row's expected lists, so the two orders have to agree.
    const auto call = [](IReporter& r, int which)
    {
        switch (which)
        {
        case 0:
            r.ReportDailyBonus(3);
            break;
        case 1:
            r.SetMaxCharacterAge(54);
            break;
        case 2:
            r.SetBestCharacterJob("Job4.1");
            break;
        case 3:
            r.ReportPushNotifications(true);
            break;
        case 4:
            r.ReportPushNotifications(false);
            break;
        default:
            // The sixth slot has no data to pass on, and each of the four variants is expected to
            // send nothing for it.
            r.Reserved();
        }
    };
    const struct
    {
        const char* name;
        // Each lambda returns its own concrete type and std::function converts it to the
        // interface, which lets the loop treat the four variants alike.
        std::function<std::shared_ptr<IReporter>(std::shared_ptr<IStatisticsReporter>)> make;
        std::vector<std::vector<Call>> expected; // per call 0..5
    } cases[] = {
        {"the measurement client's",
         [](auto c) { return std::make_shared<Reporter>(c); },
         {bonus, age, job, push, refused, {}}},
        {"the product-analytics client's",
         [](auto c) { return std::make_shared<AmplitudeReporterDecorator>(c); },
         {bonus, age, job, {}, {}, {}}},
        {"the social platform's",
         [](auto c) { return std::make_shared<FBReporterDecorator>(c); },
         {bonus, {}, {}, push, refused, {}}},
        {"the attribution client's",
         [](auto c) { return std::make_shared<AppsFlyerReporterDecorator>(c); },
         {{}, {}, {}, {}, {}, {}}},
    };
    // Each variant is run through all six calls. To add a call, extend the switch, the loop bound
    // and every row: the expected lists are indexed without a bounds check, so a short row would
    // be read past its end.
    for (const auto& c : cases)
        for (int which = 0; which < 6; ++which)
        {
            SCOPED_TRACE(std::string(c.name) + " call " + std::to_string(which));
            // Client and reporter are made anew for each call, so a failure points to one variant
            // and one call and nothing carries over from the call before.
            const auto client = std::make_shared<RecordingClient>();
            const std::shared_ptr<IReporter> reporter = c.make(client);
            call(*reporter, which);
            EXPECT_EQ(client->calls, c.expected[static_cast<std::size_t>(which)]);
        }
}

// The event name is one ahead of the argument: the bonus reported as day 2 sends d3_dailybonus.
// That is also why the attribution row of the table above stays empty for a bonus of day 3.
TEST(AppsFlyerReporterDecoratorTest, OnlyTheBonusOfDayTwoIsTheThirdDaysMilestone)
{
    const auto client = std::make_shared<RecordingClient>();
    AppsFlyerReporterDecorator reporter(client);
    // Day 2 comes twice and is sent twice, so this reporter keeps no memory of milestones already
    // sent. Days 1 and 3 send nothing.
    for (int day : {1, 2, 3, 2})
        reporter.ReportDailyBonus(day);
    EXPECT_EQ(client->EventNames(), (std::vector<std::string>{"d3_dailybonus", "d3_dailybonus"}));
}

TEST(SlotAndTransportReportersTest, AJackpotIsAWinOfItsOwnCohortAndEverySaleIsTheSameEvent)
{
    // Both reporters write to one client, so a single list checks the four events and their order
    // together.
    const auto client = std::make_shared<RecordingClient>();
    SlotReporter slots(client);
    slots.ReportWinCoins("100k_500k");
    slots.ReportJackpot();
    TransportSellReporter sales(client);
    // The two sales differ in each field and in the identifier, yet the same event is expected for
    // both: nothing about the vehicle sold reaches the client.
    sales.ReportTransportSell({1, 30, "Job2", 100}, "Car1");
    sales.ReportTransportSell({2, 60, "", 0}, "Car9");
    const Call sale =
        Event("CharacterItemBought", {{"carsell", "bool true"}, {"category", "text Transport"}});
    EXPECT_EQ(client->calls,
              (std::vector<Call>{Event("SlotWinCoins", {{"cohort", "text 100k_500k"}}),
                                 Event("SlotWinCoins", {{"cohort", "text Jackpot"}}), sale, sale}));
}

TEST(UserPropsReportTaskTest, EveryTextOfTheTaskReachesTheReporterUnchanged)
{
    struct Task : IUserPropsTask
    {
        // The fake task only stores the handler, so the test can decide when a text arrives and
        // what it says.
        void SetHandler(std::function<void(std::string)> h) override { handler = std::move(h); }
        std::function<void(std::string)> handler;
    };
    struct Texts : IUserPropertysReporter
    {
        void SetUserPropertiesJson(std::string json) override { seen.push_back(json); }
        std::vector<std::string> seen;
    };
    const auto task = std::make_shared<Task>();
    const auto texts = std::make_shared<Texts>();
    // Constructing the link is enough to register the handler with the task. The same recorder
    // stands twice in the aggregate, so each text has to show up twice, which proves that it is
    // handed to each member.
    const UserPropsReportTask link(
        task, std::make_shared<AggregateUserPropertysReporter>(
                  std::initializer_list<std::shared_ptr<IUserPropertysReporter>>{texts, texts}));
    // This has to be an ASSERT: calling an empty std::function would throw std::bad_function_call
    // in the next step.
    ASSERT_TRUE(task->handler);
    task->handler(R"({"media_source":"organic"})");
    // An empty text is no special case. It is forwarded like the others and gives the two empty
    // entries at the end of the expected list.
    task->handler("");
    EXPECT_EQ(texts->seen, (std::vector<std::string>{R"({"media_source":"organic"})",
                                                     R"({"media_source":"organic"})", "", ""}));
}

// ---- Advertising ----------------------------------------------------------------------------------------

TEST(AdsReporterTest, EachClientsVariantSendsItsEvents)
{
    // Each row holds one call and what three variants make of it. Clicks are left out by the
    // Amplitude variant, load requests and load results reach only the Firebase variant, and an ad
    // kind other than 0 and 1 is dropped by all three.
    const struct
    {
        const char* name;
        std::function<void(IAdsReporter&)> call;
        std::vector<Call> plain;
        std::vector<Call> amplitude;
        std::vector<Call> firebase;
    } cases[] = {
        {"ads switched off",
         [](IAdsReporter& r) { r.ReportAdsDisabled(); },
         {Properties({{"ads", "bool false"}})},
         {Properties({{"ads", "bool false"}})},
         {Properties({{"ads", "bool false"}})}},
        {"a video watched",
         [](IAdsReporter& r) { r.ReportRewardedVideoWatched("InsuranceAds", 1.5f); },
         {Event("RewardedVideoWatched", {{"location", "text InsuranceAds"}, {"time", "float 1.500000"}})},
         {Event("RewardedVideoWatched", {{"location", "text InsuranceAds"}, {"time", "float 1.500000"}})},
         {Event("RewardedVideoWatched", {{"location", "text InsuranceAds"}, {"time", "float 1.500000"}})}},
        {"an interstitial watched",
         [](IAdsReporter& r) { r.ReportInterstitialWatched(2.0f); },
         {Event("InterstitialWatched", {{"time", "float 2.000000"}})},
         {Event("InterstitialWatched", {{"time", "float 2.000000"}})},
         {Event("InterstitialWatched", {{"time", "float 2.000000"}})}},
        {"an interstitial tapped",
         [](IAdsReporter& r) { r.ReportAdClicked(0); },
         {Event("AdClicked", {{"type", "text Interstitial"}})},
         {},
         {Event("AdClicked", {{"type", "text Interstitial"}})}},
        {"a video tapped",
         [](IAdsReporter& r) { r.ReportAdClicked(1); },
         {Event("AdClicked", {{"type", "text RewardedVideo"}})},
         {},
         {Event("AdClicked", {{"type", "text RewardedVideo"}})}},
        {"an ad kind outside the two", [](IAdsReporter& r) { r.ReportAdClicked(7); }, {}, {}, {}},
        {"a load requested",
         [](IAdsReporter& r) { r.ReportAdRequest("REWARDED"); },
         {},
         {},
         {Event("AdRequest", {{"adType", "text REWARDED"}})}},
        {"a failed load",
         [](IAdsReporter& r) { r.ReportAdLoad(R"({"isSuccess":0})"); },
         {},
         {},
         {Testing::Json("AdLoad", R"({"isSuccess":0})")}},
        {"load times and requests",
         [](IAdsReporter& r)
         {
             // Three calls share this row because none of the variants sends anything for them. A
             // variant that begins to send one of these needs a row of its own.
             r.ReportRewardedVideoLoadTime(1.0f);
             r.ReportInterstitialLoadTime(1.0f);
             r.ReportRewardedVideoRequested("Shop");
         },
         {},
         {},
         {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto plain = std::make_shared<RecordingClient>();
        const auto amplitude = std::make_shared<RecordingClient>();
        const auto firebase = std::make_shared<RecordingClient>();
        // One call on the aggregate drives all three variants, so the fan-out is tested along with
        // them. Each variant has its own client, which is how the expected columns can be told
        // apart.
        AggregateAdsReporter all{std::make_shared<AdsReporter>(plain),
                                 std::make_shared<AmplitudeAdsReporter>(amplitude),
                                 std::make_shared<FirebaseAdsReporter>(firebase)};
        c.call(all);
        EXPECT_EQ(plain->calls, c.plain);
        EXPECT_EQ(amplitude->calls, c.amplitude);
        EXPECT_EQ(firebase->calls, c.firebase);
    }
}

TEST(AdsReporterStatisticsDecoratorTest, WatchedAdsAreCountedBeforeTheMembersSeeThem)
{
    const auto ads = std::make_shared<AdsStatistics>();
    struct Seen : IAdsReporter
    {
        // The recorder holds the same counters object as the decorator, so it can write down what
        // the counters say at the very moment a call arrives.
        explicit Seen(std::shared_ptr<AdsStatistics> counters) : ads(std::move(counters)) {}
        void ReportAdsDisabled() override { lines.push_back("disabled"); }
        void ReportRewardedVideoRequested(std::string p) override { lines.push_back("requested " + p); }
        void ReportRewardedVideoWatched(std::string p, float) override
        {
            // Written as the total, a slash and today's count. If the decorator forwarded first
            // and counted afterwards, the first video would read 0/0 instead of 1/1.
            lines.push_back("video " + p + " " + std::to_string(ads->rewardedVideos) + "/" +
                            std::to_string(ads->rewardedVideosToday));
        }
        void ReportInterstitialWatched(float) override
        {
            lines.push_back("interstitial " + std::to_string(ads->interstitials));
        }
        void ReportAdClicked(int kind) override { lines.push_back("clicked " + std::to_string(kind)); }
        void ReportRewardedVideoLoadTime(float) override { lines.push_back("video load"); }
        void ReportInterstitialLoadTime(float) override { lines.push_back("interstitial load"); }
        void ReportAdRequest(std::string type) override { lines.push_back("request " + type); }
        void ReportAdLoad(std::string result) override { lines.push_back("load " + result); }
        std::shared_ptr<AdsStatistics> ads;
        std::vector<std::string> lines;
    };
    const auto seen = std::make_shared<Seen>(ads);
    AdsReporterStatisticsDecorator decorator(ads, seen);
    // Interstitials and videos have separate counters: after this call the first video still reads
    // 1/1, and the second moves both of its counts to 2/2.
    decorator.ReportInterstitialWatched(1.0f);
    decorator.ReportRewardedVideoWatched("Shop", 1.0f);
    decorator.ReportRewardedVideoWatched("Shop", 1.0f);
    // From here on nothing is counted. The remaining calls only have to arrive once each, in order
    // and with their arguments unchanged.
    decorator.ReportAdsDisabled();
    decorator.ReportRewardedVideoRequested("Pause");
    decorator.ReportAdClicked(1);
    decorator.ReportRewardedVideoLoadTime(1.0f);
    decorator.ReportInterstitialLoadTime(1.0f);
    decorator.ReportAdRequest("INTERSTITIAL");
    decorator.ReportAdLoad("{}");
    EXPECT_EQ(seen->lines,
              (std::vector<std::string>{"interstitial 1", "video Shop 1/1", "video Shop 2/2", "disabled",
                                        "requested Pause", "clicked 1", "video load", "interstitial load",
                                        "request INTERSTITIAL", "load {}"}));
}

// This reporter does no counting. It reads the counters as they stand when the ad is reported, so
// it relies on someone having raised them before, as the counting decorator does.
TEST(AppsFlyerAdsReporterTest, TheMilestonesOfWatchedAdsFireOnTheirCount)
{
    // The rows probe both sides of each limit. Interstitial 45 counts on day 6 but not on day 7,
    // and video 45 on day 4 but not on day 5. ad_view_30 looks at the sum of both kinds: 1 + 29 =
    // 30 fires, 2 + 29 = 31 does not.
    const struct
    {
        const char* name;
        // The first four numbers are interstitials, videos, today's videos and the day, counted
        // from 0. In {0, 20, 15, 9, 0} it is today's 15 that fires d1_15rew, although the total is
        // 20 and it is day 9.
        AdsStatistics counted; // after the ad being reported
        bool rewarded;
        // The plain view event comes first and is sent for each ad, and a milestone follows it.
        std::vector<std::string> events;
    } cases[] = {
        {"the third interstitial on the first day",
         {3, 0, 0, 0, 0},
         false,
         {"af_ad_view_interstitial", "d0_3int"}},
        {"the third interstitial a day later", {3, 0, 0, 1, 0}, false, {"af_ad_view_interstitial"}},
        {"the fifteenth interstitial on the first day",
         {15, 0, 0, 0, 0},
         false,
         {"af_ad_view_interstitial", "d0_15int"}},
        {"the 45th interstitial on day 6", {45, 0, 0, 6, 0}, false, {"af_ad_view_interstitial", "d7_45int"}},
        {"the 45th interstitial on day 7", {45, 0, 0, 7, 0}, false, {"af_ad_view_interstitial"}},
        {"the thirtieth ad, an interstitial after 29 videos",
         {1, 29, 0, 9, 0},
         false,
         {"af_ad_view_interstitial", "ad_view_30"}},
        {"the thirty-first", {2, 29, 0, 9, 0}, false, {"af_ad_view_interstitial"}},
        {"the fifteenth video of a day", {0, 20, 15, 9, 0}, true, {"af_ad_view_rewarded", "d1_15rew"}},
        {"the 45th video on day 4", {0, 45, 1, 4, 0}, true, {"af_ad_view_rewarded", "d5_45rew"}},
        {"the 45th video on day 5", {0, 45, 1, 5, 0}, true, {"af_ad_view_rewarded"}},
        {"the thirtieth ad, a video", {10, 20, 2, 9, 0}, true, {"af_ad_view_rewarded", "ad_view_30"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto client = std::make_shared<RecordingClient>();
        AppsFlyerAdsReporter reporter(std::make_shared<AdsStatistics>(c.counted), client);
        if (c.rewarded)
            reporter.ReportRewardedVideoWatched("Shop", 1.0f);
        else
            reporter.ReportInterstitialWatched(1.0f);
        // A click and the switching off of ads must add no event name, so they run in every row
        // against the same expected list.
        reporter.ReportAdClicked(0);
        reporter.ReportAdsDisabled();
        EXPECT_EQ(client->EventNames(), c.events);
    }
}

// ---- Revenue and the tracking answer --------------------------------------------------------------------

TEST(RevenueReportersTest, TheLifetimeRevenueGrowsByPaidImpressionsAndEveryImpressionIsPassedOn)
{
    const auto ads = std::make_shared<AdsStatistics>();
    const auto amplitude = std::make_shared<RecordingClient>();
    const auto firebase = std::make_shared<RecordingClient>();
    // The order inside matters: the decorator adds the amount to the shared statistics before it
    // forwards, and the Amplitude reporter reads the sum from there. The first property is
    // therefore 0.25 and not 0.
    RewenueReporterStatisticsDecorator revenue(
        ads,
        std::make_shared<AggregateRevenueReporter>(std::initializer_list<std::shared_ptr<IRevenueReporter>>{
            std::make_shared<AmplitudeRewenueReporter>(ads, amplitude),
            std::make_shared<RevenueReporter>(firebase)}));
    // Only 0.25 and 0.5 are added, giving 0.75. Zero, a negative amount and NaN leave the sum
    // alone. NaN matters most, since a sum that has once become NaN stays NaN.
    for (const double amount : {0.25, 0.5, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN()})
        revenue.ReportRevenue(R"({"revenue":1})", amount);
    EXPECT_DOUBLE_EQ(ads->revenue, 0.75);
    std::vector<Call> ltv;
    // Five impressions give five properties although the sum stops growing after the second: the
    // lifetime value is sent again even when it has not changed.
    for (const char* sum :
         {"double 0.250000", "double 0.750000", "double 0.750000", "double 0.750000", "double 0.750000"})
        ltv.push_back(Properties({{"adrevenue_ltv", sum}}));
    EXPECT_EQ(amplitude->calls, ltv);
    // The JSON goes through as it came. It says 1 while the amounts differ, which shows that the
    // sum is built from the number argument and not from the text.
    EXPECT_EQ(firebase->calls, std::vector<Call>(5, Testing::Json("reportRevenue", R"({"revenue":1})")));
}

TEST(ReportAdsTrackingReporterTest, TheAnswerIsAUserPropertyAndNoEvent)
{
    const auto client = std::make_shared<RecordingClient>();
    ReportAdsTrackingReporter reporter(client);
    // A refusal is reported just like a consent, under the same key, so the later answer follows
    // the earlier one as a second property call.
    reporter.ReportAdvertiserTrackingEnabled(false);
    reporter.ReportAdvertiserTrackingEnabled(true);
    EXPECT_EQ(client->calls, (std::vector<Call>{Properties({{"advertiserTrackingEnabled", "bool false"}}),
                                                Properties({{"advertiserTrackingEnabled", "bool true"}})}));
}

// ---- Balance milestones -----------------------------------------------------------------------------------

class BalanceReporterDecoratorTest : public ::testing::Test
{
protected:
    // A record whose first session was `daysAgo` midnights ago.
    void Install(int daysAgo)
    {
        // The first session is placed whole days of 86400 seconds before the fixed midnight. With
        // daysAgo 2 that is 172800 seconds earlier, so the 50,000 milestone no longer applies.
        state = Testing::LoadedState(
            calendar, {{"FirstSessionTime",
                        kiln::Value(static_cast<double>(Testing::kMarch5Midnight - daysAgo * 86400))}});
        // The state has to be loaded first, since the decorator receives it here. Each Install
        // replaces both, so no milestone counts as sent at the start of a case.
        decorator = std::make_unique<BalanceReporterDecorator>(
            std::make_shared<AppsFlyerBalanceReporter>(client), calendar, state);
    }

    // Members are initialised in the order they are declared, and the calendar is built over this
    // clock, so the clock must stay above it.
    std::shared_ptr<Testing::SettableClock> clock = std::make_shared<Testing::SettableClock>();
    std::shared_ptr<QethGames::System::ICalendar> calendar = Testing::CalendarOver(clock);
    std::shared_ptr<RecordingClient> client = std::make_shared<RecordingClient>();
    std::shared_ptr<State> state;
    std::unique_ptr<BalanceReporterDecorator> decorator;
};

// A single report can pass several limits, and each one gets its event, lowest first: 600,000 on
// the first day sends 50,000, 250,000 and 500,000. The 50,000 event belongs to the first day only,
// which is why 1e9 on day 9 starts at 250,000.
TEST_F(BalanceReporterDecoratorTest, EachMilestoneIsSentOnceInIncreasingOrder)
{
    const struct
    {
        const char* name;
        int daysAgo;
        // Reported one after the other to the same decorator. In 300000, 100000, 300000 the limit
        // of 250,000 is crossed twice but sent once. A limit counts as soon as it is reached:
        // 249999 sends nothing, 250000 does.
        std::vector<double> balances;
        std::vector<std::string> events;
    } cases[] = {
        {"600,000 at once on the first day",
         0,
         {600000},
         {"balance_over50000", "balance_over250000", "balance_over500000"}},
        {"60,000 two days later", 2, {60000}, {}},
        {"down and up again", 1, {300000, 100000, 300000}, {"balance_over250000"}},
        {"exactly 250,000, and one coin less", 3, {249999, 250000}, {"balance_over250000"}},
        {"every milestone",
         9,
         {1e9},
         {"balance_over250000", "balance_over500000", "balance_over1000000", "balance_over10000000",
          "balance_over100000000"}},
        {"50,000 twice on the first day", 0, {50000, 50000}, {"balance_over50000"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The client belongs to the fixture and is shared by all rows, so the events of the row
        // before have to be cleared.
        client->calls.clear();
        Install(c.daysAgo);
        for (const double coins : c.balances)
            decorator->ReportBalance(coins);
        EXPECT_EQ(client->EventNames(), c.events);
    }
}

TEST_F(BalanceReporterDecoratorTest, TheSentMilestonesAreKeptInTheRecord)
{
    Install(0);
    decorator->ReportBalance(600000);
    EXPECT_TRUE(state->IsBalanceSent());
    // Three events went out but only two bits are set. The first-day milestone has its own mark,
    // checked above, and the two lowest bits stand for 250,000 and 500,000.
    EXPECT_EQ(state->BalanceFlags().to_ulong(), 0b11u);
    kiln::ValueMap saved;
    // The round trip through a value map plays the restart: the second decorator works on a state
    // rebuilt from saved values alone, so a mark that Save left out would make the events go out
    // again.
    state->Save(saved);
    const std::shared_ptr<State> reloaded = Testing::LoadedState(calendar, saved);
    BalanceReporterDecorator again(std::make_shared<AppsFlyerBalanceReporter>(client), calendar, reloaded);
    client->calls.clear();
    again.ReportBalance(600000);
    EXPECT_TRUE(client->calls.empty()) << "nothing is sent twice, also after a restart";
    // Called on the decorator, this sends nothing to the client. The events seen in these tests
    // come from ReportBalance.
    decorator->ReportBalanceEvent("ignored");
    EXPECT_TRUE(client->calls.empty());
}

} // namespace
} // namespace Velmora::Statistics
