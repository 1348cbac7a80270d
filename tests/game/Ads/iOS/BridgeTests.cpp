/*
 * Runs the rewarded video, interstitial, banner and ads context over the platform ad client, with
 * a hand-driven queue in place of the main thread. What the client posts runs when a test advances
 * the queue, whose time is also the clock given to the wrappers. A test sets a unit's script, such
 * as its load latency or whether it rewards, advances the queue, and compares the callbacks and
 * handler events that come out.
 */
#include "game/Ads/iOS/Bridge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/platform/ads/MainQueue.h"

namespace Velmora::Ads::iOS
{
namespace
{

// Status, presentation and load starts go into one list so that their order can be compared; load
// times and revenues are kept apart as plain numbers.
class VideoEvents : public IVideoHandler
{
public:
    void OnStatusChanged(bool available) override
    {
        events.push_back(available ? "available" : "unavailable");
    }
    void OnPresented(bool rewarded) override
    {
        events.push_back(rewarded ? "presented rewarded" : "presented");
    }
    void OnLoadTime(double seconds) override { loadTimes.push_back(seconds); }
    void OnRevenueFormed(const std::string&, double revenue) override { revenues.push_back(revenue); }
    void OnStartLoading(const std::string& type) override { events.push_back("start " + type); }
    std::vector<std::string> events;
    std::vector<double> loadTimes;
    std::vector<double> revenues;
};

class InterstitialEvents : public IInterstitialHandler
{
public:
    void OnFinish() override { ++finished; }
    void OnLoadingStop(const std::string& record) override { records.push_back(record); }
    int finished = 0;
    std::vector<std::string> records;
};

// The client is one shared object. Each test configures it with its own queue, and TearDown resets
// it so that it does not keep posting to a queue that is gone.
struct BridgeTest : ::testing::Test
{
    void SetUp() override
    {
        platform::ads::VelmoraAppLovinHelper::shared().configure({}, queue.Poster());
        platform::ads::VelmoraAppLovinHelper::shared().finishInitialization();
    }
    void TearDown() override { platform::ads::VelmoraAppLovinHelper::shared().reset(); }
    MonotonicClock Clock()
    {
        // Reads the queue's time at each call, so the clock follows Advance; it must not outlive
        // the fixture.
        return [this] { return queue.now; };
    }
    std::shared_ptr<platform::ads::FullscreenUnit> Unit(platform::ads::AdFormat format)
    {
        return platform::ads::FullscreenUnit::create(format, "unit", 5.0, queue.Poster());
    }

