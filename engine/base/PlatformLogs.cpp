/*
 * Gives both platform layers a handler without state of its own, so a repeated call installs the
 * same forwarding again.
 */
#include "engine/base/PlatformLogs.h"

#include <string_view>

#include "engine/base/Log.h"
#include "platform/metal/Metal.h"
#include "platform/uikit/Log.h"

namespace kiln
{

void connectPlatformLogs()
{
    platform::metal::setLogHandler([](std::string_view line) { log(LogLevel::warning, line); });
    platform::uikit::setLogHandler([](std::string_view line) { log(LogLevel::warning, line); });
}

} // namespace kiln
