/*
 * Compares the built-in game tables with literal values: identifiers and their order, column
 * totals, and chosen rows. Small helpers build the expected identifier lists and reduce a table to
 * its identifiers or to one column total, and the tests feed both sides to the same comparison.
 * One Balance is built on first use and shared by const reference; the test that changes rows
 * builds its own, so the tests do not depend on their order. The story chain is checked last and
 * comes from its own function, not from Balance.
 */
#include "game/Settings/Balance.h"
#include "game/Settings/StoryChain.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace Velmora::Settings
{
namespace
{

// "Prefix1" ... "PrefixN".
std::vector<std::string> IdRun(const std::string& prefix, int count)
{
    std::vector<std::string> ids;
    // Numbers start at 1 and are not padded, so "Food9" is followed by "Food10", and a count of 0
    // gives an empty list.
    for (int n = 1; n <= count; ++n)
        ids.push_back(prefix + std::to_string(n));
    return ids;
}

// Joins the lists in argument order and keeps duplicates. A single identifier goes in as a braced
// list of its own: {"HealthAds"} followed by IdRun("Health", 8) gives nine entries.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Copies the Id column into owning strings, so that any table can be compared with the expected
// lists. emplace_back is needed because std::string converts from a string view only explicitly;
// push_back(row.Id) would not compile for a view.
template <class Rows> std::vector<std::string> Ids(const Rows& rows)
{
    std::vector<std::string> ids;
    for (const auto& row : rows)
        ids.emplace_back(row.Id);
    return ids;
}

// Widens each value to long long before adding it, so a total cannot overflow the column's own
// narrower type. The cast drops a fraction row by row, so the helper suits whole-number columns.
template <class Rows, class Field> long long Sum(const Rows& rows, Field field)
{
    long long sum = 0;
    for (const auto& row : rows)
        sum += static_cast<long long>(field(row));
    return sum;
}

// The local static is initialised once, on the first call, and lives until the program exits, so
// callers may keep references into its rows. It is const because a change made by one test would
// show up in the others.
const Balance& Tables()
{
    static const Balance balance(kBuiltIn);
    return balance;
}

// Whole lists are compared, so a missing, extra or swapped row fails. Position carries meaning:
// FindJob reports the row before a match, and the tests below address rows by index.
TEST(BalanceTables, IdentifiersFollowTheCatalogueInTableOrder)
{
    const Balance& b = Tables();
    EXPECT_EQ(Ids(b.WelfareItems[0].Items), Concat({{"HealthAds"}, IdRun("Health", 8)}));
    EXPECT_EQ(Ids(b.WelfareItems[1].Items), Concat({{"HappinessAds"}, IdRun("Happiness", 13)}));
    // Premium rows stand among the plain ones and shift the indexes. PremiumMarital1 takes index
    // 3, so Marital3 is at index 2 but Marital4 is at index 4.
    EXPECT_EQ(
        Ids(b.InventoryItems[0].Items),
        (std::vector<std::string>{"Marital1", "Marital2", "Marital3", "PremiumMarital1", "Marital4",
                                  "Marital5", "Marital6", "Marital7", "Marital8", "Marital9", "Marital10"}));
    EXPECT_EQ(Ids(b.InventoryItems[1].Items),
              (std::vector<std::string>{"Transport1", "Transport2", "PremiumTransport1", "Transport3",
                                        "Transport4", "PremiumTransport2", "Transport5", "Transport6",
                                        "Transport7", "Transport8", "Transport9", "Transport10",
                                        "Transport11", "Transport12", "PremiumTransport3", "Transport13",
                                        "Transport14", "Transport15", "Transport16"}));
    EXPECT_EQ(Ids(b.InventoryItems[2].Items), IdRun("Food", 12));
    EXPECT_EQ(
        Ids(b.InventoryItems[3].Items),
        (std::vector<std::string>{
            "Accommodation1", "Accommodation2", "PremiumAccommodation1", "Accommodation3", "Accommodation4",
            "Accommodation5", "PremiumAccommodation2", "Accommodation6", "Accommodation7",
            "PremiumAccommodation3", "Accommodation8", "Accommodation9", "Accommodation10", "Accommodation11",
            "Accommodation12", "Accommodation13", "Accommodation14", "Accommodation15", "Accommodation16"}));
    EXPECT_EQ(Ids(b.InventoryItems[4].Items), IdRun("Clothes", 7));
    // The premium row comes last, which keeps Education n at index n - 1 for the 14 plain rows.
    // The chain check in InventoryAndEducationRows depends on this.
    EXPECT_EQ(Ids(b.Educations), Concat({IdRun("Education", 14), {"PremiumEducation1"}}));
    // Within a tier the additional jobs follow the ordinary ones. The runs add up to 62 rows.
    EXPECT_EQ(Ids(b.Jobs),
              Concat({IdRun("Job1.", 6), IdRun("AdditionalJob1.", 4), IdRun("Job2.", 5), IdRun("Job3.", 5),
                      IdRun("Job4.", 8), IdRun("Job5.", 8), IdRun("AdditionalJob5.", 5), IdRun("Job6.", 4),
                      IdRun("AdditionalJob6.", 8), IdRun("Job7.", 9)}));
    // Plain and premium investments alternate, so pair n occupies indexes 2n - 2 and 2n - 1.
    // InvestmentsAndCollectionCars walks the table in these steps of two.
    std::vector<std::string> investments;
    for (int n = 1; n <= 7; ++n)
    {
        investments.push_back("Invest" + std::to_string(n));
        investments.push_back("InvestPremium" + std::to_string(n));
    }
    EXPECT_EQ(Ids(b.Investitions), investments);
    EXPECT_EQ(Ids(BuiltInInvestitions()), investments);
    EXPECT_EQ(Ids(b.Collections), IdRun("Collection", 9));
    // Characters holds bare identifiers and not rows with an Id, so the list is built from the
    // range directly.
    EXPECT_EQ(std::vector<std::string>(b.Characters.begin(), b.Characters.end()), IdRun("Character", 6));
    EXPECT_EQ(Ids(b.Quests), IdRun("Quest", 47));
    EXPECT_EQ(Ids(b.GarageQuests),
              (std::vector<std::string>{"Quest.GarageOne", "Quest.GarageUpgrade", "Quest.GarageAll"}));
    EXPECT_EQ(Ids(b.WinQuests), (std::vector<std::string>{"Quest.GarageUpgradeAll", "Quest48"}));
    EXPECT_EQ(Ids(b.AdsRewards), IdRun("AdsReward", 5));
    // The inventory lists hold 11 + 19 + 12 + 19 + 7 = 68 rows, premium ones included; the welfare
    // lists hold 9 + 14 = 23, including the two ads rows.
    EXPECT_EQ(b.GetItemsCount(), 68);
    EXPECT_EQ(b.GetWelfareItemsCount(), 23);
}

// A total notices a change in a single row without every value being listed. Two changes that
// cancel each other out pass unnoticed here, so a deliberate edit of a table has to be followed by
// a new total, not balanced elsewhere.
TEST(BalanceTables, ColumnSumsMatchTheTables)
{
    const Balance& b = Tables();
    // The rows of all slots are copied into one list, so that one figure covers the whole
    // inventory.
    std::vector<InventoryItem> inventory;
    for (const auto& slot : b.InventoryItems)
        inventory.insert(inventory.end(), slot.Items.begin(), slot.Items.end());
    std::vector<WelfareItem> welfare = b.WelfareItems[0].Items;
    welfare.insert(welfare.end(), b.WelfareItems[1].Items.begin(), b.WelfareItems[1].Items.end());

    EXPECT_EQ(Sum(inventory, [](const InventoryItem& r) { return r.Price; }), 17684250);
    EXPECT_EQ(Sum(inventory, [](const InventoryItem& r) { return r.MonthlyPrice; }), 337420);
    EXPECT_EQ(Sum(inventory, [](const InventoryItem& r) { return r.Level; }), 501);
    EXPECT_EQ(Sum(inventory, [](const InventoryItem& r) { return r.MinAge; }), 247);
    EXPECT_EQ(Sum(welfare, [](const WelfareItem& r) { return r.Cooldown; }), 166);
    EXPECT_EQ(Sum(welfare, [](const WelfareItem& r) { return r.Price; }), 36275);
    EXPECT_EQ(Sum(b.Educations, [](const EducationItem& r) { return r.MonthlyPrice; }), 29185);
    EXPECT_EQ(Sum(b.Educations, [](const EducationItem& r) { return r.Length; }), 189);
    EXPECT_EQ(Sum(b.Jobs, [](const JobItem& r) { return r.Salary; }), 1169740);
    EXPECT_EQ(Sum(b.Jobs, [](const JobItem& r) { return r.EntryPrice; }), 3635000);
    EXPECT_EQ(Sum(b.Jobs, [](const JobItem& r) { return r.Experience; }), 208);
    // Adds up the levels of all requirement slots of a job first, then the jobs. A level moved
    // from one slot to another leaves this total as it is.
    EXPECT_EQ(Sum(b.Jobs,
                  [](const JobItem& r)
                  {
                      int levels = 0;
                      for (const JobRequirement& slot : r.Requirements)
                          levels += slot.Level;
                      return levels;
                  }),
              1865);
    EXPECT_EQ(Sum(b.Investitions, [](const InvestitionItem& r) { return r.Price; }), 1170000);
    EXPECT_EQ(Sum(b.Investitions, [](const InvestitionItem& r) { return r.Income; }), 65000);
    EXPECT_EQ(Sum(b.Collections, [](const CollectionItem& r) { return r.Price; }), 241850000);
    EXPECT_EQ(Sum(b.Collections, [](const CollectionItem& r) { return r.SellValue; }), 295000);
    EXPECT_EQ(Sum(b.Collections, [](const CollectionItem& r) { return r.UpgradedSellValue; }), 8625000);
    EXPECT_EQ(Sum(b.Quests, [](const QuestItem& r) { return r.Reward; }), 28700);
}

TEST(BalanceTables, WelfareGainsFollowTheAgeSteps)
{
    const Balance& b = Tables();
    // Index 0 of both welfare lists is the ads row, so row n is item n: {0, 8} is Health8 and {1,
    // 13} is Happiness13.
    const struct
    {
        std::size_t slot;
        std::size_t row;
        double base;
    } cases[] = {{0, 1, 2.0}, {0, 8, 50.0}, {1, 4, 7.0}, {1, 13, 70.0}};
    const int ages[] = {0, 24, 30, 40, 50, 60};
    // Each factor belongs to the age at the same position. For a base of 70 the expected steps are
    // 70, 63, 56, 49, 42 and 35.
    const double factors[] = {1.0, 0.9, 0.8, 0.7, 0.6, 0.5};
    for (const auto& c : cases)
    {
        const WelfareItem& item = b.WelfareItems[c.slot].Items[c.row];
        SCOPED_TRACE(std::string(item.Id));
        EXPECT_FALSE(item.IsAds);
        const auto& steps = item.Gain.GetSteps();
        // Stops the test before the loop could read past the six entries of ages and factors.
        ASSERT_EQ(steps.size(), 6U);
        for (std::size_t i = 0; i < steps.size(); ++i)
        {
            EXPECT_EQ(steps[i].key, ages[i]);
            // The product is rounded, so it is compared with the tolerance of EXPECT_DOUBLE_EQ and
            // not bit for bit.
            EXPECT_DOUBLE_EQ(steps[i].value, c.base * factors[i]);
        }
    }
    // The first row of each list is the ads item. It is free and has one step with key 0 in place
    // of the six age steps, so its gain is a flat 20.
    for (const auto& slot : b.WelfareItems)
    {
        const WelfareItem& ads = slot.Items.front();
        EXPECT_TRUE(ads.IsAds);
        EXPECT_EQ(ads.Cooldown, 30U);
        EXPECT_EQ(ads.Price, 0);
        ASSERT_EQ(ads.Gain.GetSteps().size(), 1U);
        EXPECT_EQ(ads.Gain.GetSteps()[0].key, 0);
        EXPECT_DOUBLE_EQ(ads.Gain.GetSteps()[0].value, 20.0);
    }
    const WelfareItem& happiness13 = b.WelfareItems[1].Items[13];
    EXPECT_EQ(happiness13.Cooldown, 6U);
    EXPECT_EQ(happiness13.Price, 12500);
    EXPECT_EQ(b.WelfareItems[0].Key, 0);
    EXPECT_EQ(b.WelfareItems[1].Key, 1);
}

TEST(BalanceTables, InventoryAndEducationRows)
{
    const Balance& b = Tables();
    // A slot's Key must equal its position, because the tests address slots by number, as in
    // row(3, 18).
    for (std::size_t slot = 0; slot < b.InventoryItems.size(); ++slot)
    {
        EXPECT_EQ(b.InventoryItems[slot].Key, static_cast<int>(slot));
    }
    // Returns a copy of the row. at() throws for an index past the end, which fails the test; the
    // slot number itself is not checked.
    const auto row = [&](std::size_t slot, std::size_t index)
    { return b.InventoryItems[slot].Items.at(index); };
    // Food1 carries no payment; premium marital costs nothing per month; premium transport does.
    EXPECT_EQ(row(2, 0).Price + row(2, 0).MonthlyPrice, 0);
    EXPECT_EQ(row(0, 3).Id, "PremiumMarital1");
    EXPECT_EQ(row(0, 3).MonthlyPrice, 0);
    EXPECT_TRUE(row(0, 3).IsPremium);
    EXPECT_EQ(row(0, 3).Level, 4);
    // Binding the returned copy to a const reference extends its life to the end of the test.
    const InventoryItem& premium3 = row(1, 14);
    EXPECT_EQ(premium3.Id, "PremiumTransport3");
    EXPECT_EQ(premium3.Level, 16);
    EXPECT_EQ(premium3.Price, 2200000);
    EXPECT_EQ(premium3.MonthlyPrice, 7000);
    // By the order fixed above, index 5 of slot 1 is PremiumTransport2, index 10 of slot 0 is
    // Marital10, index 18 of slot 3 is Accommodation16 and index 6 of slot 4 is Clothes7.
    EXPECT_EQ(row(1, 5).Level, 11);
    EXPECT_EQ(row(0, 10).MinAge, 54);
    EXPECT_EQ(row(3, 18).MonthlyPrice, 25000);
    EXPECT_EQ(row(4, 6).MonthlyPrice, 2500);
    // The flag and the "Premium" prefix must agree on each row, which would also hold if there
    // were no premium rows at all. The count rules that out: 1 + 3 + 3 = 7.
    int premiumCount = 0;
    for (const auto& slot : b.InventoryItems)
    {
        for (const InventoryItem& item : slot.Items)
        {
            premiumCount += item.IsPremium ? 1 : 0;
            EXPECT_EQ(item.IsPremium, item.Id.starts_with("Premium")) << item.Id;
            // Only slot 1 has one-off prices, so the inventory price total in the column sums
            // comes from that slot alone.
            if (slot.Key != 1)
            {
                EXPECT_EQ(item.Price, 0) << item.Id;
            }
        }
    }
    EXPECT_EQ(premiumCount, 7);

    const EducationItem& first = b.Educations.front();
    EXPECT_FALSE(first.Previous.has_value());
    // Walks the plain educations and leaves out index 14, the premium row, which is outside the
    // chain. Educations[1] must name Educations[0] as its predecessor and have level 2.
    for (std::size_t i = 1; i < 14; ++i)
    {
        // Has to stop the test, since the next line dereferences the optional.
        ASSERT_TRUE(b.Educations[i].Previous.has_value());
        EXPECT_EQ(*b.Educations[i].Previous, b.Educations[i - 1].Id);
        EXPECT_EQ(b.Educations[i].Level, static_cast<int>(i + 1));
    }
    const EducationItem& premium = b.Educations.back();
    EXPECT_EQ(premium.Level, 0);
    EXPECT_FALSE(premium.Previous.has_value());
    EXPECT_TRUE(premium.IsPremium);
    EXPECT_EQ(premium.MonthlyPrice, 1250);
    EXPECT_EQ(b.Educations[13].Length, 60);
}

// A Balance built without kBuiltIn has no rows; its item count is zero and a job lookup gives an
// empty optional.
TEST(BalanceTables, EmptyBalanceAndSlotsByKey)
{
    const Balance empty;
    EXPECT_EQ(empty.GetItemsCount(), 0);
    EXPECT_TRUE(empty.Jobs.empty());
    EXPECT_FALSE(empty.FindJob("Job1.1").has_value());
    // The built-in pairs are named food first; slot 0 still answers the marital list.
    EXPECT_EQ(Tables().InventoryItems[0].Items.front().Id, "Marital1");
    EXPECT_EQ(Tables().InventoryItems[2].Items.front().Id, "Food1");
}

TEST(BalanceTables, JobRowsAndRequirements)
{
    const Balance& b = Tables();
    for (const JobItem& job : b.Jobs)
    {
        SCOPED_TRACE(std::string(job.Id));
        // The requirements are stored by category, so slot n can be read directly without
        // searching for its Category.
        for (std::size_t slot = 0; slot < job.Requirements.size(); ++slot)
        {
            EXPECT_EQ(job.Requirements[slot].Category, static_cast<int>(slot));
        }
        // No built-in job asks for a level in slot 6.
        EXPECT_EQ(job.Requirements[6].Level, 0);
        EXPECT_TRUE(job.Business.empty());
        // Only the ordinary jobs of tier 1 are open at any happiness: Job1.1 expects 0, while
        // AdditionalJob1.1, in the same tier, expects 80 like the rest.
        EXPECT_DOUBLE_EQ(job.MinHappiness, job.Tier == 1 && job.IsAdditional == 0 ? 0.0 : 80.0);
        EXPECT_EQ(job.IsAdditional != 0, job.Id.starts_with("Additional"));
    }
    // Collects the identifiers first, so that a failure prints the full list and an unexpected
    // entry price is caught as well as a missing one.
    std::vector<std::string> withEntryPrice;
    for (const JobItem& job : b.Jobs)
    {
        if (job.EntryPrice > 0)
            withEntryPrice.emplace_back(job.Id);
    }
    EXPECT_EQ(withEntryPrice, Concat({IdRun("AdditionalJob5.", 5),
                                      IdRun("Job6.", 4),
                                      {"AdditionalJob6.1", "AdditionalJob6.8", "Job7.9"}}));

    const JobItem& last = b.Jobs.back();
    EXPECT_EQ(last.Tier, 7);
    EXPECT_EQ(last.Salary, 400000);
    EXPECT_EQ(last.Experience, 4);
    EXPECT_EQ(last.EntryPrice, 350000);
    // Levels by slot, 0 to 6, for Job7.9, the last row of the table. Both arrays have seven
    // entries to match the loop bound below.
    const int lastLevels[] = {10, 16, 12, 16, 7, 0, 0};
    const auto found = b.FindJob("AdditionalJob6.1");
    ASSERT_TRUE(found.has_value());
    const int additionalLevels[] = {6, 10, 10, 10, 6, 13, 0};
    for (std::size_t slot = 0; slot < 7; ++slot)
    {
        EXPECT_EQ(last.Requirements[slot].Level, lastLevels[slot]);
        EXPECT_EQ(found->Item.Requirements[slot].Level, additionalLevels[slot]);
    }
    EXPECT_EQ(found->Item.Salary, 50);
    EXPECT_EQ(found->Item.EntryPrice, 305000);
}

TEST(BalanceTables, FindJobReportsThePreviousRow)
{
    const Balance& b = Tables();
    const struct
    {
        std::string_view id;
        bool found;
        std::string_view previous;
    } cases[] = {
        {"Job1.1", true, ""},
        {"AdditionalJob1.1", true, "Job1.6"},
        {"Job2.1", true, "AdditionalJob1.4"},
        {"Job6.1", true, "AdditionalJob5.5"},
        {"AdditionalJob5.1", true, "Job5.8"},
        {"Job7.9", true, "Job7.8"},
        {"Job1", false, ""},
        {"Job1.7", false, ""},
        {"job1.1", false, ""},
        {"Job1.1 ", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.id));
        const auto result = b.FindJob(c.id);
        ASSERT_EQ(result.has_value(), c.found);
        // An identifier that is not found has no result to dereference.
        if (!c.found)
            continue;
        EXPECT_EQ(result->Item.Id, c.id);
        // Views compare by content, so the null view of Job1.1 equals "" here. The check after the
        // loop tells a null view from an empty text.
        EXPECT_EQ(result->Previous, c.previous);
    }
    // The first job's previous identifier is no text at all.
    EXPECT_EQ(b.FindJob("Job1.1")->Previous.data(), nullptr);
    EXPECT_EQ(b.FindJob("Job1.3")->Item.Salary, 150);
}

TEST(BalanceTables, InvestmentsAndCollectionCars)
{
    const std::vector<InvestitionItem>& investments = BuiltInInvestitions();
    // Takes one plain and one premium row per pass. Testing i + 1 keeps the second read inside the
    // table.
    for (std::size_t i = 0; i + 1 < investments.size(); i += 2)
    {
        const InvestitionItem& plain = investments[i];
        const InvestitionItem& premium = investments[i + 1];
        SCOPED_TRACE(std::string(premium.Id));
        EXPECT_FALSE(plain.IsPremium);
        EXPECT_TRUE(premium.IsPremium);
        EXPECT_EQ(premium.Price, 0);
        EXPECT_GT(plain.Price, 0);
        EXPECT_EQ(plain.Group, premium.Group);
        EXPECT_NE(plain.Group, 6);
        // The last pair is the exception: its premium row earns less than the plain one, while in
        // the other pairs it earns more.
        if (premium.Id == "InvestPremium7")
        {
            EXPECT_LT(premium.Income, plain.Income);
        }
        else
        {
            EXPECT_GT(premium.Income, plain.Income);
        }
    }
    // Invest5 is the plain row of the fifth pair, hence index 2 * 4 = 8.
    EXPECT_EQ(investments[8].Id, "Invest5");
    EXPECT_EQ(investments[8].Price, 70000);
    EXPECT_EQ(investments[8].Group, 2);

    const Balance& b = Tables();
    const CollectionItem& car = b.Collections.back();
    EXPECT_EQ(car.Price, 150000000);
    EXPECT_EQ(car.SellValue, 100000);
    EXPECT_EQ(car.UpgradedSellValue, 0);
    EXPECT_EQ(car.Job, "Job7.9");
    EXPECT_EQ(b.Collections[7].UpgradedSellValue, 5500000);
    // The job named by a car must exist in the job table, or a lookup through it would come back
    // empty.
    for (const CollectionItem& row : b.Collections)
    {
        EXPECT_TRUE(b.FindJob(row.Job).has_value()) << row.Job;
    }
}

TEST(BalanceTables, QuestsRewardsCharactersAndStages)
{
    const Balance& b = Tables();
    // Quest n is at index n - 1, so these are Quest22, Quest47 and Quest1. A target may be an
    // education, an inventory item or a job.
    EXPECT_EQ(b.Quests[21].Target, "Education6");
    EXPECT_EQ(b.Quests[21].Reward, 700);
    EXPECT_EQ(b.Quests[46].Target, "Transport15");
    EXPECT_EQ(b.Quests[0].Target, "Job1.2");

    const QuestGarageItem& one = b.GarageQuests[0];
    const QuestGarageItem& upgrade = b.GarageQuests[1];
    const QuestGarageItem& all = b.GarageQuests[2];
    // Each garage quest sets exactly one of its four flags, and Other stays unset in all three.
    EXPECT_TRUE(one.OneCar && !one.AllCars && !one.Upgrade && !one.Other);
    EXPECT_TRUE(upgrade.Upgrade && !upgrade.OneCar && !upgrade.AllCars && !upgrade.Other);
    EXPECT_TRUE(all.AllCars && !all.OneCar && !all.Upgrade && !all.Other);
    EXPECT_EQ(one.Reward + upgrade.Reward + all.Reward, 112000);

    const QuestWinItem& garageWin = b.WinQuests.front();
    const QuestWinItem& jobWin = b.WinQuests.back();
    // The garage goal names itself as its target, while the job goal names a real job. A lookup of
    // the target in the job table therefore suits only the second kind.
    EXPECT_EQ(garageWin.Target, garageWin.Id);
    EXPECT_TRUE(garageWin.GarageGoal && !garageWin.JobGoal);
    EXPECT_EQ(garageWin.Reward, 0);
    EXPECT_EQ(jobWin.Target, "Job7.9");
    EXPECT_TRUE(jobWin.JobGoal && !jobWin.GarageGoal);
    EXPECT_EQ(jobWin.Reward, 10000000);

    EXPECT_TRUE(b.AdsRewards.front().From.empty());
    // Each band starts where the one before it ends, so the bands leave no gap, and the reward
    // rises from band to band. Starting at 1 keeps i - 1 valid.
    for (std::size_t i = 1; i < b.AdsRewards.size(); ++i)
    {
        EXPECT_EQ(b.AdsRewards[i].From, b.AdsRewards[i - 1].To);
        EXPECT_GT(b.AdsRewards[i].Reward, b.AdsRewards[i - 1].Reward);
    }
    // Checking To is enough: the first From is empty and each later From repeats a To.
    for (const AdsRewardItem& band : b.AdsRewards)
    {
        EXPECT_TRUE(b.FindJob(band.To).has_value()) << band.To;
    }
    EXPECT_EQ(b.AdsRewards.back().Reward, 5000);

    const std::vector<DailyChallengeStage>& stages = BuiltInDailyChallengeStages();
    // The arrays below have four entries, so the test must not go on with a table of another
    // length.
    ASSERT_EQ(stages.size(), 4U);
    const int values[] = {16, 25, 37, 50};
    const long long rewards[] = {1000, 2000, 30000, 100000};
    for (std::size_t i = 0; i < stages.size(); ++i)
    {
        EXPECT_EQ(stages[i].Stage, static_cast<int>(i));
        EXPECT_EQ(stages[i].Value, values[i]);
        EXPECT_EQ(stages[i].Reward, rewards[i]);
    }
}

// Two builds must not share changeable state. Edits to the first may appear neither in the second
// nor in the built-in list behind them, while the identifier check compares addresses and not
// text.
TEST(BalanceTables, CopiesAreDeepAndEqualBetweenBuilds)
{
    Balance first(kBuiltIn);
    const Balance second(kBuiltIn);
    first.Jobs[0].Business = "changed";
    first.WelfareItems[0].Items[1].Gain = {};
    EXPECT_TRUE(second.Jobs[0].Business.empty());
    EXPECT_EQ(second.WelfareItems[0].Items[1].Gain.GetSteps().size(), 6U);
    EXPECT_TRUE(BuiltInJobs()[0].Business.empty());
    // Identifiers stay views of the same constants.
    EXPECT_EQ(first.Jobs[5].Id.data(), second.Jobs[5].Id.data());
}

TEST(StoryChain, FifteenStepsInChapterOrder)
{
    const std::vector<StoryStep>& steps = BuiltInStoryChain();
    ASSERT_EQ(steps.size(), 15U);
    std::vector<std::string> ids;
    // Chapters of five steps give step s of chapter c the index 5(c - 1) + s - 1; index 9 below is
    // therefore Story2.5 and index 12 is Story3.3.
    for (int chapter = 1; chapter <= 3; ++chapter)
    {
        for (int step = 1; step <= 5; ++step)
            ids.push_back("Story" + std::to_string(chapter) + "." + std::to_string(step));
    }
    EXPECT_EQ(Ids(steps), ids);
    // Records the step together with its second item, so the comparison shows both which steps
    // have one and what it is.
    std::vector<std::string> withSecond;
    for (const StoryStep& step : steps)
    {
        if (step.SecondItem)
            withSecond.push_back(std::string(step.Id) + ":" + std::string(*step.SecondItem));
        // These columns hold the same value in every step. SecondDecimal is 1 where its
        // counterpart FirstDecimal is -1, which is easy to miss when adding a step.
        EXPECT_DOUBLE_EQ(step.FirstLimit, -1.0);
        EXPECT_DOUBLE_EQ(step.SecondLimit, -1.0);
        EXPECT_EQ(step.FirstNumber, -1);
        EXPECT_DOUBLE_EQ(step.FirstDecimal, -1.0);
        EXPECT_EQ(step.FirstCompanion, 0);
        EXPECT_EQ(step.SecondNumber, -1);
        EXPECT_DOUBLE_EQ(step.SecondDecimal, 1.0);
        EXPECT_EQ(step.SecondCompanion, 0);
        EXPECT_EQ(step.ThirdNumber, -1);
    }
    EXPECT_EQ(withSecond, (std::vector<std::string>{"Story1.1:Job1.1", "Story1.3:Job1.5", "Story3.2:Job3.2",
                                                    "Story3.5:Job3.5"}));
    EXPECT_EQ(steps[2].FirstItem, "Education3");
    EXPECT_EQ(steps[2].FirstCount, 3);
    EXPECT_EQ(steps[9].FirstItem, "Education6");
    EXPECT_EQ(steps[9].FirstCount, 8);
    EXPECT_EQ(steps[12].FirstCount, 2);
    EXPECT_EQ(std::accumulate(steps.begin(), steps.end(), 0,
                              [](int sum, const StoryStep& step) { return sum + step.FirstCount; }),
              25);
}

} // namespace
} // namespace Velmora::Settings
