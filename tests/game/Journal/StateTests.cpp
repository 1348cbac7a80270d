/*
 * Checks that journal entries survive being saved to a document and loaded again, and what loading
 * does with damaged data. SaveEntry and LoadEntry handle a single entry, SaveEntries and
 * LoadEntries a whole list, and State carries the resulting array in and out of the document. A
 * single unreadable entry gives null, a list leaves such entries out, and a document without a
 * usable journal still gives a state, with no entries in it.
 */
#include "engine/base/Log.h"
#include "game/Journal/Journal.h"
#include "game/Journal/State.h"
#include "game/Storage/Storage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Velmora::Journal
{
namespace
{

constexpr Date kDay{3, 4, 20};

kiln::Value DateValue()
{
    return Storage::Write(kDay);
}

// Holds just the category and the date. That is a complete record for TransportSold, while
// categories that carry a value or a name need further keys before they load.
kiln::ValueMap Record(std::string_view category)
{
    kiln::ValueMap record;
    record["Category"] = kiln::Value(category);
    record["Date"] = DateValue();
    return record;
}

// Saves the entries through a document and loads them back.
std::vector<std::unique_ptr<Entry>> RoundTrip(std::vector<std::unique_ptr<Entry>> entries)
{
    // The journal and the state are locals that end with this function, so the returned entries
    // are new objects built from the document alone.
    Journal journal(std::move(entries));
    State state(SaveEntries(*journal.GetList()));
    kiln::ValueMap document;
    state.Save(document);
    const auto loaded = State::Load(document);
    return LoadEntries(*loaded);
}

TEST(JournalStateTest, EveryCategoryComesBackAsSaved)
{
    std::vector<std::unique_ptr<Entry>> entries;
    entries.push_back(std::make_unique<ItemLostEntry>(kDay, DependencyCategory::TowerItem));
    entries.push_back(std::make_unique<JobLostEntry>(kDay, InventoryCategorySet::FromBits(0b10100)));
    // An empty set is a valid value: it has to come back as an entry without bits and not be taken
    // for a missing key.
    entries.push_back(std::make_unique<JobLostEntry>(kDay, InventoryCategorySet{}));
    entries.push_back(std::make_unique<Entry>(Category::TransportSold, kDay));
    entries.push_back(std::make_unique<DailyBonusEntry>(kDay, Coins(1500)));
    entries.push_back(std::make_unique<EducationCompletedEntry>(kDay, "Education3"));
    entries.push_back(std::make_unique<EntryWithValueAndName>(Category::Event, kDay, "Event7", Coins(-250)));
    entries.push_back(std::make_unique<EntryWithValueAndName>(Category::Reward, kDay, "Reward1", Coins(10)));
    entries.push_back(std::make_unique<AgeEntry>(kDay, 41));
    entries.push_back(std::make_unique<EntryWithValueAndName>(Category::Achievement, kDay, "A2", Coins(99)));

    const auto loaded = RoundTrip(std::move(entries));
    // Stops the test on a wrong count, because the lines below index up to 9. Their static_casts
    // are unchecked and rely on each entry coming back at its own place with its own type.
    ASSERT_EQ(loaded.size(), 10u);
    for (const auto& entry : loaded)
        EXPECT_EQ(entry->date, kDay);
    EXPECT_EQ(static_cast<const ItemLostEntry&>(*loaded[0]).value, DependencyCategory::TowerItem);
    EXPECT_EQ(static_cast<const JobLostEntry&>(*loaded[1]).value.GetBits(), 0b10100u);
    EXPECT_EQ(static_cast<const JobLostEntry&>(*loaded[2]).value.GetBits(), 0u);
    EXPECT_EQ(loaded[3]->category, Category::TransportSold);
    EXPECT_EQ(RawCoins(static_cast<const DailyBonusEntry&>(*loaded[4]).value), 1500);
    EXPECT_EQ(static_cast<const EducationCompletedEntry&>(*loaded[5]).value, "Education3");
    const auto& event = static_cast<const EntryWithValueAndName&>(*loaded[6]);
    EXPECT_EQ(event.category, Category::Event);
    EXPECT_EQ(event.name, "Event7");
    // A cost is stored as a negative amount, so the sign has to survive as well.
    EXPECT_EQ(RawCoins(event.value), -250);
    EXPECT_EQ(loaded[7]->category, Category::Reward);
    EXPECT_EQ(static_cast<const AgeEntry&>(*loaded[8]).value, 41);
    EXPECT_EQ(loaded[9]->category, Category::Achievement);
}

// Pins the keys and names found in existing saves. A round trip alone would still pass if saving
// and loading were both renamed together, yet older documents would no longer load.
TEST(JournalStateTest, StoredFormIsTheNamedOne)
{
    const kiln::Value item = SaveEntry(ItemLostEntry(kDay, DependencyCategory::TowerItem));
    EXPECT_EQ(Storage::Get(item.asValueMap(), "Category").asString(), "ItemLost");
    EXPECT_EQ(Storage::Get(item.asValueMap(), "ItemCategory").asString(), "TowerItem");
    const kiln::Value job = SaveEntry(JobLostEntry(kDay, InventoryCategorySet::FromBits(0b00101)));
    const kiln::ValueVector& names = Storage::Get(job.asValueMap(), "Dependency").asValueVector();
    // The two set bits of 0b00101 become an array of two names, not a number.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].asString(), "Marital");
    EXPECT_EQ(names[1].asString(), "Food");
    const kiln::Value age = SaveEntry(AgeEntry(kDay, 12));
    EXPECT_EQ(Storage::Get(age.asValueMap(), "Value").getType(), kiln::Value::Int32Word);
}

TEST(JournalStateTest, UnreadableDictionariesAreRefused)
{
    // Adds the key to a fresh record or replaces it, so each case differs from the plain record in
    // one place.
    auto withKey = [](std::string_view category, const char* key, kiln::Value value)
    {
        kiln::ValueMap record = Record(category);
        record[key] = std::move(value);
        return record;
    };
    // TransportSold loads from the plain record, so in these cases the removed key is the only
    // reason for the refusal.
    kiln::ValueMap noDate = Record("TransportSold");
    noDate.erase("Date");
    kiln::ValueMap partialDate = Record("TransportSold");
    partialDate["Date"].asValueMap().erase("YearIndex");
    kiln::ValueMap noCategory = Record("TransportSold");
    noCategory.erase("Category");
    // Names must match exactly, including case, and a number is not accepted in place of a name. A
    // name valid elsewhere does not help: Education is refused inside Dependency, which must also
    // be an array, not a single text. Event with just a Value and Achievement with just an Item
    // fail because both keys are needed.
    const std::vector<kiln::ValueMap> bad = {
        Record("Unknown"),
        Record("transportsold"),
        Record(""),
        noCategory,
        withKey("TransportSold", "Category", kiln::Value(2)),
        noDate,
        partialDate,
        withKey("ItemLost", "ItemCategory", kiln::Value("Job")),
        withKey("ItemLost", "ItemCategory", kiln::Value(2)),
        withKey("JobLost", "Dependency", kiln::Value(kiln::ValueVector{kiln::Value("Education")})),
        withKey("JobLost", "Dependency", kiln::Value("Food")),
        Record("DailyBonus"),
        withKey("DailyBonus", "Value", kiln::Value(kiln::ValueMap{})),
        withKey("EducationCompleted", "Item", kiln::Value(3)),
        withKey("Event", "Value", kiln::Value(5)),
        withKey("Achievement", "Item", kiln::Value("A1")),
    };
    // The index is printed on failure, since the records carry no label of their own.
    for (std::size_t i = 0; i < bad.size(); ++i)
        EXPECT_EQ(LoadEntry(bad[i]), nullptr) << i;
    // Reals truncate and numeric texts are read for amounts.
    const auto bonus = LoadEntry(withKey("DailyBonus", "Value", kiln::Value(12.9)));
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(RawCoins(static_cast<const DailyBonusEntry&>(*bonus).value), 12);
}

TEST(JournalStateTest, ABadEntryIsSkippedAndTheRestKept)
{
    kiln::ScopedLogCapture capture;
    kiln::ValueMap good = Record("TransportSold");
    // Of four values, the number 7 and the unknown category are left out, and both are counted in
    // one message. The good entry after them shows that loading goes on past a bad one.
    State state(
        kiln::ValueVector{kiln::Value(good), kiln::Value(7), kiln::Value(Record("Nope")), kiln::Value(good)});
    EXPECT_EQ(LoadEntries(state).size(), 2u);
    EXPECT_TRUE(capture.contains("JOURNAL: 2 unreadable saved entries skipped"));
}

TEST(JournalStateTest, AbsentOrWrongKindGivesAnEmptyJournal)
{
    kiln::ScopedLogCapture capture;
    // A document without the key gives a state object, not null, so the caller can read its
    // entries directly.
    EXPECT_TRUE(State::Load({})->entries.empty());
    kiln::ValueMap document;
    document["Journal"] = kiln::Value(kiln::ValueVector{});
    EXPECT_TRUE(State::Load(document)->entries.empty());
    // A value of the wrong kind ends in the same empty state as an absent one, but is also logged.
    document["Journal"] = kiln::Value("damaged");
    const auto state = State::Load(document);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->entries.empty());
    EXPECT_TRUE(capture.contains("JOURNAL: saved journal is not an array"));
}

} // namespace
} // namespace Velmora::Journal
