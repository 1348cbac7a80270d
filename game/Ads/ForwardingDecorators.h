/*
 * Pass-through bases for interstitial, rewarded-video and banner channels, from which a chain of
 * layers is built. A call enters at the outermost layer and moves inward until a layer answers it
 * itself. Each layer shares ownership of the next, so holding the outermost one keeps the chain
 * alive. A derived layer overrides the calls it changes and reaches the next layer through
 * Inner().
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "game/Ads/IBanner.h"
#include "game/Ads/IInterstitial.h"
#include "game/Ads/IRewardedVideo.h"

namespace Velmora::Ads
{

// Bases of the ad chains' decorators: every operation goes to the inner object, except SetLoadEnabled,
// which a decorator ignores unless it says otherwise.
class ForwardingInterstitial : public IInterstitial
{
public:
    // The inner pointer must not be null, since the forwarding calls use it unchecked.
    explicit ForwardingInterstitial(std::shared_ptr<IInterstitial> inner) : inner_(std::move(inner)) {}

    // The interface has its own default that answers false, so dropping this override would still
    // compile but make the chain look unavailable. GetLoadTime has the same trap with a default of
    // 0.
    bool IsAvailable() override { return inner_->IsAvailable(); }
    // The call stops at this layer. A layer that must let the switch through has to override it
    // and call Inner() itself.
    void SetLoadEnabled(bool) override {}
    void Show(std::function<void()> completion) override { inner_->Show(std::move(completion)); }
    double GetLoadTime() override { return inner_->GetLoadTime(); }
    // The handler is registered further in, not here, so this layer holds no handler list and
    // cannot filter or delay notifications. Removal has to travel the same path.
    void AddHandler(IInterstitialHandler* handler) override { inner_->AddHandler(handler); }
    void RemoveHandler(IInterstitialHandler* handler) override { inner_->RemoveHandler(handler); }

protected:
    // Gives derived layers the next channel to call, but as a const reference, so they cannot swap
    // it after construction.
    const std::shared_ptr<IInterstitial>& Inner() const { return inner_; }

private:
    std::shared_ptr<IInterstitial> inner_;
};

class ForwardingRewardedVideo : public IRewardedVideo
{
public:
    explicit ForwardingRewardedVideo(std::shared_ptr<IRewardedVideo> inner) : inner_(std::move(inner)) {}

    bool IsAvailable() override { return inner_->IsAvailable(); }
    void Show(std::string placement, std::function<void(bool)> completion) override
    {
        // Both arguments are moved on, so a derived layer that still needs the placement after
        // calling this must keep its own copy.
        inner_->Show(std::move(placement), std::move(completion));
    }
    double GetLoadTime() override { return inner_->GetLoadTime(); }
    void SetLoadEnabled(bool) override {}
    void AddHandler(IVideoHandler* handler) override { inner_->AddHandler(handler); }
    void RemoveHandler(IVideoHandler* handler) override { inner_->RemoveHandler(handler); }

protected:
    const std::shared_ptr<IRewardedVideo>& Inner() const { return inner_; }

private:
    std::shared_ptr<IRewardedVideo> inner_;
};

class ForwardingBanner : public IBanner
{
public:
    // Must not be null either. Unlike the two video channels, the banner interface has no load
    // switch, so every one of its operations is forwarded.
    explicit ForwardingBanner(std::shared_ptr<IBanner> inner) : inner_(std::move(inner)) {}

    float GetHeightInPoints() override { return inner_->GetHeightInPoints(); }
    int GetLocation() override { return inner_->GetLocation(); }
    void SetLocation(int location) override { inner_->SetLocation(location); }
    bool IsVisible() override { return inner_->IsVisible(); }
    void Show() override { inner_->Show(); }
    void Hide() override { inner_->Hide(); }
    bool IsTablet() override { return inner_->IsTablet(); }
    void AddHandler(IBannerHandler* handler) override { inner_->AddHandler(handler); }
    void RemoveHandler(IBannerHandler* handler) override { inner_->RemoveHandler(handler); }

protected:
    const std::shared_ptr<IBanner>& Inner() const { return inner_; }

private:
    std::shared_ptr<IBanner> inner_;
};

} // namespace Velmora::Ads
