#pragma once

#include <string>

namespace platform::metal
{

// Internal to the layer: one line to the log handler (see setLogHandler).
void layerLog(const std::string& line);

} // namespace platform::metal
