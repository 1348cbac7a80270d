#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "game/Ads/IRewardedVideo.h"

namespace kiln
{
class Component;
} // namespace kiln

namespace Velmora::Ads
{
class IInterstitial;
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

    // Shows a rewarded video of the placement at once; the action runs when it was watched to the end and
    // is dropped otherwise, as it is without a video channel.
    virtual void ActionActivateAds(std::string_view placement, std::function<void()> action)
    {
        const std::shared_ptr<Ads::IRewardedVideo> video = GetRewardedVideo();
        if (!video)
            return;
        video->Show(std::string(placement),
                    [action = std::move(action)](bool rewarded)
                    {
                        if (rewarded && action)
                            action();
                    });
    }

    // The component of a rewarded-action button: a press shows a video of the placement and a watched one
    // runs the action. Autoreleased, for the caller to add to its button node; null when none can be made,
    // as it is without the advertising feature.
    virtual kiln::Component* CreateActionAdsComponent(std::string_view /*placement*/,
                                                      std::function<void()> /*action*/)
    {
        return nullptr;
    }
};

} // namespace Velmora::FullVersion
