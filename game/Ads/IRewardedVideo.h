#pragma once

#include <functional>
#include <string>

namespace Velmora::Ads
{

// Observer of the rewarded video; every notification does nothing by default.
class IVideoHandler
{
public:
    virtual ~IVideoHandler() = default;
    virtual void OnStatusChanged(bool) {}
    // A video finished showing; rewarded tells whether it earned its reward.
    virtual void OnPresented(bool) {}
    virtual void OnClicked() {}
    virtual void OnLoadTime(double) {}
    virtual void OnRevenueFormed(const std::string&, double) {}
    // The ad type, "REWARDED".
    virtual void OnStartLoading(const std::string&) {}
    virtual void OnLoadingStop(const std::string&) {}
};

// The rewarded-video channel, shown under a placement name. The completion is told whether the reward
// was earned; a layer that may not show completes at once.
class IRewardedVideo
{
public:
    virtual ~IRewardedVideo() = default;
    virtual bool IsAvailable() { return false; }
    virtual void Show(std::string, std::function<void(bool)> completion)
    {
        if (completion)
            completion(false);
    }
    virtual double GetLoadTime() { return 0.0; }
    virtual void SetLoadEnabled(bool) {}
    // Handlers are not owned: each removes itself before it goes.
    virtual void AddHandler(IVideoHandler* handler) = 0;
    virtual void RemoveHandler(IVideoHandler* handler) = 0;
};

} // namespace Velmora::Ads
