/*
 * Checks that ad revenue announced by an interstitial and a rewarded video channel is passed on to
 * a revenue reporter. Fake channels keep the handlers registered with them and announce revenue on
 * demand, so registration, forwarding and removal show in their handler lists and in the recorded
 * calls.
 */
#include "game/FullVersion/StatisticsAdsReporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Velmora::FullVersion::StatisticsAdsReporter;

// One template serves both channels, since their interfaces differ here only in the handler type.
template <class Channel, class Handler> struct FakeChannel : Channel
{
    void AddHandler(Handler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(Handler* handler) override { std::erase(handlers, handler); }
    void Revenue(const std::string& info, double revenue)
    {
        for (Handler* handler : handlers)
            handler->OnRevenueFormed(info, revenue);
    }
    std::vector<Handler*> handlers;
};
using FakeInterstitial = FakeChannel<Velmora::Ads::IInterstitial, Velmora::Ads::IInterstitialHandler>;
using FakeVideo = FakeChannel<Velmora::Ads::IRewardedVideo, Velmora::Ads::IVideoHandler>;

struct Revenue : Velmora::Statistics::IRevenueReporter
{
    void ReportRevenue(std::string info, double revenue) override
    {
        // std::to_string prints six decimals, so 0.01 is recorded as "0.010000".
        calls.push_back(info + " " + std::to_string(revenue));
    }
    std::vector<std::string> calls;
};

TEST(StatisticsAdsReporterTest, BothChannelsRevenueReachesTheReporterUnchangedWhileItLives)
{
    const auto interstitial = std::make_shared<FakeInterstitial>();
    const auto video = std::make_shared<FakeVideo>();
    const auto revenue = std::make_shared<Revenue>();
    {
        // The inner scope destroys the reporter before the handler lists are checked for
        // leftovers.
        StatisticsAdsReporter reporter(revenue, interstitial, video);
        interstitial->Revenue(R"({"adFormat":"INTERSTITIAL"})", 0.01);
        video->Revenue(R"({"adFormat":"REWARDED"})", 0.02);
        EXPECT_EQ(revenue->calls, (std::vector<std::string>{R"({"adFormat":"INTERSTITIAL"} 0.010000)",
                                                            R"({"adFormat":"REWARDED"} 0.020000)"}));
    }
    EXPECT_TRUE(interstitial->handlers.empty());
    EXPECT_TRUE(video->handlers.empty());
}

TEST(StatisticsAdsReporterTest, MissingChannelsOrReporterAreSkipped)
{
    const auto video = std::make_shared<FakeVideo>();
    StatisticsAdsReporter noInterstitial(std::make_shared<Revenue>(), nullptr, video);
    StatisticsAdsReporter noReporter(nullptr, nullptr, video);
    // Both reporters listen to the one video channel, including the one with nothing to report to.
    EXPECT_EQ(video->handlers.size(), 2u);
    // There is no result to compare: the call only has to get past the null reporter.
    video->Revenue("{}", 1.0);
}

} // namespace
