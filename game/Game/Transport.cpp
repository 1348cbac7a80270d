/*
 * Searches the list from the front by exact string match; Add appends and Remove closes the gap,
 * so the remaining identifiers keep their order.
 */
#include "game/Game/Transport.h"

#include <algorithm>

namespace Velmora::Game
{

bool Transport::Contains(std::string id) const
{
    return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

void Transport::Add(std::string id)
{
    if (!Contains(id))
        ids_.push_back(std::move(id));
}

void Transport::Remove(std::string id)
{
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    if (found != ids_.end())
        ids_.erase(found);
}

} // namespace Velmora::Game
