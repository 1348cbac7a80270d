#pragma once

#include "game/Quantities/Coins.h"
#include "game/Quantities/Property.h"
#include "game/Settings/MiniGame.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Settings
{

// The achievement rows, by the progress source they make.
class Achievements
{
public:
    struct ItemRow
    {
        std::string_view Name;
        long long Target = 0;
        std::string_view Item;
    };

    struct ParameterRow
    {
        std::string_view Name;
        long long Target = 0;
        PropertyCategory Category = PropertyCategory::Marital;
        int First = 0;
        int Second = 0;
    };

    struct CoinsRow
    {
        std::string Name;
        long long Target = 0;
        Coins Amount;
    };

    struct MiniGameRow
    {
        std::string Name;
        long long Target = 0;
        Coins Amount;
    };

    struct MiniGameList
    {
        MiniGame Game = MiniGame::Casino;
        std::vector<MiniGameRow> Rows;
    };

    // The game's built-in lists (all empty).
    struct Lists
    {
        std::vector<ItemRow> Items;
        std::vector<ParameterRow> Parameters;
        std::vector<CoinsRow> Coins;
        std::vector<MiniGameRow> MiniGameTemplate;
    };
    static const Lists& BuiltInLists();

    // An empty table.
    Achievements();
    // Bit n of the mask enables mini-game n; bits above 5 are ignored.
    explicit Achievements(unsigned int miniGameMask);
    Achievements(const Lists& lists, unsigned int miniGameMask);

    // Rows of every list together.
    int GetCount() const;

    std::vector<ItemRow> Items;
    std::vector<ParameterRow> Parameters;
    std::vector<CoinsRow> CoinsRows;
    // All six mini-games, in enumeration order.
    std::array<MiniGameList, kMiniGameCount> MiniGames;
};

} // namespace Velmora::Settings
