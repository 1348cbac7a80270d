#pragma once

namespace Velmora::Game
{

// What in-app purchases change in the application's ad policy.
class IAdEffects
{
public:
    virtual ~IAdEffects() = default;

    // The ad-free purchase: no interstitials, no banner.
    virtual void DisableAds() = 0;
    // The priority pass: rewarded videos grant their reward without being shown.
    virtual void EnableRewardedVideoSkip() = 0;
};

} // namespace Velmora::Game
