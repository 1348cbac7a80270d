#pragma once

namespace Velmora::Ads
{

// Observer of the rewarded video; every notification does nothing by default.
class IVideoHandler
{
public:
    virtual ~IVideoHandler() = default;
    // A video finished showing; rewarded tells whether it earned its reward.
    virtual void OnPresented(bool) {}
};

// The rewarded-video channel as its observers reach it; the advertising feature implements it.
class IRewardedVideo
{
public:
    virtual ~IRewardedVideo() = default;
    // Handlers are not owned: each removes itself before it goes.
    virtual void AddHandler(IVideoHandler* handler) = 0;
    virtual void RemoveHandler(IVideoHandler* handler) = 0;
};

} // namespace Velmora::Ads
