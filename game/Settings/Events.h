#pragma once

#include "game/Quantities/Level.h"

#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Settings
{

// The rows of the random events, in three kinds.
class Events
{
public:
    // An inventory event: Kind is the inventory category, First and Second the level bounds.
    struct SimpleEvent
    {
        std::string_view Name;
        double Weight = 0.0;
        double Amount = 0.0;
        int Kind = 0;
        int First = 0;
        int Second = 0;
    };

    // An education event: the education ids, any of which in progress lets it happen.
    struct ListEvent
    {
        std::string_view Name;
        double Weight = 0.0;
        double Amount = 0.0;
        std::vector<std::string> Values;
    };

    // A job event: the job level and the happiness bounds.
    struct RangedEvent
    {
        std::string_view Name;
        double Weight = 0.0;
        double Amount = 0.0;
        Level Value;
        double From = 0.0;
        double To = 0.0;
    };

    // The game's built-in lists (all empty).
    struct Lists
    {
        std::vector<SimpleEvent> Simple;
        std::vector<ListEvent> List;
        std::vector<RangedEvent> Ranged;
    };
    static const Lists& BuiltInLists();

    // Copies the built-in lists.
    Events();
    explicit Events(const Lists& lists);

    // Rows of the three lists together.
    int GetCount() const;

    std::vector<SimpleEvent> Simple;
    std::vector<ListEvent> List;
    std::vector<RangedEvent> Ranged;
};

} // namespace Velmora::Settings
