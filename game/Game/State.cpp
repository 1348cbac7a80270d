// The saved record of one play-through: writing its keys, and loading them from two tables (optional
// keys keep their defaults, a required key missing or unreadable refuses the record and is logged).
// Values are read through the storage layer's readers, its strict ones for flags and real numbers: the
// record takes no number from a text.

#include "game/Game/State.h"

#include "game/Game/BusinessState.h"
#include "game/Game/Settings.h"
#include "game/Game/Welfare.h"
#include "game/Storage/Conversions.h"
#include "game/Storage/Storage.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace
{
// Tags the message that State::Load writes when it refuses a record.
constexpr kiln::Logger logger{"SAVE"};
} // namespace

namespace Velmora::Game
{

namespace
{

// 2^53: remaining life in months is held at most at this, the largest double from which taking
// away one month still gives a different value.
constexpr double kLifeBound = 9007199254740992.0;

std::uint32_t KindOf(const kiln::Value& value)
{
    // The type word can carry bits besides the kind. Masking them off lets AsMap and AsVector
    // compare with a plain kind.
    return value.getType() & kiln::Value::KindMask;
}

// Remaining months of life: NaN the new-game value, minus infinity 0, anything above the bound held at it.
double SanitizeLife(double value)
{
    // Has to come before the final min: every comparison with NaN is false, so std::min would
    // return the NaN unchanged. Minus infinity would also pass through min and needs its own case.
    if (std::isnan(value))
        return Settings::kNewGameLife;
    if (value == std::numeric_limits<double>::infinity())
        return kLifeBound;
    if (value == -std::numeric_limits<double>::infinity())
        return 0.0;
    // A saved life of 1e300, for instance, comes back as 2^53, from which subtracting a month
    // still has an effect.
    return std::min(value, kLifeBound);
}

int NonNegative(int value)
{
    return std::max(value, 0);
}

const kiln::ValueMap* AsMap(const kiln::Value& value)
{
    // Returns a pointer into the value, not a copy, so it must not be used after the value is
    // gone. Null tells the caller that the value is of another kind.
    return KindOf(value) == kiln::Value::Map ? &value.asValueMap() : nullptr;
}

const kiln::ValueVector* AsVector(const kiln::Value& value)
{
    return KindOf(value) == kiln::Value::Vector ? &value.asValueVector() : nullptr;
}

int ReadIntOr(const kiln::ValueMap& map, std::string_view key, int fallback)
{
    // The fallback covers any value that does not read as an integer, so one bad field does not
    // cost the whole garage or character record.
    return Utils::ToOptionalInt(Storage::Get(map, key)).value_or(fallback);
}

std::string ReadStringOr(const kiln::ValueMap& map, std::string_view key)
{
    std::string text;
    // The outcome of the read is not checked, so the caller cannot tell a failed read from a
    // stored text.
    Storage::Read<std::string>(Storage::Get(map, key), text);
    return text;
}

kiln::ValueVector WriteStrings(const std::vector<std::string>& texts)
{
    kiln::ValueVector values;
    values.reserve(texts.size());
    for (const std::string& text : texts)
        values.emplace_back(text);
    return values;
}

} // namespace

// The business state exists from the start, also in the blank record that Load fills. The other
// members keep the defaults of their declarations.
State::State() : businessState(std::make_shared<BusinessState>()) {}

// A new game begins on its own start date, so both dates receive the same value. The numbers are
// taken as given; only Load brings them into range.
State::State(const Date& start, int newAge, long long newBalance, double newLife)
    : currentDate(start), startDate(start), age(newAge), life(newLife), balance(newBalance),
      businessState(std::make_shared<BusinessState>())
{
}

State::~State() = default;

void State::Save(kiln::ValueMap& document)
{
    // Every key written here has a reader in one of the two tables further down, under the same
    // name. Dropping or renaming a required key on this side alone would make Load refuse every
    // new save. Keys of the document that are not written here stay as they were.
    kiln::ValueVector garageValues;
    garageValues.reserve(garage.size());
    for (const GarageRecord& record : garage)
    {
        kiln::ValueMap map;
        map["GName"] = record.id;
        map["GLevel"] = record.level;
        map["GGain"] = record.gain;
        garageValues.emplace_back(std::move(map));
    }
    document["GarageKey"] = std::move(garageValues);

    kiln::ValueVector characterValues;
    characterValues.reserve(characters.size());
    for (const CharacterRecord& record : characters)
    {
        // Garage and character records use the same field names for identifier and level. They do
        // not clash, because each record has a map of its own.
        kiln::ValueMap map;
        map["GName"] = record.id;
        map["GLevel"] = record.level;
        map["GStatus"] = record.status;
        map["GSelect"] = record.selected;
        characterValues.emplace_back(std::move(map));
    }
    document["CharactersKey"] = std::move(characterValues);

    document["InvestitionKey"] = WriteStrings(investitions);
    document["CurrentDate"] = Storage::Write<Date>(currentDate);
    document["StartDate"] = Storage::Write<Date>(startDate);
    document["Age"] = age;
    document["Life"] = life;
    // Written by the storage layer as a long long and read back as the same type in the table of
    // required keys. The two calls have to change together.
    document["Balance"] = Storage::Write<long long>(balance);
    document["Health"] = health;
    document["Happiness"] = happiness;
    document["JobUnfulfilledPeriodsCount"] = jobUnfulfilledPeriods;
    document["Items"] = WriteStrings(items);
    document["ItemsStatistics"] = WriteStrings(itemsStatistics);

    kiln::ValueMap towerValues;
    // The list becomes a map, so for a repeated identifier the last value wins: A with 1.0
    // followed by A with 2.0 is saved as 2.0. The order of the list is not stored either.
    // Experience below is treated the same way.
    for (const auto& [id, value] : towerItems)
        towerValues[id] = value;
    document["TowerItemsKey"] = std::move(towerValues);

    kiln::ValueMap experienceValues;
    for (const auto& [id, points] : experience)
        experienceValues[id] = points;
    document["Experience"] = std::move(experienceValues);

    document["GameOver"] = gameOver;
    document["FindingsKey"] = findings;
    document["StorylineCompletedKey"] = storylineCompleted;
    // The key is written even without a business state, as an empty map, so that a later load
    // still finds a value of the right kind.
    if (businessState)
        document["BusinessDictKey"] = Storage::MakeDocument(*businessState);
    else
        document["BusinessDictKey"] = kiln::ValueMap{};
    document["TransportItemsKey"] = WriteStrings(transportItems);
}

namespace
{

// The default adjustment of Take: it hands the value on as read, for fields without a range to
// keep.
struct AsRead
{
    template <class T> T operator()(T value) const { return value; }
};

// Stores a value that was read, adjusted to its range; false when there was none.
template <class T, class U, class Adjust = AsRead>
bool Take(std::optional<T> read, U& field, Adjust adjust = {})
{
    // Without a value the field is left untouched, which is how an optional key keeps its default.
    // The false result is what makes a required key refuse the record.
    if (!read)
        return false;
    // The adjustment repairs an out-of-range value and does not reject it: with NonNegative an age
    // of -3 is stored as 0 and the read still succeeds.
    field = adjust(std::move(*read));
    return true;
}

long long NonNegativeCoins(long long coins)
{
    return std::max(coins, 0LL);
}

// A map whose every value `convert` reads, as (key, value) pairs; nothing when it is no map or any value
// does not read.
template <class T, class Convert>
std::optional<std::vector<std::pair<std::string, T>>> ReadPairs(const kiln::Value& value, Convert convert)
{
    const kiln::ValueMap* map = AsMap(value);
    if (map == nullptr)
        return std::nullopt;
    std::vector<std::pair<std::string, T>> pairs;
    pairs.reserve(map->size());
    for (const auto& [id, stored] : *map)
    {
        // A single unreadable value discards the whole map, including pairs already read. For
        // TowerItemsKey this keeps the default, and for Experience it refuses the save.
        const std::optional<T> read = convert(stored);
        if (!read)
            return std::nullopt;
        pairs.emplace_back(id, *read);
    }
    return pairs;
}

std::optional<int> ReadPoints(const kiln::Value& value)
{
    const std::optional<int> points = Utils::ToOptionalInt(value);
    // Separates bad from out of range: -5 becomes 0, while a value that is no integer stays empty
    // and so fails the map around it.
    return points ? std::optional<int>(NonNegative(*points)) : std::nullopt;
}

// A vector's elements, each read by `read` from its map (an element of another kind reads as a default
// record).
template <class Record, class ReadRecord>
std::optional<std::vector<Record>> ReadRecords(const kiln::Value& value, ReadRecord read)
{
    const kiln::ValueVector* values = AsVector(value);
    if (values == nullptr)
        return std::nullopt;
    std::vector<Record> records;
    records.reserve(values->size());
    for (const kiln::Value& element : *values)
    {
        // A fresh record for each element, so nothing carries over from the one before. As an
        // element that is no map still adds a record, the result has as many entries as the saved
        // vector.
        Record record;
        if (const kiln::ValueMap* map = AsMap(element))
            read(*map, record);
        records.push_back(std::move(record));
    }
    return records;
}

// One key of the saved game: how it reads into the record; false when the value is missing or
// unreadable. An optional key keeps its default then; a required one refuses the record.
struct Key
{
    const char* name;
    // A plain function pointer suffices because the lambdas in the tables capture nothing. Each
    // gets all it needs from the value and the record under construction.
    bool (*read)(const kiln::Value& value, State& record);
};

// In reading order.
const Key kOptionalKeys[] = {
    {"InvestitionKey",
     [](const kiln::Value& value, State& record)
     {
         // Elements are taken through the engine's own asString and not through the storage reader
         // used for the other string lists, so no element can make this key fail.
         const kiln::ValueVector* values = AsVector(value);
         if (values == nullptr)
             return false;
         record.investitions.reserve(values->size());
         for (const kiln::Value& element : *values)
             record.investitions.push_back(element.asString());
         return true;
     }},
    {"GarageKey",
     [](const kiln::Value& value, State& record)
     {
         // ReadRecords builds the complete list before Take assigns it, so the record's garage is
         // either replaced as a whole or not touched.
         return Take(
             ReadRecords<State::GarageRecord>(value,
                                              [](const kiln::ValueMap& map, State::GarageRecord& garage)
                                              {
                                                  garage.id = ReadStringOr(map, "GName");
                                                  // A level that is missing, unreadable or negative
                                                  // ends as 0, so later code can count on levels of at
                                                  // least 0. The gain follows the same rule.
                                                  garage.level = NonNegative(ReadIntOr(map, "GLevel", 0));
                                                  garage.gain = NonNegative(ReadIntOr(map, "GGain", 0));
                                              }),
             record.garage);
     }},
    {"CharactersKey",
     [](const kiln::Value& value, State& record)
     {
         return Take(ReadRecords<State::CharacterRecord>(
                         value,
                         [](const kiln::ValueMap& map, State::CharacterRecord& character)
                         {
                             character.id = ReadStringOr(map, "GName");
                             character.level = NonNegative(ReadIntOr(map, "GLevel", 0));
                             character.status = NonNegative(ReadIntOr(map, "GStatus", 0));
                             // A flag that does not read counts as not selected, and the character
                             // itself is kept.
                             character.selected =
                                 Storage::ReadFlag(Storage::Get(map, "GSelect")).value_or(false);
                         }),
                     record.characters);
     }},
    {"FindingsKey",
     [](const kiln::Value& value, State& record)
     {
         const auto findings = Utils::ToOptionalInt(value);
         // Assigns in every case, unlike the keys that go through Take: an unreadable value stores
         // 0 here and is still reported as missing.
         record.findings = NonNegative(findings.value_or(0));
         return findings.has_value();
     }},
    {"TowerItemsKey", [](const kiln::Value& value, State& record)
     { return Take(ReadPairs<double>(value, Storage::ReadNumber), record.towerItems); }},
    {"StorylineCompletedKey", [](const kiln::Value& value, State& record)
     { return Storage::Read<std::string>(value, record.storylineCompleted); }},
    {"TransportItemsKey", [](const kiln::Value& value, State& record)
     { return Take(Storage::Read<std::vector<std::string>>(value), record.transportItems); }},
    {"BusinessDictKey",
     [](const kiln::Value& value, State& record)
     {
         const kiln::ValueMap* map = AsMap(value);
         // The nested record may be refused by its own loader even though the map is there. Either
         // way a fresh business state takes its place, so a record returned by Load never holds a
         // null one.
         record.businessState = map != nullptr ? BusinessState::Load(*map) : nullptr;
         if (record.businessState == nullptr)
             record.businessState = std::make_shared<BusinessState>();
         // Reports only whether a map was stored, not whether the nested load accepted it.
         return map != nullptr;
     }},
};

// Readers run from top to bottom, and the first that returns false ends the load. A range problem
// does not count as a failure: life, welfare, coins and counters are adjusted and accepted. Moving
// an entry to the optional table would let a save without that key load with the default.
const Key kRequiredKeys[] = {
    {"CurrentDate", [](const kiln::Value& value, State& record)
     { return Take(Storage::Read<Date>(value), record.currentDate); }},
    {"StartDate", [](const kiln::Value& value, State& record)
     { return Take(Storage::Read<Date>(value), record.startDate); }},
    {"Age", [](const kiln::Value& value, State& record)
     { return Take(Utils::ToOptionalInt(value), record.age, NonNegative); }},
    {"Life", [](const kiln::Value& value, State& record)
     { return Take(Storage::ReadNumber(value), record.life, SanitizeLife); }},
    {"Balance", [](const kiln::Value& value, State& record)
     { return Take(Storage::Read<long long>(value), record.balance, NonNegativeCoins); }},
    {"Health", [](const kiln::Value& value, State& record)
     { return Take(Storage::ReadNumber(value), record.health, Welfare::Sanitize); }},
    {"Happiness", [](const kiln::Value& value, State& record)
     { return Take(Storage::ReadNumber(value), record.happiness, Welfare::Sanitize); }},
    {"JobUnfulfilledPeriodsCount", [](const kiln::Value& value, State& record)
     { return Take(Utils::ToOptionalInt(value), record.jobUnfulfilledPeriods, NonNegative); }},
    {"Items", [](const kiln::Value& value, State& record)
     { return Take(Storage::Read<std::vector<std::string>>(value), record.items); }},
    {"ItemsStatistics", [](const kiln::Value& value, State& record)
     { return Take(Storage::Read<std::vector<std::string>>(value), record.itemsStatistics); }},
    {"Experience", [](const kiln::Value& value, State& record)
     { return Take(ReadPairs<int>(value, ReadPoints), record.experience); }},
    {"GameOver",
     [](const kiln::Value& value, State& record) { return Take(Storage::ReadFlag(value), record.gameOver); }},
};

} // namespace

// Fills a default record first from the optional keys and then from the required ones. Returns
// null when a required key fails, so the caller has to test the result before using it.
std::shared_ptr<State> State::Load(const kiln::ValueMap& document)
{
    const std::shared_ptr<State> result(new State());
    // The result is dropped on purpose, since a missing optional key is no error. Every reader
    // runs even if its key is absent, which is what gives the business state its replacement.
    for (const Key& key : kOptionalKeys)
        (void)key.read(Storage::Get(document, key.name), *result);
    // The check logs the key's name and returns from Load at the first failure, so the log names
    // one key even if several are bad. The half-filled record is freed with its shared_ptr and
    // never reaches the caller.
    for (const Key& key : kRequiredKeys)
        KILN_CHECK_RETURN(key.read(Storage::Get(document, key.name), *result), nullptr, logger,
                          "saved game refused: \"{}\" is missing or unreadable", key.name);
    return result;
}

} // namespace Velmora::Game
