/*
 * Turns the music off when a sounding advertisement starts and on again at its end, with a flag
 * between the two calls recording that the music was stopped here.
 */
#include "game/Ads/AudioAdsPerformer.h"

namespace Velmora::FullVersion
{

AudioAdsPerformer::AudioAdsPerformer(std::shared_ptr<Ads::IAudioAds> ads, std::shared_ptr<Music> music)
    : ads_(std::move(ads)), music_(std::move(music))
{
    if (ads_ != nullptr)
    {
        ads_->AddHandler(this);
        registered_ = true;
    }
}

AudioAdsPerformer::~AudioAdsPerformer()
{
    if (registered_)
        ads_->RemoveHandler(this);
}

void AudioAdsPerformer::OnAudioAdStarted()
{
    if (music_ == nullptr || !music_->IsEnabled())
        return;
    stoppedForAd_ = true;
    music_->DoPlay(false);
}

void AudioAdsPerformer::OnAudioAdFinished()
{
    // A finish without a stopping start, or a second finish, changes nothing.
    if (!stoppedForAd_)
        return;
    stoppedForAd_ = false;
    music_->DoPlay(true);
}

} // namespace Velmora::FullVersion
