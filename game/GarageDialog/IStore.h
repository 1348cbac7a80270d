#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Velmora::GarageDialog
{

// An in-app product as the garage's purchase buttons show it.
struct Product
{
    enum class State : int
    {
        Loading = 0,
        Available = 1,
        Purchased = 2,
        Locked = 3,
    };

    std::string id;
    State state = State::Loading;
    std::string price;
};

class IStoreHandler
{
public:
    virtual ~IStoreHandler() = default;
    virtual void OnProductsLoaded() = 0;
    virtual void OnProductStateChanged(const Product& product) = 0;
};

// What the garage uses of the in-app store: the products of the cars and their purchase. The store
// grants what a purchase buys; the garage's notices follow. Main thread only.
class IStore
{
public:
    virtual ~IStore() = default;
    // The product, or none before the store has loaded it.
    virtual std::optional<Product> Find(std::string_view productId) const = 0;
    virtual void Purchase(std::string_view productId) = 0;
    virtual void AddHandler(IStoreHandler* handler) = 0;
    virtual void RemoveHandler(IStoreHandler* handler) = 0;
};

} // namespace Velmora::GarageDialog
