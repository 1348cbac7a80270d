#pragma once

#include <functional>
#include <string>

namespace Velmora::Ads
{

// Observer of the interstitial; every notification does nothing by default.
class IInterstitialHandler
{
public:
    virtual ~IInterstitialHandler() = default;
    virtual void OnStatusChanged(bool) {}
    // A shown interstitial finished.
    virtual void OnFinish() {}
    virtual void OnClicked() {}
    // Seconds the last load took.
    virtual void OnLoadTime(double) {}
    // The revenue record (JSON text) and the revenue.
    virtual void OnRevenueFormed(const std::string&, double) {}
    // The ad type, "INTERSTITIAL".
    virtual void OnStartLoading(const std::string&) {}
    // The load record (JSON text).
    virtual void OnLoadingStop(const std::string&) {}
};

// The interstitial channel. Callers ask IsAvailable before Show; a layer that may not show completes at
// once instead.
class IInterstitial
{
public:
    virtual ~IInterstitial() = default;
    virtual bool IsAvailable() { return false; }
    virtual void SetLoadEnabled(bool) {}
    // The completion runs once the ad has closed (or at once when nothing is shown).
    virtual void Show(std::function<void()> completion)
    {
        if (completion)
            completion();
    }
    virtual double GetLoadTime() { return 0.0; }
    // Handlers are not owned: each removes itself before it goes.
    virtual void AddHandler(IInterstitialHandler* handler) = 0;
    virtual void RemoveHandler(IInterstitialHandler* handler) = 0;
};

} // namespace Velmora::Ads
