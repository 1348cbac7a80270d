/*
 * Hand-driven fakes of the clock, the interstitial, the rewarded video and the banner for the ads
 * tests. They keep what they were asked, such as placements, show counts and handler lists, in
 * public fields that a test reads and sets directly. A show does not end by itself: its completion
 * waits in `pending` until the test calls Close on the interstitial or invokes the video's
 * completion.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/System/Time.h"
#include "game/Ads/IBanner.h"
#include "game/Ads/IInterstitial.h"
#include "game/Ads/IRewardedVideo.h"

namespace Velmora::Ads::Testing
{

class ManualTime : public QethGames::System::ITime
{
public:
    double ToSeconds(unsigned long long units) override { return static_cast<double>(units); }
    // Fractions are cut off, so 2.9 gives 2. Negative and NaN input gives 0, because casting
    // either to an unsigned type is undefined.
    unsigned long long FromSeconds(double seconds) override
    {
        return seconds > 0.0 ? static_cast<unsigned long long>(seconds) : 0;
    }
    double Now() override { return now; }
    double now = 1000.0;
};

// An interstitial whose shows wait until the test closes them.
class FakeInterstitial : public IInterstitial
{
public:
    bool IsAvailable() override { return available; }
    void SetLoadEnabled(bool enabled) override { loadEnabled.push_back(enabled); }
    void Show(std::function<void()> completion) override
    {
        ++shows;
        pending = std::move(completion);
    }
    double GetLoadTime() override { return 2.5; }
    void AddHandler(IInterstitialHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(IInterstitialHandler* handler) override { std::erase(handlers, handler); }
    void Close()
    {
        auto completion = std::move(pending);
        // A moved-from std::function has an unspecified value, so it is emptied here. Doing this
        // before the calls below lets a completion that shows again keep its new `pending`.
        pending = nullptr;
        // The loop runs over a copy, so a handler may remove itself while it is told. Handlers
        // hear of the end before the completion does.
        for (IInterstitialHandler* handler : std::vector(handlers))
            handler->OnFinish();
        if (completion)
            completion();
    }
    bool available = true;
    int shows = 0;
    std::vector<bool> loadEnabled;
    std::function<void()> pending;
    std::vector<IInterstitialHandler*> handlers;
};

class FakeRewardedVideo : public IRewardedVideo
{
public:
    bool IsAvailable() override { return available; }
    void Show(std::string placement, std::function<void(bool)> completion) override
    {
        placements.push_back(std::move(placement));
        pending = std::move(completion);
    }
    void SetLoadEnabled(bool enabled) override { loadEnabled.push_back(enabled); }
    void AddHandler(IVideoHandler*) override {}
    void RemoveHandler(IVideoHandler*) override {}
    bool available = false;
    std::vector<std::string> placements;
    std::vector<bool> loadEnabled;
    std::function<void(bool)> pending;
};

class FakeBanner : public IBanner
{
public:
    float GetHeightInPoints() override { return 50.0f; }
    int GetLocation() override { return location; }
    void SetLocation(int code) override { location = code; }
    bool IsVisible() override { return visible; }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool IsTablet() override { return false; }
    void AddHandler(IBannerHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(IBannerHandler* handler) override { std::erase(handlers, handler); }
    bool visible = false;
    int location = 1;
    std::vector<IBannerHandler*> handlers;
};

} // namespace Velmora::Ads::Testing
