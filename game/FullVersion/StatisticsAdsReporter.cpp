/*
 * Passes ad revenue from two channels to one revenue reporter. The template RevenueListener does
 * the work for both: it subscribes in its constructor, forwards what OnRevenueFormed brings and
 * unsubscribes in its destructor. StatisticsAdsReporter owns one listener per channel it was
 * given, so its own lifetime bounds the subscriptions.
 */
#include "game/FullVersion/StatisticsAdsReporter.h"

#include <string>
#include <utility>

namespace Velmora::FullVersion
{

namespace
{

// The channel's revenue to the reporter, subscribed while it lives.
template <class Channel, class Handler> class RevenueListener : public Handler
{
public:
    RevenueListener(std::shared_ptr<Channel> channel, std::shared_ptr<Statistics::IRevenueReporter> revenue)
        : channel_(std::move(channel)), revenue_(std::move(revenue))
    {
        // The channel must not be null here; StatisticsAdsReporter builds a listener only after
        // testing its channel.
        channel_->AddHandler(this);
    }
    ~RevenueListener() override { channel_->RemoveHandler(this); }
    RevenueListener(const RevenueListener&) = delete;
    RevenueListener& operator=(const RevenueListener&) = delete;

    void OnRevenueFormed(const std::string& info, double revenue) override
    {
        if (revenue_)
            revenue_->ReportRevenue(info, revenue);
    }

private:
    std::shared_ptr<Channel> channel_;
    std::shared_ptr<Statistics::IRevenueReporter> revenue_;
};

} // namespace

class StatisticsAdsReporter::ImplInterstitial
    : public RevenueListener<Ads::IInterstitial, Ads::IInterstitialHandler>
{
public:
    using RevenueListener::RevenueListener;
};

class StatisticsAdsReporter::ImplVideoReward : public RevenueListener<Ads::IRewardedVideo, Ads::IVideoHandler>
{
public:
    using RevenueListener::RevenueListener;
};

StatisticsAdsReporter::StatisticsAdsReporter(std::shared_ptr<Statistics::IRevenueReporter> revenue,
                                             std::shared_ptr<Ads::IInterstitial> interstitial,
                                             std::shared_ptr<Ads::IRewardedVideo> rewardedVideo)
{
    if (interstitial)
        interstitial_ = std::make_unique<ImplInterstitial>(std::move(interstitial), revenue);
    // revenue is copied for the interstitial listener above and moved only here, at its last use.
    if (rewardedVideo)
        video_ = std::make_unique<ImplVideoReward>(std::move(rewardedVideo), std::move(revenue));
}

// Defined where both Impl classes are complete, as unique_ptr needs to delete them.
StatisticsAdsReporter::~StatisticsAdsReporter() = default;

} // namespace Velmora::FullVersion
