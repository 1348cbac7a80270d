#pragma once

#include <memory>

#include "game/Ads/IAudioAds.h"
#include "game/FullVersion/Music.h"

namespace Velmora::FullVersion
{

// Stops the music while an advertisement with sound plays, and starts it again after the advertisement
// when it was playing before. Listens to the advertisements for as long as it lives.
class AudioAdsPerformer : public Ads::IAudioAdsHandler
{
public:
    // Either may be empty.
    AudioAdsPerformer(std::shared_ptr<Ads::IAudioAds> ads, std::shared_ptr<Music> music);
    ~AudioAdsPerformer() override;
    AudioAdsPerformer(const AudioAdsPerformer&) = delete;
    AudioAdsPerformer& operator=(const AudioAdsPerformer&) = delete;

    void OnAudioAdStarted() override;
    void OnAudioAdFinished() override;

    // The advertisements it listens to; empty when it listens to none.
    std::shared_ptr<Ads::IAudioAds> GetAudioAds() const { return registered_ ? ads_ : nullptr; }

private:
    std::shared_ptr<Ads::IAudioAds> ads_;
    bool registered_ = false;
    std::shared_ptr<Music> music_;
    bool stoppedForAd_ = false;
};

} // namespace Velmora::FullVersion
