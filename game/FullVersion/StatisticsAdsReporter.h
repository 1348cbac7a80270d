#pragma once

#include <memory>

#include "game/Ads/IInterstitial.h"
#include "game/Ads/IRewardedVideo.h"
#include "game/Statistics/IRevenueReporter.h"

namespace Velmora::FullVersion
{

// Listens to the interstitial and the rewarded video of the application and hands each paid
// impression's information and revenue to the revenue reporter unchanged. Main thread only.
class StatisticsAdsReporter
{
public:
    // Either channel may be empty.
    StatisticsAdsReporter(std::shared_ptr<Statistics::IRevenueReporter> revenue,
                          std::shared_ptr<Ads::IInterstitial> interstitial,
                          std::shared_ptr<Ads::IRewardedVideo> rewardedVideo);
    ~StatisticsAdsReporter();
    StatisticsAdsReporter(const StatisticsAdsReporter&) = delete;
    StatisticsAdsReporter& operator=(const StatisticsAdsReporter&) = delete;

private:
    class ImplInterstitial;
    class ImplVideoReward;

    std::unique_ptr<ImplInterstitial> interstitial_;
    std::unique_ptr<ImplVideoReward> video_;
};

} // namespace Velmora::FullVersion
