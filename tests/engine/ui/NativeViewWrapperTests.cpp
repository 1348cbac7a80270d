#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/UIVideoViewWrapperIos.h"
#include "engine/ui/UIWebViewWrapper.h"
#include "platform/avkit/Player.h"
#include "platform/uikit/EAGLView.h"
#include "platform/uikit/View.h"
#include "tests/engine/ui/UITestSupport.h"

namespace kiln::ui
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the events in the order of arrival, so a test can compare whole sequences and notice a
// surplus event as well as a lacking one.
struct RecordingOwner : VideoPlayerOwner
{
    void onPlayEvent(int event) override { events.push_back(event); }
    std::vector<int> events;
};

class NativeViewWrapperTest : public testing::NativeViewTest
{
protected:
    void TearDown() override
    {
        // presentedAlerts() is a free function whose list outlasts the fixture; an alert left
        // there would spoil the count of one that the alert test expects.
        platform::uikit::dismissAllAlerts();
        NativeViewTest::TearDown();
    }
};

TEST_F(NativeViewWrapperTest, PlaybackEventsFollowTheStates)
{
    RecordingOwner owner;
    UIVideoViewWrapperIos video(&owner);
    video.play(); // no player yet
    EXPECT_THAT(owner.events, IsEmpty());

    video.setURL(2, "/videos/intro.mp4");
    ASSERT_TRUE(video.getPlayerController()->player());
    EXPECT_EQ(video.getPlayerController()->player()->currentItem()->url().absoluteString,
              "file:///videos/intro.mp4");
    EXPECT_EQ(video.getPlayerController()->view()->superview().get(), engineView());
    EXPECT_EQ(video.getState(), 0);
    EXPECT_THAT(owner.events, IsEmpty());

    // Nothing is paused yet, so this call must leave no event; the second play, pause and stop
    // below must be silent too.
    video.resume(); // only from pause
    video.play();
    video.play();
    EXPECT_EQ(video.getState(), 3);
    EXPECT_EQ(video.getPlayerController()->player()->rate(), 1.f);
    video.pause();
    video.pause();
    video.resume();
    video.stop();
    video.stop();
    // The first play gives 0, pause 1, resume 0 again and stop 2. The repeated calls and the early
    // resume would show up here as extra entries.
    EXPECT_THAT(owner.events, ElementsAre(0, 1, 0, 2));
    EXPECT_EQ(video.getPlayerController()->player()->rate(), 0.f);

    // A new source starts from a clean, stopped player.
    video.play();
    // Holds on to the first player, so that its item can still be examined once setURL has put
    // another in its place.
    const auto old = video.getPlayerController()->player();
    owner.events.clear();
    video.setURL(2, "/videos/next.mp4");
    // Changing the source while playing reports a stop, the same 2 as above. The observer must
    // then move from the old item to the new one, or the end of an abandoned item could still be
    // reported.
    EXPECT_THAT(owner.events, ElementsAre(2));
    EXPECT_EQ(old->currentItem()->observerCount(), 0u);
    EXPECT_EQ(video.getPlayerController()->player()->currentItem()->observerCount(), 1u);
}

TEST_F(NativeViewWrapperTest, ReachingTheEndRepeatsWhenAsked)
{
    RecordingOwner owner;
    UIVideoViewWrapperIos video(&owner);
    video.setURL(1, "https://example.org/clip.m3u8");
    const auto player = video.getPlayerController()->player();
    EXPECT_FALSE(player->currentItem()->url().isFileURL);
    EXPECT_EQ(player->actionAtItemEnd(), platform::avkit::AVPlayerActionAtItemEnd::Pause);
    video.setRepeatEnabled(true);
    // Repeating needs the player to take no action of its own at the end, since the wrapper does
    // the rewinding and restarting.
    EXPECT_EQ(player->actionAtItemEnd(), platform::avkit::AVPlayerActionAtItemEnd::None);
    video.play();
    player->advance(12.7);
    // Drops the event from play(), so that the next check sees just what reaching the end causes.
    owner.events.clear();

    player->currentItem()->playToEnd();
    // The end is reported first (3), then the restart (0). The position falls from 12.7 back to 0
    // and the state stays 3.
    EXPECT_THAT(owner.events, ElementsAre(3, 0));
    EXPECT_EQ(player->currentTimeSeconds(), 0.0);
    EXPECT_EQ(video.getState(), 3);

    video.setRepeatEnabled(false);
    owner.events.clear();
    player->currentItem()->playToEnd();
    EXPECT_THAT(owner.events, ElementsAre(3));
    // Without repeat the end gives a lone 3 and the state moves on to 4, not back to the 0 seen
    // after setURL.
    EXPECT_EQ(video.getState(), 4);
}

