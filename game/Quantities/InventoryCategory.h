#pragma once

namespace Velmora
{

// The everyday categories; one owned item each.
enum class InventoryCategory : int
{
    Marital = 0,
    Transport = 1,
    Food = 2,
    Accommodation = 3,
    Clothes = 4,
};

inline constexpr int kInventoryCategoryCount = 5;

inline constexpr bool IsValidInventoryCategory(InventoryCategory category)
{
    return static_cast<int>(category) >= 0 && static_cast<int>(category) < kInventoryCategoryCount;
}

} // namespace Velmora
