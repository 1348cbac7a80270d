#pragma once

#include <string>

namespace Velmora
{
// The application's version text: "CFBundleShortVersionString (CFBundleVersion)" of the information
// dictionary, as "1.4.2 (57)"; a missing value reads as empty.
std::string GetBundleVersion();
} // namespace Velmora
