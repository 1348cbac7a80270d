#pragma once

#include <string_view>

// Names of the application life-cycle notifications, posted on the default notification centre
// (platform/foundation) by the application shell: going to the background, coming back, becoming active
// or resigning it, and memory warnings; and the application's state.
namespace platform::uikit
{

inline constexpr std::string_view UIApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr std::string_view UIApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr std::string_view UIApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
inline constexpr std::string_view UIApplicationDidBecomeActiveNotification =
    "UIApplicationDidBecomeActiveNotification";
inline constexpr std::string_view UIApplicationWillResignActiveNotification =
    "UIApplicationWillResignActiveNotification";

// UIApplication applicationState; active at start.
enum class UIApplicationState : int
{
    Active = 0,
    Inactive = 1,
    Background = 2,
};
UIApplicationState applicationState();
void setApplicationState(UIApplicationState state);

// Posts the notification on the default centre.
void postApplicationDidEnterBackground();
void postApplicationWillEnterForeground();
void postApplicationDidReceiveMemoryWarning();
// The state becomes active, then the notification is posted.
void postApplicationDidBecomeActive();
// The notification is posted while the application is still active, then the state becomes inactive.
void postApplicationWillResignActive();

} // namespace platform::uikit
