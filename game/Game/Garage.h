#pragma once

#include "base/HandlerList.h"
#include "game/Quantities/Coins.h"

#include <string>
#include <vector>

namespace Velmora::Game
{

// A collectable car: its prices, the job that unlocks it, its level (0 not owned, 1 bought,
// 2 upgraded) and the highest level it has had.
struct GarageItem
{
    std::string id;
    Coins price{0};
    Coins salePrice{0};
    Coins upgradeSalePrice{0};
    std::string job;
    int level = 0;
    int gain = 0;
};

// Told of each change of a car (kind 0 a first purchase, 1 a later one, 3 a sale) and when every
// car has reached level 2.
class IGarageItemHandler
{
public:
    static constexpr int kFirstPurchase = 0;
    static constexpr int kPurchase = 1;
    static constexpr int kSale = 3;

    virtual ~IGarageItemHandler() = default;
    virtual void OnChanged(const GarageItem& item, int kind) = 0;
    virtual void OnCompleted() {}
};

// The collectable cars, in catalogue order.
class Garage
{
public:
    // Levels and gains are held within 0 to 2.
    explicit Garage(std::vector<GarageItem> items);

    // Buys or upgrades the car named by its identifier or by the variant the step expects.
    void Set(std::string id);
    // Forces a level.
    void Set(std::string id, int level);
    // Sells one step of the car with exactly that identifier.
    void Sell(std::string id);
    const GarageItem* Find(const std::string& id) const;
    int GetTotalLevel() const;
    Coins GetTotalValue() const;
    const std::vector<GarageItem>& GetItems() const { return items_; }

    void AddHandler(IGarageItemHandler* handler) { handlers_.Add(handler, 0); }
    void RemoveHandler(IGarageItemHandler* handler) { handlers_.Remove(handler); }

private:
    GarageItem* FindForSet(const std::string& id);
    void NotifyChanged(const GarageItem& item, int kind);
    void NotifyCompletedIfAll();

    HandlerList<IGarageItemHandler> handlers_;
    std::vector<GarageItem> items_;
};

// The variant the player has: ".1" below level 2, else ".2".
std::string GetGarageVariantId(const GarageItem& item);
// The variant the next purchase step gives: ".1" below level 1, else ".2".
std::string GetGarageNextVariantId(const GarageItem& item);

} // namespace Velmora::Game
