#include "platform/uikit/ApplicationNotifications.h"

#include "platform/foundation/NotificationCenter.h"

#include <atomic>

namespace platform::uikit
{

namespace
{
std::atomic<UIApplicationState> s_state{UIApplicationState::Active};
}

UIApplicationState applicationState()
{
    return s_state.load();
}

void setApplicationState(UIApplicationState state)
{
    s_state.store(state);
}

void postApplicationDidEnterBackground()
{
    foundation::NotificationCenter::defaultCenter().postNotification(
        UIApplicationDidEnterBackgroundNotification);
}

void postApplicationWillEnterForeground()
{
    foundation::NotificationCenter::defaultCenter().postNotification(
        UIApplicationWillEnterForegroundNotification);
}

void postApplicationDidReceiveMemoryWarning()
{
    foundation::NotificationCenter::defaultCenter().postNotification(
        UIApplicationDidReceiveMemoryWarningNotification);
}

void postApplicationDidBecomeActive()
{
    setApplicationState(UIApplicationState::Active);
    foundation::NotificationCenter::defaultCenter().postNotification(
        UIApplicationDidBecomeActiveNotification);
}

void postApplicationWillResignActive()
{
    foundation::NotificationCenter::defaultCenter().postNotification(
        UIApplicationWillResignActiveNotification);
    setApplicationState(UIApplicationState::Inactive);
}

} // namespace platform::uikit
