#pragma once

namespace Velmora::Ads
{

// Told when an advertisement with sound starts and when it ends.
class IAudioAdsHandler
{
public:
    virtual ~IAudioAdsHandler() = default;
    virtual void OnAudioAdStarted() {}
    virtual void OnAudioAdFinished() {}
};

// The advertisements that play sound. This class itself is the inert one: no audio ad plays and no event
// is raised. A handler removes itself before it dies.
class IAudioAds
{
public:
    virtual ~IAudioAds() = default;
    virtual void Show() {}
    virtual void AddHandler(IAudioAdsHandler*) {}
    virtual void RemoveHandler(IAudioAdsHandler*) {}
};

} // namespace Velmora::Ads
