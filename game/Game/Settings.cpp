// The game settings of the model: the catalogue's items, actions, losses and limits built from the
// content tables, and the lookups from saved identifiers to catalogue items. Main thread only.

#include "game/Game/Settings.h"

#include "game/Game/ActionFactory.h"
#include "game/Game/AgeDependentRangeParameter.h"
#include "game/Settings/Store.h"
#include "game/Settings/TowerSettings.h"
#include "game/Utils/Sequence.h"

#include <algorithm>

namespace Velmora::Game
{

namespace
{

// Sorts by the same byte-wise order that FindById searches in; the two must change together.
template <class Item> bool IdLess(const Item& left, const Item& right)
{
    return left.id < right.id;
}

// Binary search by identifier in a vector sorted by byte-wise identifier order.
template <class Item> const Item* FindById(const std::vector<Item>& items, std::string_view id)
{
    const auto found = std::lower_bound(items.begin(), items.end(), id,
                                        [](const Item& item, std::string_view key) { return item.id < key; });
    // lower_bound returns the first item not below id, which may carry a different identifier.
    if (found != items.end() && found->id == id)
        return &*found;
    return nullptr;
}

// Linear search for the first item of the identifier, in a vector kept in table order.
template <class Items> auto FindFirstById(Items& items, std::string_view id) -> decltype(&*items.begin())
{
    // Items may be const or not, and the returned pointer follows it; GetGarage and GetCharacters
    // use that to write into their copies.
    const auto found =
        std::find_if(items.begin(), items.end(), [id](const auto& item) { return item.id == id; });
    return found == items.end() ? nullptr : &*found;
}

// The result follows the order of ids, not of the table. Unknown identifiers are dropped, so it
// can be shorter than ids, and a repeated identifier yields its item twice.
template <class Item>
std::vector<Item> FindAll(const std::vector<Item>& items, const std::vector<std::string>& ids)
{
    std::vector<Item> result;
    result.reserve(ids.size());
    for (const std::string& id : ids)
    {
        if (const Item* item = FindById(items, id))
            result.push_back(*item);
    }
    return result;
}

Parameter::Type WelfareType(int key)
{
    // Key 1 is happiness; every other key, 0 and 2 alike, becomes health.
    return key == 1 ? Parameter::Type::Happiness : Parameter::Type::Health;
}

} // namespace

InventoryItem ToInventoryItem(const Velmora::Settings::InventoryItem& row, InventoryCategory category)
{
    InventoryItem item;
    item.id = std::string(row.Id);
    item.category = category;
    item.level = row.Level;
    item.monthlyPrice = Coins(row.MonthlyPrice);
    return item;
}

EducationItem ToEducationItem(const Velmora::Settings::EducationItem& row)
{
    EducationItem item;
    item.id = std::string(row.Id);
    item.length = row.Length;
    item.level = row.Level;
    item.price = Coins(row.MonthlyPrice);
    return item;
}

JobItem ToJobItem(const Velmora::Settings::JobItem& row)
{
    JobItem item;
    item.id = std::string(row.Id);
    // Position is the category: Requirements[2] fills levels[2] with category 2. The loop stops at
    // the shorter of the two, leaving further levels at their defaults.
    for (std::size_t i = 0; i < item.requirements.levels.size() && i < row.Requirements.size(); ++i)
    {
        item.requirements.levels[i].category = static_cast<DependencyCategory>(i);
        item.requirements.levels[i].level = row.Requirements[i].Level;
    }
    item.requirements.business = row.Business;
    // 0 and negative values mean a main job, 1 an additional one.
    item.type = row.IsAdditional > 0 ? JobType::Additional : JobType::Main;
    item.salary = Coins(row.Salary);
    item.section = row.Tier;
    item.requiredExperience = row.Experience;
    return item;
}

InvestitionItem ToInvestitionItem(const Velmora::Settings::InvestitionItem& row)
{
    InvestitionItem item;
    item.id = std::string(row.Id);
    item.price = Coins(row.Price);
    item.income = Coins(row.Income);
    item.premium = row.IsPremium;
    item.category = row.Group;
    return item;
}

Settings::Settings(std::shared_ptr<const Velmora::Settings::Balance> balanceTable,
                   std::shared_ptr<const Velmora::Settings::Store> storeTable,
                   std::shared_ptr<const Velmora::Settings::TowerSettings> towerTable)
    : balance(std::move(balanceTable)), store(std::move(storeTable))
{
    // A default-constructed table stands in for a null one, so the rest of the constructor needs
    // no null checks on it. The member balance stays null, which GetActions tests.
    static const Velmora::Settings::Balance kEmptyBalance;
    const Velmora::Settings::Balance& rows = balance ? *balance : kEmptyBalance;

    // Clamped at 0, because a negative count cast to size_t would ask for an enormous reservation.
    inventoryItems.reserve(static_cast<std::size_t>(std::max(rows.GetItemsCount(), 0)));
    for (std::size_t category = 0; category < rows.InventoryItems.size(); ++category)
    {
        for (const auto& row : rows.InventoryItems[category].Items)
            inventoryItems.push_back(ToInventoryItem(row, static_cast<InventoryCategory>(category)));
    }
    // FindInventoryItem needs this order. Items of all categories share the one list, so
    // identifiers must be unique across categories for a lookup to be definite.
    std::sort(inventoryItems.begin(), inventoryItems.end(), IdLess<InventoryItem>);

    for (const auto& row : rows.Educations)
        educationItems.push_back(ToEducationItem(row));
    std::sort(educationItems.begin(), educationItems.end(), IdLess<EducationItem>);

    for (const auto& row : rows.Jobs)
        jobs.push_back(ToJobItem(row));
    // Two copies: jobs keeps the table's order, jobsById is sorted for the binary search in
    // FindJob and GetJobItems.
    jobsById = jobs;
    std::sort(jobsById.begin(), jobsById.end(), IdLess<JobItem>);

    // Left in table order, so lookups here go through the linear FindFirstById.
    for (const auto& row : rows.Investitions)
        investments.push_back(ToInvestitionItem(row));

    for (const auto& row : rows.Collections)
    {
        GarageItem item;
        item.id = std::string(row.Id);
        item.price = Coins(row.Price);
        item.salePrice = Coins(row.SellValue);
        item.upgradeSalePrice = Coins(row.UpgradedSellValue);
        item.job = std::string(row.Job);
        // Progress starts at 0; GetGarage overlays the saved level and gain.
        item.level = 0;
        item.gain = 0;
        garage.push_back(std::move(item));
    }

    for (const std::string_view id : rows.Characters)
    {
        CharacterItem item;
        item.id = std::string(id);
        characters.push_back(std::move(item));
    }

    adsRewards = rows.AdsRewards;

    if (towerTable)
    {
        for (const auto& row : towerTable->GetTowers())
            towers.push_back(TowerItem{std::string(row.Id), std::string(row.Job), row.Ordinal, 0, false});
    }
}

// The fraction of a year is dropped: a life of 750 months gives 62.5 and counts as 62, so a
// starting age of 18 would end at 80.
std::pair<int, int> Settings::GetAgeRange() const
{
    // The new-game record's age, and that age plus its life in whole years.
    return {kNewGameAge, kNewGameAge + TruncateToInt32(kNewGameLife / 12.0)};
}

std::shared_ptr<State> Settings::CreateState(const Date& startDate) const
{
    return std::make_shared<State>(startDate, kNewGameAge, kNewGameBalance, kNewGameLife);
}

QethGames::Utils::Value<LifeMonths> Settings::GetLifeLoss(const QethGames::Utils::Value<HealthPoints>& health,
                                                          const QethGames::Utils::Value<int>& age) const
{
    // GetValue takes the age first, the reverse of this method's parameters.
    return MonthlyLifeLoss.GetValue(age, health);
}

QethGames::Utils::Value<HealthPoints>
Settings::GetHealthLoss(const QethGames::Utils::Value<HappinessPoints>& happiness,
                        const QethGames::Utils::Value<int>& age) const
{
    // Health loss is looked up by happiness, and GetHappinessLoss in turn by health.
    return MonthlyHealthLoss.GetValue(age, happiness);
}

QethGames::Utils::Value<HappinessPoints>
Settings::GetHappinessLoss(const QethGames::Utils::Value<HealthPoints>& health,
                           const QethGames::Utils::Value<int>& age) const
{
    return MonthlyHappinessLoss.GetValue(age, health);
}

const InventoryItem* Settings::FindInventoryItem(std::string_view id) const
{
    // The pointer leads into inventoryItems and is null for an unknown identifier; changing that
    // vector invalidates it.
    return FindById(inventoryItems, id);
}

const JobItem* Settings::FindJob(std::string_view id) const
{
    // Must search jobsById: jobs is in table order, where a binary search could miss items.
    return FindById(jobsById, id);
}

std::vector<InventoryItem> Settings::GetInventoryItems(const std::vector<std::string>& ids) const
{
    return FindAll(inventoryItems, ids);
}

std::vector<EducationItem> Settings::GetEducationItems(const std::vector<std::string>& ids) const
{
    return FindAll(educationItems, ids);
}

std::vector<JobItem> Settings::GetJobItems(const std::vector<std::string>& ids) const
{
    return FindAll(jobsById, ids);
}

std::vector<DailyChallengeStage> Settings::GetDailyChallengeStages() const
{
    // Fixed in code rather than read from a table; the amounts rise from stage to stage.
    return {{0, 16, Coins(1000)}, {1, 25, Coins(2000)}, {2, 37, Coins(30000)}, {3, 50, Coins(100000)}};
}

std::vector<InvestitionItem> Settings::GetInvestitionItems(const std::vector<std::string>& ids) const
{
    std::vector<InvestitionItem> result;
    for (const std::string& id : ids)
    {
        if (const InvestitionItem* item = FindFirstById(investments, id))
            result.push_back(*item);
    }
    return result;
}

std::vector<GarageItem> Settings::GetGarage(const std::vector<State::GarageRecord>& saved) const
{
    // Start from the whole catalogue and overlay the save: items without a record keep level 0,
    // and records with an unknown identifier are ignored. Prices come from the catalogue, not from
    // the save.
    std::vector<GarageItem> result = garage;
    for (const State::GarageRecord& record : saved)
    {
        if (GarageItem* item = FindFirstById(result, record.id))
        {
            item->level = record.level;
            item->gain = record.gain;
        }
    }
    return result;
}

std::vector<CharacterItem> Settings::GetCharacters(const std::vector<State::CharacterRecord>& saved) const
{
    std::vector<CharacterItem> result = characters;
    for (const State::CharacterRecord& record : saved)
    {
        if (CharacterItem* item = FindFirstById(result, record.id))
        {
            // Only these three fields come from the save; characters without a record keep the
            // catalogue's values.
            item->level = record.level;
            item->status = record.status;
            item->selected = record.selected;
        }
    }
    return result;
}

// Builds one action per table row, paired with the row's identifier and appended table by table,
// without sorting. Optional steps are wrapped round a core action, and a price of 0 or less adds
// no Pay step.
ActionPairs Settings::GetActions(const std::shared_ptr<IActionFactory>& factory) const
{
    ActionPairs actions;
    if (factory == nullptr || balance == nullptr)
        return actions;
    const IActionFactory& f = *factory;

    for (const auto& table : balance->WelfareItems)
    {
        for (const auto& row : table.Items)
        {
            // Built from the inside out: a row with price 50 and cooldown 3 ends as
            // Sequence(Cooldown, Sequence(Pay, Buff)).
            Action action = f.Buff(WelfareType(table.Key), row.Gain);
            if (row.Price > 0)
                action = Utils::Sequence(f.Pay(Coins(row.Price), true), action);
            if (row.Cooldown != 0)
                action = Utils::Sequence(f.Cooldown(row.Id, TimeUnits(row.Cooldown)), action);
            actions.emplace_back(std::string(row.Id), std::move(action));
        }
    }
    for (std::size_t category = 0; category < balance->InventoryItems.size(); ++category)
    {
        for (const auto& row : balance->InventoryItems[category].Items)
        {
            Action action = f.Activate(ToInventoryItem(row, static_cast<InventoryCategory>(category)));
            // Activation is the first argument here and payment the second, the reverse of the
            // welfare and job rows.
            if (row.Price > 0)
                action = Utils::Sequence(action, f.Pay(Coins(row.Price), true));
            actions.emplace_back(std::string(row.Id), std::move(action));
        }
    }
    // No Pay step: the monthly price travels inside the item as its price.
    for (const auto& row : balance->Educations)
        actions.emplace_back(std::string(row.Id), f.Activate(ToEducationItem(row)));
    for (const auto& row : balance->Jobs)
    {
        Action action = f.Activate(ToJobItem(row));
        // Only the entry price is charged here, placed ahead of activation; the salary goes into
        // the item.
        if (row.EntryPrice > 0)
            action = Utils::Sequence(f.Pay(Coins(row.EntryPrice), true), action);
        actions.emplace_back(std::string(row.Id), std::move(action));
    }
    for (const auto& row : balance->Investitions)
    {
        Action action = f.Activate(ToInvestitionItem(row));
        // Activation precedes payment, as for inventory items.
        if (row.Price > 0)
            action = Utils::Sequence(action, f.Pay(Coins(row.Price), true));
        actions.emplace_back(std::string(row.Id), std::move(action));
    }
    return actions;
}

} // namespace Velmora::Game
