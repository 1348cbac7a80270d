#pragma once

#include "base/HandlerList.h"
#include "game/Game/IInventory.h"

#include <array>
#include <optional>
#include <vector>

namespace Velmora::Game
{

// The five category slots. Items of a category outside 0 to 4 are ignored.
class Inventory : public IInventory
{
public:
    explicit Inventory(const std::vector<InventoryItem>& items = {});

    int GetCount() const override;
    // The owned items in category order; an index outside the list answers an empty item.
    const InventoryItem& Get(int index) const override;
    const InventoryItem* Find(InventoryCategory category) const override;
    void Set(const InventoryItem& item) override;
    void Remove(InventoryCategory category) override;
    void Clear() override;
    void AddHandler(IInventoryHandler* handler) override;
    void RemoveHandler(IInventoryHandler* handler) override;

private:
    struct Slot
    {
        InventoryCategory category;
        std::optional<InventoryItem> item;
    };

    HandlerList<IInventoryHandler> handlers_;
    std::array<Slot, kInventoryCategoryCount> slots_;
};

} // namespace Velmora::Game
