/*
 * Builds the achievement tables by copying the given lists and stamping the mini-game template out
 * once per enabled game.
 */
#include "game/Settings/Achievements.h"

#include <limits>

namespace Velmora::Settings
{

const Achievements::Lists& Achievements::BuiltInLists()
{
    // Made on the first call and kept until exit, so the reference stays valid.
    static const Lists lists;
    return lists;
}

Achievements::Achievements() : Achievements(BuiltInLists(), 0U) {}

Achievements::Achievements(unsigned int miniGameMask) : Achievements(BuiltInLists(), miniGameMask) {}

Achievements::Achievements(const Lists& lists, unsigned int miniGameMask)
    : Items(lists.Items), Parameters(lists.Parameters), CoinsRows(lists.Coins)
{
    for (int game = 0; game < kMiniGameCount; ++game)
    {
        MiniGameList& list = MiniGames[static_cast<std::size_t>(game)];
        // Set before the mask test, so a disabled game keeps its slot with no rows. Mask 5 enables
        // games 0 and 2.
        list.Game = static_cast<MiniGame>(game);
        if ((miniGameMask & (1U << game)) == 0)
            continue;
        list.Rows = lists.MiniGameTemplate;
        for (std::size_t i = 0; i < list.Rows.size(); ++i)
        {
            // Names get the game and a number from 1: row 0 ends in the game's name and "1".
            list.Rows[i].Name += ToString(list.Game);
            list.Rows[i].Name += std::to_string(i + 1);
        }
    }
}

int Achievements::GetCount() const
{
    std::size_t count = Items.size() + Parameters.size() + CoinsRows.size();
    for (const MiniGameList& list : MiniGames)
        count += list.Rows.size();
    return count > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                             : static_cast<int>(count);
}

} // namespace Velmora::Settings
