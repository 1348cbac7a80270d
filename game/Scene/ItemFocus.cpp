/*
 * Holds one pending request at a time; a take for the same location hands the item over and
 * empties the slot.
 */
#include "game/Scene/ItemFocus.h"

#include <utility>

namespace Velmora::Scene
{

void ItemFocus::Ask(Location location, std::string item)
{
    location_ = location;
    item_ = std::move(item);
}

std::string ItemFocus::Take(Location location)
{
    if (location_ != location)
        return {};
    location_.reset();
    return std::exchange(item_, std::string());
}

} // namespace Velmora::Scene
