#pragma once

namespace Velmora::Ads
{

// The advertising context of the application, as the game model uses it. The banner, the
// interstitial and rewarded-video decorators and the saved record are joined by the advertising
// feature itself.
class Context
{
public:
    virtual ~Context() = default;

    // Interstitials and the banner off for good.
    virtual void DisableAds()
    {
        bannerVisible_ = false;
        interstitialEnabled_ = false;
        adsEnabled_ = false;
    }

    // Rewarded videos grant their reward without being shown.
    virtual void EnableRewardedVideoSkip()
    {
        bannerVisible_ = false;
        rewardedVideo_ = false;
    }

    // The banner off for good (a premium purchase).
    virtual void DisableBanner() { bannerVisible_ = false; }

    // Creates (again) the banner and shows it unless banners are off; the advertising feature's banner
    // decorator joins here, until then there is no banner to show.
    virtual void CreateBanner() {}
    // Called on every return to the application. The advertising feature, which shows the
    // interstitials, starts their 60-second cooldown here; this context shows none, so nothing waits.
    virtual void StartInterstitialCooldown() {}

    bool IsAdsEnabled() const { return adsEnabled_; }
    bool IsInterstitialEnabled() const { return interstitialEnabled_; }
    bool IsRewardedVideoShown() const { return rewardedVideo_; }
    bool IsBannerVisible() const { return bannerVisible_; }

private:
    bool adsEnabled_ = true;
    bool interstitialEnabled_ = true;
    bool rewardedVideo_ = true;
    bool bannerVisible_ = true;
};

} // namespace Velmora::Ads
