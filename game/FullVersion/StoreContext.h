#pragma once

#include <memory>

namespace BillingLib::Store
{
class IProductsList;
class IPurchaseProcessor;
} // namespace BillingLib::Store

namespace Velmora::Store
{
class IPremium;
class PremiumItemsCatalog;
} // namespace Velmora::Store

namespace Velmora::FullVersion
{

// The play-through's store wiring as the scene contexts read it. The store feature derives from it;
// until then a play-through has no premium status and nothing premium is active.
class StoreContext
{
public:
    virtual ~StoreContext() = default;

    // The premium status of the store's application context; may be empty.
    virtual std::shared_ptr<Store::IPremium> GetPremium() const { return nullptr; }
    // The play-through's purchase chain, the store's products and what bought products unlock; each
    // may be empty.
    virtual std::shared_ptr<BillingLib::Store::IPurchaseProcessor> GetPurchaseProcessor() const
    {
        return nullptr;
    }
    virtual std::shared_ptr<BillingLib::Store::IProductsList> GetProductsList() const { return nullptr; }
    virtual std::shared_ptr<Store::PremiumItemsCatalog> GetPremiumItemsCatalog() const { return nullptr; }
};

} // namespace Velmora::FullVersion
