#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/Ads/ForwardingDecorators.h"
#include "game/Ads/IAudioAds.h"
#include "game/Ads/IInterstitial.h"
#include "game/Ads/IRewardedVideo.h"

namespace Velmora::Ads
{

// The counted busy indicator the ad chains raise while a request runs: every show is matched by one hide.
struct Indicator
{
    std::function<void()> show;
    std::function<void()> hide;

    void Show() const
    {
        if (show)
            show();
    }
    void Hide() const
    {
        if (hide)
            hide();
    }
};

// Keeps the indicator up from an interstitial request until its completion.
class InterstitialIndicatorDecorator : public ForwardingInterstitial
{
public:
    InterstitialIndicatorDecorator(Indicator indicator, std::shared_ptr<IInterstitial> inner);

    void SetLoadEnabled(bool enabled) override { Inner()->SetLoadEnabled(enabled); }
    void Show(std::function<void()> completion) override;

private:
    Indicator indicator_;
};

// Keeps the indicator up from a rewarded-video request until its completion.
class RewardedVideoActivityIndicatorDecorator : public ForwardingRewardedVideo
{
public:
    RewardedVideoActivityIndicatorDecorator(Indicator indicator, std::shared_ptr<IRewardedVideo> inner);

    void Show(std::string placement, std::function<void(bool)> completion) override;

private:
    Indicator indicator_;
};

// Counts finished interstitials and asks the audio-ad service for an ad after every second one.
class AudioAdsDecorator : public IAudioAds, public IInterstitialHandler
{
public:
    AudioAdsDecorator(std::shared_ptr<IAudioAds> inner, std::shared_ptr<IInterstitial> interstitial);
    ~AudioAdsDecorator() override;
    AudioAdsDecorator(const AudioAdsDecorator&) = delete;
    AudioAdsDecorator& operator=(const AudioAdsDecorator&) = delete;

    void Show() override { inner_->Show(); }
    void AddHandler(IAudioAdsHandler* handler) override { inner_->AddHandler(handler); }
    void RemoveHandler(IAudioAdsHandler* handler) override { inner_->RemoveHandler(handler); }
    // Counts like a finished interstitial.
    virtual void Count();

    void OnFinish() override { Count(); }

    int GetCount() const { return counter_; }

private:
    std::shared_ptr<IAudioAds> inner_;
    std::shared_ptr<IInterstitial> interstitial_;
    bool registered_ = false;
    int counter_ = 0;
};

} // namespace Velmora::Ads
