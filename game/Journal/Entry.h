/*
 * Defines the dated, read-only records a journal holds and declares the names under which their
 * categories are saved. An Entry carries a category and a date, and the derived types add a
 * payload that is fixed at construction. Code handed an Entry reads the category first and then
 * casts to the type paired with it, so the two must agree.
 */
#pragma once

#include "base/Date.h"
#include "framework/Utils/EnumSet.h"
#include "game/Game/DependencyCategory.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/InventoryCategory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Velmora::Journal
{

// The numbers index the table behind ToString and ToCategory, so a new value needs a name at the
// same position and a larger kCategoryCount.
enum class Category : std::int32_t
{
    ItemLost = 0,
    JobLost = 1,
    TransportSold = 2,
    DailyBonus = 3,
    EducationCompleted = 4,
    Event = 5,
    Reward = 6,
    Age = 7,
    Achievement = 8,
};

inline constexpr int kCategoryCount = 9;

// The saved name; empty for a value outside the table.
std::string_view ToString(Category category);
// Exact, case-sensitive.
std::optional<Category> ToCategory(std::string_view name);

using InventoryCategorySet = QethGames::Utils::EnumSet<InventoryCategory, kInventoryCategoryCount>;

// One dated journal line; the category tells which derived class it is.
class Entry
{
public:
    Entry(Category kind, Date day) : category(kind), date(day) {}
    virtual ~Entry() = default;

    const Category category;
    const Date date;
};

// Argument lets the constructor take another type than the one stored: EducationCompletedEntry
// accepts a string_view but owns a std::string.
template <Category kCategory, class T, class Argument = T> class EntryWithValue final : public Entry
{
public:
    EntryWithValue(Date day, Argument argument) : Entry(kCategory, day), value(std::move(argument)) {}

    const T value;
};

using ItemLostEntry = EntryWithValue<Category::ItemLost, DependencyCategory>;
using JobLostEntry = EntryWithValue<Category::JobLost, InventoryCategorySet>;
using DailyBonusEntry = EntryWithValue<Category::DailyBonus, Coins>;
using EducationCompletedEntry = EntryWithValue<Category::EducationCompleted, std::string, std::string_view>;
using AgeEntry = EntryWithValue<Category::Age, std::int32_t>;

// Events, rewards and achievements: a name and an amount of coins.
class EntryWithValueAndName final : public Entry
{
public:
    EntryWithValueAndName(Category kind, Date day, std::string entryName, Coins amount)
        : Entry(kind, day), name(std::move(entryName)), value(amount)
    {
    }

    const std::string name;
    const Coins value;
};

} // namespace Velmora::Journal
