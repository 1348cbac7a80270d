#pragma once

// The store screen's own model of what it sells: the products by id with their screen states and printed
// prices, and the observers told when prices arrive or a state changes. Everything it asks of prices and
// entitlements and every purchase goes through the screen's purchase processor. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/HandlerList.h"
#include "game/StoreScene/Product.h"

namespace Velmora::StoreScene
{

// A price as the processor answers it: the value in the product's currency and its printed text.
struct Price
{
    double value = 0.0;
    std::string text;
};

class IPurchaseProcessor;

class IPurchaseHandler
{
public:
    virtual ~IPurchaseHandler() = default;
    // The platform's products were loaded (again).
    virtual void OnLoadProducts(IPurchaseProcessor* processor) = 0;
    // The premium entitlement of the product became active.
    virtual void OnPurchased(std::string_view id) = 0;
};

class IPurchaseProcessor
{
public:
    virtual ~IPurchaseProcessor() = default;
    virtual bool IsLoaded() const = 0;
    // With a factor above 1 the value times the factor, printed in the product's currency; 0 and an
    // empty text for an id no product has.
    virtual Price GetPrice(std::string_view id, double factor) const = 0;
    // The sum of the known products' prices, printed as the first known one; 0 and empty when none is.
    virtual Price GetTotalPrice(const std::vector<std::string>& ids) const = 0;
    virtual bool IsActive(std::string_view id) const = 0;
    // An id no product has buys nothing and calls a non-empty completion at once.
    virtual void Purchase(std::string_view id, const std::function<void()>& completion) = 0;
    virtual void Restore(const std::function<void()>& completion) = 0;
    // Handlers are not owned; each removes itself before it goes.
    virtual void AddHandler(IPurchaseHandler* handler) = 0;
    virtual void RemoveHandler(IPurchaseHandler* handler) = 0;
};

class Store;

class IStoreHandler
{
public:
    virtual ~IStoreHandler() = default;
    // The store filled new prices.
    virtual void OnLoadProducts(Store* store) = 0;
    // The store set the product's state (also to the state it had).
    virtual void OnUpdateState(const Product& product) = 0;
};

// The observer of the store list's rows; the tab bar's section listener implements it.
class IContainerHandler
{
public:
    virtual ~IContainerHandler() = default;
    // The row nearest the top of the list after its content moved.
    virtual void OnScrollToItem(int row) = 0;
};

class Store
{
public:
    // Registers with the processor when there is one; the first record of each id is kept.
    Store(std::shared_ptr<IPurchaseProcessor> processor, const std::vector<Product>& products);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Borrowed from the store, valid for its lifetime; null for an id no product has.
    Product* Find(std::string_view id);
    const Product* Find(std::string_view id) const;
    void Purchase(std::string_view id);
    void Restore();
    // Sets the state and tells every handler, also when the state does not change.
    void UpdateState(Product& product, State state);
    void OnLoadProducts();
    void OnPurchased(std::string_view id);

    // Handlers are told in the order they were added; each removes itself before it goes.
    void AddHandler(IStoreHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(IStoreHandler* handler) { handlers_.Remove(handler); }

    const std::map<std::string, Product, std::less<>>& GetProducts() const { return products_; }
    const std::shared_ptr<IPurchaseProcessor>& GetProcessor() const { return processor_; }

private:
    class Handler;

    void FillPrices();
    void LockSameType(ProductKind kind);

    HandlerList<IStoreHandler> handlers_;
    std::map<std::string, Product, std::less<>> products_;
    std::shared_ptr<IPurchaseProcessor> processor_;
    // First to go: unregisters from the processor while the rest still exists.
    std::unique_ptr<Handler> handler_;
};

} // namespace Velmora::StoreScene
