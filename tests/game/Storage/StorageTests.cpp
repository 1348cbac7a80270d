/*
 * Exercises the conversions between game values and kiln Values, and the writing of a record into
 * a ValueMap document. The conversion tests run tables of mixed kinds through the readers, where
 * std::nullopt stands for a refused value and a plain number for an accepted, possibly truncated
 * or saturated one. The WriteState tests attach Feeder handlers to a StoredCounter and check that
 * the handlers run before the record's Save, so a value pushed by a handler reaches the document.
 * Feeders of one test share a log vector, which makes the order of the calls visible.
 */
#include "base/HandlerRegistration.h"
#include "game/Storage/Storage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using kiln::Value;
using kiln::ValueMap;
using kiln::ValueVector;
using Velmora::Date;
namespace Storage = Velmora::Storage;
namespace Utils = Velmora::Utils;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Takes Values instead of ints so a test can put a wrong kind into one field while the other two
// stay valid.
ValueMap DateMap(Value day, Value month, Value year)
{
    ValueMap map;
    map.emplace("DayIndex", std::move(day));
    map.emplace("MonthIndex", std::move(month));
    map.emplace("YearIndex", std::move(year));
    return map;
}

TEST(StorageConversions, ToOptionalIntAndInt64ByKind)
{
    struct Case
    {
        const char* name;
        Value value;
        std::optional<int> asInt;
        std::optional<long long> asInt64;
    };
    // Doubles and text out of range saturate, but a signed 64-bit integer is refused as int:
    // 5000000000.0 reads as 2147483647, while 6000000000LL gives nullopt. Text stops at the 32-bit
    // limit even for the 64-bit reader, so "99999999999" yields 2147483647 in both columns.
    const std::vector<Case> cases = {
        {"int", Value(-42), -42, -42},
        {"text digits", Value("12"), 12, 12},
        {"text with trailing letters", Value("12abc"), 12, 12},
        {"text without digits", Value("abc"), 0, 0},
        {"text beyond 32 bits saturates", Value("99999999999"), std::numeric_limits<int>::max(),
         std::numeric_limits<int>::max()},
        {"double truncates toward zero", Value(3.9), 3, 3},
        {"negative double truncates toward zero", Value(-3.9), -3, -3},
        {"float", Value(2.75f), 2, 2},
        {"large double", Value(5000000000.0), std::numeric_limits<int>::max(), 5000000000LL},
        {"double below int range", Value(-5000000000.0), std::numeric_limits<int>::min(), -5000000000LL},
        {"double beyond 64 bits", Value(1e30), std::numeric_limits<int>::max(),
         std::numeric_limits<long long>::max()},
        {"infinity", Value(-kInf), std::numeric_limits<int>::min(), std::numeric_limits<long long>::min()},
        {"NaN has no value", Value(kNaN), std::nullopt, std::nullopt},
        {"true", Value(true), 1, 1},
        {"false", Value(false), 0, 0},
        {"signed 64-bit integer", Value(6000000000LL), std::nullopt, 6000000000LL},
        {"unsigned 32-bit integer", Value::fromUnsigned(7u), std::nullopt, std::nullopt},
        {"unsigned 64-bit integer", Value::fromUnsigned64(7u), std::nullopt, std::nullopt},
        {"empty", Value(), std::nullopt, std::nullopt},
        {"vector", Value(ValueVector{Value(1)}), std::nullopt, std::nullopt},
        {"map", Value(ValueMap{}), std::nullopt, std::nullopt},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Utils::ToOptionalInt(test.value), test.asInt);
        EXPECT_EQ(Utils::ToOptionalInt64(test.value), test.asInt64);
        // The Read templates must agree with the Utils conversions for each kind in the table, so
        // both are held to the same expected columns.
        EXPECT_EQ(Storage::Read<long long>(test.value), test.asInt64);
        EXPECT_EQ(Storage::Read<int>(test.value), test.asInt);
    }
}

