#pragma once

// The engine's values as the outside clients take them.

#include <optional>

#include "engine/base/Value.h"
#include "platform/analytics/Clients.h"

namespace Velmora::Statistics::iOS
{

// A 32-bit signed integer, float, double, bool or string; nothing for every other kind (unsigned and
// 64-bit integers, containers, the empty value).
std::optional<platform::analytics::Object> MakeObject(const kiln::Value& value);
// Every entry whose value converts; nothing for an empty map, an empty dictionary when none converts.
std::optional<platform::analytics::Dictionary> MakeDictionary(const kiln::ValueMap& map);
// The top-level members of a JSON object text that convert (numbers, booleans, strings); nothing when
// the text is not a JSON object.
std::optional<platform::analytics::Dictionary> MakeDictionaryFromJson(const std::string& json);

} // namespace Velmora::Statistics::iOS
