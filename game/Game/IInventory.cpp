/*
 * Answers ownership questions through IInventory::Find alone, where null stands for an empty
 * category, so the answers hold for every implementation of the interface.
 */
#include "game/Game/IInventory.h"

namespace Velmora::Game
{

int GetInventoryLevel(const IInventory& inventory, InventoryCategory category)
{
    const InventoryItem* item = inventory.Find(category);
    return item == nullptr ? 0 : item->level;
}

bool IsInventoryItemOwned(const IInventory& inventory, const InventoryItem& item)
{
    const InventoryItem* owned = inventory.Find(item.category);
    // Identity is the id alone: an owned item with the same id but another level or price still
    // counts.
    return owned != nullptr && owned->id == item.id;
}

bool IsInventoryIdOwned(const IInventory& inventory, std::string_view id)
{
    for (int category = 0; category < kInventoryCategoryCount; ++category)
    {
        const InventoryItem* owned = inventory.Find(static_cast<InventoryCategory>(category));
        if (owned != nullptr && owned->id == id)
            return true;
    }
    return false;
}

} // namespace Velmora::Game
