/*
 * Converts journal entries to and from the key-value records kept in a save. State moves the raw
 * array between the document and memory, while LoadEntries and SaveEntries translate that array
 * into typed entries and back, one record at a time. Each record holds a category name and a date,
 * and the category decides which further keys are written and read. A malformed record is left out
 * and counted while the rest still load. SaveEntry and LoadEntry must stay in step, as a key
 * changed in one alone makes the other's records unreadable.
 */
#include "game/Journal/State.h"

#include "engine/base/Log.h"
#include "game/Quantities/ItemCategory.h"
#include "game/Storage/Storage.h"

#include <array>
#include <string>

namespace Velmora::Journal
{
namespace
{

constexpr kiln::Logger logger{"JOURNAL"};

// The position is the Category value, so the order must follow the enum. The strings are stored in
// saves: renaming one makes existing records that carry it unreadable.
constexpr std::array<std::string_view, kCategoryCount> kNames = {
    "ItemLost", "JobLost", "TransportSold", "DailyBonus", "EducationCompleted",
    "Event",    "Reward",  "Age",           "Achievement"};

constexpr const char* kJournalKey = "Journal";
constexpr const char* kCategoryKey = "Category";
constexpr const char* kDateKey = "Date";
constexpr const char* kItemCategoryKey = "ItemCategory";
constexpr const char* kDependencyKey = "Dependency";
constexpr const char* kValueKey = "Value";
constexpr const char* kItemKey = "Item";

bool IsKind(const kiln::Value& value, kiln::Value::Kind kind)
{
    // The type is masked first, so that bits outside the kind do not disturb the comparison.
    return (value.getType() & kiln::Value::KindMask) == kind;
}

std::optional<std::string> ReadText(const kiln::ValueMap& record, const char* key)
{
    const kiln::Value& value = Storage::Get(record, key);
    if (!IsKind(value, kiln::Value::String))
        return std::nullopt;
    return value.asString();
}

// An item category named by the text and numbered below the bound.
std::optional<int> ReadItemCategory(const kiln::Value& value, int bound)
{
    if (!IsKind(value, kiln::Value::String))
        return std::nullopt;
    // The bound protects callers that cast the number to another enum or use it as a bit position.
    // With a bound of 7, numbers up to 6 pass and 7 is refused.
    const std::optional<ItemCategory> category = ToItemCategory(value.asStringView());
    if (!category || static_cast<int>(*category) >= bound)
        return std::nullopt;
    return static_cast<int>(*category);
}

// Serves the three categories that store the same two keys. Both must be readable, so no entry is
// built with a name but no amount.
std::unique_ptr<Entry> LoadNamed(Category category, Date date, const kiln::ValueMap& record)
{
    const std::optional<long long> value = Storage::Read<long long>(Storage::Get(record, kValueKey));
    std::optional<std::string> name = ReadText(record, kItemKey);
    if (!value || !name)
        return nullptr;
    return std::make_unique<EntryWithValueAndName>(category, date, std::move(*name), Coins(*value));
}

} // namespace

std::string_view ToString(Category category)
{
    // A negative value turns into a huge unsigned index, so one comparison rejects both ends.
    const auto index = static_cast<std::size_t>(category);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<Category> ToCategory(std::string_view name)
{
    for (std::size_t i = 0; i < kNames.size(); ++i)
    {
        if (kNames[i] == name)
            return static_cast<Category>(i);
    }
    return std::nullopt;
}

// The static_casts below are unchecked, so the entry's category must match its real type.
kiln::Value SaveEntry(const Entry& entry)
{
    kiln::ValueMap record;
    record[kCategoryKey] = kiln::Value(ToString(entry.category));
    record[kDateKey] = Storage::Write(entry.date);
    switch (entry.category)
    {
    case Category::ItemLost:
        // The kind is stored under the name of the ItemCategory with the same number; LoadEntry
        // reverses this with the opposite cast.
        record[kItemCategoryKey] =
            kiln::Value(ToString(static_cast<ItemCategory>(static_cast<const ItemLostEntry&>(entry).value)));
        break;
    case Category::JobLost:
    {
        const auto bits = static_cast<const JobLostEntry&>(entry).value.GetBits();
        kiln::ValueVector names;
        // Each set bit becomes one name in ascending order, so a mask of 5 writes the names
        // numbered 0 and 2. An empty set writes an empty array, which loads back as an empty set.
        for (int i = 0; i < kInventoryCategoryCount; ++i)
        {
            if ((bits >> i) & 1u)
                names.emplace_back(ToString(static_cast<ItemCategory>(i)));
        }
        record[kDependencyKey] = kiln::Value(std::move(names));
        break;
    }
    case Category::TransportSold:
        // The category and date say everything, so no further key is written.
        break;
    case Category::DailyBonus:
        record[kValueKey] = Storage::Write(RawCoins(static_cast<const DailyBonusEntry&>(entry).value));
        break;
    case Category::EducationCompleted:
        record[kItemKey] = kiln::Value(static_cast<const EducationCompletedEntry&>(entry).value);
        break;
    case Category::Age:
        record[kValueKey] = kiln::Value(static_cast<int>(static_cast<const AgeEntry&>(entry).value));
        break;
    case Category::Event:
    case Category::Reward:
    case Category::Achievement:
    {
        const auto& named = static_cast<const EntryWithValueAndName&>(entry);
        record[kValueKey] = Storage::Write(RawCoins(named.value));
        record[kItemKey] = kiln::Value(named.name);
        break;
    }
    }
    return kiln::Value(std::move(record));
}

std::unique_ptr<Entry> LoadEntry(const kiln::ValueMap& record)
{
    // No category's name is empty: a record without one has none.
    const std::optional<Category> category = ToCategory(ReadText(record, kCategoryKey).value_or(""));
    const std::optional<Date> date = Storage::Read<Date>(Storage::Get(record, kDateKey));
    if (!category || !date)
        return nullptr;
    switch (*category)
    {
    case Category::ItemLost:
    {
        const std::optional<int> kind = ReadItemCategory(Storage::Get(record, kItemCategoryKey), 7);
        if (!kind)
            return nullptr;
        return std::make_unique<ItemLostEntry>(*date, static_cast<DependencyCategory>(*kind));
    }
    case Category::JobLost:
    {
        const kiln::Value& names = Storage::Get(record, kDependencyKey);
        if (!IsKind(names, kiln::Value::Vector))
            return nullptr;
        InventoryCategorySet::Word bits = 0;
        for (const kiln::Value& element : names.asValueVector())
        {
            const std::optional<int> kind = ReadItemCategory(element, kInventoryCategoryCount);
            // One unreadable name rejects the whole record, rather than loading a set that lacks a
            // category.
            if (!kind)
                return nullptr;
            // Numbers 0 and 2 build the mask 5; a repeated name sets the same bit again and
            // changes nothing.
            bits |= InventoryCategorySet::Word{1} << *kind;
        }
        return std::make_unique<JobLostEntry>(*date, InventoryCategorySet::FromBits(bits));
    }
    case Category::TransportSold:
        return std::make_unique<Entry>(Category::TransportSold, *date);
    case Category::DailyBonus:
    {
        const std::optional<long long> value = Storage::Read<long long>(Storage::Get(record, kValueKey));
        if (!value)
            return nullptr;
        return std::make_unique<DailyBonusEntry>(*date, Coins(*value));
    }
    case Category::EducationCompleted:
    {
        const std::optional<std::string> item = ReadText(record, kItemKey);
        if (!item)
            return nullptr;
        return std::make_unique<EducationCompletedEntry>(*date, *item);
    }
    case Category::Age:
    {
        const std::optional<int> years = Storage::Read<int>(Storage::Get(record, kValueKey));
        if (!years)
            return nullptr;
        return std::make_unique<AgeEntry>(*date, *years);
    }
    case Category::Event:
    case Category::Reward:
    case Category::Achievement:
        return LoadNamed(*category, *date, record);
    }
    // ToCategory returns no value that gets here; the line closes a switch that has no default.
    return nullptr;
}

std::vector<std::unique_ptr<Entry>> LoadEntries(const State& state)
{
    std::vector<std::unique_ptr<Entry>> entries;
    entries.reserve(state.entries.size());
    std::size_t skipped = 0;
    // Saved order is kept because the Journal list expects its input newest first.
    for (const kiln::Value& element : state.entries)
    {
        std::unique_ptr<Entry> entry =
            IsKind(element, kiln::Value::Map) ? LoadEntry(element.asValueMap()) : nullptr;
        if (entry == nullptr)
            ++skipped;
        else
            entries.push_back(std::move(entry));
    }
    // One warning carries the total, so a save with many bad records adds a single line to the
    // log.
    if (skipped > 0)
        logger.warning("{} unreadable saved entries skipped", skipped);
    return entries;
}

kiln::ValueVector SaveEntries(const QethGames::Utils::IList<const Entry&>& entries)
{
    kiln::ValueVector values;
    const int count = entries.GetCount();
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        values.push_back(SaveEntry(entries.Get(i)));
    return values;
}

// The elements stay raw here; they are checked one by one later, in LoadEntries.
std::shared_ptr<State> State::Load(const kiln::ValueMap& document)
{
    const kiln::Value& value = Storage::Get(document, kJournalKey);
    if (IsKind(value, kiln::Value::Vector))
        return std::make_shared<State>(value.asValueVector());
    // A save without a journal starts empty silently; only a value of the wrong kind is worth a
    // warning.
    if (!IsKind(value, kiln::Value::None))
        logger.warning("saved journal is not an array: started empty");
    return std::make_shared<State>();
}

void State::Save(kiln::ValueMap& document)
{
    // Passed without a move, so the state keeps its entries for the next save.
    document[kJournalKey] = kiln::Value(entries);
}

} // namespace Velmora::Journal
