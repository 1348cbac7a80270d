#pragma once

#include <string_view>

// Names of the application life-cycle notifications, posted on the default notification centre
// (platform/foundation) by the application shell: going to the background, coming back, and memory
// warnings.
namespace platform::uikit
{

inline constexpr std::string_view UIApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr std::string_view UIApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr std::string_view UIApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";

// Posts the notification on the default centre.
void postApplicationDidEnterBackground();
void postApplicationWillEnterForeground();
void postApplicationDidReceiveMemoryWarning();

} // namespace platform::uikit
