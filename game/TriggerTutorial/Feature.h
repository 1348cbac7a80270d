#pragma once

#include <string_view>

namespace Velmora::TriggerTutorial
{

// The name a missing required service of the tutorial is reported under (MissingService).
inline constexpr std::string_view kFeature = "TriggerTutorial";

} // namespace Velmora::TriggerTutorial
