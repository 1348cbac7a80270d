#pragma once

// The store-independent vocabulary of in-app purchasing: the product configuration, products with
// their prices, transaction reports, the purchase processor and its handlers, the products list and
// its observers. The platform layer and the store's decorators implement it. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/Text/Formatter.h"
#include "framework/Utils/List.h"

namespace BillingLib::Store
{

// The products the game sells: its names mapped to platform product identifiers.
struct Configuration
{
    struct Entry
    {
        std::string name;
        std::string identifier;
        std::int32_t kind = 0;
    };

    std::vector<Entry> entries;

    // The name of the first entry with exactly this identifier.
    [[nodiscard]] std::optional<std::string> FindName(std::string_view identifier) const;
    // The identifier of the first entry with exactly this name.
    [[nodiscard]] std::optional<std::string> FindIdentifier(std::string_view name) const;
};

class Price
{
public:
    using Formatter = QethGames::Text::Formatter<double, std::string_view>;

    Price() = default;
    // Prints the text at once; an empty formatter leaves it empty.
    Price(std::string currency_, Formatter formatter_, double value_);

    // Prints the text anew for the value, in the same currency format.
    void SetValue(double value_);

    Formatter formatter;
    std::string text;
    std::string currency;
    double value = 0.0;
};

class Product
{
public:
    Product() = default;
    Product(std::string identifier_, std::string name_, std::string title_, std::string description_,
            Price price_)
        : identifier(std::move(identifier_)), name(std::move(name_)), title(std::move(title_)),
          description(std::move(description_)), price(std::move(price_))
    {
    }
    virtual ~Product() = default;
    Product(const Product&) = default;
    Product& operator=(const Product&) = default;

    [[nodiscard]] virtual std::unique_ptr<Product> Clone() const { return std::make_unique<Product>(*this); }

    std::string identifier;
    std::string name;
    std::string title;
    std::string description;
    Price price;
};

// One report about one purchase.
class Transaction
{
public:
    enum class State : int
    {
        Started = 0, // purchasing or deferred
        Restored = 1,
        Purchased = 2,
        Failed = 3,
    };

    Transaction(std::string identifier_, std::string localIdentifier_, std::string product_, State state_)
        : identifier(std::move(identifier_)), localIdentifier(std::move(localIdentifier_)),
          product(std::move(product_)), state(state_)
    {
    }
    virtual ~Transaction() = default;
    Transaction(const Transaction&) = default;
    Transaction& operator=(const Transaction&) = default;

    [[nodiscard]] virtual std::unique_ptr<Transaction> Clone() const
    {
        return std::make_unique<Transaction>(*this);
    }

    // The platform's transaction identifier; empty unless purchased or restored.
    std::string identifier;
    // Drawn anew for every report; "Restored" on the notice that a restore ended.
    std::string localIdentifier;
    // The game's name of the product.
    std::string product;
    State state;
};

using Transactions = std::vector<Transaction>;

// Observes purchases. The defaults route each report to the operation its state selects.
class IPurchaseHandler
{
public:
    virtual ~IPurchaseHandler() = default;

    // A platform report of several transactions, in order.
    virtual void OnUpdated(const Transactions& transactions)
    {
        for (const Transaction& transaction : transactions)
            OnUpdated(transaction);
    }
    virtual void OnUpdated(const Transaction& transaction)
    {
        switch (transaction.state)
        {
        case Transaction::State::Started:
            OnStarted(transaction);
            break;
        case Transaction::State::Restored:
            OnRestored(transaction);
            break;
        case Transaction::State::Purchased:
            OnPurchased(transaction);
            break;
        case Transaction::State::Failed:
            OnFailed(transaction);
            break;
        }
    }
    virtual void OnFinished(const Transaction&) {}
    virtual void OnStarted(const Transaction&) {}
    virtual void OnRestored(const Transaction&) {}
    virtual void OnPurchased(const Transaction&) {}
    virtual void OnFailed(const Transaction&) {}
};

// How the game buys. The platform processor sits at the bottom of the store's decorator chain; its
// completions say only that an operation ended, outcomes reach the handlers as reports.
class IPurchaseProcessor
{
public:
    virtual ~IPurchaseProcessor() = default;

    // While another purchase or restore runs the completion runs at once and nothing else happens.
    virtual void Purchase(const Product& product, const std::function<void()>& completion) = 0;
    virtual void Restore(const std::function<void()>& completion) = 0;
    // Reports the transactions still waiting with the platform to every handler, as one list.
    virtual void HandleUnfinishedTransactions() = 0;
    // Finishes the transaction with the platform, then tells every handler.
    virtual void Finish(const Transaction& transaction) = 0;
    virtual void AddHandler(IPurchaseHandler* handler) = 0;
    virtual void RemoveHandler(IPurchaseHandler* handler) = 0;
};

class IProductsHandler
{
public:
    virtual ~IProductsHandler() = default;
    // After every successful products request, once the new products are in the list.
    virtual void OnLoaded() = 0;
};

class IProductsList : public QethGames::Utils::IList<const Product&>
{
public:
    // The first product whose name, else whose identifier, equals the key; null when none.
    [[nodiscard]] const Product* Find(std::string_view key) const;
    // True once any products request succeeded.
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    // The completion runs after the answer, or at once while a request runs.
    virtual void Load(std::function<void()> completion) = 0;
    virtual void AddHandler(IProductsHandler* handler) = 0;
    virtual void RemoveHandler(IProductsHandler* handler) = 0;
};

} // namespace BillingLib::Store
