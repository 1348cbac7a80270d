#pragma once

// The store-independent vocabulary of in-app purchasing that the game's purchase observers are written
// against: transaction reports, the purchase processor and its handlers. The platform processor and the
// store's decorators implement it. Main thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace BillingLib::Store
{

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

    // The platform's transaction identifier; empty unless purchased or restored.
    std::string identifier;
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
    virtual void OnStarted(const Transaction&) {}
    virtual void OnRestored(const Transaction&) {}
    virtual void OnPurchased(const Transaction&) {}
    virtual void OnFailed(const Transaction&) {}
    virtual void OnFinished(const Transaction&) {}
};

// How the game buys. The platform processor sits at the bottom of the store's decorator chain.
class IPurchaseProcessor
{
public:
    virtual ~IPurchaseProcessor() = default;

    virtual void Restore(const std::function<void()>& completion) = 0;
    // Reports the transactions still waiting with the platform to every handler, as one list.
    virtual void HandleUnfinishedTransactions() = 0;
    // Finishes the transaction with the platform, then tells every handler.
    virtual void Finish(const Transaction& transaction) = 0;
    virtual void AddHandler(IPurchaseHandler* handler) = 0;
    virtual void RemoveHandler(IPurchaseHandler* handler) = 0;
};

} // namespace BillingLib::Store