TEST(StorageDates, RoundTripAndStoredShape)
{
    const Date date{28, 1, 2023};
    const Value stored = Storage::Write(date);
    // Fatal on purpose: the lines below take the value as a map, which makes sense only if it is
    // one.
    ASSERT_EQ(stored.getType(), Value::Map);
    const ValueMap& map = stored.asValueMap();
    EXPECT_EQ(map.size(), 3u);
    // The kind is checked as well as the number, because a day stored as a double or as text would
    // still read back as 28 through the tolerant reader.
    EXPECT_EQ(Storage::Get(map, "DayIndex").getType(), Value::Int32Word);
    EXPECT_EQ(Storage::Get(map, "DayIndex").asInt(), 28);
    EXPECT_EQ(Storage::Get(map, "MonthIndex").asInt(), 1);
    EXPECT_EQ(Storage::Get(map, "YearIndex").asInt(), 2023);
    // Read<Date> accepts both the wrapped Value and the bare map.
    EXPECT_EQ(Storage::Read<Date>(stored), date);
    EXPECT_EQ(Storage::Read<Date>(map), date);

    // Neither direction checks the calendar or normalises: day -1 and the smallest int as year
    // come back unchanged.
    const Date negative{-1, 12, std::numeric_limits<int>::min()};
    EXPECT_EQ(Storage::Read<Date>(Storage::Write(negative)), negative) << "stored as written";
}

TEST(StorageDates, TolerantAndRefusedForms)
{
    ValueMap missingYear;
    missingYear.emplace("DayIndex", Value(1));
    missingYear.emplace("MonthIndex", Value(2));

    struct Case
    {
        const char* name;
        Value value;
        std::optional<Date> expected;
    };
    // Each field goes through the tolerant int rules, so 3.9, true and 2000.0f become 3, 1 and
    // 2000. One missing or refused field refuses the whole date; no field falls back to a default.
    // The 64-bit year is refused for its kind and is not clamped to the int range.
    const std::vector<Case> cases = {
        {"day as text", Value(DateMap(Value("12"), Value(0), Value(2000))), Date{12, 0, 2000}},
        {"day as double", Value(DateMap(Value(3.9), Value(true), Value(2000.0f))), Date{3, 1, 2000}},
        {"missing year", Value(missingYear), std::nullopt},
        {"unconvertible month", Value(DateMap(Value(1), Value(ValueVector{}), Value(2000))), std::nullopt},
        {"NaN day", Value(DateMap(Value(kNaN), Value(0), Value(2000))), std::nullopt},
        {"64-bit year", Value(DateMap(Value(1), Value(0), Value(5000000000LL))), std::nullopt},
        {"vector", Value(ValueVector{Value(1), Value(2), Value(3)}), std::nullopt},
        {"integer", Value(20240101), std::nullopt},
        {"empty", Value(), std::nullopt},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Storage::Read<Date>(test.value), test.expected);
    }
}

TEST(StorageAmounts, WriteStoresNearestDoubleAndReadsBack)
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. It lies halfway between two
    // doubles and rounds to the even one, 2^53, so amounts beyond this size may lose their last
    // digits when stored.
    const Value stored = Storage::Write<long long>(9007199254740993LL);
    ASSERT_EQ(stored.getType(), Value::Double);
    EXPECT_EQ(stored.asDouble(), 9007199254740992.0);

    // Integers up to 2^53 in magnitude have an exact double, so these must survive the round trip
    // unchanged.
    for (const long long amount : {0LL, -1LL, 5000000000LL, -123456789012LL, 1LL << 53})
    {
        SCOPED_TRACE(amount);
        EXPECT_EQ(Storage::Read<long long>(Storage::Write(amount)), amount);
    }
    // 2^63 - 1 rounds up to 2^63 as a double, one past the range of long long. The reader has to
    // clamp before casting, and the clamp happens to give back the original value.
    const long long largest = std::numeric_limits<long long>::max();
    EXPECT_EQ(Storage::Read<long long>(Storage::Write(largest)), largest) << "2^63 saturates, not UB";
    // -2^63 is a power of two and so exact as a double; it needs no clamping.
    const long long smallest = std::numeric_limits<long long>::min();
    EXPECT_EQ(Storage::Read<long long>(Storage::Write(smallest)), smallest);
}

