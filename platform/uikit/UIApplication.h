#pragma once

#include <functional>
#include <string>
#include <string_view>

// Opening URLs. By default a URL goes to the desktop's opener ("xdg-open"), started directly with the URL
// as its one argument: never through a shell. Tests and embedders install their own opener.
namespace platform::uikit
{

using URLOpener = std::function<bool(const std::string& url)>;

// A scheme ("https:", "itms-apps:") and no spaces or control characters; anything else is refused.
bool isOpenableURL(std::string_view url);

// Hands the URL to the opener; false when it is refused or the opener could not be started (the
// opening itself is asynchronous and reports nothing back).
bool openURL(const std::string& url);

// Replaces the opener (null: back to the desktop's).
void setURLOpener(URLOpener opener);

} // namespace platform::uikit
