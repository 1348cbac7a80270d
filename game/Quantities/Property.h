#pragma once

#include "game/Quantities/Level.h"

namespace Velmora
{

// The categories whose level requirements and goals test, numbered like the item categories.
enum class PropertyCategory : int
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
};

inline constexpr int kPropertyCategoryCount = 11;

inline constexpr bool IsValidPropertyCategory(PropertyCategory category)
{
    return static_cast<int>(category) >= 0 && static_cast<int>(category) < kPropertyCategoryCount;
}

// A required level in a category.
struct Property
{
    PropertyCategory category = PropertyCategory::Marital;
    Level level;

    friend constexpr bool operator==(const Property&, const Property&) = default;
};

} // namespace Velmora
