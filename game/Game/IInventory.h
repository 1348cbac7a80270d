#pragma once

#include "framework/Utils/List.h"
#include "game/Game/InventoryItem.h"

#include <string_view>

namespace Velmora::Game
{

class IInventory;

// Told after the item of a category was set, replaced or removed.
class IInventoryHandler
{
public:
    virtual ~IInventoryHandler() = default;
    virtual void OnChanged(const IInventory& inventory, InventoryCategory category) = 0;
};

// One owned item per everyday category; the list holds the owned items in category order.
class IInventory : public QethGames::Utils::IList<const InventoryItem&>
{
public:
    virtual const InventoryItem* Find(InventoryCategory category) const = 0;
    virtual void Set(const InventoryItem& item) = 0;
    virtual void Remove(InventoryCategory category) = 0;
    virtual void Clear() = 0;
    virtual void AddHandler(IInventoryHandler* handler) = 0;
    virtual void RemoveHandler(IInventoryHandler* handler) = 0;
};

// The level of the item owned in the category, 0 when none.
int GetInventoryLevel(const IInventory& inventory, InventoryCategory category);
// Whether the item owned in the item's category has the item's identifier.
bool IsInventoryItemOwned(const IInventory& inventory, const InventoryItem& item);
// Whether an item of any category has the identifier.
bool IsInventoryIdOwned(const IInventory& inventory, std::string_view id);

} // namespace Velmora::Game
