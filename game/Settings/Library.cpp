/*
 * Turns the balance tables and the towers into lookup indexes keyed by item id, plus one sorted
 * list for searches by level. The constructor does all the building, and the query methods are
 * const and only read the result. Later changes to the Balance object therefore do not update an
 * existing Library. An unknown id is not an error: depending on the query it gives nullopt, 0 or
 * false.
 */
#include "game/Settings/Library.h"

#include <algorithm>
#include <tuple>

namespace Velmora::Settings
{

namespace
{

// Returns a pointer into the map, or null for an unknown id, so callers test and read with a
// single search.
template <class Map> const typename Map::mapped_type* Find(const Map& map, std::string_view id)
{
    const auto found = map.find(id);
    return found == map.end() ? nullptr : &found->second;
}

} // namespace

// Makes one pass over the tables per index. try_emplace keeps the first entry for an id, so with
// duplicate ids the table visited first wins.
Library::Library(const Balance& balance, const TowerSettings& towers)
{
    ranks_.max_load_factor(1.0F);
    categories_.max_load_factor(1.0F);
    prices_.max_load_factor(1.0F);

    const std::size_t itemCount = static_cast<std::size_t>(std::max(0, balance.GetItemsCount()));
    const std::size_t welfareCount = static_cast<std::size_t>(std::max(0, balance.GetWelfareItemsCount()));
    order_.reserve(itemCount + balance.Educations.size() + balance.Jobs.size());

    const ItemCategory welfareCategories[2] = {ItemCategory::Health, ItemCategory::Happiness};
    for (std::size_t slot = 0; slot < balance.WelfareItems.size(); ++slot)
    {
        for (const WelfareItem& item : balance.WelfareItems[slot].Items)
            categories_.try_emplace(item.Id, welfareCategories[slot]);
    }
    for (std::size_t slot = 0; slot < balance.InventoryItems.size(); ++slot)
    {
        const int category = static_cast<int>(slot);
        for (const InventoryItem& item : balance.InventoryItems[slot].Items)
        {
            // The slot number is cast straight to ItemCategory, so the first five enum values must
            // keep the order of the inventory tables.
            categories_.try_emplace(item.Id, static_cast<ItemCategory>(category));
            // Premium rows share levels with regular ones, for example PremiumTransport1 and
            // Transport5 at level 5. Leaving them out lets FindByLevel return the regular item.
            if (!item.IsPremium)
                order_.push_back({item.Id, category, item.Level, 0});
        }
    }
    for (const EducationItem& item : balance.Educations)
    {
        categories_.try_emplace(item.Id, ItemCategory::Education);
        if (!item.IsPremium)
            order_.push_back({item.Id, static_cast<int>(ItemCategory::Education), item.Level, 0});
    }
    for (const JobItem& item : balance.Jobs)
    {
        categories_.try_emplace(item.Id, ItemCategory::Job);
        order_.push_back({item.Id, static_cast<int>(ItemCategory::Job), item.Tier, item.IsAdditional});
    }
    for (const InvestitionItem& item : balance.Investitions)
        categories_.try_emplace(item.Id, ItemCategory::Investition);
    for (const TowerSettings::Tower& tower : towers)
        order_.push_back({tower.Id, static_cast<int>(ItemCategory::TowerItem), tower.Ordinal, 0});
    // Must run after the last push_back and use the same key order as FindByLevel, whose binary
    // search depends on it.
    std::sort(order_.begin(), order_.end(),
              [](const OrderEntry& a, const OrderEntry& b)
              { return std::tie(a.Category, a.Level, a.Flag) < std::tie(b.Category, b.Level, b.Flag); });

    prices_.reserve(welfareCount + itemCount + balance.Educations.size() + balance.Jobs.size());
    for (const Balance::WelfareTable& table : balance.WelfareItems)
    {
        for (const WelfareItem& item : table.Items)
            prices_.try_emplace(item.Id, PriceEntry{item.Price, 0, 0});
    }
    for (const Balance::InventoryTable& table : balance.InventoryItems)
    {
        for (const InventoryItem& item : table.Items)
            prices_.try_emplace(item.Id, PriceEntry{item.Price, item.MonthlyPrice, 0});
    }
    for (const EducationItem& item : balance.Educations)
        prices_.try_emplace(item.Id, PriceEntry{0, item.MonthlyPrice, item.Length});
    // For a job the second number is the salary, where inventory and education rows store a
    // monthly cost.
    for (const JobItem& item : balance.Jobs)
        prices_.try_emplace(item.Id, PriceEntry{0, item.Salary, 0});
    for (const InvestitionItem& item : balance.Investitions)
        prices_.try_emplace(item.Id, PriceEntry{item.Price, 0, 0});

    for (const EducationItem& item : balance.Educations)
    {
        if (item.IsPremium)
            premium_.insert(item.Id);
    }
    for (const Balance::InventoryTable& table : balance.InventoryItems)
    {
        for (const InventoryItem& item : table.Items)
        {
            if (item.IsPremium)
                premium_.insert(item.Id);
        }
    }
    for (const InvestitionItem& item : balance.Investitions)
    {
        if (item.IsPremium)
            premium_.insert(item.Id);
    }
    for (const Balance::WelfareTable& table : balance.WelfareItems)
    {
        for (const WelfareItem& item : table.Items)
        {
            if (item.IsAds)
                ads_.insert(item.Id);
        }
    }

    ranks_.reserve(welfareCount + itemCount + balance.Educations.size() + balance.Jobs.size());
    for (const Balance::InventoryTable& table : balance.InventoryItems)
    {
        for (const InventoryItem& item : table.Items)
            ranks_.try_emplace(item.Id, Rank{item.Level, item.IsPremium ? 1 : 0});
    }
    // Minor stays 0 even for a premium education, unlike the inventory rows above.
    // PremiumEducation1 gets {0, 0} and so ranks before Education1 with {1, 0}.
    for (const EducationItem& item : balance.Educations)
        ranks_.try_emplace(item.Id, Rank{item.Level, 0});
    int position = 0;
    for (std::size_t i = 0; i < balance.Jobs.size(); ++i)
    {
        const JobItem& item = balance.Jobs[i];
        // Position restarts at 0 when the tier differs from the row above: Job1.6 gets 5,
        // AdditionalJob1.1 gets 6 and Job2.1 gets 0. Testing i == 0 first keeps the first row from
        // reading Jobs[-1].
        position = i == 0 || balance.Jobs[i - 1].Tier != item.Tier ? 0 : position + 1;
        ranks_.try_emplace(item.Id, Rank{item.Tier, position});
    }
}

std::optional<ItemCategory> Library::GetCategory(std::string_view id) const
{
    const ItemCategory* category = Find(categories_, id);
    return category ? std::optional<ItemCategory>(*category) : std::nullopt;
}

std::optional<Library::PriceEntry> Library::FindPrice(std::string_view id) const
{
    const PriceEntry* price = Find(prices_, id);
    return price ? std::optional<PriceEntry>(*price) : std::nullopt;
}

bool Library::IsPremium(std::string_view id) const
{
    return !id.empty() && premium_.count(id) != 0;
}

bool Library::IsAdsItem(std::string_view id) const
{
    return ads_.count(id) != 0;
}

std::optional<Library::Rank> Library::FindRank(std::string_view id) const
{
    const Rank* rank = Find(ranks_, id);
    return rank ? std::optional<Rank>(*rank) : std::nullopt;
}

// Returns 0 for an id without a rank, which includes health, happiness and investment items. Since
// PremiumEducation1 really has level 0, use FindRank where the difference matters.
int Library::GetLevel(std::string_view id) const
{
    const Rank* rank = Find(ranks_, id);
    return rank ? rank->Major : 0;
}

// Compares Major, then Minor, without looking at the category, so the answer is meaningful only
// for ids of the same kind. An unranked b gives false even if a is unranked too; an unranked a
// comes before any ranked b. Equal ranks give false.
bool Library::IsBefore(std::string_view a, std::string_view b) const
{
    const Rank* second = Find(ranks_, b);
    if (second == nullptr)
        return false;
    const Rank* first = Find(ranks_, a);
    if (first == nullptr)
        return true;
    if (first->Major != second->Major)
        return first->Major < second->Major;
    return first->Minor < second->Minor;
}

// Finds the first entry at or after the key, not necessarily an exact match. With the built-in
// rows, category 0, level 4, flag 1 passes Marital4, whose flag is 0, and returns Marital5. The
// result can also belong to a later category, and nullopt means only that no entry follows.
std::optional<std::string_view> Library::FindByLevel(int category, int level, int flag) const
{
    const auto found = std::lower_bound(order_.begin(), order_.end(), std::tie(category, level, flag),
                                        [](const OrderEntry& entry, const std::tuple<int&, int&, int&>& key)
                                        { return std::tie(entry.Category, entry.Level, entry.Flag) < key; });
    if (found == order_.end())
        return std::nullopt;
    return found->Id;
}

} // namespace Velmora::Settings
