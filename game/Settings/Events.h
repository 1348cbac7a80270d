#pragma once

#include <string_view>
#include <vector>

namespace Velmora::Settings
{

// The rows of the random events, in three kinds.
class Events
{
public:
    struct SimpleEvent
    {
        std::string_view Name;
        double Weight = 0.0;
        double Amount = 0.0;
        int Kind = 0;
        int First = 0;
        int Second = 0;
    };

    struct ListEvent
    {
        std::string_view Name;
        double Weight = 0.0;
        double Amount = 0.0;
        std::vector<long long> Values;
    };

    struct RangedEvent
    {
        std::string_view Name;
        double Weight = 0.0;
        double Amount = 0.0;
        long long Value = 0;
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
