#pragma once

#include <compare>

namespace Velmora
{

// Two integers compared lexicographically: the first decides, the second breaks ties.
struct Level
{
    int first = 0;
    int second = 0;

    friend constexpr bool operator==(const Level&, const Level&) = default;
    friend constexpr auto operator<=>(const Level&, const Level&) = default;
};

} // namespace Velmora
