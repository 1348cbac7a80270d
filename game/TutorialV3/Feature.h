#pragma once

#include <string_view>

namespace Velmora::TutorialV3
{

// The name a missing required service of the tutorial is reported under (MissingService).
inline constexpr std::string_view kFeature = "TutorialV3";

} // namespace Velmora::TutorialV3
