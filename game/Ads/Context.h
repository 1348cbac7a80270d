#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/HandlerRegistration.h"
#include "framework/System/Time.h"
#include "framework/Utils/Value.h"
#include "game/Ads/Cooldown.h"
#include "game/Ads/Decorators.h"
#include "game/Ads/IBanner.h"
#include "game/Ads/State.h"
#include "game/Game/IAdEffects.h"
#include "game/Utils/ValueDispatcher.h"

namespace Velmora::Ads
{

// The ad policy of the application: the interstitial, rewarded-video and banner chains over the ad
// client's units, the interstitial cooldown, and the ad-free and priority-pass switches kept in the
// saved ad record. Ad requests complete at once wherever ads are switched off.
class Context : public Storage::IStateHandler, public Game::IAdEffects
{
public:
    static constexpr double kReloadAttemptCooldown = 5.0;

    // The screen as the banner height needs it: the visible height in design units, the view's frame
    // height in pixels and its content scale.
    struct Screen
    {
        float visibleHeight = 0.0f;
        float frameHeight = 0.0f;
        float scale = 0.0f;
    };

    // What the platform gives the policy. The factories make the client's units (they know the unit
    // identifiers) with the given reload-attempt cooldown; a missing factory gives a unit that never has
    // an ad. A missing clock is the system clock.
    struct Platform
    {
        std::function<std::shared_ptr<IRewardedVideo>(double)> createRewardedVideo;
        std::function<std::shared_ptr<IInterstitial>(double)> createInterstitial;
        std::function<std::shared_ptr<IBanner>(double)> createBanner;
        std::shared_ptr<IMediationDebugger> debugger;
        std::shared_ptr<QethGames::System::ITime> time;
        Indicator indicator;
        std::function<Screen()> screen;
    };

    class InterstitialDecorator;
    class VideorewardDecorator;
    class BannerDecorator;

    // No ad client and a fresh record: nothing is ever shown.
    Context();
    Context(Platform platform, std::shared_ptr<State> state);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The ad-free purchase: no interstitials, no banner; saved.
    void DisableAds() override;
    virtual void EnableAds();
    // The banner off (a premium purchase); not saved.
    virtual void DisableBanner();
    // The priority pass: rewarded videos grant their reward without being shown, no banner; saved.
    void EnableRewardedVideoSkip() override;
    virtual void DisableRewardedVideoSkip();

    // Creates (again) the banner once consent has been settled; it stays hidden while banners are off.
    virtual void CreateBanner();
    // Kind 0, 60 seconds.
    virtual void StartInterstitialCooldown();
    // Kind 1, 180 seconds.
    virtual void StartRewardedVideoCooldown();

    // Copies the running cooldown into the record before it is written.
    void SaveState() override;

    // The banner's height in design units: ceil(points * visibleHeight / (frameHeight / scale)); 0 without
    // a usable screen.
    float GetBannerHeight(IBanner& banner) const;
    static float BannerHeight(float points, const Screen& screen);

    // A constant false while the ad-free switch is set, else a value following the switches.
    QethGames::Utils::Value<bool> GetAdsEnabledValue() const;
    QethGames::Utils::Value<bool> GetRewardedVideoEnabledValue() const;
    QethGames::Utils::Value<bool> GetBannerVisibleValue() const;

    const std::shared_ptr<IRewardedVideo>& GetRewardedVideo() const { return rewardedVideo_; }
    const std::shared_ptr<IInterstitial>& GetInterstitial() const { return interstitial_; }
    const std::shared_ptr<CooldownManager>& GetCooldownManager() const { return cooldown_; }
    const std::shared_ptr<InterstitialExecutor>& GetInterstitialExecutor() const { return executor_; }
    std::shared_ptr<IAudioAds> GetAudioAds() const { return audioAds_; }
    std::shared_ptr<IBanner> GetBanner() const;
    const std::shared_ptr<IMediationDebugger>& GetMediationDebugger() const { return debugger_; }

