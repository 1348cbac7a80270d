#pragma once

#include <optional>
#include <string_view>

namespace Velmora
{

// The catalogue categories.
enum class ItemCategory : int
{
    Marital = 0,
    Transport = 1,
    Food = 2,
    Accommodation = 3,
    Clothes = 4,
    Education = 5,
    TowerItem = 6,
    Job = 7,
    Health = 8,
    Happiness = 9,
    Investition = 10,
    Garage = 11,
};

inline constexpr int kItemCategoryCount = 12;

// The category's name; a value outside the twelve categories gives an empty string.
const char* ToString(ItemCategory category);

// The category whose name equals the text exactly (case-sensitive), or no value.
std::optional<ItemCategory> ToItemCategory(std::string_view name);

} // namespace Velmora
