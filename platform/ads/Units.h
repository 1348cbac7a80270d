#pragma once

// The advertising client's ad units: a banner, an interstitial and a rewarded video with the calls and
// callbacks the game's bridge uses. The stand-in client answers every load and show after the delays
// of the unit's script, through the main-thread poster. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AppLovinHelper.h"

namespace platform::ads
{

// What the stand-in client does for a unit's loads and displays; tests change it between calls.
struct AdScript
{
    float loadLatency = 0.5f;
    // Without fill a load fails with the error below.
    bool fill = true;
    long errorCode = 204;
    std::string errorMessage = "No Fill";
    // A display that fails reports its end as not shown.
    bool displays = true;
    // Rewarded: the viewer watches to the end and earns the reward; false closes it early.
    bool rewards = true;
    // The client reports the impression's revenue.
    bool revenueReport = true;
    double revenue = 0.01;
    float showDuration = 0.5f;
    std::string networkName = "Stand-in Network";
    std::string waterfallName = "Default Waterfall";
    double waterfallLatency = 0.25;
    std::string countryCode = "US";
    std::string placement;
};

enum class AdFormat
{
    Interstitial,
    Rewarded,
};

// "INTERSTITIAL" or "REWARDED".
const char* formatName(AdFormat format);

// The load record: a JSON object; loaded with "isSuccess" 1 and the waterfall, network and unit, failed
// with "isSuccess" 0 and "Reason" "Code:<code> Message:<message>".
std::string loadRecord(bool loaded, AdFormat format, const std::string& unitId, const AdScript& script);
// The revenue record of one impression.
std::string revenueRecord(AdFormat format, const std::string& unitId, const AdScript& script);

// The stand-in's full-screen card over the game while a display runs: called with the format, the
// display's length in seconds and a skip callback that closes the display early (a rewarded video
// skipped earns nothing). Returns the dismissal that the unit calls once the display ends, however it
// ends. Without a presenter a display ends after its length unseen.
using DisplayPresenter =
    std::function<std::function<void()>(AdFormat format, float seconds, std::function<void()> skip)>;
void setDisplayPresenter(DisplayPresenter presenter);

// An interstitial or rewarded unit. Loading starts once both the client has started and the game
// allows it; a failed load retries after the reload cooldown; every end of a display loads again.
class FullscreenUnit : public std::enable_shared_from_this<FullscreenUnit>
{
public:
    static std::shared_ptr<FullscreenUnit> create(AdFormat format, std::string unitId,
                                                  double reloadAttemptCooldown, MainThreadPoster poster);
    ~FullscreenUnit();
    FullscreenUnit(const FullscreenUnit&) = delete;
    FullscreenUnit& operator=(const FullscreenUnit&) = delete;

    void setLoadEnable(bool enabled);
    bool isAvailable() const { return ready_; }
    void show();
    void load();

    AdScript& script() { return script_; }
    const std::string& unitId() const { return unitId_; }
    int loadCount() const { return loads_; }

    std::function<void()> onClicked;
    std::function<void(bool)> onFinish;
    std::function<void()> onLoaded;
    std::function<void()> onStartLoading;
    std::function<void(const std::string&, double)> onRevenueFormed;
    std::function<void(const std::string&)> onLoadStop;
    // Rewarded only.
    std::function<void()> onReward;

    // The client's callbacks, for the stand-in and tests.
    void adLoaded();
    void adLoadFailed();
    void adClicked();
    void adHidden();
    void adDisplayFailed();
    void revenuePaid();
    void userRewarded();
    // The viewer closes the running display before its end.
    void skip();

private:
    FullscreenUnit(AdFormat format, std::string unitId, double reloadAttemptCooldown,
                   MainThreadPoster poster);
    void sdkInitialized();
    void scheduleRetry();
    void endDisplay(bool shown);
    // The end of display `display`, unless that display has already ended.
    void displayEnded(unsigned display, bool rewarded);

    AdFormat format_;
    std::string unitId_;
    double reloadAttemptCooldown_;
    MainThreadPoster poster_;
    AdScript script_;
    bool adObject_ = false;
    bool loadEnabled_ = false;
    bool loading_ = false;
    bool ready_ = false;
    bool showing_ = false;
    int loads_ = 0;
    // Counts displays, so that the posted end of one that was skipped is dropped.
    unsigned display_ = 0;
    std::function<void()> dismiss_;
    // The revenue record of the running rewarded display; empty until the client reports one.
    std::string revenueJson_;
    double revenue_ = 0.0;
};

// The stand-in's strip where a banner is visible: called with the visibility and the frame (points, from
// the window's top left) on every change.
using BannerPresenter = std::function<void(bool visible, float x, float y, float width, float height)>;
void setBannerPresenter(BannerPresenter presenter);

// The banner: a strip across the top or the bottom of the window, shown once it has both a show request
// and a loaded ad.
class BannerUnit : public std::enable_shared_from_this<BannerUnit>
{
public:
    struct Frame
    {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    // The window's size in points; safe-area insets are 0 on this platform.
    static std::shared_ptr<BannerUnit> create(std::string unitId, double reloadAttemptCooldown,
                                              MainThreadPoster poster, float windowWidth, float windowHeight,
                                              bool tablet);
    ~BannerUnit();
    BannerUnit(const BannerUnit&) = delete;
    BannerUnit& operator=(const BannerUnit&) = delete;

    void show();
    void hide();
    void load();
    float heightInPoints() const { return tablet_ ? 90.0f : 50.0f; }
    bool isVisible() const { return visible_; }
    bool isTablet() const { return tablet_; }
    bool isAvailable() const { return available_; }
    int location() const { return location_; }
    // 0 at the top, any other code at the bottom.
    void setLocation(int location);
    const Frame& frame() const { return frame_; }

    AdScript& script() { return script_; }
    int loadCount() const { return loads_; }

    std::function<void(bool)> onChangeVisibility;
    std::function<void()> onClick;

    void adLoaded();
    void adLoadFailed();
    void adClicked();

private:
    BannerUnit(std::string unitId, double reloadAttemptCooldown, MainThreadPoster poster, float windowWidth,
               float windowHeight, bool tablet);
    void updateVisibility(bool visible);

    std::string unitId_;
    double reloadAttemptCooldown_;
    MainThreadPoster poster_;
    AdScript script_;
    float windowHeight_;
    bool tablet_;
    bool requested_ = false;
    bool available_ = false;
    bool visible_ = false;
    bool loading_ = false;
    int location_ = 0;
    int loads_ = 0;
    Frame frame_;
};

} // namespace platform::ads
