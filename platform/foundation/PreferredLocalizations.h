#pragma once

#include <string>
#include <vector>

namespace platform::foundation
{

// The localizations to use among those the application offers, most suitable first, for a list of
// preferred languages ("ru-RU", "en"): the first preference that one of the offered codes matches
// decides, an exact tag before its language alone ("pt-BR" before "pt"). Case and "_"/"-" are ignored.
// Empty when no preference matches.
std::vector<std::string> preferredLocalizations(const std::vector<std::string>& offered,
                                                const std::vector<std::string>& preferences);

} // namespace platform::foundation
