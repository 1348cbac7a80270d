/*
 * Keeps month counts per key in an ordered map: construction raises negative counts to 0, and each
 * later addition ends by notifying the handlers.
 */
#include "game/Game/Experience.h"

#include "game/Quantities/Coins.h"

#include <algorithm>

namespace Velmora::Game
{

Experience::Experience(const std::vector<std::pair<std::string, int>>& entries)
{
    for (const auto& [key, months] : entries)
        months_.emplace(key, std::max(months, 0));
}

Experience::Experience(const std::map<std::string, int>& entries)
{
    for (const auto& [key, months] : entries)
        months_.emplace(key, std::max(months, 0));
}

int Experience::Get(const std::string& key) const
{
    const auto found = months_.find(key);
    return found == months_.end() ? 0 : found->second;
}

void Experience::Add(const std::string& key, int months)
{
    const auto [position, inserted] = months_.try_emplace(key, months);
    // try_emplace leaves an existing entry untouched, so its months are added here: a key at 5
    // given 3 becomes 8.
    if (!inserted)
        position->second = SaturatingAdd(position->second, months);
    handlers_.Notify(&IExperienceHandler::OnExperienceChanged);
}

} // namespace Velmora::Game
