#pragma once

#include <functional>
#include <string_view>

// Opening a URL with the system: the desktop's URL handler ("xdg-open"), started directly with the URL
// as its only argument, never through a shell. The caller decides which URLs may be opened.
namespace platform::uikit
{

// False when the handler cannot be started.
bool openURL(std::string_view url);

// Replaces what openURL does (tests record instead of starting a program); null restores the handler.
using URLOpener = std::function<bool(std::string_view url)>;
void setURLOpener(URLOpener opener);

} // namespace platform::uikit
