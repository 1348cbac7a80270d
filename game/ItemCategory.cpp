/*
 * Translates item categories to their names and back. Both ways use one constant table: an array
 * of names indexed by category, and the categories sorted by name for a binary search. An unknown
 * input gives an empty string or no value.
 */
#include "game/ItemCategory.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Velmora
{

namespace
{

struct NameTable
{
    std::array<const char*, kItemCategoryCount> names{};
    std::array<ItemCategory, kItemCategoryCount> byName{};

    NameTable()
    {
        // The arrays are sized by kItemCategoryCount, so each category needs exactly one pair: one
        // left out would keep a null name, and one too many would write past byName.
        static constexpr std::pair<ItemCategory, const char*> kPairs[] = {
            {ItemCategory::Marital, "Marital"},
            {ItemCategory::Transport, "Transport"},
            {ItemCategory::Food, "Food"},
            {ItemCategory::Accommodation, "Accommodation"},
            {ItemCategory::Clothes, "Clothes"},
            {ItemCategory::Education, "Education"},
            {ItemCategory::TowerItem, "TowerItem"},
            {ItemCategory::Job, "Job"},
            {ItemCategory::Health, "Health"},
            {ItemCategory::Happiness, "Happiness"},
            {ItemCategory::Investition, "Investition"},
            {ItemCategory::Garage, "Garage"},
        };
        for (std::size_t i = 0; i < std::size(kPairs); ++i)
        {
            names[static_cast<std::size_t>(kPairs[i].first)] = kPairs[i].second;
            byName[i] = kPairs[i].first;
        }
        // The comparison reads names, so that array has to be filled before the sort.
        std::sort(byName.begin(), byName.end(),
                  [this](ItemCategory left, ItemCategory right)
                  { return std::string_view(Name(left)) < std::string_view(Name(right)); });
    }

    const char* Name(ItemCategory category) const { return names[static_cast<std::size_t>(category)]; }
};

const NameTable kTable;

} // namespace

const char* ToString(ItemCategory category)
{
    const int index = static_cast<int>(category);
    if (index < 0 || index >= kItemCategoryCount)
        return "";
    return kTable.Name(category);
}

std::optional<ItemCategory> ToItemCategory(std::string_view name)
{
    const auto found = std::lower_bound(kTable.byName.begin(), kTable.byName.end(), name,
                                        [](ItemCategory entry, std::string_view wanted)
                                        { return kTable.Name(entry) < wanted; });
    // The search gives the first name not below the wanted one, so equality is still to be tested:
    // "Fool" stops at "Garage" and is refused, while "food" sorts after every name and reaches the
    // end.
    if (found == kTable.byName.end() || std::string_view(kTable.Name(*found)) != name)
        return std::nullopt;
    return *found;
}

} // namespace Velmora
