// The advertising listener: each notice of the two channels and of the ads-enabled value as the
// analytics' advertising and revenue reports.
#include "game/Statistics/StatisticsAdsReporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/Utils/ValueDispatcher.h"

namespace
{

using Velmora::FullVersion::StatisticsAdsReporter;

// Adds what a test needs to either channel interface: a handler list and a way to send any notice
// to whoever is registered. The pointers are raw and not owned, so a reporter has to take itself
// off the list before it dies, or the next Each would call a destroyed object.
template <class Channel, class Handler> struct FakeChannel : Channel
{
    void AddHandler(Handler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(Handler* handler) override { std::erase(handlers, handler); }
    double GetLoadTime() override { return loadTime; }
    // Walks the live list, so a handler that adds or removes itself inside a notice would
    // invalidate the loop.
    void Each(const std::function<void(Handler&)>& notice)
    {
        for (Handler* handler : handlers)
            notice(*handler);
    }
    std::vector<Handler*> handlers;
    double loadTime = 0.0;
};
using FakeInterstitial = FakeChannel<Velmora::Ads::IInterstitial, Velmora::Ads::IInterstitialHandler>;
using FakeVideo = FakeChannel<Velmora::Ads::IRewardedVideo, Velmora::Ads::IVideoHandler>;

// Every report as one line.
struct Reports : Velmora::Statistics::IAdsReporter, Velmora::Statistics::IRevenueReporter
{
    void ReportAdsDisabled() override { lines.push_back("ads disabled"); }
    void ReportRewardedVideoRequested(std::string placement) override
    {
        lines.push_back("requested " + placement);
    }
    // The seconds are dropped here, so a watched line shows the placement only.
    void ReportRewardedVideoWatched(std::string placement, float) override
    {
        lines.push_back("watched " + placement);
    }
    void ReportInterstitialWatched(float seconds) override
    {
        lines.push_back("interstitial " + Text(seconds));
    }
    void ReportAdClicked(int kind) override { lines.push_back("clicked " + std::to_string(kind)); }
    void ReportRewardedVideoLoadTime(float seconds) override
    {
        lines.push_back("video load " + Text(seconds));
    }
    void ReportInterstitialLoadTime(float seconds) override
    {
        lines.push_back("interstitial load " + Text(seconds));
    }
    void ReportAdRequest(std::string type) override { lines.push_back("request " + type); }
    void ReportAdLoad(std::string result) override { lines.push_back("load " + result); }
    void ReportRevenue(std::string info, double revenue) override
    {
        lines.push_back("revenue " + info + " " + Text(revenue));
    }
    // std::to_string prints six decimals, so 1.5 reads "1.500000" and 0.01 reads "0.010000". The
    // expected texts below depend on that form.
    static std::string Text(double value) { return std::to_string(value); }
    std::vector<std::string> lines;
};

class StatisticsAdsReporterTest : public ::testing::Test
{
protected:
    // The same object is passed as the advertising and as the revenue reporter, so one list keeps
    // the order of both kinds of report.
    std::unique_ptr<StatisticsAdsReporter> Make()
    {
        return std::make_unique<StatisticsAdsReporter>(reports, reports, interstitial, video,
                                                       QethGames::Utils::Value<bool>(enabled));
    }

    // The fixture shares ownership of the channels, the reports and the value, so they can still
    // be inspected after the reporter is destroyed.
    std::shared_ptr<FakeInterstitial> interstitial = std::make_shared<FakeInterstitial>();
    std::shared_ptr<FakeVideo> video = std::make_shared<FakeVideo>();
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
    std::shared_ptr<Velmora::Utils::SharedValue<bool>> enabled =
        std::make_shared<Velmora::Utils::SharedValue<bool>>(true);
};

TEST_F(StatisticsAdsReporterTest, EveryNoticeOfBothChannelsBecomesItsReport)
{
    const auto reporter = Make();
    using I = Velmora::Ads::IInterstitialHandler;
    using V = Velmora::Ads::IVideoHandler;
    // The cases run in this order against one reporter, and what they set on the fakes stays set:
    // loadTime remains 3.0 until the last case replaces it.
    const struct
    {
        const char* name;
        std::function<void()> notice;
        std::vector<std::string> reported;
    } cases[] = {
        {"a load of each starts",
         [&]
         {
             interstitial->Each([](I& h) { h.OnStartLoading("INTERSTITIAL"); });
             video->Each([](V& h) { h.OnStartLoading("REWARDED"); });
         },
         {"request INTERSTITIAL", "request REWARDED"}},
        {"a load of each ends, a failure too",
         [&]
         {
             // The result text is passed on as it came, so a failed load makes a load line just
             // like a successful one.
             interstitial->Each([](I& h) { h.OnLoadingStop(R"({"isSuccess":0})"); });
             video->Each([](V& h) { h.OnLoadingStop(R"({"isSuccess":1})"); });
         },
         {R"(load {"isSuccess":0})", R"(load {"isSuccess":1})"}},
        {"load times",
         [&]
         {
             interstitial->Each([](I& h) { h.OnLoadTime(1.5); });
             video->Each([](V& h) { h.OnLoadTime(2.25); });
         },
         {"interstitial load 1.500000", "video load 2.250000"}},
        {"a closed interstitial reports the time of the load that made it ready",
         [&]
         {
             // OnFinish carries no time, so the reporter has to ask the channel for it; 3.0 set
             // here comes back as "interstitial 3.000000".
             interstitial->loadTime = 3.0;
             interstitial->Each([](I& h) { h.OnFinish(); });
         },
         {"interstitial 3.000000"}},
        {"a tapped interstitial; a tapped video is the decorator's",
         [&]
         {
             interstitial->Each([](I& h) { h.OnClicked(); });
             // The video's tap must add nothing: the single expected line, "clicked 0", belongs to
             // the interstitial.
             video->Each([](V& h) { h.OnClicked(); });
         },
         {"clicked 0"}},
        {"paid impressions unchanged, also of nothing",
         [&]
         {
             interstitial->Each([](I& h) { h.OnRevenueFormed(R"({"adFormat":"INTERSTITIAL"})", 0.01); });
             video->Each([](V& h) { h.OnRevenueFormed("{}", 0.0); });
         },
         {R"(revenue {"adFormat":"INTERSTITIAL"} 0.010000)", "revenue {} 0.000000"}},
        {"each change of the ads-enabled value",
         [&]
         {
             // The value changes once but is notified twice, and two lines are expected: reports
             // follow notices, not differences from the previous value.
             enabled->value = false;
             enabled->Notify();
             enabled->Notify();
         },
         {"ads disabled", "ads disabled"}},
        {"a load time no float holds",
         [&]
         {
             // NaN has to arrive as 0. 1e300 is far above the largest float, about 3.4e38, and has
             // to arrive as that maximum.
             interstitial->loadTime = std::numeric_limits<double>::quiet_NaN();
             interstitial->Each([](I& h) { h.OnFinish(); });
             video->Each([](V& h) { h.OnLoadTime(1e300); });
         },
         {"interstitial 0.000000", "video load " + Reports::Text(std::numeric_limits<float>::max())}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the comparison of the whole list also fails on an unexpected
        // extra line.
        reports->lines.clear();
        c.notice();
        EXPECT_EQ(reports->lines, c.reported);
    }
}

TEST_F(StatisticsAdsReporterTest, ItLeavesEveryListWhenDestroyed)
{
    // The temporary pointer is reset at once, so the destructor runs while both channels and the
    // value are still alive to be checked.
    Make().reset();
    EXPECT_TRUE(interstitial->handlers.empty());
    EXPECT_TRUE(video->handlers.empty());
    EXPECT_TRUE(enabled->GetHandlers().IsEmpty());
}

TEST_F(StatisticsAdsReporterTest, MissingChannelsOrReportersAreSkipped)
{
    StatisticsAdsReporter noInterstitial(reports, reports, nullptr, video);
    StatisticsAdsReporter noReporters(nullptr, nullptr, interstitial, video);
    // Both reporters registered with the video channel, although one lacks an interstitial and the
    // other lacks reporters.
    EXPECT_EQ(video->handlers.size(), 2u);
    // Only the reporter without report targets can be listening here, so the notice must pass
    // without a line or a crash.
    interstitial->Each([](Velmora::Ads::IInterstitialHandler& h) { h.OnFinish(); });
    // Both reporters get this notice but just the first has somewhere to report it, hence one
    // revenue line and not two.
    video->Each([](Velmora::Ads::IVideoHandler& h) { h.OnRevenueFormed("{}", 1.0); });
    EXPECT_EQ(reports->lines, std::vector<std::string>{"revenue {} 1.000000"});
}

} // namespace
