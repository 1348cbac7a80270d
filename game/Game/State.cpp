#include "game/Game/State.h"

#include "game/Game/BusinessState.h"
#include "game/Game/Settings.h"
#include "game/Game/Welfare.h"
#include "game/Storage/Conversions.h"
#include "game/Storage/Storage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Velmora::Game
{

namespace
{

// 2^53: remaining life in months is held at most at this, the largest double from which taking
// away one month still gives a different value.
constexpr double kLifeBound = 9007199254740992.0;

std::uint32_t KindOf(const kiln::Value& value)
{
    return value.getType() & kiln::Value::KindMask;
}

// Integers, floats, doubles and booleans as doubles; texts and containers give nothing.
std::optional<double> ReadNumber(const kiln::Value& value)
{
    switch (KindOf(value))
    {
    case kiln::Value::Int:
    case kiln::Value::Float:
    case kiln::Value::Double:
        return value.asDouble();
    case kiln::Value::Bool:
        return value.asBool() ? 1.0 : 0.0;
    default:
        return std::nullopt;
    }
}

// Numbers are true when not zero, booleans as stored, texts when not empty.
std::optional<bool> ReadFlag(const kiln::Value& value)
{
    switch (KindOf(value))
    {
    case kiln::Value::Int:
    case kiln::Value::Float:
    case kiln::Value::Double:
        return value.asDouble() != 0.0;
    case kiln::Value::Bool:
        return value.asBool();
    case kiln::Value::String:
        return !value.asStringView().empty();
    default:
        return std::nullopt;
    }
}

// Remaining months of life: NaN the new-game value, minus infinity 0, anything above the bound held at it.
double SanitizeLife(double value)
{
    if (std::isnan(value))
        return Settings::kNewGameLife;
    if (value == std::numeric_limits<double>::infinity())
        return kLifeBound;
    if (value == -std::numeric_limits<double>::infinity())
        return 0.0;
    return std::min(value, kLifeBound);
}

int NonNegative(int value)
{
    return std::max(value, 0);
}

const kiln::ValueMap* AsMap(const kiln::Value& value)
{
    return KindOf(value) == kiln::Value::Map ? &value.asValueMap() : nullptr;
}

const kiln::ValueVector* AsVector(const kiln::Value& value)
{
    return KindOf(value) == kiln::Value::Vector ? &value.asValueVector() : nullptr;
}

int ReadIntOr(const kiln::ValueMap& map, std::string_view key, int fallback)
{
    return Utils::ToOptionalInt(Storage::Get(map, key)).value_or(fallback);
}

std::string ReadStringOr(const kiln::ValueMap& map, std::string_view key)
{
    std::string text;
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

State::State() : businessState(std::make_shared<BusinessState>()) {}

State::State(const Date& start, int newAge, long long newBalance, double newLife)
    : currentDate(start), startDate(start), age(newAge), life(newLife), balance(newBalance),
      businessState(std::make_shared<BusinessState>())
{
}

State::~State() = default;

void State::Save(kiln::ValueMap& document)
{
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
    document["Balance"] = Storage::Write<long long>(balance);
    document["Health"] = health;
    document["Happiness"] = happiness;
    document["JobUnfulfilledPeriodsCount"] = jobUnfulfilledPeriods;
    document["Items"] = WriteStrings(items);
    document["ItemsStatistics"] = WriteStrings(itemsStatistics);

    kiln::ValueMap towerValues;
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
    if (businessState)
        document["BusinessDictKey"] = Storage::MakeDocument(*businessState);
    else
        document["BusinessDictKey"] = kiln::ValueMap{};
    document["TransportItemsKey"] = WriteStrings(transportItems);
}

std::shared_ptr<State> State::Load(const kiln::ValueMap& document)
{
    const std::shared_ptr<State> result(new State());
    State& record = *result;

    // Optional keys: a missing or mistyped value keeps its default.
    if (const kiln::ValueVector* values = AsVector(Storage::Get(document, "InvestitionKey")))
    {
        record.investitions.reserve(values->size());
        for (const kiln::Value& value : *values)
            record.investitions.push_back(value.asString());
    }
    if (const kiln::ValueVector* values = AsVector(Storage::Get(document, "GarageKey")))
    {
        record.garage.reserve(values->size());
        for (const kiln::Value& value : *values)
        {
            GarageRecord garage;
            if (const kiln::ValueMap* map = AsMap(value))
            {
                garage.id = ReadStringOr(*map, "GName");
                garage.level = NonNegative(ReadIntOr(*map, "GLevel", 0));
                garage.gain = NonNegative(ReadIntOr(*map, "GGain", 0));
            }
            record.garage.push_back(std::move(garage));
        }
    }
    if (const kiln::ValueVector* values = AsVector(Storage::Get(document, "CharactersKey")))
    {
        record.characters.reserve(values->size());
        for (const kiln::Value& value : *values)
        {
            CharacterRecord character;
            if (const kiln::ValueMap* map = AsMap(value))
            {
                character.id = ReadStringOr(*map, "GName");
                character.level = NonNegative(ReadIntOr(*map, "GLevel", 0));
                character.status = NonNegative(ReadIntOr(*map, "GStatus", 0));
                character.selected = ReadFlag(Storage::Get(*map, "GSelect")).value_or(false);
            }
            record.characters.push_back(std::move(character));
        }
    }
    record.findings = NonNegative(Utils::ToOptionalInt(Storage::Get(document, "FindingsKey")).value_or(0));
    if (const kiln::ValueMap* map = AsMap(Storage::Get(document, "TowerItemsKey")))
    {
        std::vector<std::pair<std::string, double>> towers;
        towers.reserve(map->size());
        bool readable = true;
        for (const auto& [id, value] : *map)
        {
            const std::optional<double> number = ReadNumber(value);
            if (!number)
            {
                readable = false;
                break;
            }
            towers.emplace_back(id, *number);
        }
        if (readable)
            record.towerItems = std::move(towers);
    }
    Storage::Read<std::string>(Storage::Get(document, "StorylineCompletedKey"), record.storylineCompleted);
    if (auto transport = Storage::Read<std::vector<std::string>>(Storage::Get(document, "TransportItemsKey")))
        record.transportItems = std::move(*transport);
    if (const kiln::ValueMap* map = AsMap(Storage::Get(document, "BusinessDictKey")))
        record.businessState = BusinessState::Load(*map);
    if (record.businessState == nullptr)
        record.businessState = std::make_shared<BusinessState>();

    // Required keys: any of them missing or unreadable refuses the whole record.
    const auto current = Storage::Read<Date>(Storage::Get(document, "CurrentDate"));
    if (!current)
        return nullptr;
    record.currentDate = *current;
    const auto start = Storage::Read<Date>(Storage::Get(document, "StartDate"));
    if (!start)
        return nullptr;
    record.startDate = *start;
    const auto age = Utils::ToOptionalInt(Storage::Get(document, "Age"));
    if (!age)
        return nullptr;
    record.age = NonNegative(*age);
    const auto life = ReadNumber(Storage::Get(document, "Life"));
    if (!life)
        return nullptr;
    record.life = SanitizeLife(*life);
    const auto balance = Storage::Read<long long>(Storage::Get(document, "Balance"));
    if (!balance)
        return nullptr;
    record.balance = std::max(*balance, 0LL);
    const auto health = ReadNumber(Storage::Get(document, "Health"));
    if (!health)
        return nullptr;
    record.health = Welfare::Sanitize(*health);
    const auto happiness = ReadNumber(Storage::Get(document, "Happiness"));
    if (!happiness)
        return nullptr;
    record.happiness = Welfare::Sanitize(*happiness);
    const auto unfulfilled = Utils::ToOptionalInt(Storage::Get(document, "JobUnfulfilledPeriodsCount"));
    if (!unfulfilled)
        return nullptr;
    record.jobUnfulfilledPeriods = NonNegative(*unfulfilled);
    auto items = Storage::Read<std::vector<std::string>>(Storage::Get(document, "Items"));
    if (!items)
        return nullptr;
    record.items = std::move(*items);
    auto statistics = Storage::Read<std::vector<std::string>>(Storage::Get(document, "ItemsStatistics"));
    if (!statistics)
        return nullptr;
    record.itemsStatistics = std::move(*statistics);
    const kiln::ValueMap* experience = AsMap(Storage::Get(document, "Experience"));
    if (experience == nullptr)
        return nullptr;
    record.experience.reserve(experience->size());
    for (const auto& [id, value] : *experience)
    {
        const auto points = Utils::ToOptionalInt(value);
        if (!points)
            return nullptr;
        record.experience.emplace_back(id, NonNegative(*points));
    }
    const auto gameOver = ReadFlag(Storage::Get(document, "GameOver"));
    if (!gameOver)
        return nullptr;
    record.gameOver = *gameOver;

    return result;
}

} // namespace Velmora::Game
