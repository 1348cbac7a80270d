#pragma once

// What the screens ask of the store about owned items: whether it can answer yet, whether an item is
// owned, and notices when that may have changed. Main thread only.

#include <string_view>

namespace Velmora::StoreScene
{

class IPurchaseHandler
{
public:
    virtual ~IPurchaseHandler() = default;
    // The store became ready to answer.
    virtual void OnReady() = 0;
    // An item's ownership changed.
    virtual void OnPurchased(std::string_view item) = 0;
};

class IPurchaseProcessor
{
public:
    virtual ~IPurchaseProcessor() = default;
    virtual bool IsReady() const = 0;
    virtual bool HasItem(std::string_view item) const = 0;
    // Handlers are not owned; each removes itself before it goes.
    virtual void AddHandler(IPurchaseHandler* handler) = 0;
    virtual void RemoveHandler(IPurchaseHandler* handler) = 0;
};

} // namespace Velmora::StoreScene
