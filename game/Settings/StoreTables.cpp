/*
 * Keeps the built-in product tables as constants private to this unit and copies them into a Store
 * constructed with the built-in tag. Kits and offers are built through one positional helper,
 * while the plainer products are listed directly. The two counts work on the vectors the Store
 * itself holds, so they follow a changed or default-constructed store rather than the tables. The
 * tables are filled during static initialisation, so a built-in store must be constructed after
 * that has run.
 */
#include "game/Settings/Store.h"

#include <limits>

namespace Velmora::Settings
{

namespace
{

// Being finite, this value still compares greater than the listed durations and absorbs small
// additions: adding 48.0 leaves it unchanged. Multiplying it, say to turn hours into seconds,
// overflows to infinity.
constexpr double kUnlimited = std::numeric_limits<double>::max();

// The discounts are single-precision constants kept in a double.
BestStoreItem Kit(std::string id, int tag, long long coins, double incomeHours, double welfareHours,
                  std::string premiumItem, float discount, bool permanent, bool noAds, bool priorityPass,
                  std::vector<std::string> contents)
{
    // Arguments are matched by position, so swapping the two hour values or two of the flags still
    // compiles. SecondItemId is not set here and stays empty.
    BestStoreItem kit;
    kit.Id = std::move(id);
    kit.Tag = tag;
    kit.Coins = coins;
    kit.IncomeTime = incomeHours;
    kit.WelfareTime = welfareHours;
    kit.FirstItemId = std::move(premiumItem);
    // Widening keeps the single-precision rounding: 0.35F becomes about 0.349999994, which does
    // not equal the double 0.35, while 0.5F is exact.
    kit.Discount = static_cast<double>(discount);
    kit.IsPermanent = permanent;
    kit.NoAds = noAds;
    kit.PriorityPass = priorityPass;
    kit.Contents = std::move(contents);
    return kit;
}

// Kits and offers repeat these amounts by hand: StarterKit contains Coins2 and carries 35000
// itself. A changed amount has to be changed in those rows too.
const std::vector<CoinsStoreItem> kCoins{{"Coins1", 10000},  {"Coins2", 35000},   {"Coins3", 90000},
                                         {"Coins4", 220000}, {"Coins5", 1200000}, {"Coins6", 30000000}};

const std::vector<CoinsStoreItem> kDailyBonus{
    {"DailyBonus1", 500},    {"DailyBonus2", 1000},   {"DailyBonus3", 10000},  {"DailyBonus4", 50000},
    {"DailyBonus5", 100000}, {"DailyBonus6", 150000}, {"DailyBonus7", 1000000}};

// These hours are also restated by the rows that contain them: the 5.0 of Income2 appears again in
// WinnerKit.
const std::vector<SubscriptionStoreItem> kIncome{
    {"Income1", 0.5}, {"Income2", 5.0}, {"Income3", 48.0}, {"Income4", kUnlimited}};

const std::vector<SubscriptionStoreItem> kWelfare{{"Welfare1", 0.5}, {"Welfare2", 5.0}, {"Welfare3", 48.0}};

const std::vector<SubscriptionStoreItem> kInvestPremium9{{"Investpremium9", kUnlimited}};
const std::vector<SubscriptionStoreItem> kInvestPremium8{{"Investpremium8", kUnlimited}};

const SubscriptionStoreItem kNoAds{"NoADS", kUnlimited};
const SubscriptionStoreItem kVipSlot{"VipSlot", kUnlimited};
const SubscriptionStoreItem kSpeedUp{"SpeedUpTime", kUnlimited};

const ItemsStoreItem kImmortal{"Immortal", 0, true, ""};

// id, tag, coins, income h, welfare h, premium item, discount, permanent, no ads, priority pass, contents
const std::vector<BestStoreItem> kKits{
    Kit("StarterKit", 0, 35000, 0, 0, "", 0.35F, true, true, false, {"NoADS", "Coins2"}),
    Kit("PlayerKit", 0, 220000, 0, 0, "InvestPremium7", 0.4F, true, true, false,
        {"NoADS", "Coins4", "InvestPremium7"}),
    Kit("WinnerKit", 0, 1200000, 5, 0, "InvestPremium3", 0.5F, true, false, true,
        {"Coins5", "Income2", "InvestPremium3", "PriorityPass"}),
    Kit("CoinsKit1", 3, 220000, 0, 0, "", 0.57F, false, false, false, {"Coins4"}),
    Kit("CoinsKit2", 1, 1200000, 0, 0, "", 0.57F, false, false, false, {"Coins5"}),
    Kit("CoinsKit3", 1, 30000000, 0, 0, "", 0.4F, false, false, false, {"Coins6"}),
    Kit("IncomeKit", 1, 0, 0.5, 0, "", 0.48F, false, false, false, {"Income1"}),
    Kit("WelfareKit", 1, 0, 0, 48, "", 0.48F, false, false, false, {"Welfare3"}),
    Kit("NoADS", 0, 0, 0, 0, "", 0.0F, true, true, false, {}),
    Kit("PriorityPass", 0, 0, 0, 0, "", 0.0F, true, true, true, {}),
};

// Contents and flags are separate arguments that nothing ties together, so a row listing NoADS
// also has to pass true for no ads, as Offer1 does.
const std::vector<BestStoreItem> kOffers{
    Kit("Offer1", 0, 0, 0, 0, "", 0.0F, true, true, false, {"NoADS"}),
    Kit("Offer2", 0, 1200000, 0, 0, "", 0.65F, false, false, false, {"Coins5"}),
    Kit("Offer3", 0, 1200000, 48, 0, "PremiumTransport3", 0.35F, true, true, false,
        {"Coins5", "Income3", "PremiumTransport3", "NoADS"}),
    Kit("Offer4", 0, 220000, 0, 0, "", 0.5F, false, false, false, {"Coins4"}),
    Kit("Offer5", 0, 0, 0, 0, "InvestPremium3", 0.0F, true, false, false, {"InvestPremium3"}),
    Kit("OfferDouble1", 0, 0, 0, 0, "", 0.5F, true, true, false, {"NoADS"}),
    Kit("OfferDouble2", 0, 0, 0, 0, "", 0.5F, true, true, true, {"NoADS", "PriorityPass"}),
};

const std::vector<SimpleStoreItem> kCollections{
    {"Collection1.1", 0}, {"Collection2.1", 0}, {"Collection3.1", 0}, {"Collection4.1", 0},
    {"Collection5.1", 0}, {"Collection6.1", 0}, {"Collection7.1", 0}, {"Collection8.1", 0},
    {"Collection9.1", 0}, {"Collection1.2", 0}, {"Collection2.2", 0}, {"Collection3.2", 0},
    {"Collection4.2", 0}, {"Collection5.2", 0}, {"Collection6.2", 0}, {"Collection7.2", 0},
    {"Collection8.2", 0}, {"Collection9.2", 0}};

const std::vector<SimpleStoreItem> kCharacters{{"Character1", 0}, {"Character2", 0}, {"Character3", 0},
                                               {"Character4", 0}, {"Character5", 0}, {"Character6", 0}};

const std::vector<SimpleStoreItem> kRejuvenation{
    {"Rejuvenation1", 5}, {"Rejuvenation2", 10}, {"Rejuvenation3", 20}};

int Count(std::size_t count)
{
    // The comparison is made in size_t before narrowing, so with a 32-bit int a count of
    // 2147483648 yields 2147483647 instead of a negative number.
    return count > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                             : static_cast<int>(count);
}

} // namespace

// Each store owns its copies, so editing its lists leaves the tables and other stores unchanged.
Store::Store(BuiltIn)
    : Coins(kCoins), DailyBonus(kDailyBonus), IncomeBoosts(kIncome), WelfareBoosts(kWelfare),
      PremiumInvestition9(kInvestPremium9), PremiumInvestition8(kInvestPremium8), NoAds(kNoAds),
      VipSlot(kVipSlot), SpeedUp(kSpeedUp), Immortal(kImmortal), Kits(kKits), Offers(kOffers),
      Collections(kCollections), Characters(kCharacters), Rejuvenation(kRejuvenation)
{
}

int Store::GetTimedCount() const
{
    // The built-in lists give 4 + 3 + 1 + 1 + 1 = 10; a default-constructed store gives 1.
    return Count(IncomeBoosts.size() + WelfareBoosts.size() + PremiumInvestition9.size() +
                 PremiumInvestition8.size() + 1);
}

int Store::GetPurchaseCount() const
{
    // The built-in lists give 6 + 4 + 3 + 1 + 1 + 3 + 2 = 20; daily bonuses, kits and offers do
    // not enter the sum.
    return Count(Coins.size() + IncomeBoosts.size() + WelfareBoosts.size() + PremiumInvestition9.size() +
                 PremiumInvestition8.size() + Rejuvenation.size() + 2);
}

} // namespace Velmora::Settings
