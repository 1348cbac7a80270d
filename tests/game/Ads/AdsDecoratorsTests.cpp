/*
 * Tests the wrappers that the game puts around its advertisements. Each wrapper adds one concern
 * (pausing the loop, pausing the music, a dialog, the tutorial, reporting) and passes the rest to
 * the object inside, so a request runs inward through the chain and its result runs back out. The
 * fakes hold on to the completion callback, which lets a test look at the state while an
 * advertisement is open and then finish it by hand. The rule behind most checks is that the caller
 * gets an answer and the loop runs again, whichever way a request ends.
 */
#include "game/Ads/AdsDecorators.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/Ads/AdsFakes.h"

namespace Velmora::FullVersion
{
namespace
{

using Ads::Testing::FakeBanner;
using Ads::Testing::FakeInterstitial;
using Ads::Testing::FakeRewardedVideo;

// Logs only pause and resume, the two calls the chain is expected to make.
class FakeMusic : public QethGames::Sound::IMusic
{
public:
    int GetState() const override { return 0; }
    bool IsEnabled() const override { return enabled; }
    void SetEnabled(bool on) override { enabled = on; }
    float GetVolume() const override { return 1.0f; }
    void SetVolume(float) override {}
    void Play(std::string_view, const std::function<void()>&) override {}
    void PlayLoop(std::string_view) override {}
    void Pause() override { log.push_back("pause"); }
    void Resume() override { log.push_back("resume"); }
    void Stop() override {}
    bool enabled = true;
    std::vector<std::string> log;
};

// Records each placement it is asked to reward and names a fixed amount for the dialog to show.
class CoinsPerformer : public Ads::IRewardPerformer
{
public:
    void Perform(std::string_view placement) override { performed.emplace_back(placement); }
    int GetAmount() override { return 12500; }
    std::vector<std::string> performed;
};

struct GameChainTest : ::testing::Test
{
    // Counts up on pause and down on resume, so 0 means balanced; a missing resume leaves 1 and a
    // doubled one gives -1. The callbacks hold this, so they must not outlive the test.
    LoopPause Loop()
    {
        return LoopPause{[this] { ++paused; }, [this] { --paused; }};
    }
    int paused = 0;
    bool tutorial = false;
};

TEST_F(GameChainTest, VideoChainPausesAndResumesAroundTheVideo)
{
    auto music = std::make_shared<FakeMusic>();
    auto video = std::make_shared<FakeRewardedVideo>();
    video->available = true;
    // Keeps the closing callbacks, so the test decides when a dialog closes.
    std::vector<std::function<void()>> dialogs;
    // Built from the inside out: availability wraps the video, then come the loop pause, the music
    // and, outermost, the tutorial. The order matters: a dialog opened by the innermost wrapper
    // still has the loop paused around it, and the tutorial can answer before anything is paused.
    auto availability = std::make_shared<RewardedVideoAvailabilityDialogDecorator>(
        [&](std::function<void()> closed) { dialogs.push_back(std::move(closed)); }, video);
    auto pausing = std::make_shared<RewardedVideoPauseDecorator>(availability, Loop());
    auto withMusic = std::make_shared<RewardedVideoMusicDecorator>(pausing, music);
    VideoTutorialDecortor chain([this] { return tutorial; }, withMusic);

    std::optional<bool> result;
    chain.Show("Coins", [&](bool rewarded) { result = rewarded; });
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(music->log, std::vector<std::string>{"pause"});
    // Finishes the video; the result passes back through the wrappers, which resume the loop and
    // the music on the way.
    video->pending(true);
    EXPECT_EQ(result, true);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(music->log, (std::vector<std::string>{"pause", "resume"}));

    // Not ready: the dialog instead, false when it closes, the loop running again.
    video->available = false;
    // True although the video is not ready, because the chain can still respond with the dialog.
    EXPECT_TRUE(chain.IsAvailable());
    result.reset();
    chain.Show("Coins", [&](bool rewarded) { result = rewarded; });
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(paused, 1);
    // Closing the dialog answers the request with false, and only then does the loop resume.
    dialogs.front()();
    EXPECT_EQ(result, false);
    EXPECT_EQ(paused, 0);

    // During the tutorial: granted at once, nothing paused or shown.
    tutorial = true;
    // Emptied so that an entry found afterwards can only come from the request made in the
    // tutorial.
    music->log.clear();
    result.reset();
    chain.Show("Coins", [&](bool rewarded) { result = rewarded; });
    EXPECT_EQ(result, true);
    EXPECT_EQ(paused, 0);
    EXPECT_TRUE(music->log.empty());
    // Still the one dialog from before; the tutorial request opened none.
    EXPECT_EQ(dialogs.size(), 1u);

    // Music switched off is not touched.
    tutorial = false;
    // With the music off, the chain must neither pause nor resume it, or closing the video could
    // start music the player had switched off.
    music->enabled = false;
    video->available = true;
    chain.Show("Coins", [](bool) {});
    video->pending(false);
    EXPECT_TRUE(music->log.empty());
}

TEST_F(GameChainTest, InterstitialHeldBackByTheTutorialStillCompletes)
{
    auto inner = std::make_shared<FakeInterstitial>();
    auto pausing = std::make_shared<InterstitialPauseDecorator>(inner, Loop());
    InterstitialTutorialDecorator chain([this] { return tutorial; }, pausing);
    tutorial = true;
    int closed = 0;
    // The callback has to run even though nothing is shown; a caller waiting for it would
    // otherwise never go on.
    chain.Show([&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(inner->shows, 0);
    tutorial = false;
    // With the tutorial over, the same chain asks again and lets the request through, so the
    // condition is read at each call and not stored.
    chain.Show([&] { ++closed; });
    EXPECT_EQ(paused, 1);
    inner->Close();
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(paused, 0);
}

TEST_F(GameChainTest, RewardDialogPaysOnceWhenItCloses)
{
    auto coins = std::make_shared<CoinsPerformer>();
    std::string shownAmount;
    std::function<void()> close;
    // The dialog is a callback that receives the amount as text and a function to call on closing,
    // so the test can hold it open.
    RewardPerformerDialogDecorator dialog(coins, Loop(),
                                          [&](const std::string& amount, std::function<void()> onClosed)
                                          {
                                              shownAmount = amount;
                                              close = std::move(onClosed);
                                          });
    dialog.Perform("CoinsVideo");
    EXPECT_EQ(shownAmount, "12500");
    // Nothing is paid while the dialog is open; the reward waits for the close.
    EXPECT_TRUE(coins->performed.empty());
    EXPECT_EQ(paused, 1);
    close();
    // The second close must have no effect: a repeated one would pay twice and bring the pause
    // count to -1.
    close();
    EXPECT_EQ(coins->performed, std::vector<std::string>{"CoinsVideo"});
    EXPECT_EQ(paused, 0);
}

TEST_F(GameChainTest, TutorialExperienceAndBanners)
{
    auto experience = std::make_shared<Game::Experience>();
    auto inner = std::make_shared<CoinsPerformer>();
    ExperienceTutorialDecorator performer([this] { return tutorial; }, inner, experience);
    tutorial = true;
    // In the tutorial the wrapper raises the experience to 3 in addition to passing the reward on.
    performer.Perform("Job1.2");
    EXPECT_EQ(experience->Get("Job1.2"), 3);
    tutorial = false;
    performer.Perform("Job1.2");
    // Unchanged after the second call, while the inner performer has been reached both times.
    EXPECT_EQ(experience->Get("Job1.2"), 3);
    EXPECT_EQ(inner->performed.size(), 2u);

    auto banner = std::make_shared<FakeBanner>();
    bool finished = false;
    TutorialBannerDecorator frozen([&] { return finished; }, banner);
    frozen.Show();
    EXPECT_FALSE(banner->visible);
    finished = true;
    frozen.Show();
    EXPECT_TRUE(banner->visible);

    bool idle = false;
    TriggerTutorialBannerDecorator trigger(banner, [&] { return idle; });
    trigger.Show(); // already visible: it stays
    EXPECT_TRUE(banner->visible);
    // Set by hand, because the decorator under test would not hide it on Show.
    banner->visible = false;
    // While the condition is false, a hidden banner stays hidden; once idle is true the same call
    // shows it.
    trigger.Show();
    EXPECT_FALSE(banner->visible);
    idle = true;
    trigger.Show();
    EXPECT_TRUE(banner->visible);
}

// The rewarded videos as the analytics' advertising reporter hears them, one line each.
struct VideoReports : Statistics::IAdsReporter
{
    void ReportAdsDisabled() override {}
    void ReportRewardedVideoRequested(std::string placement) override
    {
        lines.push_back("requested " + placement);
    }
    void ReportRewardedVideoWatched(std::string placement, float seconds) override
    {
        // std::to_string writes a float with six decimals, which is why the expected lines read
        // 2.500000.
        lines.push_back("watched " + placement + " " + std::to_string(seconds));
    }
    void ReportInterstitialWatched(float) override {}
    void ReportAdClicked(int kind) override { lines.push_back("clicked " + std::to_string(kind)); }
    void ReportRewardedVideoLoadTime(float) override {}
    void ReportInterstitialLoadTime(float) override {}
    void ReportAdRequest(std::string) override {}
    void ReportAdLoad(std::string) override {}
    std::vector<std::string> lines;
};

// Has a fixed load time, which the expected lines show as the seconds of a watched video, and
// exposes its handlers so that the test can see who is registered and send taps.
struct TimedVideo : FakeRewardedVideo
{
    double GetLoadTime() override { return 2.5; }
    void AddHandler(Ads::IVideoHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(Ads::IVideoHandler* handler) override { std::erase(handlers, handler); }
    std::vector<Ads::IVideoHandler*> handlers;
};

TEST(VideoStatisticsDecoratorTest, RequestsWatchedVideosAndTapsAreReportedAndTheCallerIsToldEitherWay)
{
    auto reports = std::make_shared<VideoReports>();
    auto video = std::make_shared<TimedVideo>();
    // Held by pointer so that it can be destroyed while a request is still open.
    auto decorator = std::make_unique<VideoStatisticsDecorator>(reports, video);
    std::vector<bool> told;
    decorator->Show("ButtonPause", [&told](bool watched) { told.push_back(watched); });
    video->pending(true);
    decorator->Show("InsuranceAds", [&told](bool watched) { told.push_back(watched); });
    decorator.reset();
    EXPECT_TRUE(video->handlers.empty()) << "it leaves the video's handlers when destroyed";
    // The callback kept by the video must not depend on the decorator, which no longer exists. The
    // answer is false, so the caller is told but no watched line is written.
    video->pending(false);
    EXPECT_EQ(told, (std::vector<bool>{true, false})) << "a request in flight outlives the decorator";

    VideoStatisticsDecorator again(reports, video);
    // A null callback is allowed: the video is still reported and nobody is told.
    again.Show("Shop", nullptr);
    video->pending(true);
    // Only the second decorator is registered now, so a single tap line is expected.
    for (Ads::IVideoHandler* handler : video->handlers)
        handler->OnClicked();
    EXPECT_EQ(reports->lines,
              (std::vector<std::string>{"requested ButtonPause", "watched ButtonPause 2.500000",
                                        "requested InsuranceAds", "requested Shop", "watched Shop 2.500000",
                                        "clicked 1"}));
}

TEST(TutorialBannerReleaseTest, TheLastRequestHeldBackPassesOnceWhenTheHoldEnds)
{
    // A banner that counts the requests reaching it.
    class CountingBanner : public FakeBanner
    {
    public:
        void Show() override
        {
            ++requests;
            FakeBanner::Show();
        }
        void Hide() override
        {
            ++requests;
            FakeBanner::Hide();
        }
        // Counts calls and not visible changes, so a Show on a banner that is already visible is
        // noticed too.
        int requests = 0;
    };
    struct Case
    {
        const char* name;
        bool visibleBefore;
        std::vector<bool> shows; // true: Show, false: Hide, in order during the hold
        bool visibleAfter;
        int passed;
    };
    // The last request decides. In the third row a show followed by a hide turns a visible banner
    // off with one request, not two; with nothing asked, the banner is left as it was.
    const Case cases[] = {
        {"nothing asked", true, {}, true, 0},
        {"a show", false, {true}, true, 1},
        {"a show, then a hide", true, {true, false}, false, 1},
        {"a hide, then a show", true, {false, true}, true, 1},
    };
    for (const Case& entry : cases)
    {
        auto banner = std::make_shared<CountingBanner>();
        // Set directly, so that the starting state does not count as a request.
        banner->visible = entry.visibleBefore;
        bool finished = false;
        TutorialBannerDecorator held([&] { return finished; }, banner);
        for (const bool show : entry.shows)
            show ? held.Show() : held.Hide();
        // An early release passes nothing on, and it must not forget the held request either,
        // since that is still expected later.
        held.Release();
        EXPECT_EQ(banner->requests, 0) << entry.name << ": released while the tutorial still runs";
        EXPECT_EQ(banner->visible, entry.visibleBefore) << entry.name;
        finished = true;
        held.Release();
        // The first release has already handed over the request, so the second finds nothing to
        // pass.
        held.Release();
        EXPECT_EQ(banner->visible, entry.visibleAfter) << entry.name;
        EXPECT_EQ(banner->requests, entry.passed) << entry.name << ": passed once";
    }
}

} // namespace
} // namespace Velmora::FullVersion