TEST_F(NativeViewWrapperTest, SeeksToWholeSecondsAndSettingsSurviveANewSource)
{
    RecordingOwner owner;
    UIVideoViewWrapperIos video(&owner);
    video.setKeepRatioEnabled(true);
    video.showPlaybackControls(false);
    video.setUserInteractionEnabled(false);
    video.setFrame(10, 20, 300, 200);
    video.setURL(0, "/a.mp4");
    // All the settings above were made before there was a source, so the wrapper must remember
    // them and apply them to the controller.
    auto* controller = video.getPlayerController();
    EXPECT_EQ(controller->videoGravity(), platform::avkit::AVLayerVideoGravity::ResizeAspect);
    EXPECT_FALSE(controller->showsPlaybackControls());
    EXPECT_FALSE(controller->view()->isUserInteractionEnabled());
    EXPECT_EQ(controller->view()->frame(), platform::uikit::makeRect(10, 20, 300, 200));

    // Fractions are cut towards zero, so 7.9 gives 7 and -1.5 gives -1, not -2. A value far too
    // large for a 64-bit count ends at a finite limit near 9.2e18.
    for (auto [seconds, expected] :
         std::vector<std::pair<float, double>>{{7.9f, 7.0}, {-1.5f, -1.0}, {1e30f, 9.2e18}})
    {
        video.seekTo(seconds);
        // The tolerance is relative because the expected values differ so much in size: about 7e-6
        // for 7, but about 9e12 for the largest.
        EXPECT_NEAR(controller->player()->currentTimeSeconds(), expected, std::abs(expected) * 1e-6)
            << seconds;
    }
    video.setVisible(false);
    EXPECT_TRUE(controller->view()->isHidden());
}

TEST_F(NativeViewWrapperTest, ADestroyedWrapperSendsNothingAndLeavesTheEngineView)
{
    // Declared outside the inner block so that it outlives the wrapper and can be read after the
    // destructor has run.
    RecordingOwner owner;
    {
        UIVideoViewWrapperIos video(&owner);
        video.setURL(0, "/a.mp4");
        video.play();
        // Anything recorded from here on can come only from the destruction at the end of the
        // block.
        owner.events.clear();
    }
    EXPECT_THAT(owner.events, IsEmpty()) << "the owner is forgotten before the player stops";
    EXPECT_THAT(engineView()->subviews(), IsEmpty());
}

class WebViewWrapperTest : public NativeViewWrapperTest
{
protected:
    // Prepares a wrapper with a script scheme, a callback and loaded content, because the origin
    // of that load decides which script callbacks are accepted later.
    void SetUp() override
    {
        NativeViewWrapperTest::SetUp();
        web = UIWebViewWrapper::newWebViewWrapper();
        web->setJavascriptInterfaceScheme("game");
        web->onJsCallback = [this](const std::string& url) { calls.push_back(url); };
        web->loadUrl("https://shop.example.org/offer", false);
        view = web->getWebView();
    }

    std::unique_ptr<UIWebViewWrapper> web;
    platform::webkit::WKWebView* view = nullptr;
    std::vector<std::string> calls;
};

TEST_F(WebViewWrapperTest, TheWebViewIsMadeOnFirstUseOverTheEngineView)
{
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->superview().get(), engineView());
    EXPECT_EQ(view->URL(), "https://shop.example.org/offer");
    web->setFrameWithX(1, 2, 3, 4);
    EXPECT_EQ(view->frame(), platform::uikit::makeRect(1, 2, 3, 4));
    web->setOpacityWebView(0.5f);
    EXPECT_EQ(web->getOpacityWebView(), 0.5f);
    EXPECT_TRUE(view->isOpaque());
    // The 0.5 opacity set above left the view opaque; it takes this separate call to change that
    // flag.
    web->setBackgroundTransparent();
    EXPECT_FALSE(view->isOpaque());
}

