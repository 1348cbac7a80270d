/*
 * Adapts the platform's ad units to the interfaces of the ad policy. Each wrapper installs
 * callbacks on its unit, turns them into handler notifications and removes them when it is
 * destroyed. The full-screen wrappers also keep the pending completion of the current request, a
 * showing flag that blocks availability, and a load timer. MakeContextPlatform supplies the
 * factories that create the units and their wrappers.
 */
#include "game/Ads/iOS/Bridge.h"

#include <utility>

#include "engine/base/Log.h"
#include "platform/foundation/Bundle.h"

namespace Velmora::Ads::iOS
{
namespace
{
// Ad type names passed to the handlers' OnStartLoading.
constexpr const char* kInterstitialType = "INTERSTITIAL";
constexpr const char* kRewardedType = "REWARDED";
} // namespace

std::string GetBannerUnitId()
{
    return platform::foundation::mainBundleInfoValue("AppLovinBannerIdentifier");
}

std::string GetInterstitialUnitId()
{
    return platform::foundation::mainBundleInfoValue("AppLovinInterstitialIdentifier");
}

std::string GetRewardedVideoUnitId()
{
    return platform::foundation::mainBundleInfoValue("AppLovinRewardedVideoIdentifier");
}

MonotonicClock SteadyClock()
{
    // The steady clock's epoch is arbitrary, so only differences between two readings mean
    // anything.
    return []
    { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
}

void LoadTimer::Start()
{
    // A repeated start keeps the first start time, so a load that needs several attempts is
    // measured as a whole. Starts at 10 and 14 followed by a stop at 25 give 15 seconds.
    if (running_)
        return;
    start_ = clock_ ? clock_() : 0.0;
    running_ = true;
}

bool LoadTimer::Stop(double& seconds)
{
    // A load that completes without a recorded start reports nothing and leaves both the caller's
    // value and the last load time untouched.
    if (!running_)
        return false;
    seconds = (clock_ ? clock_() : 0.0) - start_;
    running_ = false;
    last_ = seconds;
    return true;
}

Banner::Banner(std::shared_ptr<platform::ads::BannerUnit> unit) : unit_(std::move(unit))
{
    // The unit must not be null. The callbacks hold a plain pointer to this wrapper, which is why
    // the destructor has to clear them.
    unit_->onChangeVisibility = [this](bool visible)
    { handlers_.Notify([visible](IBannerHandler* handler) { handler->OnChangeVisibility(visible); }); };
    unit_->onClick = [this] { handlers_.Notify(&IBannerHandler::OnClicked); };
}

Banner::~Banner()
{
    // The unit is shared and can outlive this wrapper; a callback left in place would then reach a
    // destroyed object.
    unit_->onChangeVisibility = nullptr;
    unit_->onClick = nullptr;
}

Interstitial::Interstitial(std::shared_ptr<platform::ads::FullscreenUnit> unit, MonotonicClock clock)
    : unit_(std::move(unit)), timer_(std::move(clock))
{
    unit_->onFinish = [this](bool shown) { OnFinish(shown); };
    unit_->onClicked = [this] { handlers_.Notify(&IInterstitialHandler::OnClicked); };
    unit_->onStartLoading = [this]
    {
        timer_.Start();
        handlers_.Notify([](IInterstitialHandler* handler) { handler->OnStartLoading(kInterstitialType); });
    };
    unit_->onLoaded = [this]
    {
        // Handlers hear a load time only when the timer was running, so one start yields at most
        // one report.
        double seconds = 0.0;
        if (timer_.Stop(seconds))
            handlers_.Notify([seconds](IInterstitialHandler* handler) { handler->OnLoadTime(seconds); });
    };
    unit_->onRevenueFormed = [this](const std::string& record, double revenue)
    { handlers_.Notify([&](IInterstitialHandler* handler) { handler->OnRevenueFormed(record, revenue); }); };
    unit_->onLoadStop = [this](const std::string& record)
    { handlers_.Notify([&](IInterstitialHandler* handler) { handler->OnLoadingStop(record); }); };
}

Interstitial::~Interstitial()
{
    // The callbacks go first, so that nothing the pending completion triggers in the unit can call
    // back into this half-destroyed object.
    unit_->onFinish = nullptr;
    unit_->onClicked = nullptr;
    unit_->onStartLoading = nullptr;
    unit_->onLoaded = nullptr;
    unit_->onRevenueFormed = nullptr;
    unit_->onLoadStop = nullptr;
    if (std::function<void()> pending = std::exchange(pending_, nullptr))
        pending();
}

void Interstitial::Show(std::function<void()> completion)
{
    showing_ = true;
    // The new completion is stored before the replaced one runs, so each request keeps its own
    // answer. With request A pending, a Show for B stores B, completes A and then asks the unit to
    // show.
    std::function<void()> replaced = std::exchange(pending_, std::move(completion));
    if (replaced)
        replaced();
    unit_->show();
}

void Interstitial::OnFinish(bool shown)
{
    // Handlers hear of a finish only if the ad was really shown; the completion below runs either
    // way, so the caller is not left waiting.
    if (shown)
        handlers_.Notify(&IInterstitialHandler::OnFinish);
    // The flag is cleared and pending_ emptied before the completion runs. The completion can
    // therefore see the unit as available again and call Show, whose new request is not
    // overwritten here.
    showing_ = false;
    if (std::function<void()> pending = std::exchange(pending_, nullptr))
        pending();
}

RewardedVideo::RewardedVideo(std::shared_ptr<platform::ads::FullscreenUnit> unit, MonotonicClock clock)
    : unit_(std::move(unit)), timer_(std::move(clock))
{
    unit_->onFinish = [this](bool shown) { OnFinish(shown); };
    // The reward is only noted here. It is paid out through OnFinish, once the unit reports that
    // the video has ended.
    unit_->onReward = [this] { rewarded_ = true; };
    unit_->onClicked = [this] { handlers_.Notify(&IVideoHandler::OnClicked); };
    unit_->onStartLoading = [this]
    {
        timer_.Start();
        handlers_.Notify([](IVideoHandler* handler) { handler->OnStartLoading(kRewardedType); });
    };
    unit_->onLoaded = [this]
    {
        double seconds = 0.0;
        if (timer_.Stop(seconds))
            handlers_.Notify([seconds](IVideoHandler* handler) { handler->OnLoadTime(seconds); });
        // IsAvailable answers false during a show, so a load that completes then is not announced
        // as available.
        if (!showing_)
            handlers_.Notify([](IVideoHandler* handler) { handler->OnStatusChanged(true); });
    };
    unit_->onRevenueFormed = [this](const std::string& record, double revenue)
    { handlers_.Notify([&](IVideoHandler* handler) { handler->OnRevenueFormed(record, revenue); }); };
    unit_->onLoadStop = [this](const std::string& record)
    { handlers_.Notify([&](IVideoHandler* handler) { handler->OnLoadingStop(record); }); };
}

RewardedVideo::~RewardedVideo()
{
    unit_->onFinish = nullptr;
    unit_->onReward = nullptr;
    unit_->onClicked = nullptr;
    unit_->onStartLoading = nullptr;
    unit_->onLoaded = nullptr;
    unit_->onRevenueFormed = nullptr;
    unit_->onLoadStop = nullptr;
    // A request still open at destruction ends without a reward, even if the reward had already
    // been noted.
    if (std::function<void(bool)> pending = std::exchange(pending_, nullptr))
        pending(false);
}

void RewardedVideo::Show(std::string, std::function<void(bool)> completion)
{
    // A reward noted for an earlier request must not count for this one.
    rewarded_ = false;
    showing_ = true;
    // The replaced request is answered with false, after the new one is stored and before the unit
    // shows.
    std::function<void(bool)> replaced = std::exchange(pending_, std::move(completion));
    if (replaced)
        replaced(false);
    unit_->show();
}

void RewardedVideo::OnFinish(bool shown)
{
    // A reward needs both signals. A reward followed by a shown finish gives true; a shown finish
    // alone gives false; a finish that was not shown gives false even after a reward.
    const bool rewarded = rewarded_ && shown;
    if (shown)
        handlers_.Notify([rewarded](IVideoHandler* handler) { handler->OnPresented(rewarded); });
    // The result is already held in the local, so the state can be reset before the completion
    // runs, and a Show from inside the completion starts clean.
    rewarded_ = false;
    showing_ = false;
    if (std::function<void(bool)> pending = std::exchange(pending_, nullptr))
        pending(rewarded);
    // Asks the unit itself after the completion, so handlers learn of lost availability as it
    // stands at that point.
    if (!unit_->isAvailable())
        handlers_.Notify([](IVideoHandler* handler) { handler->OnStatusChanged(false); });
}

Context::Platform MakeContextPlatform(platform::ads::MainThreadPoster poster, float windowWidth,
                                      float windowHeight, bool tablet, MonotonicClock clock)
{
    Context::Platform platform;
    // The factories keep their own copies of the poster and clock, since they run after this
    // function has returned. The unit identifier is read from the bundle at each creation.
    platform.createInterstitial = [poster, clock](double cooldown) -> std::shared_ptr<IInterstitial>
    {
        return std::make_shared<Interstitial>(
            platform::ads::FullscreenUnit::create(platform::ads::AdFormat::Interstitial,
                                                  GetInterstitialUnitId(), cooldown, poster),
            clock);
    };
    platform.createRewardedVideo = [poster, clock](double cooldown) -> std::shared_ptr<IRewardedVideo>
    {
        return std::make_shared<RewardedVideo>(
            platform::ads::FullscreenUnit::create(platform::ads::AdFormat::Rewarded, GetRewardedVideoUnitId(),
                                                  cooldown, poster),
            clock);
    };
    platform.createBanner = [poster, windowWidth, windowHeight,
                             tablet](double cooldown) -> std::shared_ptr<IBanner>
    {
        return std::make_shared<Banner>(platform::ads::BannerUnit::create(GetBannerUnitId(), cooldown, poster,
                                                                          windowWidth, windowHeight, tablet));
    };
    platform.debugger = std::make_shared<AppLovinMediationDebugger>();
    return platform;
}

void AppLovinMediationDebugger::Show()
{
    kiln::log("ADS: the mediation debugger was opened; the stand-in client has none");
}

} // namespace Velmora::Ads::iOS
