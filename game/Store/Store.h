#pragma once

// The store model as the application composes it once per run: the pending-purchase queue (which game
// each product was bought in), the premium items catalogue and the store's application context holding
// them with the purchase chain. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/HandlerList.h"
#include "engine/base/Value.h"
#include "game/Store/Billing.h"

namespace Velmora
{
struct SettingsContext;
} // namespace Velmora

namespace Velmora::Store
{

// A purchase between its start and the finish of its platform transaction.
struct Transaction
{
    Transaction() = default;
    // At purchase time.
    Transaction(std::string gameId_, const BillingLib::Store::Product& product)
        : productName(product.name), gameId(std::move(gameId_)), currencyCode(product.price.currency),
          price(product.price.value)
    {
    }
    Transaction(std::string productName_, std::string gameId_)
        : productName(std::move(productName_)), gameId(std::move(gameId_))
    {
    }
    // When loading.
    Transaction(std::string productName_, std::string gameId_, std::string currencyCode_,
                kiln::ValueMap properties_, double price_)
        : productName(std::move(productName_)), gameId(std::move(gameId_)),
          currencyCode(std::move(currencyCode_)), properties(std::move(properties_)), price(price_)
    {
    }

    std::string productName;
    // The "ID" of the game the purchase was started in; empty when it was started outside a game.
    std::string gameId;
    std::string currencyCode;
    // The platform's identifier once the platform reported it; never saved.
    std::string identifier;
    kiln::ValueMap properties;
    double price = 0.0;
};

class IQueueHandler
{
public:
    virtual ~IQueueHandler() = default;
    // Before the record is stored, so a handler may still fill its properties.
    virtual void OnAdded(const std::shared_ptr<Transaction>&) {}
    // After the record left the queue.
    virtual void OnRemoved(const std::shared_ptr<Transaction>&) {}
};

// The pending purchases, one per product name, in ascending name order.
class Queue
{
public:
    Queue() = default;
    explicit Queue(const std::vector<Transaction>& saved);
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    // Replaces the record of the same product.
    void Add(const std::shared_ptr<Transaction>& transaction);
    void Add(Transaction transaction) { Add(std::make_shared<Transaction>(std::move(transaction))); }
    void Remove(std::string_view product);
    [[nodiscard]] std::shared_ptr<Transaction> Find(std::string_view product) const;
    std::size_t GetSize() const { return transactions_.size(); }
    const std::vector<std::shared_ptr<Transaction>>& GetTransactions() const { return transactions_; }

    void AddHandler(IQueueHandler* handler) { handlers_.Add(handler); }
    void RemoveHandler(IQueueHandler* handler) { handlers_.Remove(handler); }

private:
    std::vector<std::shared_ptr<Transaction>>::const_iterator LowerBound(std::string_view product) const;

    HandlerList<IQueueHandler> handlers_;
    std::vector<std::shared_ptr<Transaction>> transactions_;
};

// What bought products unlock: premium items, ad removal and the priority pass. Follows purchase
// reports; nothing is ever taken back.
class PremiumItemsCatalog : public BillingLib::Store::IPurchaseHandler
{
public:
    // Nothing known and no processor (a run without a store).
    PremiumItemsCatalog() = default;
    PremiumItemsCatalog(std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor,
                        std::shared_ptr<SettingsContext> settings);
    ~PremiumItemsCatalog() override;
    PremiumItemsCatalog(const PremiumItemsCatalog&) = delete;
    PremiumItemsCatalog& operator=(const PremiumItemsCatalog&) = delete;

    void AddPurchases(const std::vector<std::string>& products);
    void AddPurchase(std::string_view product);
    [[nodiscard]] bool IsPurchased(std::string_view item) const;

    void OnPurchased(const BillingLib::Store::Transaction& transaction) override
    {
        AddPurchase(transaction.product);
    }
    void OnRestored(const BillingLib::Store::Transaction& transaction) override
    {
        AddPurchase(transaction.product);
    }

    bool adRemoval = false;
    bool priorityPass = false;

private:
    std::shared_ptr<SettingsContext> settings_;
    std::unordered_map<std::string, bool> items_;
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor_;
};

} // namespace Velmora::Store
