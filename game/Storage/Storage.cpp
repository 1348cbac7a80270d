#include "game/Storage/Storage.h"

#include <string>

namespace Velmora::Storage
{
namespace
{

constexpr const char* kDayIndexKey = "DayIndex";
constexpr const char* kMonthIndexKey = "MonthIndex";
constexpr const char* kYearIndexKey = "YearIndex";

} // namespace

const kiln::Value& Get(const kiln::ValueMap& document, std::string_view key)
{
    const auto found = document.find(std::string(key));
    return found != document.end() ? found->second : kiln::Value::Null;
}

void WriteState(IState& state, kiln::ValueMap& document)
{
    state.GetHandlers().Notify(&IStateHandler::SaveState);
    state.Save(document);
}

kiln::ValueMap MakeDocument(IState& state)
{
    kiln::ValueMap document;
    document.max_load_factor(0.5f);
    WriteState(state, document);
    return document;
}

template <> std::optional<Date> Read<Date>(const kiln::ValueMap& record)
{
    const auto day = Utils::ToOptionalInt(Get(record, kDayIndexKey));
    if (!day)
        return std::nullopt;
    const auto month = Utils::ToOptionalInt(Get(record, kMonthIndexKey));
    if (!month)
        return std::nullopt;
    const auto year = Utils::ToOptionalInt(Get(record, kYearIndexKey));
    if (!year)
        return std::nullopt;
    return Date{*day, *month, *year};
}

template <> std::optional<Date> Read<Date>(const kiln::Value& value)
{
    if (value.getType() != kiln::Value::Map)
        return std::nullopt;
    return Read<Date>(value.asValueMap());
}

template <> std::optional<long long> Read<long long>(const kiln::Value& value)
{
    return Utils::ToOptionalInt64(value);
}

template <> std::optional<int> Read<int>(const kiln::Value& value)
{
    return Utils::ToOptionalInt(value);
}

template <>
std::optional<std::vector<std::string>> Read<std::vector<std::string>>(const kiln::ValueVector& values)
{
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const kiln::Value& element : values)
    {
        if (element.getType() != kiln::Value::String)
            return std::nullopt;
        texts.emplace_back(element.asStringView());
    }
    return texts;
}

template <> std::optional<std::vector<std::string>> Read<std::vector<std::string>>(const kiln::Value& value)
{
    if (value.getType() != kiln::Value::Vector)
        return std::nullopt;
    return Read<std::vector<std::string>>(value.asValueVector());
}

template <> bool Read<std::string>(const kiln::Value& value, std::string& out)
{
    if (value.getType() != kiln::Value::String)
        return false;
    out.assign(value.asStringView());
    return true;
}

template <> kiln::Value Write<Date>(const Date& date)
{
    kiln::ValueMap record;
    record.max_load_factor(0.5f);
    record.emplace(kDayIndexKey, kiln::Value(date.dayIndex));
    record.emplace(kMonthIndexKey, kiln::Value(date.monthIndex));
    record.emplace(kYearIndexKey, kiln::Value(date.yearIndex));
    return kiln::Value(std::move(record));
}

template <> kiln::Value Write<long long>(const long long& amount)
{
    return kiln::Value(static_cast<double>(amount));
}

std::optional<bool> ReadFlag(const kiln::Value& value)
{
    switch (value.getType() & kiln::Value::KindMask)
    {
    case kiln::Value::Int:
    case kiln::Value::Float:
    case kiln::Value::Double:
    case kiln::Value::Bool:
        return value.asBool();
    case kiln::Value::String:
        return !value.asStringView().empty();
    default:
        return std::nullopt;
    }
}

std::optional<double> ReadNumber(const kiln::Value& value)
{
    switch (value.getType() & kiln::Value::KindMask)
    {
    case kiln::Value::Int:
    case kiln::Value::Float:
    case kiln::Value::Double:
    case kiln::Value::Bool:
        return value.asDouble();
    default:
        return std::nullopt;
    }
}

std::optional<bool> ReadBool(const kiln::Value& value)
{
    if ((value.getType() & kiln::Value::KindMask) == kiln::Value::String)
        return true;
    return ReadFlag(value);
}

std::optional<double> ReadDouble(const kiln::Value& value)
{
    if ((value.getType() & kiln::Value::KindMask) == kiln::Value::String)
        return value.asDouble();
    return ReadNumber(value);
}

} // namespace Velmora::Storage
