/*
 * Forwards what the two advertising channels and the ads-enabled value announce to the advertising
 * and revenue reporters. A shared listener template subscribes to a channel for its own lifetime
 * and handles revenue, load starts and load ends; one subclass for each channel adds the events
 * that differ. Either reporter or channel may be missing, so handlers check before they forward.
 * Load times pass through a narrowing step from double to float.
 */
#include "game/Statistics/StatisticsAdsReporter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace Velmora::FullVersion
{

namespace
{

// Seconds as the reporters take them: NaN gives 0, and values beyond a float's range its bounds.
float Seconds(double seconds)
{
    // Must come before the clamp, which would let NaN through because comparisons with it are
    // false.
    if (std::isnan(seconds))
        return 0.0f;
    constexpr double kLargest = std::numeric_limits<float>::max();
    // Converting a double outside the float range is undefined, so it is limited first; infinity
    // becomes the largest float.
    return static_cast<float>(std::clamp(seconds, -kLargest, kLargest));
}

// What both channels report alike, while the listener is subscribed.
template <class Channel, class Handler> class ChannelListener : public Handler
{
public:
    ChannelListener(std::shared_ptr<Channel> channel, std::shared_ptr<Statistics::IAdsReporter> ads,
                    std::shared_ptr<Statistics::IRevenueReporter> revenue)
        : channel_(std::move(channel)), ads_(std::move(ads)), revenue_(std::move(revenue))
    {
        // Subscribes in the body, after the reporters are in place. The channel is given this
        // object's own address, so the listener must stay where it was built.
        if (channel_)
            channel_->AddHandler(this);
    }
    // The listener still owns a share of the channel here, so the channel is alive while the
    // handler is removed.
    ~ChannelListener() override
    {
        if (channel_)
            channel_->RemoveHandler(this);
    }
    // A copy would not be in the channel's handler list, yet its destructor would try to leave it.
    ChannelListener(const ChannelListener&) = delete;
    ChannelListener& operator=(const ChannelListener&) = delete;

    void OnRevenueFormed(const std::string& info, double revenue) override
    {
        if (revenue_)
            revenue_->ReportRevenue(info, revenue);
    }
    void OnStartLoading(const std::string& adType) override
    {
        if (ads_)
            ads_->ReportAdRequest(adType);
    }
    void OnLoadingStop(const std::string& result) override
    {
        if (ads_)
            ads_->ReportAdLoad(result);
    }

protected:
    // Either accessor may return an empty pointer; subclasses test it before use.
    const std::shared_ptr<Channel>& GetChannel() const { return channel_; }
    const std::shared_ptr<Statistics::IAdsReporter>& GetAds() const { return ads_; }

private:
    std::shared_ptr<Channel> channel_;
    std::shared_ptr<Statistics::IAdsReporter> ads_;
    std::shared_ptr<Statistics::IRevenueReporter> revenue_;
};

} // namespace

class StatisticsAdsReporter::ImplInterstitial final
    : public ChannelListener<Ads::IInterstitial, Ads::IInterstitialHandler>,
      public QethGames::Utils::IValueHandler
{
public:
    ImplInterstitial(std::shared_ptr<Ads::IInterstitial> interstitial,
                     std::shared_ptr<Statistics::IAdsReporter> ads,
                     std::shared_ptr<Statistics::IRevenueReporter> revenue,
                     QethGames::Utils::Value<bool> adsEnabled)
        : ChannelListener(std::move(interstitial), std::move(ads), std::move(revenue)),
          adsEnabled_(std::move(adsEnabled))
    {
        adsEnabled_.AddHandler(this);
    }
    // Leaves the value first; the base destructor then leaves the channel, the reverse of the
    // order of joining.
    ~ImplInterstitial() override { adsEnabled_.RemoveHandler(this); }
    ImplInterstitial(const ImplInterstitial&) = delete;
    ImplInterstitial& operator=(const ImplInterstitial&) = delete;

    void OnValueChanged() override
    {
        if (GetAds())
            GetAds()->ReportAdsDisabled();
    }
    // The load time of the load that made the closed interstitial ready.
    void OnFinish() override
    {
        // This event carries no time, so it is fetched from the channel, which therefore has to be
        // present too.
        if (GetAds() && GetChannel())
            GetAds()->ReportInterstitialWatched(Seconds(GetChannel()->GetLoadTime()));
    }
    void OnClicked() override
    {
        if (GetAds())
            GetAds()->ReportAdClicked(Statistics::kAdKindInterstitial);
    }
    void OnLoadTime(double seconds) override
    {
        if (GetAds())
            GetAds()->ReportInterstitialLoadTime(Seconds(seconds));
    }

private:
    QethGames::Utils::Value<bool> adsEnabled_;
};

// Takes over the template's constructor unchanged and adds only the load time, which goes to a
// different report than the interstitial's.
class StatisticsAdsReporter::ImplVideoReward final
    : public ChannelListener<Ads::IRewardedVideo, Ads::IVideoHandler>
{
public:
    using ChannelListener::ChannelListener;

    void OnLoadTime(double seconds) override
    {
        if (GetAds())
            GetAds()->ReportRewardedVideoLoadTime(Seconds(seconds));
    }
};

StatisticsAdsReporter::StatisticsAdsReporter(std::shared_ptr<Statistics::IAdsReporter> ads,
                                             std::shared_ptr<Statistics::IRevenueReporter> revenue,
                                             std::shared_ptr<Ads::IInterstitial> interstitial,
                                             std::shared_ptr<Ads::IRewardedVideo> rewardedVideo,
                                             QethGames::Utils::Value<bool> adsEnabled)
{
    // The reporters are copied here and moved only into the second listener; moving them here
    // would leave the video listener with empty ones.
    interstitial_ =
        std::make_unique<ImplInterstitial>(std::move(interstitial), ads, revenue, std::move(adsEnabled));
    video_ = std::make_unique<ImplVideoReward>(std::move(rewardedVideo), std::move(ads), std::move(revenue));
}

// Defined here because destroying the two listeners needs their complete types, which the header
// only declares.
StatisticsAdsReporter::~StatisticsAdsReporter() = default;

} // namespace Velmora::FullVersion
