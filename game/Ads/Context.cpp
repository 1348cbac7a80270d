/*
 * Builds each kind of advertisement as a chain of wrappers around the client's unit and switches
 * those chains from two saved flags, one for interstitials and one for rewarded videos. Requests
 * pass through a wrapper whose enabled flag decides whether the unit is asked or the completion
 * runs at once. The switch methods keep three things in step: that flag, the shared value
 * observers follow, and the record. The banner depends on both saved flags, so turning one back on
 * shows it only if the other allows it. The constructor restores the chains and the cooldown from
 * the record, and SaveState writes the cooldown back.
 */
#include "game/Ads/Context.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Velmora::Ads
{
namespace
{
constexpr double kInterstitialSeconds = 60.0;
constexpr double kRewardedSeconds = 180.0;

// A unit of an absent ad client: never has an ad; a request completes at once without a reward.
class NoInterstitial : public IInterstitial
{
public:
    void AddHandler(IInterstitialHandler*) override {}
    void RemoveHandler(IInterstitialHandler*) override {}
};

class NoRewardedVideo : public IRewardedVideo
{
public:
    void AddHandler(IVideoHandler*) override {}
    void RemoveHandler(IVideoHandler*) override {}
};

class NoDebugger : public IMediationDebugger
{
public:
    void Show() override {}
};

// The fallback covers both an empty factory and one that returns null, so the chains built on the
// result can call their inner unit without checking it.
template <class Unit, class Fallback, class Factory> std::shared_ptr<Unit> Make(const Factory& factory)
{
    std::shared_ptr<Unit> unit = factory ? factory(Context::kReloadAttemptCooldown) : nullptr;
    return unit ? unit : std::make_shared<Fallback>();
}
} // namespace

Context::InterstitialDecorator::InterstitialDecorator(std::shared_ptr<IInterstitial> inner, bool enabled_)
    : enabled(enabled_), inner_(std::move(inner))
{
    // Goes straight to the unit, because this wrapper's own SetLoadEnabled ignores its argument.
    inner_->SetLoadEnabled(enabled);
}

void Context::InterstitialDecorator::Show(std::function<void()> completion)
{
    if (enabled)
    {
        inner_->Show(std::move(completion));
        return;
    }
    // The completion still runs when interstitials are off, so a caller that continues its work
    // there is not left waiting.
    if (completion)
        completion();
}

void Context::InterstitialDecorator::AddHandler(IInterstitialHandler* handler)
{
    if (enabled)
        inner_->AddHandler(handler);
}

Context::VideorewardDecorator::VideorewardDecorator(std::shared_ptr<IRewardedVideo> inner, bool enabled_)
    : enabled(enabled_), inner_(std::move(inner))
{
    inner_->SetLoadEnabled(enabled);
}

void Context::VideorewardDecorator::Show(std::string placement, std::function<void(bool)> completion)
{
    if (enabled)
    {
        inner_->Show(std::move(placement), std::move(completion));
        return;
    }
    // Passing true grants the reward, unlike a request to an absent client's unit, which ends
    // without one.
    if (completion)
        completion(true);
}

Context::BannerDecorator::BannerDecorator(std::function<std::shared_ptr<IBanner>()> create, bool enabled_)
    : enabled(enabled_), create_(std::move(create))
{
}

void Context::BannerDecorator::SetLocation(int location)
{
    if (inner_)
        inner_->SetLocation(location);
}

void Context::BannerDecorator::Show()
{
    if (enabled && inner_)
        inner_->Show();
}

void Context::BannerDecorator::Hide()
{
    if (inner_)
        inner_->Hide();
}

// The list is kept here as well as in the banner, so handlers added before any banner exists reach
// the one created later. Null and repeated handlers are ignored, which keeps one removal enough.
void Context::BannerDecorator::AddHandler(IBannerHandler* handler)
{
    if (handler == nullptr || std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end())
        return;
    handlers_.push_back(handler);
    if (inner_)
        inner_->AddHandler(handler);
}

void Context::BannerDecorator::RemoveHandler(IBannerHandler* handler)
{
    const auto found = std::find(handlers_.begin(), handlers_.end(), handler);
    if (found == handlers_.end())
        return;
    handlers_.erase(found);
    if (inner_)
        inner_->RemoveHandler(handler);
}

void Context::BannerDecorator::SetHidden(bool hidden)
{
    enabled = !hidden;
    if (hidden)
    {
        Hide();
        return;
    }
    // An existing banner is reused. If the factory gives null, there is still no banner, and the
    // next call with false tries again.
    if (inner_)
        inner_->Show();
    else if (create_)
        SetBanner(create_());
}

void Context::BannerDecorator::SetBanner(std::shared_ptr<IBanner> banner)
{
    // The old banner may outlive this call if someone else holds it, so it must let go of the
    // handlers before it is replaced. A null replacement is allowed and leaves the list ready for
    // a later banner.
    if (inner_)
        for (IBannerHandler* handler : handlers_)
            inner_->RemoveHandler(handler);
    inner_ = std::move(banner);
    if (inner_)
        for (IBannerHandler* handler : handlers_)
            inner_->AddHandler(handler);
}

Context::Context() : Context(Platform{}, nullptr) {}

Context::Context(Platform platform, std::shared_ptr<State> state)
    : platform_(std::move(platform)), state_(state ? std::move(state) : std::make_shared<State>())
{
    const std::shared_ptr<IRewardedVideo> bridgeVideo =
        Make<IRewardedVideo, NoRewardedVideo>(platform_.createRewardedVideo);
    debugger_ = platform_.debugger ? platform_.debugger : std::make_shared<NoDebugger>();
    stateConnection_ = Utils::HandlerConnection<Storage::IState, Storage::IStateHandler>(state_, this);

    adsEnabled_ = std::make_shared<Utils::SharedValue<bool>>(!state_->interstitialDisabled);
    rewardedVideoEnabled_ = std::make_shared<Utils::SharedValue<bool>>(true);
    bannerVisible_ = std::make_shared<Utils::SharedValue<bool>>(true);

    // The clock must be in place before the cooldown is built: value_or evaluates Now() even when
    // a start is saved. With an empty record the cooldown gets the current time as its start and
    // 60 seconds as its length.
    if (!platform_.time)
        platform_.time = std::make_shared<QethGames::System::DefaultTime>();
    cooldown_ = std::make_shared<CooldownManager>(
        platform_.time, state_->interstitialActivation.value_or(platform_.time->Now()),
        state_->interstitialDuration.value_or(kInterstitialSeconds));

    // From the inside out: the unit, the on/off switch, the executor with the cooldown, then the
    // activity indicator. The audio wrapper attaches to the switch, below the executor.
    interstitialDecorator_ = std::make_shared<InterstitialDecorator>(
        Make<IInterstitial, NoInterstitial>(platform_.createInterstitial), !state_->interstitialDisabled);
    executor_ = std::make_shared<InterstitialExecutor>(interstitialDecorator_, cooldown_);
    interstitial_ = std::make_shared<InterstitialIndicatorDecorator>(platform_.indicator, executor_);
    audioAds_ = std::make_shared<AudioAdsDecorator>(std::make_shared<IAudioAds>(), interstitialDecorator_);

    videoDecorator_ = std::make_shared<VideorewardDecorator>(bridgeVideo, !state_->videoDisabled);
    rewardedVideo_ =
        std::make_shared<RewardedVideoActivityIndicatorDecorator>(platform_.indicator, videoDecorator_);

    // Captures a copy of the factory instead of this, so a banner wrapper still held by a caller
    // does not reach into a destroyed policy. Nothing is created yet.
    auto create = [factory = platform_.createBanner]() -> std::shared_ptr<IBanner>
    { return factory ? factory(kReloadAttemptCooldown) : nullptr; };
    banner_ = std::make_shared<BannerDecorator>(std::move(create),
                                                !state_->interstitialDisabled && !state_->videoDisabled);
}

// audioAds_ is declared before interstitialDecorator_, so default member destruction would release
// it only afterwards; the explicit reset reverses that.
Context::~Context()
{
    // The audio decorator leaves the interstitial decorator before the chains go.
    audioAds_.reset();
}

// Observers are notified while the banner itself is still unchanged. Clearing enabled also makes
// later Show calls on the wrapper do nothing.
void Context::HideBanner()
{
    bannerVisible_->value = false;
    bannerVisible_->Notify();
    banner_->enabled = false;
    banner_->Hide();
}

// Does not look at the saved flags; callers must first check the one they are not changing
// themselves.
void Context::ShowBanner()
{
    bannerVisible_->value = true;
    bannerVisible_->Notify();
    banner_->SetHidden(false);
}

void Context::DisableAds()
{
    HideBanner();
    interstitialDecorator_->enabled = false;
    adsEnabled_->value = false;
    adsEnabled_->Notify();
    state_->interstitialDisabled = true;
}

void Context::EnableAds()
{
    // With both flags set, this call leaves the banner hidden but clears the interstitial flag, so
    // a later DisableRewardedVideoSkip finds it clear and shows the banner.
    if (!state_->videoDisabled)
        ShowBanner();
    adsEnabled_->value = true;
    adsEnabled_->Notify();
    interstitialDecorator_->enabled = true;
    state_->interstitialDisabled = false;
}

// Neither saved flag changes, so a later EnableAds or DisableRewardedVideoSkip can bring the
// banner back.
void Context::DisableBanner()
{
    HideBanner();
}

void Context::EnableRewardedVideoSkip()
{
    HideBanner();
    rewardedVideoEnabled_->value = false;
    rewardedVideoEnabled_->Notify();
    videoDecorator_->enabled = false;
    state_->videoDisabled = true;
}

void Context::DisableRewardedVideoSkip()
{
    if (!state_->interstitialDisabled)
        ShowBanner();
    rewardedVideoEnabled_->value = true;
    rewardedVideoEnabled_->Notify();
    videoDecorator_->enabled = true;
    state_->videoDisabled = false;
}

void Context::CreateBanner()
{
    // Replaces any earlier banner; without a factory the wrapper ends up empty. SetBanner does not
    // look at enabled, so a new banner that is already visible has to be hidden separately.
    banner_->SetBanner(platform_.createBanner ? platform_.createBanner(kReloadAttemptCooldown) : nullptr);
    if (!banner_->enabled && banner_->IsVisible())
        banner_->Hide();
}

void Context::StartInterstitialCooldown()
{
    cooldown_->Start(CooldownManager::kDefaultKind, kInterstitialSeconds);
}

void Context::StartRewardedVideoCooldown()
{
    cooldown_->Start(CooldownManager::kRewardedKind, kRewardedSeconds);
}

void Context::SaveState()
{
    // The cooldown's kind is not stored, only its start and length. A missing start is written as
    // 0.0, so the next construction uses that instead of the current time.
    state_->interstitialActivation = cooldown_->GetStart().value_or(0.0);
    state_->interstitialDuration = cooldown_->GetLength().value_or(kInterstitialSeconds);
}

float Context::GetBannerHeight(IBanner& banner) const
{
    // Without a screen function the zeroed Screen makes the height 0.
    return BannerHeight(banner.GetHeightInPoints(), platform_.screen ? platform_.screen() : Screen{});
}

float Context::BannerHeight(float points, const Screen& screen)
{
    // Written as negated comparisons so that NaN is rejected along with zero and negative sizes,
    // before either is used in a division.
    if (!(screen.frameHeight > 0.0f) || !(screen.scale > 0.0f))
        return 0.0f;
    // Dividing the frame by its scale gives its height in points. For 50 points, a visible height
    // of 1280, a frame of 1920 and a scale of 2, that is 50 * 1280 / 960 = 66.7, rounded up to 67.
    const float height = std::ceil(points * screen.visibleHeight / (screen.frameHeight / screen.scale));
    return std::isfinite(height) && height > 0.0f ? height : 0.0f;
}

QethGames::Utils::Value<bool> Context::GetAdsEnabledValue() const
{
    // This value is not tied to the shared one, so whoever took it must ask again after EnableAds
    // to see the change.
    if (state_->interstitialDisabled)
        return QethGames::Utils::Value<bool>(false);
    return QethGames::Utils::Value<bool>(adsEnabled_);
}

QethGames::Utils::Value<bool> Context::GetRewardedVideoEnabledValue() const
{
    return QethGames::Utils::Value<bool>(rewardedVideoEnabled_);
}

QethGames::Utils::Value<bool> Context::GetBannerVisibleValue() const
{
    return QethGames::Utils::Value<bool>(bannerVisible_);
}

std::shared_ptr<IBanner> Context::GetBanner() const
{
    return banner_;
}

bool Context::IsInterstitialEnabled() const
{
    return interstitialDecorator_->enabled;
}

bool Context::IsRewardedVideoShown() const
{
    return videoDecorator_->enabled;
}

} // namespace Velmora::Ads
