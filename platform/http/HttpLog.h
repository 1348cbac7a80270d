#pragma once

#include <string>

namespace platform::http
{
// Internal to the layer: one line to the log handler (see setLogHandler). Any thread.
void httpLog(const std::string& line);
} // namespace platform::http
