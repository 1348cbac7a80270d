/*
 * Drives the fullscreen and banner ad units through loading, display and closing on a queue whose
 * clock moves only when a test advances it. The shared client must be configured and started, and
 * loading enabled on a fullscreen unit, before that unit loads. After a display ends, the unit
 * starts the next load by itself. The unit's script decides whether a load fills, how a display
 * goes and how long each takes. Callbacks write short words into events, so a test can compare the
 * exact order of what was reported.
 */
#include "platform/ads/Units.h"
#include "tests/platform/ads/MainQueue.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace platform::ads
{
namespace
{

using Queue = Testing::MainQueue;

rapidjson::Document Parse(const std::string& text)
{
    rapidjson::Document document;
    document.Parse(text.c_str());
    // EXPECT is used because gtest's ASSERT macros cannot return from a function that yields a
    // value. The text is printed if it is not a JSON object.
    EXPECT_TRUE(document.IsObject()) << text;
    return document;
}

struct UnitsTest : ::testing::Test
{
    void SetUp() override { Start(); }
    // The client is shared by the whole process, so its started state must not reach the next
    // test.
    void TearDown() override { VelmoraAppLovinHelper::shared().reset(); }
    // Kept apart from SetUp so that a test can reset the client and start it again later.
    void Start()
    {
        VelmoraAppLovinHelper::shared().configure(ClientSettings{}, queue.Poster());
        VelmoraAppLovinHelper::shared().finishInitialization();
    }
    // The callbacks capture the fixture, so a unit must not report after the test object is gone.
    // The cooldown between load attempts is 5 seconds.
    std::shared_ptr<FullscreenUnit> Make(AdFormat format)
    {
        auto unit = FullscreenUnit::create(format, "unit-1", 5.0, queue.Poster());
        unit->onStartLoading = [this] { events.push_back("loading"); };
        unit->onLoaded = [this] { events.push_back("loaded"); };
        unit->onLoadStop = [this](const std::string& record) { loadRecords.push_back(record); };
        unit->onFinish = [this](bool shown) { events.push_back(shown ? "closed" : "failed"); };
        unit->onReward = [this] { events.push_back("reward"); };
        unit->onRevenueFormed = [this](const std::string& record, double)
        {
            events.push_back("revenue");
            revenueRecords.push_back(record);
        };
        return unit;
    }

    Queue queue;
    std::vector<std::string> events;
    std::vector<std::string> loadRecords;
    std::vector<std::string> revenueRecords;
};

TEST_F(UnitsTest, LoadsOnlyAfterTheClientStartedAndLoadingIsAllowed)
{
    VelmoraAppLovinHelper::shared().reset();
    auto unit = Make(AdFormat::Interstitial);
    unit->setLoadEnable(true);
    // Ten seconds pass with loading enabled but the client not started, and no load is attempted.
    // Start alone then sets off the load, before the queue moves again.
    queue.Advance(10.0);
    EXPECT_EQ(unit->loadCount(), 0);
    Start();
    EXPECT_EQ(events, std::vector<std::string>{"loading"});
    queue.Advance(0.5);
    EXPECT_TRUE(unit->isAvailable());
    const auto record = Parse(loadRecords.at(0));
    EXPECT_EQ(record["isSuccess"].GetInt(), 1);
    EXPECT_STREQ(record["adType"].GetString(), "INTERSTITIAL");
    EXPECT_STREQ(record["adUnitId"].GetString(), "unit-1");
}

TEST_F(UnitsTest, FailedLoadsRetryAfterTheCooldownWhileTheUnitLives)
{
    auto unit = Make(AdFormat::Rewarded);
    unit->script().fill = false;
    unit->setLoadEnable(true);
    queue.Advance(0.5);
    const auto record = Parse(loadRecords.at(0));
    EXPECT_EQ(record["isSuccess"].GetInt(), 0);
    EXPECT_STREQ(record["Reason"].GetString(), "Code:204 Message:No Fill");
    // The cooldown runs from the failure, not from the start of the load. At 5.4 seconds in total
    // there is still one attempt, though 5 seconds have passed since the load began; by 5.6 the
    // second has started.
    queue.Advance(4.9);
    EXPECT_EQ(unit->loadCount(), 1);
    // Changed before the retry begins, so that the second attempt finds an ad.
    unit->script().fill = true;
    queue.Advance(0.2);
    EXPECT_EQ(unit->loadCount(), 2);
    queue.Advance(0.5);
    EXPECT_TRUE(unit->isAvailable());

    unit->script().fill = false;
    unit->show();
    queue.Advance(1.0); // closed, reloads at once and fails
    unit.reset();
    queue.Advance(60.0); // a released unit does not retry
    // Advance has run whatever the released unit left in the queue. An empty queue shows that none
    // of it posted a further attempt.
    EXPECT_TRUE(queue.tasks.empty());
}

TEST_F(UnitsTest, RewardedDisplayReportsRewardRevenueThenEnd)
{
    auto unit = Make(AdFormat::Rewarded);
    unit->setLoadEnable(true);
    queue.Advance(0.5);
    events.clear();
    unit->show();
    queue.Advance(0.6);
    EXPECT_EQ(events, (std::vector<std::string>{"reward", "revenue", "closed", "loading"}));
    const auto revenue = Parse(revenueRecords.at(0));
    EXPECT_STREQ(revenue["adFormat"].GetString(), "REWARDED");
    EXPECT_STREQ(revenue["placement"].GetString(), "");
    EXPECT_STREQ(revenue["currency"].GetString(), "USD");
    // The exact count makes the test fail when a field is added to the record or dropped from it.
    EXPECT_EQ(revenue.MemberCount(), 8u);
}

TEST_F(UnitsTest, DisplayScripts)
{
    struct Case
    {
        const char* name;
        bool displays;
        bool rewards;
        bool revenue;
        std::vector<std::string> events;
    };
    // A rewarded unit passes revenue on only together with a reward: the display closed early has
    // revenue in its script, yet reports none. A failed display reports neither, although its
    // script allows both.
    const Case cases[] = {
        {"closed early", true, false, true, {"closed", "loading"}},
        {"no revenue report", true, true, false, {"reward", "closed", "loading"}},
        {"failed display", false, true, true, {"failed", "loading"}},
    };
    for (const Case& entry : cases)
    {
        auto unit = Make(AdFormat::Rewarded);
        unit->setLoadEnable(true);
        queue.Advance(0.5);
        events.clear();
        unit->script().displays = entry.displays;
        unit->script().rewards = entry.rewards;
        unit->script().revenueReport = entry.revenue;
        // A display that fails early leaves the reload most of the 0.6 seconds below. With a
        // latency of 5 seconds, "loaded" cannot slip into the expected events.
        unit->script().loadLatency = 5.0f;
        unit->show();
        queue.Advance(0.6);
        EXPECT_EQ(events, entry.events) << entry.name;
    }
}

TEST_F(UnitsTest, ARewardedDisplayWithoutRevenueSendsNoEarlierDisplaysRecord)
{
    // One unit, displays in a row: a record kept for one display must never reach the next.
    struct Display
    {
        bool rewards;
        bool revenue;
        double amount;
        std::vector<std::string> events;
    };
    // The second display earns no reward, so its 0.05 is withheld; the third has a reward but no
    // revenue report. Neither amount may surface later, so paid ends as 0.02 and 0.03.
    const Display displays[] = {
        {true, true, 0.02, {"reward", "revenue", "closed", "loading"}},
        {false, true, 0.05, {"closed", "loading"}},
        {true, false, 0.07, {"reward", "closed", "loading"}},
        {true, true, 0.03, {"reward", "revenue", "closed", "loading"}},
    };
    auto unit = Make(AdFormat::Rewarded);
    unit->setLoadEnable(true);
    std::vector<double> paid;
    // Replaces the callback from Make so that the amount is kept as well as the record.
    unit->onRevenueFormed = [&](const std::string& record, double revenue)
    {
        events.push_back("revenue");
        revenueRecords.push_back(record);
        paid.push_back(revenue);
    };
    for (std::size_t index = 0; index < std::size(displays); ++index)
    {
        const Display& display = displays[index];
        // Completes the first load on the first pass, and on later passes the reload that began
        // when the previous display closed.
        queue.Advance(0.5);
        ASSERT_TRUE(unit->isAvailable()) << index;
        events.clear();
        unit->script().rewards = display.rewards;
        unit->script().revenueReport = display.revenue;
        unit->script().revenue = display.amount;
        unit->show();
        queue.Advance(0.6);
        EXPECT_EQ(events, display.events) << index;
    }
    EXPECT_EQ(paid, (std::vector<double>{0.02, 0.03}));
    ASSERT_EQ(revenueRecords.size(), 2u);
    EXPECT_DOUBLE_EQ(Parse(revenueRecords[1])["revenue"].GetDouble(), 0.03);
}

TEST_F(UnitsTest, InterstitialPassesRevenueAtOnceAndShowWithoutAdFails)
{
    auto unit = Make(AdFormat::Interstitial);
    unit->show();
    // Runs what is due now without moving the clock. No "loading" follows the failure because
    // loading is not enabled yet.
    queue.Advance(0.0);
    EXPECT_EQ(events, std::vector<std::string>{"failed"});
    unit->setLoadEnable(true);
    queue.Advance(0.5);
    events.clear();
    // The long display separates the two reports: revenue arrives within 0.1 seconds, while
    // closing waits for the full 3. An interstitial has no reward for its revenue to wait on.
    unit->script().showDuration = 3.0f;
    unit->show();
    EXPECT_FALSE(unit->isAvailable());
    queue.Advance(0.1);
    EXPECT_EQ(events, std::vector<std::string>{"revenue"});
    queue.Advance(3.0);
    EXPECT_EQ(events, (std::vector<std::string>{"revenue", "closed", "loading"}));
}

TEST_F(UnitsTest, CardIsDismissedOnceAndASkippedVideoEarnsNothing)
{
    int presented = 0;
    int dismissed = 0;
    std::vector<std::function<void()>> skips;
    // The presenter gets a function that skips the display and returns one that takes the card
    // down. Every skip is kept so that an old one can be called during a later display.
    setDisplayPresenter(
        [&](AdFormat format, float seconds, std::function<void()> skipDisplay) -> std::function<void()>
        {
            EXPECT_EQ(format, AdFormat::Rewarded);
            EXPECT_EQ(seconds, 0.5f);
            ++presented;
            skips.push_back(std::move(skipDisplay));
            return [&] { ++dismissed; };
        });
    auto unit = Make(AdFormat::Rewarded);
    unit->setLoadEnable(true);
    queue.Advance(0.5);
    events.clear();

    unit->show();
    queue.Advance(0.1);
    skips.at(0)();
    skips.at(0)(); // the display has ended already
    EXPECT_EQ(events, (std::vector<std::string>{"closed", "loading"}));
    EXPECT_EQ(dismissed, 1);

    // The next display runs to its end: the skipped display's posted end was dropped, not this one's.
    queue.Advance(0.5);
    events.clear();
    unit->show();
    skips.at(0)(); // a stale skip of the first display: this display goes on
    // The display lasts 0.5 seconds, so 0.45 is just short of its end and the next 0.1 passes it.
    // The streamed events.front() is evaluated only on failure, when events is not empty.
    queue.Advance(0.45);
    EXPECT_TRUE(events.empty()) << events.front();
    queue.Advance(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"reward", "revenue", "closed", "loading"}));
    EXPECT_EQ(presented, 2);
    EXPECT_EQ(dismissed, 2);
    // The presenter is set outside the fixture and refers to locals of this test, so it must be
    // cleared before they go out of scope.
    setDisplayPresenter(nullptr);
}

