/*
 * Copies the identifier of each transport set into the inventory to a separate list, starting with
 * the one already held at construction.
 */
#include "game/Game/TransportInventoryDecorator.h"

#include "game/Game/Inventory.h"

#include <utility>

namespace Velmora::Game
{

TransportInventoryDecorator::TransportInventoryDecorator(std::shared_ptr<ITransport> transport,
                                                         std::shared_ptr<IInventory> inventory)
    : inventory_(inventory ? std::move(inventory) : std::make_shared<Inventory>()),
      transport_(transport ? std::move(transport) : std::make_shared<Transport>())
{
    if (const InventoryItem* owned = inventory_->Find(InventoryCategory::Transport))
        transport_->Add(owned->id);
}

void TransportInventoryDecorator::Set(const InventoryItem& item)
{
    // The list is updated before the inventory, so whatever the inner Set triggers already sees
    // the transport listed.
    if (item.category == InventoryCategory::Transport)
        transport_->Add(item.id);
    inventory_->Set(item);
}

} // namespace Velmora::Game
