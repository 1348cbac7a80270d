/*
 * Keeps at most one item per category in a fixed array indexed by the category's number. Lookups
 * by category go straight to the slot, while list access counts only filled slots. Set and Remove
 * change the slot first and notify afterwards, so handlers already see the new state.
 */
#include "game/Game/Inventory.h"

namespace Velmora::Game
{

namespace
{

const InventoryItem kNoItem{};

} // namespace

Inventory::Inventory(const std::vector<InventoryItem>& items)
    : slots_{Slot{InventoryCategory::Marital, {}}, Slot{InventoryCategory::Transport, {}},
             Slot{InventoryCategory::Food, {}}, Slot{InventoryCategory::Accommodation, {}},
             Slot{InventoryCategory::Clothes, {}}}
{
    // When two items share a category, the later one replaces the earlier. No handler can be
    // registered yet, so nobody is notified.
    for (const InventoryItem& item : items)
    {
        if (IsValidInventoryCategory(item.category))
            slots_[static_cast<std::size_t>(item.category)].item = item;
    }
}

int Inventory::GetCount() const
{
    int count = 0;
    for (const Slot& slot : slots_)
        count += slot.item ? 1 : 0;
    return count;
}

const InventoryItem& Inventory::Get(int index) const
{
    if (index < 0)
        return kNoItem;
    // The index counts down over filled slots only: if just the third and fifth slots are filled,
    // index 1 passes the third and answers the fifth.
    for (const Slot& slot : slots_)
    {
        if (!slot.item)
            continue;
        if (index == 0)
            return *slot.item;
        --index;
    }
    return kNoItem;
}

const InventoryItem* Inventory::Find(InventoryCategory category) const
{
    if (!IsValidInventoryCategory(category))
        return nullptr;
    const auto& item = slots_[static_cast<std::size_t>(category)].item;
    // The pointer leads into the slot itself, so it must not be used after the slot is emptied.
    return item ? &*item : nullptr;
}

void Inventory::Set(const InventoryItem& item)
{
    if (!IsValidInventoryCategory(item.category))
        return;
    auto& slot = slots_[static_cast<std::size_t>(item.category)].item;
    // The id alone decides: setting an item with the owned id leaves the stored level and price as
    // they are and notifies nobody.
    if (slot && slot->id == item.id)
        return;
    slot = item;
    const InventoryCategory category = item.category;
    handlers_.Notify([this, category](IInventoryHandler* handler) { handler->OnChanged(*this, category); });
}

void Inventory::Remove(InventoryCategory category)
{
    if (!IsValidInventoryCategory(category))
        return;
    auto& slot = slots_[static_cast<std::size_t>(category)].item;
    if (!slot)
        return;
    slot.reset();
    handlers_.Notify([this, category](IInventoryHandler* handler) { handler->OnChanged(*this, category); });
}

void Inventory::Clear()
{
    // Going through Remove gives one notification per filled slot; during the earlier ones, later
    // categories are still owned.
    for (int category = 0; category < kInventoryCategoryCount; ++category)
        Remove(static_cast<InventoryCategory>(category));
}

void Inventory::AddHandler(IInventoryHandler* handler)
{
    handlers_.Add(handler, 0);
}
void Inventory::RemoveHandler(IInventoryHandler* handler)
{
    handlers_.Remove(handler);
}

} // namespace Velmora::Game
