#include "game/Quantities/ItemCategory.h"

#include "base/NameTable.h"

namespace Velmora
{

namespace
{

constexpr NameTable<ItemCategory, kItemCategoryCount> kTable{{{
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
}}};

} // namespace

const char* ToString(ItemCategory category)
{
    return kTable.Name(category);
}

std::optional<ItemCategory> ToItemCategory(std::string_view name)
{
    return kTable.Find(name);
}

} // namespace Velmora
