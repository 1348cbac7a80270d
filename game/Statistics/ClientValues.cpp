#include "game/Statistics/ClientValues.h"

#include <limits>
#include <string>

#include <rapidjson/document.h>

namespace Velmora::Statistics::iOS
{

std::optional<platform::analytics::Object> MakeObject(const kiln::Value& value)
{
    switch (value.getType())
    {
    case kiln::Value::Int32Word:
        return platform::analytics::Object(value.asInt());
    case kiln::Value::Float:
        return platform::analytics::Object(value.asFloat());
    case kiln::Value::Double:
        return platform::analytics::Object(value.asDouble());
    case kiln::Value::Bool:
        return platform::analytics::Object(value.asBool());
    case kiln::Value::String:
        return platform::analytics::Object(value.asString());
    default:
        return std::nullopt;
    }
}

std::optional<platform::analytics::Dictionary> MakeDictionary(const kiln::ValueMap& map)
{
    if (map.empty())
        return std::nullopt;
    platform::analytics::Dictionary dictionary;
    for (const auto& [key, value] : map)
        if (std::optional<platform::analytics::Object> object = MakeObject(value))
            dictionary.emplace(key, std::move(*object));
    return dictionary;
}

std::optional<platform::analytics::Dictionary> MakeDictionaryFromJson(const std::string& json)
{
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsObject())
        return std::nullopt;
    platform::analytics::Dictionary dictionary;
    for (const auto& member : document.GetObject())
    {
        std::string key(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& value = member.value;
        if (value.IsBool())
            dictionary.emplace(std::move(key), value.GetBool());
        else if (value.IsInt())
            dictionary.emplace(std::move(key), value.GetInt());
        else if (value.IsNumber())
            dictionary.emplace(std::move(key), value.GetDouble());
        else if (value.IsString())
            dictionary.emplace(std::move(key), std::string(value.GetString(), value.GetStringLength()));
    }
    return dictionary;
}

} // namespace Velmora::Statistics::iOS
