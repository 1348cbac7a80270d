#pragma once

// The analytics' view of the advertising: the events the ads report, whichever analytics take them.

#include <string>

namespace Velmora::Statistics
{

// The advertising events of the game. adType is the bridge's format word ("INTERSTITIAL",
// "REWARDED"); resultJson its load-result object text. Main thread only.
class IAdsReporter
{
public:
    virtual ~IAdsReporter() = default;
    // The ad-free state was entered.
    virtual void ReportAdsDisabled() = 0;
    virtual void ReportRewardedVideoRequested(std::string placement) = 0;
    // A rewarded video ended with its reward granted.
    virtual void ReportRewardedVideoWatched(std::string placement, float loadSeconds) = 0;
    virtual void ReportInterstitialWatched(float loadSeconds) = 0;
    // adKind: 0 an interstitial, 1 a rewarded video.
    virtual void ReportAdClicked(int adKind) = 0;
    virtual void ReportRewardedVideoLoadTime(float seconds) = 0;
    virtual void ReportInterstitialLoadTime(float seconds) = 0;
    virtual void ReportAdRequest(std::string adType) = 0;
    virtual void ReportAdLoad(std::string resultJson) = 0;
};

inline constexpr int kAdKindInterstitial = 0;
inline constexpr int kAdKindRewardedVideo = 1;

} // namespace Velmora::Statistics
