#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "base/NameTable.h"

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

inline constexpr NameTable<MiniGame, kMiniGameCount> kMiniGameNames{{{
    {MiniGame::Casino, "Casino"},
    {MiniGame::StockMarket, "StockMarket"},
    {MiniGame::Slots, "Slots"},
    {MiniGame::SpinWheel, "SpinWheel"},
    {MiniGame::FindGirl, "FindGirl"},
    {MiniGame::Rurirode, "Rurirode"},
}}};

// The mini-game's name; empty for a value outside the enumeration.
inline constexpr std::string_view ToString(MiniGame game)
{
    return kMiniGameNames.Name(game);
}

// The mini-game whose name equals the text exactly, or nothing.
inline constexpr std::optional<MiniGame> ToMiniGame(std::string_view name)
{
    return kMiniGameNames.Find(name);
}

} // namespace Velmora