TEST_F(WebViewWrapperTest, ScriptCallbacksComeOnlyFromTheLoadedContentsOrigin)
{
    ScopedLogCapture capture;
    // navigate returns whether the navigation may go on. A script callback is cancelled even when
    // it is accepted, as its URL is a message and not a page.
    EXPECT_FALSE(view->navigate("game://buy?item=7", "https://shop.example.org"));
    EXPECT_THAT(calls, ElementsAre("game://buy?item=7"));
    EXPECT_EQ(view->URL(), "https://shop.example.org/offer") << "never loaded";
    EXPECT_FALSE(capture.contains("WEBVIEW:"));

    // A page the first one linked to, and a frame of another site, may not call into the engine.
    for (const char* origin : {"https://evil.example.com", "http://shop.example.org", ""})
        EXPECT_FALSE(view->navigate("GAME://buy?item=9", origin)) << origin;
    // The refused origins differ from the loaded one by host, by scheme alone, and by being empty.
    // The list still holds just the first call, and the upper-case GAME was nevertheless
    // recognised as the script scheme.
    EXPECT_THAT(calls, ElementsAre("game://buy?item=7"));
    EXPECT_TRUE(capture.contains(
        "WEBVIEW: script callback from \"https://evil.example.com\" refused: the content was loaded from "
        "\"https://shop.example.org\""));

    // Calling an empty std::function throws, so the wrapper has to test for one. The origin
    // matches here, which means the request gets past the origin check.
    web->onJsCallback = nullptr;
    EXPECT_FALSE(view->navigate("game://x", "https://shop.example.org"))
        << "without a callback only cancelled";
}

TEST_F(WebViewWrapperTest, OtherNavigationsAskTheOwner)
{
    std::vector<std::string> asked;
    web->shouldStartLoading = [&](const std::string& url)
    {
        asked.push_back(url);
        return url.find("blocked") == std::string::npos;
    };
    EXPECT_TRUE(view->navigate("https://shop.example.org/next", "https://shop.example.org"));
    EXPECT_FALSE(view->navigate("https://blocked.example.org/", "https://shop.example.org"));
    EXPECT_THAT(asked, ElementsAre("https://shop.example.org/next", "https://blocked.example.org/"));
    // The allowed navigation added a history entry and the blocked one did not, so a single step
    // back reaches the offer page.
    EXPECT_TRUE(web->canGoBack());
    web->goBack();
    EXPECT_EQ(view->URL(), "https://shop.example.org/offer");
    EXPECT_TRUE(web->canGoForward());

    std::vector<std::string> finished;
    std::vector<std::string> failed;
    web->didFinishLoading = [&](const std::string& url) { finished.push_back(url); };
    web->didFailLoading = [&](const std::string& url) { failed.push_back(url); };
    view->finishNavigation();
    // A failure that carries no URL gives the callback nothing to report, so only the next one
    // shows up in the list.
    view->failProvisionalNavigation({-1009, std::nullopt});
    view->failProvisionalNavigation({-1009, "https://shop.example.org/down"});
    EXPECT_THAT(finished, ElementsAre("https://shop.example.org/offer"));
    EXPECT_THAT(failed, ElementsAre("https://shop.example.org/down"));
}

TEST_F(WebViewWrapperTest, LoadsChooseTheirRequestAndOrigin)
{
    // Passing true asks for a request that bypasses the local cache. The new load also replaces
    // the accepted origin, which is stored without the trailing slash.
    web->loadUrl("https://news.example.org/", true);
    const platform::webkit::NSURLRequest& request = view->requests().back();
    EXPECT_EQ(request.cachePolicy, platform::webkit::NSURLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    EXPECT_EQ(request.timeoutInterval, 60.0);
    EXPECT_EQ(web->getTrustedOrigin(), "https://news.example.org");

    web->loadHTMLString("<p>hi</p>", "pages/");
    EXPECT_EQ(view->lastHTML(), "<p>hi</p>");
    // rfind with position 0 compares only the start of the string, so this checks that the
    // relative base became a file URL.
    EXPECT_EQ(view->lastBaseURL().rfind("file://", 0), 0u);
    EXPECT_EQ(web->getTrustedOrigin(), "file://");
    EXPECT_FALSE(view->navigate("game://ok", "file://"));
    EXPECT_THAT(calls, ElementsAre("game://ok"));

    web->evaluateJS("start()");
    EXPECT_THAT(view->scripts(), ElementsAre("start()"));
}

TEST_F(WebViewWrapperTest, ScriptAlertsShowOneOkAction)
{
    view->runAlert("Saved!");
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(platform::uikit::presentedAlerts().size(), 1u);
    const platform::uikit::UIAlertController& alert = platform::uikit::presentedAlerts()[0];
    EXPECT_EQ(alert.title, "Saved!");
    EXPECT_FALSE(alert.message.has_value());
    ASSERT_EQ(alert.actions.size(), 1u);
    EXPECT_EQ(alert.actions[0].title, "Ok");
    EXPECT_EQ(alert.actions[0].style, platform::uikit::UIAlertActionStyle::Cancel);
    // The script's alert is not completed when it is shown, only once the user picks the action;
    // completing it at once would let the page run on behind the alert.
    EXPECT_EQ(view->completedAlerts(), 0);
    EXPECT_TRUE(platform::uikit::chooseAlertAction(0, 0));
    EXPECT_EQ(view->completedAlerts(), 1);
}

} // namespace
} // namespace kiln::ui
