#include "platform/uikit/ApplicationNotifications.h"

#include "platform/foundation/NotificationCenter.h"

namespace platform::uikit
{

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

} // namespace platform::uikit