    platform::ads::Testing::MainQueue queue;
};

TEST_F(BridgeTest, RewardedVideoPaysOnlyWatchedVideos)
{
    auto unit = Unit(platform::ads::AdFormat::Rewarded);
    RewardedVideo video(unit, Clock());
    VideoEvents handler;
    video.AddHandler(&handler);
    EXPECT_EQ(video.GetLoadTime(), 0.0);
    // The latency has to be set before loading is enabled, since enabling starts the first
    // request. It starts at 0 and ends at 2.0, which gives the load time of 2.0.
    unit->script().loadLatency = 2.0f;
    video.SetLoadEnabled(true);
    queue.Advance(2.0);
    EXPECT_TRUE(video.IsAvailable());
    EXPECT_EQ(handler.loadTimes, std::vector<double>{2.0});
    EXPECT_EQ(video.GetLoadTime(), 2.0);

    std::optional<bool> result;
    video.Show("Coins", [&](bool rewarded) { result = rewarded; });
    // The video stops being available as soon as Show is called, before the queue has run
    // anything.
    EXPECT_FALSE(video.IsAvailable());
    queue.Advance(0.5);
    EXPECT_EQ(result, true);
    EXPECT_EQ(handler.revenues.size(), 1u);
    // The last entry shows that the next load starts by itself once the video has ended; the test
    // does not ask for it.
    EXPECT_EQ(handler.events, (std::vector<std::string>{"start REWARDED", "available", "presented rewarded",
                                                        "unavailable", "start REWARDED"}));

    // Closed early: no reward, no revenue record.
    queue.Advance(2.0);
    // Changes only how the next show ends. The reload took the same 2 seconds and is complete by
    // now, so the video can be shown again.
    unit->script().rewards = false;
    result.reset();
    video.Show("Coins", [&](bool rewarded) { result = rewarded; });
    queue.Advance(0.5);
    EXPECT_EQ(result, false);
    EXPECT_EQ(handler.revenues.size(), 1u);
    video.RemoveHandler(&handler);
}

TEST_F(BridgeTest, EveryRequestCompletesExactlyOnce)
{
    auto unit = Unit(platform::ads::AdFormat::Rewarded);
    std::vector<std::string> completions;
    {
        RewardedVideo video(unit, Clock());
        video.SetLoadEnabled(true);
        queue.Advance(0.5);
        video.Show("A",
                   [&](bool rewarded) { completions.push_back(std::string("A ") + (rewarded ? "1" : "0")); });
        // A second show before the first ended replaces it: the first completes as not rewarded.
        video.Show("B",
                   [&](bool rewarded) { completions.push_back(std::string("B ") + (rewarded ? "1" : "0")); });
        // The first callback runs inside the second Show; the queue has not been advanced in
        // between.
        EXPECT_EQ(completions, std::vector<std::string>{"A 0"});
        // The unit goes while B is pending.
    }
    // Destroying the video completes the pending request as not rewarded, so its caller still gets
    // an answer.
    EXPECT_EQ(completions, (std::vector<std::string>{"A 0", "B 0"}));
    // Lets the client's leftover tasks run. They must not complete B a second time.
    queue.Advance(5.0);
    EXPECT_EQ(completions.size(), 2u);
}

TEST_F(BridgeTest, InterstitialFailedDisplayCompletesWithoutFinish)
{
    auto unit = Unit(platform::ads::AdFormat::Interstitial);
    Interstitial interstitial(unit, Clock());
    InterstitialEvents handler;
    interstitial.AddHandler(&handler);
    interstitial.SetLoadEnabled(true);
    queue.Advance(0.5);
    ASSERT_EQ(handler.records.size(), 1u);
    // The ad loads but cannot be displayed. The caller's callback still runs, while OnFinish is
    // kept for ads that were really shown.
    unit->script().displays = false;
    int closed = 0;
    interstitial.Show([&] { ++closed; });
    queue.Advance(0.1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(handler.finished, 0);
    // Gives the unit time to load again after the failed display; without it the second Show would
    // have no ad.
    queue.Advance(0.5);
    unit->script().displays = true;
    interstitial.Show([&] { ++closed; });
    queue.Advance(0.5);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(handler.finished, 1);
    interstitial.RemoveHandler(&handler);
}

TEST_F(BridgeTest, BannerReportsVisibility)
{
    auto unit = platform::ads::BannerUnit::create("banner", 5.0, queue.Poster(), 414.0f, 896.0f, false);
    Banner banner(unit);
    struct Visibility : IBannerHandler
    {
        void OnChangeVisibility(bool visible) override { changes.push_back(visible); }
        std::vector<bool> changes;
    } handler;
    banner.AddHandler(&handler);
    banner.SetLocation(1);
    banner.Show();
    queue.Advance(0.5);
    EXPECT_TRUE(banner.IsVisible());
    EXPECT_EQ(banner.GetHeightInPoints(), 50.0f);
    banner.Hide();
    // The true came through the queue, but the false is already there right after Hide, with no
    // advance between them.
    EXPECT_EQ(handler.changes, (std::vector<bool>{true, false}));
    banner.RemoveHandler(&handler);
}

TEST_F(BridgeTest, PolicyOverTheClientShowsAWatchedVideoAndItsBanner)
{
    Context::Platform platform = MakeContextPlatform(queue.Poster(), 414.0f, 896.0f, false, Clock());
    int indicator = 0;
    // The pair raises and lowers a counter, so 1 means the indicator is up and 0 means each start
    // was matched by a stop. It must be set before the platform is moved into the context.
    platform.indicator = Indicator{[&] { ++indicator; }, [&] { --indicator; }};
    Context ads(std::move(platform), nullptr);
    // Loading is not enabled here by hand: the context does that itself, and half a second is
    // enough for the first video.
    queue.Advance(0.5);
    ASSERT_TRUE(ads.GetRewardedVideo()->IsAvailable());
    std::optional<bool> result;
    ads.GetRewardedVideo()->Show("Coins", [&](bool rewarded) { result = rewarded; });
    EXPECT_EQ(indicator, 1);
    queue.Advance(0.5);
    EXPECT_EQ(result, true);
    EXPECT_EQ(indicator, 0);

    ads.CreateBanner();
    ads.GetBanner()->SetLocation(1);
    ads.GetBanner()->Show();
    queue.Advance(0.5);
    EXPECT_TRUE(ads.IsBannerVisible());
    EXPECT_TRUE(ads.GetBanner()->IsVisible());
    // Turning ads off hides the visible banner within the call, without waiting for the queue.
    ads.DisableAds();
    EXPECT_FALSE(ads.GetBanner()->IsVisible());
}

} // namespace
} // namespace Velmora::Ads::iOS
