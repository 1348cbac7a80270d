#pragma once

namespace Velmora
{

// The requirement categories of jobs and expenses, numbered like the item categories.
enum class DependencyCategory : int
{
    Marital = 0,
    Transport = 1,
    Food = 2,
    Accommodation = 3,
    Clothes = 4,
    Education = 5,
    TowerItem = 6,
};

inline constexpr int kDependencyCategoryCount = 7;

} // namespace Velmora
