#pragma once

#include <memory>

#include "framework/Utils/Value.h"
#include "game/Ads/IInterstitial.h"
#include "game/Ads/IRewardedVideo.h"
#include "game/Statistics/IAdsReporter.h"
#include "game/Statistics/IRevenueReporter.h"

namespace Velmora::FullVersion
{

// Listens to the interstitial and the rewarded video of the application and to the ads-enabled value:
// loads started and ended, load times, a closed or tapped interstitial and every change of the value go
// to the advertising reporter, each paid impression's information and revenue to the revenue reporter
// unchanged. Rewarded videos watched and tapped are the video decorator's to report. Main thread only.
class StatisticsAdsReporter
{
public:
    // Either channel or reporter may be empty.
    StatisticsAdsReporter(std::shared_ptr<Statistics::IAdsReporter> ads,
                          std::shared_ptr<Statistics::IRevenueReporter> revenue,
                          std::shared_ptr<Ads::IInterstitial> interstitial,
                          std::shared_ptr<Ads::IRewardedVideo> rewardedVideo,
                          QethGames::Utils::Value<bool> adsEnabled = {});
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
