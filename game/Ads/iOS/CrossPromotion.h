#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Velmora::Ads::iOS
{

// Runs a task on the main thread after the caller has returned.
using MainQueue = std::function<void(std::function<void()>)>;
// Opens a URL through the engine application.
using URLOpener = std::function<bool(const std::string&)>;

// Records a cross-promotion of the configured application ("CrosPromoAppId", "CrosPromoCompaign") with the
// attribution client (an app id that is not all digits counts as none) and opens the store link it answers,
// on the main queue. Only http and https links are opened; the link is never logged.
void OpenCrossPromotion(MainQueue mainQueue, URLOpener open);

// The attribution client's answer: hands the link's text to the main queue.
void OpenStoreLink(const std::optional<std::string>& link, const MainQueue& mainQueue, URLOpener open);

// The configured application id when it is all digits; nothing for an empty or any other text.
std::optional<std::string> AppIdentifier(const std::string& configured);

// True for an http or https URL (scheme compared without case).
bool IsWebLink(const std::string& link);

} // namespace Velmora::Ads::iOS
