#pragma once

#include <memory>

namespace platform::uikit
{
class CADisplayLink;
}

namespace kiln
{

// Owns the display link that drives the director: every `interval`-th display refresh, while the
// application is active, it runs one main-loop tick with the time since the previous tick. Becoming
// active resynchronises the clock so the first tick after it sees about one frame interval; resigning
// active stops the ticks. A view that may have lost its picture while the application is inactive
// (KLEAGLViewNeedsDisplayNotification) has one frame drawn at the next due refresh, with the director
// paused for it: the scene as it stands, no scheduler update, no game time. Main thread only.
class KLDirectorCaller
{
public:
    // Made on first use; destroy() stops the display link and deletes it.
    static KLDirectorCaller* sharedDirectorCaller();
    static void destroy();

    ~KLDirectorCaller();
    KLDirectorCaller(const KLDirectorCaller&) = delete;
    KLDirectorCaller& operator=(const KLDirectorCaller&) = delete;

    // Drops any display link and schedules a new one on the main run loop.
    void startMainLoop();
    void stopMainLoop();
    // Sets the interval to seconds x 60 refreshes (truncated; saturated, NaN 0) and starts a new
    // display link, also when none was running.
    void setAnimationInterval(double seconds);

    // The display link's callback.
    void doCaller(platform::uikit::CADisplayLink& link);
    // The previous tick's time becomes now minus one frame interval.
    void initLastDisplayTime();
    void appDidBecomeActive();
    void appDidBecomeInactive();
    // The next due refresh draws a frame, also while inactive.
    void viewNeedsDisplay() { _needsDisplay = true; }

    int getInterval() const { return _interval; }
    bool isAppActive() const { return _isAppActive; }
    double getLastDisplayTime() const { return _lastDisplayTime; }
    // The current display link; null when stopped.
    platform::uikit::CADisplayLink* getDisplayLink() const { return _displayLink.get(); }

private:
    KLDirectorCaller();
    // One main-loop tick with the director paused and a delta of 0.
    static void drawPaused();

    std::shared_ptr<platform::uikit::CADisplayLink> _displayLink;
    int _interval = 1;
    bool _isAppActive = false;
    bool _needsDisplay = false;
    double _lastDisplayTime = 0;
};

} // namespace kiln
