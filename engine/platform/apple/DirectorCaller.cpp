// The display link's driver of the director's main loop.

#include "engine/platform/apple/DirectorCaller.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/base/Director.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/ApplicationNotifications.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/EAGLView.h"

namespace kiln
{

namespace
{

KLDirectorCaller*& sharedCaller()
{
    static KLDirectorCaller* caller = nullptr;
    return caller;
}

int refreshesPerFrame(double seconds)
{
    const double refreshes = seconds * platform::uikit::RunLoop::kRefreshRate;
    if (std::isnan(refreshes))
        return 0;
    if (refreshes >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (refreshes <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(refreshes);
}

} // namespace

KLDirectorCaller* KLDirectorCaller::sharedDirectorCaller()
{
    if (sharedCaller() == nullptr)
        sharedCaller() = new KLDirectorCaller();
    return sharedCaller();
}

void KLDirectorCaller::destroy()
{
    KLDirectorCaller* caller = sharedCaller();
    if (caller == nullptr)
        return;
    caller->stopMainLoop();
    sharedCaller() = nullptr;
    delete caller;
}

KLDirectorCaller::KLDirectorCaller()
{
    using namespace platform;
    _isAppActive = uikit::applicationState() == uikit::UIApplicationState::Active;
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.addObserver(this, std::string(uikit::UIApplicationDidBecomeActiveNotification),
                       [this] { appDidBecomeActive(); });
    center.addObserver(this, std::string(uikit::UIApplicationWillResignActiveNotification),
                       [this] { appDidBecomeInactive(); });
    center.addObserver(this, std::string(uikit::KLEAGLViewNeedsDisplayNotification),
                       [this] { viewNeedsDisplay(); });
    _interval = 1;
    // Without a time before the first tick, its delta would be the whole host time.
    initLastDisplayTime();
}

KLDirectorCaller::~KLDirectorCaller()
{
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(this);
    stopMainLoop();
}

void KLDirectorCaller::startMainLoop()
{
    stopMainLoop();
    _displayLink = platform::uikit::CADisplayLink::displayLinkWithTarget(
        [this](platform::uikit::CADisplayLink& link) { doCaller(link); });
    _displayLink->setFrameInterval(_interval);
    _displayLink->addToRunLoop(platform::uikit::RunLoop::current());
}

void KLDirectorCaller::stopMainLoop()
{
    if (_displayLink)
        _displayLink->invalidate();
    _displayLink.reset();
}

void KLDirectorCaller::setAnimationInterval(double seconds)
{
    stopMainLoop();
    _interval = refreshesPerFrame(seconds);
    startMainLoop();
}

void KLDirectorCaller::doCaller(platform::uikit::CADisplayLink& link)
{
    const bool needsDisplay = std::exchange(_needsDisplay, false);
    if (!_isAppActive)
    {
        if (needsDisplay)
            drawPaused();
        return;
    }
    Director* director = Director::getInstance();
    const double delta = link.timestamp() - _lastDisplayTime;
    _lastDisplayTime = link.timestamp();
    // The tick may purge the director and, through the view's end, destroy this caller: touch nothing
    // after it.
    director->mainLoop(static_cast<float>(delta));
}

void KLDirectorCaller::drawPaused()
{
    Director* director = Director::getInstance();
    const bool paused = director->isPaused();
    director->pause();
    // As doCaller's tick, it may purge the director and destroy this caller: only locals after it.
    director->mainLoop(0.0f);
    // Resuming makes the next tick's delta 0 too: the time the application was inactive is not replayed.
    if (!paused && Director::hasInstance())
        Director::getInstance()->resume();
}

void KLDirectorCaller::initLastDisplayTime()
{
    _lastDisplayTime = platform::uikit::hostTimeSeconds() -
                       static_cast<double>(_interval) / platform::uikit::RunLoop::kRefreshRate;
}

void KLDirectorCaller::appDidBecomeActive()
{
    initLastDisplayTime();
    _isAppActive = true;
}

void KLDirectorCaller::appDidBecomeInactive()
{
    _isAppActive = false;
}

} // namespace kiln
