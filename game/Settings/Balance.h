#pragma once

#include "game/Quantities/StepFunction.h"
#include "game/Settings/BuiltIn.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Settings
{

// A health or happiness item.
struct WelfareItem
{
    std::string_view Id;
    unsigned long long Cooldown = 0;
    long long Price = 0;
    Utils::StepFunction<int, double> Gain;
    bool IsAds = false;
};

struct InventoryItem
{
    std::string_view Id;
    int Level = 0;
    long long Price = 0;
    long long MonthlyPrice = 0;
    int MinAge = 0;
    bool IsPremium = false;
};

struct EducationItem
{
    std::string_view Id;
    int Level = 0;
    long long MonthlyPrice = 0;
    int Length = 0;
    std::optional<std::string_view> Previous;
    bool IsPremium = false;
};

// One requirement slot of a job: slot i holds category i.
struct JobRequirement
{
    int Category = 0;
    int Level = 0;
};

struct JobItem
{
    std::string_view Id;
    int Tier = 0;
    int IsAdditional = 0;
    long long Salary = 0;
    int Experience = 0;
    long long EntryPrice = 0;
    double MinHappiness = 0.0;
    std::array<JobRequirement, 7> Requirements{{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}};
    std::string Business;
};

struct CollectionItem
{
    std::string_view Id;
    long long Price = 0;
    long long SellValue = 0;
    long long UpgradedSellValue = 0;
    std::string_view Job;
};

struct AdsRewardItem
{
    std::string_view Id;
    std::string_view From;
    std::string_view To;
    long long Reward = 0;
};

struct InvestitionItem
{
    std::string_view Id;
    long long Price = 0;
    long long Income = 0;
    bool IsPremium = false;
    int Group = 0;
};

// A quest of the quest dialog: the catalogue item it asks for and its reward.
struct QuestItem
{
    std::string_view Id;
    std::string_view Target;
    long long Reward = 0;
};

// A garage quest; its kind is the first set flag.
struct QuestGarageItem
{
    std::string_view Id;
    bool OneCar = false;
    bool AllCars = false;
    bool Upgrade = false;
    bool Other = false;
    long long Reward = 0;
};

// A win quest: the garage goal or the job goal.
struct QuestWinItem
{
    std::string_view Id;
    std::string_view Target;
    bool GarageGoal = false;
    bool JobGoal = false;
    long long Reward = 0;
};

// A stage of the daily challenge: its duration in minutes and its reward.
struct DailyChallengeStage
{
    int Stage = 0;
    int Value = 0;
    long long Reward = 0;
};

// The built-in tables in table order; they live for the whole program.
const std::vector<WelfareItem>& BuiltInHealthItems();
const std::vector<WelfareItem>& BuiltInHappinessItems();
// Indexed by inventory category: marital, transport, food, accommodation, clothes.
const std::vector<InventoryItem>& BuiltInInventoryItems(int category);
const std::vector<EducationItem>& BuiltInEducations();
const std::vector<JobItem>& BuiltInJobs();
const std::vector<DailyChallengeStage>& BuiltInDailyChallengeStages();
const std::vector<InvestitionItem>& BuiltInInvestitions();
const std::vector<CollectionItem>& BuiltInCollections();
const std::vector<std::string_view>& BuiltInCharacters();
const std::vector<QuestItem>& BuiltInQuests();
const std::vector<QuestGarageItem>& BuiltInGarageQuests();
const std::vector<QuestWinItem>& BuiltInWinQuests();
const std::vector<AdsRewardItem>& BuiltInAdsRewards();

// The balance tables: empty when default-constructed, the game's rows with `kBuiltIn`.
struct Balance
{
    struct WelfareTable
    {
        int Key = 0;
        std::vector<WelfareItem> Items;
    };
    struct InventoryTable
    {
        int Key = 0;
        std::vector<InventoryItem> Items;
    };
    struct FoundJob
    {
        JobItem Item;
        std::string_view Previous;
    };

    std::array<WelfareTable, 2> WelfareItems{{{0, {}}, {1, {}}}};
    std::array<InventoryTable, 5> InventoryItems{{{0, {}}, {1, {}}, {2, {}}, {3, {}}, {4, {}}}};
    std::vector<EducationItem> Educations;
    std::vector<JobItem> Jobs;
    std::vector<CollectionItem> Collections;
    std::vector<QuestItem> Quests;
    std::vector<QuestGarageItem> GarageQuests;
    std::vector<QuestWinItem> WinQuests;
    std::vector<AdsRewardItem> AdsRewards;
    std::vector<std::string_view> Characters;
    // A copy of the constant investment table.
    std::vector<InvestitionItem> Investitions;

    Balance() = default;
    // Copies every built-in table.
    explicit Balance(BuiltIn);

    int GetItemsCount() const
    {
        std::size_t count = 0;
        for (const InventoryTable& table : InventoryItems)
            count += table.Items.size();
        return static_cast<int>(count);
    }

    int GetWelfareItemsCount() const
    {
        return static_cast<int>(WelfareItems[0].Items.size() + WelfareItems[1].Items.size());
    }

    // The job row with exactly this identifier and the identifier of the row before it.
    std::optional<FoundJob> FindJob(std::string_view id) const
    {
        for (std::size_t i = 0; i < Jobs.size(); ++i)
        {
            if (Jobs[i].Id == id)
                return FoundJob{Jobs[i], i == 0 ? std::string_view{} : Jobs[i - 1].Id};
        }
        return std::nullopt;
    }
};

} // namespace Velmora::Settings
