/*
 * Moves cars up and down their levels and remembers past ownership in the gain, so a car bought
 * again after a sale is reported as a later purchase. Each change is written to the item before
 * the handlers hear of it. Both Set overloads then check whether the whole collection is complete,
 * which Sell does not.
 */
#include "game/Game/Garage.h"

#include <algorithm>
#include <utility>

namespace Velmora::Game
{

std::string GetGarageVariantId(const GarageItem& item)
{
    return item.id + (item.level < 2 ? ".1" : ".2");
}

std::string GetGarageNextVariantId(const GarageItem& item)
{
    return item.id + (item.level < 1 ? ".1" : ".2");
}

Garage::Garage(std::vector<GarageItem> items) : items_(std::move(items))
{
    // Saved levels and gains outside 0 to 2 are held within it.
    for (GarageItem& item : items_)
    {
        item.level = std::clamp(item.level, 0, 2);
        item.gain = std::clamp(item.gain, 0, 2);
    }
}

// The accepted names depend on the level: car "x" answers to "x" and "x.1" at level 0, to "x",
// "x.1" and "x.2" at level 1, and to "x" and "x.2" at level 2.
GarageItem* Garage::FindForSet(const std::string& id)
{
    for (GarageItem& item : items_)
    {
        if (id == item.id || id == GetGarageVariantId(item) || id == GetGarageNextVariantId(item))
            return &item;
    }
    return nullptr;
}

const GarageItem* Garage::Find(const std::string& id) const
{
    const auto found =
        std::find_if(items_.begin(), items_.end(), [&id](const GarageItem& item) { return item.id == id; });
    return found == items_.end() ? nullptr : &*found;
}

void Garage::NotifyChanged(const GarageItem& item, int kind)
{
    const GarageItem* changed = &item;
    handlers_.Notify([changed, kind](IGarageItemHandler* handler) { handler->OnChanged(*changed, kind); });
}

void Garage::NotifyCompletedIfAll()
{
    // Reached only after a Set that found its car, so the list is not empty here; all_of would be
    // true for an empty one. A further Set on a complete garage reports completion again.
    if (std::all_of(items_.begin(), items_.end(), [](const GarageItem& item) { return item.level == 2; }))
        handlers_.Notify(&IGarageItemHandler::OnCompleted);
}

void Garage::Set(std::string id)
{
    GarageItem* item = FindForSet(id);
    if (item == nullptr)
        return;
    const int level = item->level;
    const int gain = item->gain;
    item->level = level < 1 ? level + 1 : 2;
    if (level > 0)
        item->gain = 2;
    else if (level == 0 && gain == 0)
        item->gain = 1;
    // Uses the gain read before the update: a car sold back to level 0 keeps its gain of 1, so
    // buying it again sends kPurchase.
    NotifyChanged(*item, gain != 0 ? IGarageItemHandler::kPurchase : IGarageItemHandler::kFirstPurchase);
    NotifyCompletedIfAll();
}

void Garage::Set(std::string id, int level)
{
    GarageItem* item = FindForSet(id);
    if (item == nullptr)
        return;
    const int gain = item->gain;
    item->level = level;
    // Forcing level 1 on a car with gain 2 leaves the gain at 2, and forcing level 0 leaves it
    // alone too.
    if (level == 2 || (level == 1 && gain == 0))
        item->gain = level;
    NotifyChanged(*item, gain != 0 ? IGarageItemHandler::kPurchase : IGarageItemHandler::kFirstPurchase);
    NotifyCompletedIfAll();
}

void Garage::Sell(std::string id)
{
    const auto found =
        std::find_if(items_.begin(), items_.end(), [&id](const GarageItem& item) { return item.id == id; });
    if (found == items_.end())
        return;
    const int level = found->level;
    const int gain = found->gain;
    found->level = level < 2 ? 0 : level - 1;
    if (level == 3)
        found->gain = 2;
    else if (level == 2 && gain == 0)
        found->gain = 1;
    NotifyChanged(*found, IGarageItemHandler::kSale);
}

int Garage::GetTotalLevel() const
{
    int total = 0;
    for (const GarageItem& item : items_)
        total = SaturatingAdd(total, item.level);
    return total;
}

Coins Garage::GetTotalValue() const
{
    Coins total{0};
    for (const GarageItem& item : items_)
    {
        // The two prices add up: with 100 and 50, a car counts 100 at level 1 and 150 at level 2.
        if (item.level >= 1)
            total += item.salePrice;
        if (item.level == 2)
            total += item.upgradeSalePrice;
    }
    return total;
}

} // namespace Velmora::Game
