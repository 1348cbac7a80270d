/*
 * Builds an ads context over fake platform ads and a manual clock, then checks availability,
 * callbacks, the busy indicator and saved state. Requests go through the context to the fakes,
 * whose counters and flags show what reached the platform. Time moves only when a test advances
 * the clock, so cooldowns can be checked exactly. The saved state is shared with the context,
 * which lets a test read the switches it writes and start a second context from them.
 */
#include "game/Ads/Context.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/Storage/Storage.h"
#include "tests/game/Ads/AdsFakes.h"

namespace Velmora::Ads
{
namespace
{

using namespace Velmora::Ads::Testing;

// Counts notifications without reading the value, so a change and its reversal give two.
struct ValueCounter : QethGames::Utils::IValueHandler
{
    void OnValueChanged() override { ++changes; }
    int changes = 0;
};

// The fakes are shared with the context, and its callbacks capture the fixture, so a context must
// not outlive it. Each test keeps its context in a local, which is destroyed first.
struct AdsContextTest : ::testing::Test
{
    // Without an argument each call gets a fresh state. A second call in one test reuses the same
    // clock and fakes, as a relaunch would.
    std::unique_ptr<Context> Make(std::shared_ptr<State> saved = std::make_shared<State>())
    {
        state = saved;
        Context::Platform platform;
        platform.createInterstitial = [this](double cooldown)
        {
            EXPECT_EQ(cooldown, Context::kReloadAttemptCooldown);
            return interstitial;
        };
        platform.createRewardedVideo = [this](double) { return video; };
        platform.createBanner = [this](double)
        {
            // Every created banner is kept, so a test can compare a replaced one with its
            // successor.
            banners.push_back(std::make_shared<FakeBanner>());
            return banners.back();
        };
        platform.time = time;
        // Rises and falls by one, so zero after a request means that raises and drops balanced.
        platform.indicator = Indicator{[this] { ++indicator; }, [this] { --indicator; }};
        platform.screen = [] { return Context::Screen{1280.0f, 1280.0f, 2.0f}; };
        return std::make_unique<Context>(std::move(platform), saved);
    }

