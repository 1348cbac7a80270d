#pragma once

// What the application composition reads of the store: the pending-purchase queue (which game each
// product was bought in), the premium-items catalogue's flags and the store's application context
// holding them with the purchase processor. The store feature fills them. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Store/Billing.h"

namespace Velmora::Store
{

// A purchase between its start and the finish of its platform transaction.
struct Transaction
{
    std::string product;
    // The "ID" of the game the purchase was started in; empty when it was started outside a game.
    std::string gameId;
};

// The pending purchases, one per product name.
class Queue
{
public:
    // Replaces the record of the same product.
    void Add(Transaction transaction);
    void Remove(std::string_view product);
    [[nodiscard]] std::optional<Transaction> Find(std::string_view product) const;
    std::size_t GetSize() const { return transactions_.size(); }

private:
    std::vector<Transaction> transactions_;
};

// Either flag set switches the advertising banner off.
struct PremiumItemsCatalog
{
    bool noAdsPurchased = false;
    bool premiumPurchased = false;
};

class ApplicationContext
{
public:
    // Empty until the platform store is joined: purchases then reach no handler.
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> purchaseProcessor;
    std::shared_ptr<Queue> queue = std::make_shared<Queue>();
    std::shared_ptr<PremiumItemsCatalog> premiumItemsCatalog = std::make_shared<PremiumItemsCatalog>();
};

} // namespace Velmora::Store
