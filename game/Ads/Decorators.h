#pragma once

#include <functional>
#include <memory>
#include <string>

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
class InterstitialIndicatorDecorator : public IInterstitial
{
public:
    InterstitialIndicatorDecorator(Indicator indicator, std::shared_ptr<IInterstitial> inner);

    bool IsAvailable() override { return inner_->IsAvailable(); }
    void SetLoadEnabled(bool enabled) override { inner_->SetLoadEnabled(enabled); }
    void Show(std::function<void()> completion) override;
    double GetLoadTime() override { return inner_->GetLoadTime(); }
    void AddHandler(IInterstitialHandler* handler) override { inner_->AddHandler(handler); }
    void RemoveHandler(IInterstitialHandler* handler) override { inner_->RemoveHandler(handler); }

private:
    Indicator indicator_;
    std::shared_ptr<IInterstitial> inner_;
};

// Keeps the indicator up from a rewarded-video request until its completion.
class RewardedVideoActivityIndicatorDecorator : public IRewardedVideo
{
public:
    RewardedVideoActivityIndicatorDecorator(Indicator indicator, std::shared_ptr<IRewardedVideo> inner);

    bool IsAvailable() override { return inner_->IsAvailable(); }
    void Show(std::string placement, std::function<void(bool)> completion) override;
    double GetLoadTime() override { return inner_->GetLoadTime(); }
    void SetLoadEnabled(bool) override {}
    void AddHandler(IVideoHandler* handler) override { inner_->AddHandler(handler); }
    void RemoveHandler(IVideoHandler* handler) override { inner_->RemoveHandler(handler); }

private:
    Indicator indicator_;
    std::shared_ptr<IRewardedVideo> inner_;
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