TEST(StorageReaders, GetNeverInserts)
{
    ValueMap document;
    document.emplace("Present", Value(5));
    const Value& absent = Storage::Get(document, "Absent");
    EXPECT_EQ(absent.getType(), Value::None);
    // Compares addresses: a miss returns a reference to the shared Value::Null, not to a temporary
    // or to a new entry in the map.
    EXPECT_EQ(&absent, &Value::Null);
    EXPECT_EQ(document.size(), 1u);
    EXPECT_EQ(Storage::Get(document, "Present").asInt(), 5);
    EXPECT_EQ(Storage::Get(document, "").getType(), Value::None);
}

// Sets the two reader pairs side by side. They differ on text: ReadDouble parses "2.5" while
// ReadNumber refuses it. Neither flag reader parses text, so "0" counts as true in both.
// Containers and the empty Value are refused by all four.
TEST(StorageReaders, TolerantAndStrictFlagAndNumberReadersByKind)
{
    struct Case
    {
        const char* name;
        Value value;
        std::optional<bool> flag;           // ReadBool
        std::optional<double> number;       // ReadDouble
        std::optional<bool> strictFlag;     // ReadFlag
        std::optional<double> strictNumber; // ReadNumber
    };
    const std::vector<Case> cases = {
        {"int", Value(180), true, 180.0, true, 180.0},
        {"zero int", Value(0), false, 0.0, false, 0.0},
        {"64-bit int", Value(1LL << 40), true, 1099511627776.0, true, 1099511627776.0},
        {"float", Value(0.5f), true, 0.5, true, 0.5},
        {"zero double", Value(0.0), false, 0.0, false, 0.0},
        {"true", Value(true), true, 1.0, true, 1.0},
        {"false", Value(false), false, 0.0, false, 0.0},
        {"text 0", Value("0"), true, 0.0, true, std::nullopt},
        {"empty text", Value(""), true, 0.0, false, std::nullopt},
        {"numeric text", Value("2.5"), true, 2.5, true, std::nullopt},
        {"vector", Value(ValueVector{}), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"map", Value(ValueMap{}), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"empty", Value(), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Storage::ReadBool(test.value), test.flag);
        EXPECT_EQ(Storage::ReadDouble(test.value), test.number);
        EXPECT_EQ(Storage::ReadFlag(test.value), test.strictFlag);
        EXPECT_EQ(Storage::ReadNumber(test.value), test.strictNumber);
    }
}