    std::shared_ptr<ManualTime> time = std::make_shared<ManualTime>();
    std::shared_ptr<FakeInterstitial> interstitial = std::make_shared<FakeInterstitial>();
    std::shared_ptr<FakeRewardedVideo> video = std::make_shared<FakeRewardedVideo>();
    std::vector<std::shared_ptr<FakeBanner>> banners;
    std::shared_ptr<State> state;
    int indicator = 0;
};

TEST_F(AdsContextTest, FreshInstallShowsAfterTheLaunchCooldown)
{
    auto ads = Make();
    EXPECT_TRUE(ads->IsAdsEnabled());
    EXPECT_TRUE(ads->IsInterstitialEnabled());
    EXPECT_TRUE(ads->IsRewardedVideoShown());
    EXPECT_EQ(interstitial->loadEnabled, std::vector<bool>{true});
    EXPECT_EQ(video->loadEnabled, std::vector<bool>{true});
    EXPECT_DOUBLE_EQ(ads->GetCooldownManager()->GetRemainingTime(), 60.0);
    EXPECT_FALSE(ads->GetInterstitial()->IsAvailable());

    // Exactly 60 seconds is enough: the end of the cooldown counts as available.
    time->now += 60.0;
    ASSERT_TRUE(ads->GetInterstitial()->IsAvailable());
    int closed = 0;
    ads->GetInterstitial()->Show([&] { ++closed; });
    EXPECT_EQ(indicator, 1);
    interstitial->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(indicator, 0);
    EXPECT_FALSE(ads->GetInterstitial()->IsAvailable());
}

TEST_F(AdsContextTest, RefusedRequestsRaiseAndDropTheIndicatorInOneCall)
{
    auto ads = Make();
    int closed = 0;
    // A refusal still runs the close callback before Show returns, so a caller waiting on it is
    // not left hanging.
    ads->GetInterstitial()->Show([&] { ++closed; }); // during the launch cooldown
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(indicator, 0);
    EXPECT_EQ(interstitial->shows, 0);

    ads->DisableAds();
    // Goes past the 60 second launch cooldown, leaving the disabled switch as the reason for this
    // refusal.
    time->now += 100.0;
    EXPECT_FALSE(ads->GetInterstitial()->IsAvailable());
    ads->GetInterstitial()->Show([&] { ++closed; });
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(indicator, 0);
    EXPECT_EQ(interstitial->shows, 0);
}

TEST_F(AdsContextTest, PriorityPassGrantsVideosWithoutShowing)
{
    auto saved = std::make_shared<State>();
    saved->videoDisabled = true;
    auto ads = Make(saved);
    EXPECT_EQ(video->loadEnabled, std::vector<bool>{false});
    EXPECT_TRUE(ads->GetRewardedVideoEnabledValue().Get());
    EXPECT_TRUE(ads->GetBannerVisibleValue().Get());
    EXPECT_TRUE(ads->GetRewardedVideo()->IsAvailable());
    std::optional<bool> rewarded;
    ads->GetRewardedVideo()->Show("Coins", [&](bool result) { rewarded = result; });
    // The reward is granted inside Show itself, and the empty placement list proves the platform
    // video was not asked.
    EXPECT_EQ(rewarded, true);
    EXPECT_TRUE(video->placements.empty());
    EXPECT_EQ(indicator, 0);
    // The banner decorator starts disabled: a created banner stays hidden.
    ads->CreateBanner();
    ads->GetBanner()->Show();
    EXPECT_FALSE(banners.back()->visible);
}

TEST_F(AdsContextTest, ShownVideoPassesPlacementAndResult)
{
    auto ads = Make();
    video->available = true;
    std::optional<bool> rewarded;
    ads->GetRewardedVideo()->Show("SpeedUp", [&](bool result) { rewarded = result; });
    EXPECT_EQ(video->placements, std::vector<std::string>{"SpeedUp"});
    EXPECT_EQ(indicator, 1);
    // Completes the request by hand. Until then the indicator stays up; a false result reaches the
    // caller unchanged and still lowers it.
    video->pending(false);
    EXPECT_EQ(rewarded, false);
    EXPECT_EQ(indicator, 0);
}

TEST_F(AdsContextTest, SwitchesChainAndAreSaved)
{
    auto saved = std::make_shared<State>();
    saved->videoDisabled = true;
    auto ads = Make(saved);
    const auto before = ads->GetAdsEnabledValue();
    ValueCounter counter;
    before.AddHandler(&counter);

    ads->DisableAds();
    // Taken while ads are off. After EnableAds this one still reads false, whereas the one taken
    // earlier follows both switches, so when a value is fetched matters.
    const auto after = ads->GetAdsEnabledValue();
    EXPECT_FALSE(before.Get());
    EXPECT_TRUE(state->interstitialDisabled);
    ads->EnableAds();
    EXPECT_TRUE(before.Get());
    EXPECT_FALSE(after.Get());
    EXPECT_EQ(counter.changes, 2);
    // The priority pass still keeps the banner off.
    EXPECT_FALSE(ads->IsBannerVisible());
    EXPECT_TRUE(banners.empty());

    // Ending the pass creates the banner without a CreateBanner call and clears the saved flag.
    ads->DisableRewardedVideoSkip();
    EXPECT_TRUE(ads->IsBannerVisible());
    ASSERT_EQ(banners.size(), 1u);
    ads->GetBanner()->Show();
    EXPECT_TRUE(banners.back()->visible);
    EXPECT_FALSE(state->videoDisabled);

    kiln::ValueMap document = Storage::MakeDocument(*state);
    EXPECT_EQ(document.count("InterstitialDisabled"), 0u);
    EXPECT_FALSE(Storage::Get(document, "VideoDisabledKey").asBool());
    // The cooldown is saved as a length and a starting moment, not as time left. The clock has not
    // moved here, so 1000 plus 60 puts its end at 1060.
    EXPECT_EQ(Storage::Get(document, "InterstitialDurationTimeKey").asDouble(), 60.0);
    EXPECT_EQ(Storage::Get(document, "InterstitialActivationTimeTimeKey").asDouble(), 1000.0);
    // The counter is destroyed before the value and the context, so it has to be taken off first.
    before.RemoveHandler(&counter);
}

TEST_F(AdsContextTest, SavedRewardedCooldownRunsOnAtTheNextLaunch)
{
    auto ads = Make();
    time->now += 100.0;
    ads->StartRewardedVideoCooldown();
    // Goes through the document instead of reusing the state object, so only what is really saved
    // can carry over.
    std::shared_ptr<State> saved = State::Load(Storage::MakeDocument(*state));
    ASSERT_NE(saved, nullptr);
    ads.reset();
    time->now += 30.0;
    auto again = Make(saved);
    EXPECT_EQ(again->GetCooldownManager()->GetKind(), CooldownManager::kRewardedKind);
    // Time between the launches counts: 150 left after 30 seconds means the cooldown was 180 long.
    // The launch cooldown does not replace it.
    EXPECT_DOUBLE_EQ(again->GetCooldownManager()->GetRemainingTime(), 150.0);
}

TEST_F(AdsContextTest, BannerHandlersFollowTheBannerAndHeightIsGuarded)
{
    auto ads = Make();
    IBannerHandler handler;
    // Added before any banner is created, the handler is attached to the first one and then moved
    // to its replacement.
    ads->GetBanner()->AddHandler(&handler);
    ads->CreateBanner();
    EXPECT_EQ(banners.back()->handlers.size(), 1u);
    ads->CreateBanner();
    EXPECT_TRUE(banners.front()->handlers.empty());
    EXPECT_EQ(banners.back()->handlers.size(), 1u);
    ads->GetBanner()->RemoveHandler(&handler);
    EXPECT_TRUE(banners.back()->handlers.empty());

    EXPECT_EQ(ads->GetBannerHeight(*banners.back()), 100.0f);
    struct Case
    {
        Context::Screen screen;
        float height;
    };
    // Height is points times scale times the first screen value over the second, rounded up: 50 *
    // 3 * 1280 / 2688 is about 71.4, giving 72. A zero frame height, a zero scale or a NaN gives 0
    // instead of a bad size.
    const Case cases[] = {{{1280.0f, 0.0f, 2.0f}, 0.0f},
                          {{1280.0f, 1280.0f, 0.0f}, 0.0f},
                          {{1280.0f, 2688.0f, 3.0f}, 72.0f},
                          {{std::nanf(""), 1280.0f, 2.0f}, 0.0f}};
    for (const Case& entry : cases)
        EXPECT_EQ(Context::BannerHeight(50.0f, entry.screen), entry.height) << entry.screen.frameHeight;
}

TEST_F(AdsContextTest, DefaultContextNeverShows)
{
    // With no platform supplied, requests still answer at once: the interstitial reports closed,
    // the video reports no reward, and creating a banner is harmless with height 0.
    Context ads;
    int closed = 0;
    ads.GetInterstitial()->Show([&] { ++closed; });
    std::optional<bool> rewarded;
    ads.GetRewardedVideo()->Show("Coins", [&](bool result) { rewarded = result; });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewarded, false);
    ads.CreateBanner();
    EXPECT_EQ(ads.GetBanner()->GetHeightInPoints(), 0.0f);
}

TEST(AudioAdsDecorator, AsksForAnAudioAdAfterEverySecondInterstitial)
{
    struct CountingAudio : IAudioAds
    {
        void Show() override { ++shows; }
        int shows = 0;
    };
    auto audio = std::make_shared<CountingAudio>();
    auto interstitial = std::make_shared<FakeInterstitial>();
    {
        AudioAdsDecorator decorator(audio, interstitial);
        // The closes take the count to 1, then 0 with an audio ad requested, then 1 again, hence
        // one show and a count of 1.
        for (int i = 0; i < 3; ++i)
            interstitial->Close();
        EXPECT_EQ(audio->shows, 1);
        EXPECT_EQ(decorator.GetCount(), 1);
    }
    // The decorator has to detach on destruction, since the interstitial outlives it.
    EXPECT_TRUE(interstitial->handlers.empty());
}

} // namespace
} // namespace Velmora::Ads