    bool IsAdsEnabled() const { return adsEnabled_->Get(); }
    bool IsInterstitialEnabled() const;
    // Rewarded videos are shown rather than skipped.
    bool IsRewardedVideoShown() const;
    bool IsBannerVisible() const { return bannerVisible_->Get(); }

private:
    void HideBanner();
    void ShowBanner();

    Platform platform_;
    std::shared_ptr<IRewardedVideo> rewardedVideo_;
    std::shared_ptr<CooldownManager> cooldown_;
    std::shared_ptr<AudioAdsDecorator> audioAds_;
    std::shared_ptr<InterstitialDecorator> interstitialDecorator_;
    std::shared_ptr<VideorewardDecorator> videoDecorator_;
    std::shared_ptr<InterstitialExecutor> executor_;
    std::shared_ptr<IInterstitial> interstitial_;
    std::shared_ptr<BannerDecorator> banner_;
    std::shared_ptr<IMediationDebugger> debugger_;
    std::shared_ptr<Utils::SharedValue<bool>> adsEnabled_;
    std::shared_ptr<Utils::SharedValue<bool>> rewardedVideoEnabled_;
    std::shared_ptr<Utils::SharedValue<bool>> bannerVisible_;
    std::shared_ptr<State> state_;
    Utils::HandlerConnection<Storage::IState, Storage::IStateHandler> stateConnection_;
};

// Forwards while enabled; disabled, it has nothing available and completes every request at once.
class Context::InterstitialDecorator : public IInterstitial
{
public:
    InterstitialDecorator(std::shared_ptr<IInterstitial> inner, bool enabled);

    bool IsAvailable() override { return enabled && inner_->IsAvailable(); }
    void SetLoadEnabled(bool) override {}
    void Show(std::function<void()> completion) override;
    double GetLoadTime() override { return enabled ? inner_->GetLoadTime() : 0.0; }
    void AddHandler(IInterstitialHandler* handler) override;
    // Always forwarded, so a handler added while enabled never stays behind.
    void RemoveHandler(IInterstitialHandler* handler) override { inner_->RemoveHandler(handler); }

    bool enabled;

private:
    std::shared_ptr<IInterstitial> inner_;
};

// Forwards while enabled; disabled, every request completes at once with the reward granted.
class Context::VideorewardDecorator : public IRewardedVideo
{
public:
    VideorewardDecorator(std::shared_ptr<IRewardedVideo> inner, bool enabled);

    bool IsAvailable() override { return !enabled || inner_->IsAvailable(); }
    void Show(std::string placement, std::function<void(bool)> completion) override;
    double GetLoadTime() override { return inner_->GetLoadTime(); }
    void SetLoadEnabled(bool) override {}
    void AddHandler(IVideoHandler* handler) override { inner_->AddHandler(handler); }
    void RemoveHandler(IVideoHandler* handler) override { inner_->RemoveHandler(handler); }

    bool enabled;

private:
    std::shared_ptr<IRewardedVideo> inner_;
};

// The banner, created late; disabled, Show does nothing.
class Context::BannerDecorator : public IBanner
{
public:
    BannerDecorator(std::function<std::shared_ptr<IBanner>()> create, bool enabled);

    float GetHeightInPoints() override { return inner_ ? inner_->GetHeightInPoints() : 0.0f; }
    int GetLocation() override { return inner_ ? inner_->GetLocation() : 0; }
    void SetLocation(int location) override;
    bool IsVisible() override { return inner_ && inner_->IsVisible(); }
    void Show() override;
    void Hide() override;
    bool IsTablet() override { return inner_ && inner_->IsTablet(); }
    void AddHandler(IBannerHandler* handler) override;
    void RemoveHandler(IBannerHandler* handler) override;

    // Enabled = not hidden; shown again (created first when there is none yet) when not hidden.
    void SetHidden(bool hidden);
    // Replaces the banner; the handlers move over to the new one.
    void SetBanner(std::shared_ptr<IBanner> banner);
    const std::shared_ptr<IBanner>& GetInner() const { return inner_; }

    bool enabled;

private:
    std::function<std::shared_ptr<IBanner>()> create_;
    std::shared_ptr<IBanner> inner_;
    std::vector<IBannerHandler*> handlers_;
};

} // namespace Velmora::Ads
