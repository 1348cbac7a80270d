#pragma once

#include "base/Date.h"
#include "game/Game/Portrait.h"
#include "game/Quantities/ItemCategory.h"

#include <array>
#include <optional>
#include <string>

namespace Velmora::GameOverScene
{

// What the game-over screen shows of a finished life; the composition fills it from the saved game.
struct GameInfo
{
    struct Item
    {
        ItemCategory category = ItemCategory::Marital;
        // The category's item that comes last in catalogue order among those the game ever had.
        std::optional<std::string> id;
    };

    std::string name;
    Portrait portrait;
    Date birth;
    Date death;
    long long balance = 0;
    long long bequest = 0;
    // 100 at the start age, falling with the age reached.
    float statistics = 0.0f;
    // Entry i holds category i (Marital to Investition).
    std::array<Item, 11> items{};
};

} // namespace Velmora::GameOverScene
