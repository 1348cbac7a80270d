#pragma once

#include "game/Quantities/Coins.h"
#include "game/Quantities/InventoryCategory.h"

#include <string>

namespace Velmora::Game
{

// An everyday item: its category, its rank within it and its monthly price.
struct InventoryItem
{
    std::string id;
    InventoryCategory category = InventoryCategory::Marital;
    int level = 0;
    Coins monthlyPrice{0};
};

} // namespace Velmora::Game
