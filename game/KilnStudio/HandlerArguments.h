#pragma once

#include <string_view>

namespace Velmora::KilnStudio
{

// The integer a handler argument starts with: optional leading white space, an optional sign and decimal
// digits, read up to the first other character. 0 when the text has no digits there; values beyond the
// 32-bit range saturate at its bounds.
int ParseIntArgument(std::string_view argument);

} // namespace Velmora::KilnStudio
