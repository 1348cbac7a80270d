/*
 * Fills an event table from one shared set of lists, empty by default, and counts its rows across
 * the three kinds.
 */
#include "game/Settings/Events.h"

#include <limits>

namespace Velmora::Settings
{

const Events::Lists& Events::BuiltInLists()
{
    static const Lists lists;
    return lists;
}

Events::Events() : Events(BuiltInLists()) {}

Events::Events(const Lists& lists) : Simple(lists.Simple), List(lists.List), Ranged(lists.Ranged) {}

int Events::GetCount() const
{
    // Adds in size_t and clamps, so an oversized total gives the largest int and not a negative
    // number.
    const std::size_t count = Simple.size() + List.size() + Ranged.size();
    return count > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                             : static_cast<int>(count);
}

} // namespace Velmora::Settings
