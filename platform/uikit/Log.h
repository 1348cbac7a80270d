#pragma once

#include <functional>
#include <string>
#include <string_view>

// Where the layer's few messages go: standard error until the embedder installs a handler.
namespace platform::uikit
{

using LogHandler = std::function<void(std::string_view line)>;
void setLogHandler(LogHandler handler);
void uikitLog(const std::string& line);

} // namespace platform::uikit