TEST(StorageReaders, TextAndTextLists)
{
    // The two-argument form reports success as a bool and must leave the target alone on failure,
    // so a caller can preload a default.
    std::string text = "unchanged";
    EXPECT_FALSE(Storage::Read<std::string>(Value(5), text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(Storage::Read<std::string>(Value("Job1.1"), text));
    EXPECT_EQ(text, "Job1.1");

    const ValueVector items{Value("A"), Value(""), Value("B")};
    // The extra parentheses keep the commas inside the braces from being taken as macro argument
    // separators.
    EXPECT_EQ(Storage::Read<std::vector<std::string>>(items), (std::vector<std::string>{"A", "", "B"}));
    EXPECT_EQ(Storage::Read<std::vector<std::string>>(Value(items)),
              (std::vector<std::string>{"A", "", "B"}));
    EXPECT_EQ(Storage::Read<std::vector<std::string>>(ValueVector{}), std::vector<std::string>{});
    // One element that is not text refuses the whole list; it is neither skipped nor converted. An
    // empty vector, by contrast, is a valid empty list.
    EXPECT_EQ(Storage::Read<std::vector<std::string>>(ValueVector{Value("A"), Value(1)}), std::nullopt);
    EXPECT_EQ(Storage::Read<std::vector<std::string>>(Value("A")), std::nullopt);
}

// A record with a counter; its handlers copy their live values in before it is written.
class StoredCounter : public Storage::IState
{
public:
    // Assigns through operator[], so a repeated save into the same document overwrites these two
    // keys and leaves others as they are. Coins go through Storage::Write and end up as a double,
    // while Count stays an int.
    void Save(ValueMap& document) override
    {
        document["Count"] = Value(count);
        document["Coins"] = Storage::Write(coins);
    }
    int count = 0;
    long long coins = 0;
};

// A handler that logs its name on each save and then runs an optional action. It keeps a reference
// to the log, so the vector must outlive it.
struct Feeder : Storage::IStateHandler
{
    Feeder(std::string feederName, std::vector<std::string>& events)
        : name(std::move(feederName)), log(events)
    {
    }
    void SaveState() override
    {
        log.push_back(name);
        if (action)
        {
            // Runs a copy, so the callable stays alive even if the action replaces or clears the
            // member while it runs.
            const auto run = action;
            run();
        }
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void()> action;
};

using Connection = Utils::HandlerConnection<Storage::IState, Storage::IStateHandler>;

TEST(StorageWriteState, HandlersPushFirstInPriorityOrderThenRecordWrites)
{
    auto state = std::make_shared<StoredCounter>();
    std::vector<std::string> log;
    Feeder late("late", log), early("early", log);
    late.action = [&] { state->count = 7; };
    early.action = [&] { state->coins = 5000000000LL; };
    // The handler with priority 1 is connected first, yet must run second, after the one with the
    // default priority. Connection order alone would give the opposite log.
    Connection first(state, &late, 1);
    Connection second(state, &early);

    ValueMap document;
    document["Other"] = Value("kept");
    Storage::WriteState(*state, document);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "late"}));
    // Count was 0 until the handler set it to 7 during WriteState, so finding 7 here proves that
    // Save ran after the handlers.
    EXPECT_EQ(Storage::Get(document, "Count").asInt(), 7);
    EXPECT_EQ(Storage::Read<long long>(Storage::Get(document, "Coins")), 5000000000LL);
    EXPECT_EQ(Storage::Get(document, "Other").asString(), "kept") << "keys land beside existing ones";
}

TEST(StorageWriteState, ConnectAndDisconnectDuringTheWalk)
{
    auto state = std::make_shared<StoredCounter>();
    std::vector<std::string> log;
    // Declared before the connections, so the feeders are destroyed after them and the raw
    // pointers stay valid for as long as a connection exists.
    Feeder a("a", log), b("b", log), c("c", log), added("added", log);
    auto connectionA = std::make_unique<Connection>(state, &a);
    Connection connectionB(state, &b);
    Connection connectionC(state, &c);
    std::unique_ptr<Connection> connectionAdded;
    // Changes the handler list from inside a callback: one entry leaves and one joins while
    // WriteState is still walking it.
    a.action = [&]
    {
        connectionA.reset(); // disconnects itself
        connectionAdded = std::make_unique<Connection>(state, &added);
    };
    ValueMap document;
    Storage::WriteState(*state, document);
    // The newcomer is not called in the walk it joined, and removing "a" must not make the walk
    // skip "b".
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(state->GetHandlers().GetEntries().size(), 3u) << "compacted after the walk";

    log.clear();
    Storage::WriteState(*state, document);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "added"}));
}

TEST(StorageMakeDocument, FreshDocumentsAreEqualAndNestable)
{
    StoredCounter inner;
    inner.count = 3;
    inner.coins = -12;
    const ValueMap first = Storage::MakeDocument(inner);
    const ValueMap second = Storage::MakeDocument(inner);
    EXPECT_FLOAT_EQ(first.max_load_factor(), 0.5f);
    ASSERT_EQ(first.size(), second.size());
    // The sizes were asserted equal, so finding each key of the first map in the second is enough
    // to show that the key sets match.
    for (const auto& [key, value] : first)
    {
        SCOPED_TRACE(key);
        const Value& other = Storage::Get(second, key);
        EXPECT_EQ(other.getType(), value.getType());
        EXPECT_EQ(other.asString(), value.asString());
    }

    ValueMap outer;
    outer["Inner"] = Value(Storage::MakeDocument(inner));
    const Value& nested = Storage::Get(outer, "Inner");
    ASSERT_EQ(nested.getType(), Value::Map);
    EXPECT_EQ(Storage::Get(nested.asValueMap(), "Count").asInt(), 3);
}

} // namespace
