#pragma once

#include <string_view>

namespace Velmora::Ads
{

// Grants what a watched rewarded video earns for a placement.
class IRewardPerformer
{
public:
    virtual ~IRewardPerformer() = default;
    virtual void Perform(std::string_view placement) = 0;
    // Coins paid by Perform; 0 for performers that pay none.
    virtual int GetAmount() { return 0; }
};

// Told when an interstitial cooldown starts.
class ICooldownHandler
{
public:
    virtual ~ICooldownHandler() = default;
    virtual void OnCooldownStarted() = 0;
};

// Opens the ad client's debugger screen.
class IMediationDebugger
{
public:
    virtual ~IMediationDebugger() = default;
    virtual void Show() = 0;
};

} // namespace Velmora::Ads
