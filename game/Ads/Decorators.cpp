/*
 * Wraps ad channels with side effects around a show: two layers raise a busy indicator for the
 * length of a request, and a third counts finished interstitials to trigger audio ads. The
 * indicator layers act inside the completion they pass inward, so they depend on the inner channel
 * calling it. The counter instead listens as a handler of the interstitial.
 */
#include "game/Ads/Decorators.h"

#include <utility>

namespace Velmora::Ads
{

InterstitialIndicatorDecorator::InterstitialIndicatorDecorator(Indicator indicator,
                                                               std::shared_ptr<IInterstitial> inner)
    : ForwardingInterstitial(std::move(inner)), indicator_(std::move(indicator))
{
}

void InterstitialIndicatorDecorator::Show(std::function<void()> completion)
{
    // Raised before the inner call because a refusing layer may complete at once; raised
    // afterwards, it would stay up with its hide already spent.
    indicator_.Show();
    // The callback owns copies of the indicator and completion, so it does not need this decorator
    // to be alive when the ad closes.
    Inner()->Show(
        [indicator = indicator_, completion = std::move(completion)]
        {
            indicator.Hide();
            if (completion)
                completion();
        });
}

RewardedVideoActivityIndicatorDecorator::RewardedVideoActivityIndicatorDecorator(
    Indicator indicator, std::shared_ptr<IRewardedVideo> inner)
    : ForwardingRewardedVideo(std::move(inner)), indicator_(std::move(indicator))
{
}

void RewardedVideoActivityIndicatorDecorator::Show(std::string placement,
                                                   std::function<void(bool)> completion)
{
    indicator_.Show();
    Inner()->Show(std::move(placement),
                  [indicator = indicator_, completion = std::move(completion)](bool rewarded)
                  {
                      // Lowered before the caller hears the result, so a completion that opens
                      // something new does not run under this request's indicator.
                      indicator.Hide();
                      if (completion)
                          completion(rewarded);
                  });
}

AudioAdsDecorator::AudioAdsDecorator(std::shared_ptr<IAudioAds> inner,
                                     std::shared_ptr<IInterstitial> interstitial)
    : inner_(std::move(inner)), interstitial_(std::move(interstitial))
{
    // Without an interstitial nothing is registered, and the counter moves only through direct
    // Count calls.
    if (interstitial_)
    {
        interstitial_->AddHandler(this);
        registered_ = true;
    }
}

AudioAdsDecorator::~AudioAdsDecorator()
{
    // The shared pointer keeps the interstitial alive until this raw handler pointer has been
    // removed from it.
    if (registered_)
        interstitial_->RemoveHandler(this);
    registered_ = false;
}

void AudioAdsDecorator::Count()
{
    // The counter rests at 0 or 1: the first finish makes it 1 and returns, the second reaches 2,
    // resets it and shows. Resetting before Show means a finish reported during that call starts a
    // new pair.
    if (++counter_ < 2)
        return;
    counter_ = 0;
    inner_->Show();
}

} // namespace Velmora::Ads
