/*
 * Pins the contents of the built-in store and business tables: list sizes, amounts, ids at fixed
 * positions and the rules that tie the fields of one row together. The tables are built in memory
 * from the built-in tag, so no resource folder is needed. Long columns are checked by their totals
 * plus a few single rows, so an intended change to one row usually means a new total as well.
 * Several checks go by index, which makes the order of the rows part of what is tested.
 */
#include "game/Settings/BusinessSettings.h"
#include "game/Settings/Store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace Velmora::Settings
{
namespace
{

// The largest double stands for a duration without end. It is stored, not computed, so exact
// comparison with it is fine.
constexpr double kUnlimited = std::numeric_limits<double>::max();

// The match is exact and case-sensitive, so an id has to be spelled in the contents as it is in
// the field it is compared with.
bool Contains(const BestStoreItem& kit, std::string_view id)
{
    return std::find(kit.Contents.begin(), kit.Contents.end(), id) != kit.Contents.end();
}

TEST(StoreTable, ListSizesAndCounts)
{
    const Store store(kBuiltIn);
    EXPECT_EQ(store.Coins.size(), 6U);
    EXPECT_EQ(store.DailyBonus.size(), 7U);
    EXPECT_EQ(store.IncomeBoosts.size(), 4U);
    EXPECT_EQ(store.WelfareBoosts.size(), 3U);
    EXPECT_EQ(store.Kits.size(), 10U);
    EXPECT_EQ(store.Offers.size(), 7U);
    EXPECT_EQ(store.Collections.size(), 18U);
    EXPECT_EQ(store.Characters.size(), 6U);
    EXPECT_EQ(store.Rejuvenation.size(), 3U);
    EXPECT_EQ(store.GetTimedCount(), 10);
    EXPECT_EQ(store.GetPurchaseCount(), 20);
    const Store empty;
    // A default store still counts 1 timed item and 2 purchases, so a count of zero cannot serve
    // as the sign of an empty table.
    EXPECT_EQ(empty.GetTimedCount(), 1);
    EXPECT_EQ(empty.GetPurchaseCount(), 2);
}

TEST(StoreTable, AmountsAndDurations)
{
    const Store store(kBuiltIn);
    long long coins = 0;
    for (const CoinsStoreItem& item : store.Coins)
        coins += item.Coins;
    // The total is 31555000. It catches a changed amount but not two swapped rows, which is why
    // the last rows are also checked on their own below.
    EXPECT_EQ(coins, 10000 + 35000 + 90000 + 220000 + 1200000 + 30000000);
    long long daily = 0;
    for (const CoinsStoreItem& item : store.DailyBonus)
        daily += item.Coins;
    EXPECT_EQ(daily, 500 + 1000 + 10000 + 50000 + 100000 + 150000 + 1000000);
    EXPECT_EQ(store.Coins.back().Id, "Coins6");
    EXPECT_EQ(store.DailyBonus.back().Coins, 1000000);

    // Gathers items from lists and from single fields so that one loop can check them. The names
    // below have to stay in the same order, because the two arrays are paired by index.
    const SubscriptionStoreItem unlimited[] = {store.IncomeBoosts.back(),
                                               store.PremiumInvestition8.front(),
                                               store.PremiumInvestition9.front(),
                                               store.NoAds,
                                               store.VipSlot,
                                               store.SpeedUp};
    const std::string_view names[] = {"Income4", "Investpremium8", "Investpremium9",
                                      "NoADS",   "VipSlot",        "SpeedUpTime"};
    for (std::size_t i = 0; i < std::size(unlimited); ++i)
    {
        EXPECT_EQ(unlimited[i].Id, names[i]);
        EXPECT_EQ(unlimited[i].Duration, kUnlimited) << names[i];
    }
    EXPECT_DOUBLE_EQ(store.IncomeBoosts[0].Duration, 0.5);
    EXPECT_DOUBLE_EQ(store.IncomeBoosts[2].Duration, 48.0);
    EXPECT_DOUBLE_EQ(store.WelfareBoosts[1].Duration, 5.0);
    EXPECT_EQ(store.Immortal.Id, "Immortal");
    EXPECT_EQ(store.Immortal.Coins, 0);
    EXPECT_TRUE(store.Immortal.FullWelfare);
    EXPECT_TRUE(store.Immortal.ItemId.empty());
    // The ids run through one suffix before starting the next: index 8 is 9.1, and index 9 starts
    // again at 1 with the suffix .2.
    EXPECT_EQ(store.Collections[8].Id, "Collection9.1");
    EXPECT_EQ(store.Collections[9].Id, "Collection1.2");
    EXPECT_EQ(store.Collections[17].Id, "Collection9.2");
    EXPECT_EQ(store.Characters[5].Id, "Character6");
    EXPECT_EQ(store.Rejuvenation[0].Value + store.Rejuvenation[1].Value + store.Rejuvenation[2].Value, 35U);
}

TEST(StoreTable, KitsAndOffers)
{
    const Store store(kBuiltIn);
    // Kits and offers share one item type, so a joined copy lets the rules below run over both
    // lists.
    std::vector<BestStoreItem> all = store.Kits;
    all.insert(all.end(), store.Offers.begin(), store.Offers.end());
    for (const BestStoreItem& kit : all)
    {
        SCOPED_TRACE(kit.Id);
        EXPECT_TRUE(kit.SecondItemId.empty());
        // An item that turns ads off must also list NoADS in its contents. The two ids named here
        // are exempt from that rule.
        if (kit.NoAds && kit.Id != "PriorityPass" && kit.Id != "NoADS")
        {
            EXPECT_TRUE(Contains(kit, "NoADS"));
        }
        // A first item has to appear in the contents too. The third offer, for example, names
        // PremiumTransport3 in both places.
        if (!kit.FirstItemId.empty())
        {
            EXPECT_TRUE(Contains(kit, kit.FirstItemId));
        }
    }
    const struct
    {
        std::string_view id;
        // The initialisers are floats widened to double. 0.35f becomes about 0.34999999404, so the
        // literal 0.35 would fail the exact comparison below.
        double discount;
    } discounts[] = {
        {"StarterKit", 0.35f}, {"PlayerKit", 0.4f}, {"CoinsKit1", 0.57f}, {"IncomeKit", 0.48f},
        {"Offer2", 0.65f},     {"WinnerKit", 0.5f}, {"NoADS", 0.0f}}; // single-precision table values
    for (const auto& c : discounts)
    {
        const auto kit =
            std::find_if(all.begin(), all.end(), [&](const BestStoreItem& k) { return k.Id == c.id; });
        // Fatal, because the next line dereferences the iterator.
        ASSERT_NE(kit, all.end()) << c.id;
        EXPECT_EQ(kit->Discount, c.discount) << c.id;
    }
    // Taken by position, so moving the kits around breaks this block even when their contents stay
    // the same.
    const BestStoreItem& winner = store.Kits[2];
    EXPECT_EQ(winner.Id, "WinnerKit");
    EXPECT_EQ(winner.Coins, 1200000);
    EXPECT_DOUBLE_EQ(winner.IncomeTime, 5.0);
    EXPECT_TRUE(winner.PriorityPass && winner.IsPermanent && !winner.NoAds);
    EXPECT_EQ(winner.Contents,
              (std::vector<std::string>{"Coins5", "Income2", "InvestPremium3", "PriorityPass"}));
    EXPECT_EQ(store.Kits[3].Tag, 3);
    EXPECT_EQ(store.Kits[7].Id, "WelfareKit");
    EXPECT_DOUBLE_EQ(store.Kits[7].WelfareTime, 48.0);
    EXPECT_TRUE(store.Kits[8].Contents.empty());
    EXPECT_TRUE(store.Kits[9].PriorityPass && store.Kits[9].NoAds);
    const BestStoreItem& offer3 = store.Offers[2];
    EXPECT_EQ(offer3.FirstItemId, "PremiumTransport3");
    EXPECT_DOUBLE_EQ(offer3.IncomeTime, 48.0);
    EXPECT_EQ(offer3.Contents, (std::vector<std::string>{"Coins5", "Income3", "PremiumTransport3", "NoADS"}));
    EXPECT_EQ(store.Offers.back().Contents, (std::vector<std::string>{"NoADS", "PriorityPass"}));
}

TEST(BusinessTable, TwentyFiveGrowingRows)
{
    const BusinessSettings table(kBuiltIn);
    ASSERT_EQ(table.size(), 25U);
    long long prices = 0;
    long long incomes = 0;
    long long upgrades = 0;
    long long second = 0;
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        const BusinessItem& row = table[i];
        EXPECT_EQ(row.id, static_cast<int>(i));
        // Ids count from 0 and names from 1, so row 0 is Business_1 and row 24 is Business_25.
        EXPECT_EQ(row.name, "Business_" + std::to_string(i + 1));
        EXPECT_EQ(row.duration, 1);
        // Row 0 has no predecessor, and i - 1 would wrap around to a huge unsigned index.
        if (i > 0)
        {
            EXPECT_GT(row.price, table[i - 1].price);
            EXPECT_GT(row.income, table[i - 1].income);
            EXPECT_GT(row.upgradeBase, table[i - 1].upgradeBase);
            EXPECT_GT(row.managerPrice, table[i - 1].managerPrice);
        }
        prices += row.price;
        incomes += row.income;
        upgrades += row.upgradeBase;
        second += row.managerPrice;
    }
    EXPECT_EQ(table[0].price, 0);
    // Growth alone would let a row change as long as it stays between its neighbours; the totals
    // catch that.
    EXPECT_EQ(prices, 50262773);
    EXPECT_EQ(incomes, 562361);
    EXPECT_EQ(upgrades, 2249441);
    EXPECT_EQ(second, 56235994);
    EXPECT_EQ(table[24].price, 15360500);
    EXPECT_EQ(table[24].income, 160710U);
    // Here the value is four times the income: 4 * 160710 = 642840. That does not hold for the
    // whole table, since 4 * 562361 = 2249444 while the column adds up to 2249441, so it cannot be
    // derived from the income.
    EXPECT_EQ(table[24].upgradeBase, 642840U);
    EXPECT_EQ(table[24].managerPrice, 16070999);
    EXPECT_EQ(BusinessSettings().size(), 0U);
}

} // namespace
} // namespace Velmora::Settings
