#pragma once

namespace Velmora::Ads
{

// Observer of the interstitial; every notification does nothing by default.
class IInterstitialHandler
{
public:
    virtual ~IInterstitialHandler() = default;
    // A shown interstitial finished.
    virtual void OnFinish() {}
};

// The interstitial channel as its observers reach it; the advertising feature implements it.
class IInterstitial
{
public:
    virtual ~IInterstitial() = default;
    // Handlers are not owned: each removes itself before it goes.
    virtual void AddHandler(IInterstitialHandler* handler) = 0;
    virtual void RemoveHandler(IInterstitialHandler* handler) = 0;
};

} // namespace Velmora::Ads
