#pragma once

#include "game/Settings/BuiltIn.h"

#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Settings
{

// A product that grants coins.
struct CoinsStoreItem
{
    std::string_view Id;
    long long Coins = 0;
};

// A timed product; the largest finite double means unlimited.
struct SubscriptionStoreItem
{
    std::string_view Id;
    double Duration = 0.0;
};

// A product that grants an amount, a flag and an item.
struct ItemsStoreItem
{
    std::string_view Id;
    long long Coins = 0;
    bool FullWelfare = false;
    std::string ItemId;
};

// A kit or an offer.
struct BestStoreItem
{
    std::string Id;
    int Tag = 0;
    long long Coins = 0;
    double IncomeTime = 0.0;
    double WelfareTime = 0.0;
    std::string FirstItemId;
    std::string SecondItemId;
    double Discount = 0.0;
    bool IsPermanent = false;
    bool NoAds = false;
    bool PriorityPass = false;
    std::vector<std::string> Contents;
};

// A product row with one value (the years of a rejuvenation, 0 elsewhere).
struct SimpleStoreItem
{
    std::string_view Id;
    unsigned int Value = 0;
};

// The in-app products: empty when default-constructed, the game's products with `kBuiltIn`.
struct Store
{
    Store() = default;
    // Copies every built-in list and entry.
    explicit Store(BuiltIn);

    std::vector<CoinsStoreItem> Coins;
    std::vector<CoinsStoreItem> DailyBonus;
    std::vector<SubscriptionStoreItem> IncomeBoosts;
    std::vector<SubscriptionStoreItem> WelfareBoosts;
    std::vector<SubscriptionStoreItem> PremiumInvestition9;
    std::vector<SubscriptionStoreItem> PremiumInvestition8;
    SubscriptionStoreItem NoAds;
    SubscriptionStoreItem VipSlot;
    SubscriptionStoreItem SpeedUp;
    ItemsStoreItem Immortal;
    std::vector<BestStoreItem> Kits;
    std::vector<BestStoreItem> Offers;
    std::vector<SimpleStoreItem> Collections;
    std::vector<SimpleStoreItem> Characters;
    std::vector<SimpleStoreItem> Rejuvenation;

    // Rows of the income, welfare and both premium-investment lists, plus one.
    int GetTimedCount() const;
    // Rows of the coins, income, welfare, both premium-investment and rejuvenation lists, plus two.
    int GetPurchaseCount() const;

    // The subscription items in the order the purchase actions read them.
    std::vector<SubscriptionStoreItem> GetSubscriptions() const { return {NoAds, VipSlot, SpeedUp}; }
};

} // namespace Velmora::Settings
