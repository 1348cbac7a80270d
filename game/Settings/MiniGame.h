#pragma once

#include <array>
#include <string_view>

namespace Velmora
{

// The mini-games, in their fixed order; bit n of a mini-game mask selects value n.
enum class MiniGame : int
{
    Casino = 0,
    StockMarket = 1,
    Slots = 2,
    SpinWheel = 3,
    FindGirl = 4,
    Rurirode = 5,
};

inline constexpr int kMiniGameCount = 6;

inline constexpr std::array<std::string_view, kMiniGameCount> kMiniGameNames{
    "Casino", "StockMarket", "Slots", "SpinWheel", "FindGirl", "Rurirode"};

// The mini-game's name; empty for a value outside the enumeration.
inline constexpr std::string_view ToString(MiniGame game)
{
    const int index = static_cast<int>(game);
    return index >= 0 && index < kMiniGameCount ? kMiniGameNames[static_cast<std::size_t>(index)]
                                                : std::string_view{};
}

} // namespace Velmora
