#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/Statistics/Aggregate.h"

namespace BillingLib::Store
{
class Transaction;
}

namespace Velmora::Statistics
{

// One completed store purchase.
struct PurchaseInfo
{
    // In the purchase's currency.
    double price = 0.0;
    // The store's currency code.
    std::string currency;
    std::string productId;
    std::shared_ptr<const BillingLib::Store::Transaction> transaction;
};

class IPurchaseReporter
{
public:
    virtual ~IPurchaseReporter() = default;
    virtual void ReportPurchase(const PurchaseInfo& purchase) = 0;
    virtual void ReportRestore() = 0;
};

class AggregatePurchaseReporter final : public Aggregate<IPurchaseReporter>
{
public:
    using Aggregate::Aggregate;

    void ReportPurchase(const PurchaseInfo& purchase) override
    {
        Each([&](IPurchaseReporter& r) { r.ReportPurchase(purchase); });
    }
    void ReportRestore() override
    {
        Each([](IPurchaseReporter& r) { r.ReportRestore(); });
    }
};

// The items an executed in-app purchase granted. Without a virtual destructor: owned only as its
// concrete type.
class IInappExecutingReporter
{
public:
    virtual void ReportExecuted(const std::string& uniqueId, const std::vector<std::string>& items) = 0;

protected:
    ~IInappExecutingReporter() = default;
};

} // namespace Velmora::Statistics
