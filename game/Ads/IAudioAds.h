#pragma once

namespace Velmora::Ads
{

class IAudioAdsHandler
{
public:
    virtual ~IAudioAdsHandler() = default;
    virtual void OnAudioAdStarted() {}
    virtual void OnAudioAdFinished() {}
};

// The audio-ad service. This class itself is the inert one: no audio ad plays and no event is raised.
class IAudioAds
{
public:
    virtual ~IAudioAds() = default;
    virtual void Show() {}
    virtual void AddHandler(IAudioAdsHandler*) {}
    virtual void RemoveHandler(IAudioAdsHandler*) {}
};

} // namespace Velmora::Ads
