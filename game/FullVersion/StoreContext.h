#pragma once

#include <memory>

namespace Velmora::Store
{
class IPremium;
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
};

} // namespace Velmora::FullVersion
