#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "base/HandlerList.h"
#include "game/Ads/Context.h"
#include "game/Ads/IBanner.h"
#include "game/Ads/IInterstitial.h"
#include "game/Ads/IRewardPerformer.h"
#include "game/Ads/IRewardedVideo.h"
#include "platform/ads/Units.h"

namespace Velmora::Ads::iOS
{

// The unit identifiers of the bundle configuration; empty when missing. Never logged.
std::string GetBannerUnitId();
std::string GetInterstitialUnitId();
std::string GetRewardedVideoUnitId();

// Seconds on a monotonic clock, for load times.
using MonotonicClock = std::function<double()>;
MonotonicClock SteadyClock();

// Load timing shared by the two full-screen units: from the first start of loading after the last
// completed load to the next completed load.
class LoadTimer
{
public:
    explicit LoadTimer(MonotonicClock clock) : clock_(std::move(clock)) {}
    void Start();
    // The seconds of a running timer, which stops; none when it was not running.
    bool Stop(double& seconds);
    double GetLast() const { return last_; }

private:
    MonotonicClock clock_;
    double start_ = 0.0;
    bool running_ = false;
    double last_ = 0.0;
};

class Banner : public IBanner
{
public:
    explicit Banner(std::shared_ptr<platform::ads::BannerUnit> unit);
    ~Banner() override;

    float GetHeightInPoints() override { return unit_->heightInPoints(); }
    int GetLocation() override { return unit_->location(); }
    void SetLocation(int location) override { unit_->setLocation(location); }
    bool IsVisible() override { return unit_->isVisible(); }
    void Show() override { unit_->show(); }
    void Hide() override { unit_->hide(); }
    bool IsTablet() override { return unit_->isTablet(); }
    void AddHandler(IBannerHandler* handler) override { handlers_.Add(handler); }
    void RemoveHandler(IBannerHandler* handler) override { handlers_.Remove(handler); }

    const std::shared_ptr<platform::ads::BannerUnit>& GetUnit() const { return unit_; }

private:
    std::shared_ptr<platform::ads::BannerUnit> unit_;
    HandlerList<IBannerHandler> handlers_;
};

// Every request completes exactly once: a request replaced by a later Show, or still pending when the
// unit goes, completes as not shown.
class Interstitial : public IInterstitial
{
public:
    Interstitial(std::shared_ptr<platform::ads::FullscreenUnit> unit, MonotonicClock clock);
    ~Interstitial() override;

    bool IsAvailable() override { return !showing_ && unit_->isAvailable(); }
    void SetLoadEnabled(bool enabled) override { unit_->setLoadEnable(enabled); }
    void Show(std::function<void()> completion) override;
    double GetLoadTime() override { return timer_.GetLast(); }
    void AddHandler(IInterstitialHandler* handler) override { handlers_.Add(handler); }
    void RemoveHandler(IInterstitialHandler* handler) override { handlers_.Remove(handler); }

    const std::shared_ptr<platform::ads::FullscreenUnit>& GetUnit() const { return unit_; }

private:
    void OnFinish(bool shown);

    std::shared_ptr<platform::ads::FullscreenUnit> unit_;
    HandlerList<IInterstitialHandler> handlers_;
    std::function<void()> pending_;
    bool showing_ = false;
    LoadTimer timer_;
};

class RewardedVideo : public IRewardedVideo
{
public:
    RewardedVideo(std::shared_ptr<platform::ads::FullscreenUnit> unit, MonotonicClock clock);
    ~RewardedVideo() override;

    bool IsAvailable() override { return !showing_ && unit_->isAvailable(); }
    void Show(std::string placement, std::function<void(bool)> completion) override;
    double GetLoadTime() override { return timer_.GetLast(); }
    void SetLoadEnabled(bool enabled) override { unit_->setLoadEnable(enabled); }
    void AddHandler(IVideoHandler* handler) override { handlers_.Add(handler); }
    void RemoveHandler(IVideoHandler* handler) override { handlers_.Remove(handler); }

    const std::shared_ptr<platform::ads::FullscreenUnit>& GetUnit() const { return unit_; }

private:
    void OnFinish(bool shown);

    std::shared_ptr<platform::ads::FullscreenUnit> unit_;
    HandlerList<IVideoHandler> handlers_;
    std::function<void(bool)> pending_;
    bool rewarded_ = false;
    bool showing_ = false;
    LoadTimer timer_;
};

// Logs that the client's debugger was asked for; the stand-in client has no debugger screen.
class AppLovinMediationDebugger : public IMediationDebugger
{
public:
    void Show() override;
};

// The ad policy's platform over the client's units with the configured unit identifiers: callbacks and
// retries go through the poster; the banner spans the window's width.
Context::Platform MakeContextPlatform(platform::ads::MainThreadPoster poster, float windowWidth,
                                      float windowHeight, bool tablet, MonotonicClock clock = SteadyClock());

} // namespace Velmora::Ads::iOS