TEST_F(UnitsTest, BannerShowsOnceLoadedAndSitsAtItsLocation)
{
    auto banner = BannerUnit::create("banner-1", 5.0, queue.Poster(), 414.0f, 896.0f, false);
    std::vector<bool> changes;
    banner->onChangeVisibility = [&](bool visible) { changes.push_back(visible); };
    // Hiding a banner that is not showing reports no change, and the two shows that follow lead to
    // one report, made once the load is done.
    banner->hide();
    banner->show();
    banner->show();
    EXPECT_FALSE(banner->isVisible());
    queue.Advance(0.5);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(changes, std::vector<bool>{true});
    EXPECT_EQ(banner->heightInPoints(), 50.0f);
    banner->setLocation(1);
    // Location 1 is the bottom edge: 896 - 50 = 846. Location 0 is the top.
    EXPECT_EQ(banner->frame().y, 846.0f);
    banner->setLocation(0);
    EXPECT_EQ(banner->frame().y, 0.0f);
    EXPECT_EQ(banner->frame().width, 414.0f);
    banner->hide();
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // Only the tablet flag and the screen size differ from the first banner, and the height
    // becomes 90 instead of 50.
    auto tablet = BannerUnit::create("banner-1", 5.0, queue.Poster(), 1024.0f, 1366.0f, true);
    EXPECT_EQ(tablet->heightInPoints(), 90.0f);
    EXPECT_TRUE(tablet->isTablet());
}

} // namespace
} // namespace platform::ads
