#pragma once

#include <memory>

namespace Velmora::Ads
{
class IInterstitial;
class IRewardedVideo;
} // namespace Velmora::Ads

namespace Velmora::FullVersion
{

// The play-through's advertising wiring as its observers reach it. The advertising feature derives from
// it; until then a play-through has no advertisement channels.
class AdsContext
{
public:
    virtual ~AdsContext() = default;

    // The decorated rewarded video; may be empty.
    virtual std::shared_ptr<Ads::IRewardedVideo> GetRewardedVideo() const { return nullptr; }
    // The decorated interstitial; may be empty.
    virtual std::shared_ptr<Ads::IInterstitial> GetInterstitial() const { return nullptr; }
};

} // namespace Velmora::FullVersion
