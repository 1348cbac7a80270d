#pragma once

#include <functional>
#include <string>
#include <string_view>

// Opening URLs. By default a URL goes to the desktop's opener ("xdg-open"), started directly with the URL
// as its one argument: never through a shell; its exit status tells whether it opened the URL. Tests and
// embedders install their own opener.
namespace platform::uikit
{

using URLOpener = std::function<bool(const std::string& url)>;
// Whether the URL was opened: true once the opener handed it on, false when it could not.
using OpenCompletion = std::function<void(bool opened)>;

// A scheme ("https:", "itms-apps:") and no spaces or control characters; anything else is refused.
bool isOpenableURL(std::string_view url);

// Hands the URL to the opener without waiting for it; false when it is refused or the opener could not be
// started. The completion (when set) gets the outcome exactly once: false at once with a false return; from
// the desktop's opener when it exits (true only for status 0), on a thread of its own; from an installed
// opener its answer, at once.
bool openURL(const std::string& url, OpenCompletion completion = nullptr);

// Replaces the opener (null: back to the desktop's).
void setURLOpener(URLOpener opener);

} // namespace platform::uikit
