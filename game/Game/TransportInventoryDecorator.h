/*
 * Wraps an inventory and forwards each call to it, while construction and Set also write to a
 * transport list. Replacing or removing the inventory's transport takes nothing off that list, so
 * it can hold more identifiers than the inventory does.
 */
#pragma once

#include "game/Game/IInventory.h"
#include "game/Game/Transport.h"

#include <memory>

namespace Velmora::Game
{

// The inventory that lists every transport set into it.
class TransportInventoryDecorator : public IInventory
{
public:
    // Either pointer may be null: a new Inventory or Transport then takes its place, so the
    // forwarding methods need no null checks.
    TransportInventoryDecorator(std::shared_ptr<ITransport> transport, std::shared_ptr<IInventory> inventory);

    int GetCount() const override { return inventory_->GetCount(); }
    const InventoryItem& Get(int index) const override { return inventory_->Get(index); }
    const InventoryItem* Find(InventoryCategory category) const override
    {
        return inventory_->Find(category);
    }
    void Set(const InventoryItem& item) override;
    void Remove(InventoryCategory category) override { inventory_->Remove(category); }
    // The transport list keeps its identifiers.
    void Clear() override { inventory_->Clear(); }
    void AddHandler(IInventoryHandler* handler) override { inventory_->AddHandler(handler); }
    void RemoveHandler(IInventoryHandler* handler) override { inventory_->RemoveHandler(handler); }

    const std::shared_ptr<IInventory>& GetInner() const { return inventory_; }

private:
    std::shared_ptr<IInventory> inventory_;
    std::shared_ptr<ITransport> transport_;
};

} // namespace Velmora::Game
