/*
 * Checks the Library, which merges the balance tables and the towers into lookups by identifier
 * and one list sorted by category, level and flag. Tests that need only the Library share one
 * instance built on first use; those that also read the balance build their own set of tables. The
 * indexes do not cover the same rows, so an identifier may have a price but no rank, or a place in
 * the list but no category. The later tests join the Library with the ad reward bands, quests,
 * story and wishes.
 */
#include "game/Settings/Library.h"
#include "game/Settings/StoryChain.h"
#include "game/Settings/Wishes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Velmora::Settings
{
namespace
{

// Members are initialised in the order of declaration, and library is built from the other two.
// Moving it up would hand it tables that are not constructed yet.
struct GameTables
{
    Balance balance{kBuiltIn};
    TowerSettings towers{TowerSettings::BuiltInTowers()};
    Library library{balance, towers};
};

const Library& GameLibrary()
{
    static const GameTables tables;
    return tables.library;
}

TEST(Library, SizesOfTheMergedCatalogue)
{
    const Library& library = GameLibrary();
    // Inventory, welfare, educations, jobs and investments give 68 + 23 + 15 + 62 + 14 = 182.
    // Ranks leave out welfare and investments: 145. The sorted list leaves out premium rows too
    // but adds the towers: 61 + 14 + 62 + 62 = 199.
    EXPECT_EQ(library.GetCategoryCount(), 182U);
    EXPECT_EQ(library.GetPriceCount(), 182U);
    EXPECT_EQ(library.GetRankCount(), 145U);
    EXPECT_EQ(library.GetOrder().size(), 199U);
    EXPECT_EQ(library.GetPremium(),
              (std::set<std::string_view>{
                  "PremiumMarital1", "PremiumTransport1", "PremiumTransport2", "PremiumTransport3",
                  "PremiumAccommodation1", "PremiumAccommodation2", "PremiumAccommodation3",
                  "PremiumEducation1", "InvestPremium1", "InvestPremium2", "InvestPremium3", "InvestPremium4",
                  "InvestPremium5", "InvestPremium6", "InvestPremium7"}));
    EXPECT_EQ(library.GetAds(), (std::set<std::string_view>{"HappinessAds", "HealthAds"}));
}

// An identifier without a rank comes before any ranked one, and two without a rank are in no
// order, so both directions are false. Ranks ignore the kind of item, which is why Food3 can come
// before Transport5.
TEST(Library, IsBeforeComparesRanksOnly)
{
    const Library& library = GameLibrary();
    const struct
    {
        std::string_view a;
        std::string_view b;
        bool before;
    } cases[] = {
        {"Job1.6", "AdditionalJob1.1", true},
        {"AdditionalJob1.1", "Job1.6", false},
        {"AdditionalJob1.4", "Job2.1", true},
        {"Job2.1", "Job2.1", false},
        {"Job3.1", "", false},
        {"", "Job3.1", true},
        {"HealthAds", "Job1.1", true},
        {"Job1.1", "HealthAds", false},
        {"Transport5", "PremiumTransport1", true},
        {"PremiumTransport1", "Transport5", false},
        {"Food3", "Transport5", true},
        {"Job5.8", "AdditionalJob5.1", true},
        {"AdditionalJob6.8", "Job7.1", true},
        {"Tower1", "Tower2", false},
        {"Unknown", "Unknown", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(library.IsBefore(c.a, c.b), c.before) << c.a << " before " << c.b;
    }
}

TEST(Library, RanksOfJobsCountPositionsWithinTheTier)
{
    const Library& library = GameLibrary();
    const struct
    {
        std::string_view id;
        int major;
        int minor;
    } cases[] = {{"Job1.1", 1, 0},
                 {"Job1.6", 1, 5},
                 {"AdditionalJob1.1", 1, 6},
                 {"AdditionalJob1.4", 1, 9},
                 {"Job2.1", 2, 0},
                 {"AdditionalJob5.1", 5, 8},
                 {"AdditionalJob6.1", 6, 4},
                 {"Job7.9", 7, 8},
                 {"PremiumTransport2", 11, 1},
                 {"Marital4", 4, 0},
                 {"PremiumEducation1", 0, 0},
                 {"Education14", 14, 0}};
    for (const auto& c : cases)
    {
        const auto rank = library.FindRank(c.id);
        ASSERT_TRUE(rank.has_value()) << c.id;
        EXPECT_EQ(*rank, (Library::Rank{c.major, c.minor})) << c.id;
    }
    // No rank is an empty optional, which differs from the rank (0, 0) of PremiumEducation1.
    EXPECT_FALSE(library.FindRank("Health1").has_value());
    EXPECT_FALSE(library.FindRank("Invest1").has_value());
    EXPECT_FALSE(library.FindRank("Tower1").has_value());
}

TEST(Library, PricesCategoriesAndLevels)
{
    const Library& library = GameLibrary();
    using Price = Library::PriceEntry;
    // The second number is the monthly payment, or the salary for a job: Job7.9 shows 400000, and
    // its entry price is not part of the result. An entry of zeros, as for HealthAds, means a
    // known item without a price; an empty optional means no entry.
    const struct
    {
        std::string_view id;
        std::optional<Price> price;
    } prices[] = {{"Transport1", Price{1500, 40, 0}}, {"Education2", Price{0, 350, 12}},
                  {"Job1.1", Price{0, 100, 0}},       {"Invest1", Price{50000, 0, 0}},
                  {"HealthAds", Price{0, 0, 0}},      {"Happiness13", Price{12500, 0, 0}},
                  {"Job7.9", Price{0, 400000, 0}},    {"PremiumEducation1", Price{0, 1250, 6}},
                  {"Collection1", std::nullopt},      {"Tower1", std::nullopt},
                  {"Quest1", std::nullopt},           {"", std::nullopt}};
    for (const auto& c : prices)
    {
        EXPECT_EQ(library.FindPrice(c.id), c.price) << c.id;
    }

    const struct
    {
        std::string_view id;
        std::optional<ItemCategory> category;
    } categories[] = {{"Invest3", ItemCategory::Investition},
                      {"InvestPremium7", ItemCategory::Investition},
                      {"Health8", ItemCategory::Health},
                      {"HappinessAds", ItemCategory::Happiness},
                      {"PremiumMarital1", ItemCategory::Marital},
                      {"Transport16", ItemCategory::Transport},
                      {"Food12", ItemCategory::Food},
                      {"PremiumAccommodation3", ItemCategory::Accommodation},
                      {"Clothes7", ItemCategory::Clothes},
                      {"PremiumEducation1", ItemCategory::Education},
                      {"AdditionalJob6.8", ItemCategory::Job},
                      {"Tower1", std::nullopt},
                      {"Quest1", std::nullopt},
                      {"Collection1", std::nullopt},
                      {"Character1", std::nullopt},
                      {"health1", std::nullopt}};
    for (const auto& c : categories)
    {
        EXPECT_EQ(library.GetCategory(c.id), c.category) << c.id;
    }

    EXPECT_EQ(library.GetLevel("Job5.3"), 5);
    EXPECT_EQ(library.GetLevel("Marital4"), 4);
    EXPECT_EQ(library.GetLevel("PremiumMarital1"), 4);
    // Level 0 is the answer both for an item without a level and for an unknown identifier, so it
    // cannot be used to test whether an item exists.
    EXPECT_EQ(library.GetLevel("Invest1"), 0);
    EXPECT_EQ(library.GetLevel(""), 0);
    EXPECT_FALSE(library.IsPremium(""));
    EXPECT_TRUE(library.IsPremium("InvestPremium4"));
    EXPECT_FALSE(library.IsPremium("Invest4"));
    EXPECT_FALSE(library.IsPremium("Investpremium8"));
    EXPECT_TRUE(library.IsAdsItem("HappinessAds"));
    EXPECT_FALSE(library.IsAdsItem("Happiness1"));
}

// Returns the first entry not less than the key of category, level and flag, and that entry may
// belong to the next category. Transport ends at level 16, so a search for level 17 gives Food1. A
// caller that wants an exact match has to check the result.
TEST(Library, FindByLevelIsALowerBound)
{
    const Library& library = GameLibrary();
    const struct
    {
        int category;
        int level;
        int flag;
        std::optional<std::string_view> id;
    } cases[] = {
        {1, 5, 0, "Transport5"},   {1, 17, 0, "Food1"},           {0, 4, 0, "Marital4"},
        {5, 14, 0, "Education14"}, {5, 0, 0, "Education1"},       {6, 1, 0, "Tower1"},
        {6, 62, 0, "Tower62"},     {3, 16, 0, "Accommodation16"}, {4, 8, 0, "Education1"},
        {7, 7, 1, std::nullopt},   {11, 0, 0, std::nullopt},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(library.FindByLevel(c.category, c.level, c.flag), c.id)
            << c.category << "/" << c.level << "/" << c.flag;
    }
    // Jobs of one tier and kind share a key; any of them may come first.
    const auto pastTowers = library.FindByLevel(6, 63, 0);
    ASSERT_TRUE(pastTowers.has_value());
    EXPECT_TRUE(pastTowers->starts_with("Job1.")) << *pastTowers;
    const auto additional = library.FindByLevel(7, 6, 1);
    ASSERT_TRUE(additional.has_value());
    EXPECT_TRUE(additional->starts_with("AdditionalJob6.")) << *additional;
    // The lower bound is only right on a sorted list. Equal neighbours are allowed, because jobs
    // of one tier and kind have the same key.
    const auto& order = library.GetOrder();
    for (std::size_t i = 1; i < order.size(); ++i)
    {
        EXPECT_LE(std::tie(order[i - 1].Category, order[i - 1].Level, order[i - 1].Flag),
                  std::tie(order[i].Category, order[i].Level, order[i].Flag));
    }
}

// The rewarded-video coin reward over the band table and the job order.
long long AdsReward(const Library& library, const Balance& balance, std::optional<std::string_view> job)
{
    const auto& bands = balance.AdsRewards;
    // The first band's reward is also the answer without a job and for a job that falls into no
    // band.
    long long reward = bands.front().Reward;
    if (!job)
        return reward;
    for (const AdsRewardItem& band : bands)
    {
        // A band includes From and excludes To, so a job on a border belongs to the higher band.
        // An empty From means no lower limit.
        if ((band.From.empty() || !library.IsBefore(*job, band.From)) && library.IsBefore(*job, band.To))
            reward = band.Reward;
    }
    // The last To is excluded by the loop as well and has no band after it. Without this step
    // Job7.9 would fall back to the first reward, 500, and not get 5000.
    if (*job == bands.back().To)
        reward = bands.back().Reward;
    return reward;
}

TEST(Library, AdRewardBandsFollowTheJobOrder)
{
    static const GameTables tables;
    const struct
    {
        std::optional<std::string_view> job;
        long long reward;
    } cases[] = {
        {std::nullopt, 500}, {"Job1.1", 500},  {"AdditionalJob1.4", 500},  {"Job3.1", 1000},
        {"Job4.8", 1000},    {"Job5.1", 1500}, {"AdditionalJob5.1", 1500}, {"AdditionalJob6.8", 2500},
        {"Job7.8", 5000},    {"Job7.9", 5000}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(AdsReward(tables.library, tables.balance, c.job), c.reward) << c.job.value_or("no job");
    }
}

// Quests, story steps and wishes refer to items by text, so a misspelt identifier would only show
// up as a failed lookup. An item without a category counts as unknown here.
TEST(Library, EveryReferencedIdentifierIsInTheCatalogue)
{
    static const GameTables tables;
    const Library& library = tables.library;
    for (const QuestItem& quest : tables.balance.Quests)
    {
        EXPECT_TRUE(library.GetCategory(quest.Target).has_value()) << quest.Id << " " << quest.Target;
    }
    for (const StoryStep& step : BuiltInStoryChain())
    {
        EXPECT_TRUE(library.GetCategory(step.FirstItem).has_value()) << step.Id;
        if (step.SecondItem)
        {
            EXPECT_TRUE(library.GetCategory(*step.SecondItem).has_value()) << step.Id;
        }
    }
    const Wishes wishes;
    for (const Wishes::PropertyWish& wish : wishes.Properties)
    {
        // Wishes of category 7 have identifiers such as "Job1", which name no catalogue row, so
        // they are left out. For the others the category number must match ItemCategory.
        if (wish.Category != 7)
        {
            EXPECT_EQ(library.GetCategory(wish.Id), static_cast<ItemCategory>(wish.Category)) << wish.Id;
        }
    }
    for (const Wishes::EducationWish& wish : wishes.Educations)
    {
        EXPECT_EQ(library.GetCategory(wish.Education), ItemCategory::Education) << wish.Id;
        EXPECT_EQ(library.GetCategory(wish.Job), ItemCategory::Job) << wish.Id;
    }
}

// With no rows the lookups give empty optionals, the level is 0, and two unranked identifiers are
// not before each other.
TEST(Library, EmptyTablesAnswerEmptyResults)
{
    const Library library(Balance{}, TowerSettings{});
    EXPECT_FALSE(library.GetCategory("Job1.1").has_value());
    EXPECT_FALSE(library.FindPrice("Job1.1").has_value());
    EXPECT_FALSE(library.FindByLevel(0, 0, 0).has_value());
    EXPECT_FALSE(library.IsBefore("Job1.1", "Job1.2"));
    EXPECT_EQ(library.GetLevel("Job1.1"), 0);
}

} // namespace
} // namespace Velmora::Settings
