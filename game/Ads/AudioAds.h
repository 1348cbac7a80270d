#pragma once

namespace Velmora::Ads
{

// Told when an advertisement with sound starts and when it ends.
class IAudioAdsHandler
{
public:
    virtual ~IAudioAdsHandler() = default;
    virtual void OnAudioAdStarted() = 0;
    virtual void OnAudioAdFinished() = 0;
};

// The advertisements that play sound. A handler removes itself before it dies.
class IAudioAds
{
public:
    virtual ~IAudioAds() = default;
    virtual void AddHandler(IAudioAdsHandler* handler) = 0;
    virtual void RemoveHandler(IAudioAdsHandler* handler) = 0;
};

} // namespace Velmora::Ads
