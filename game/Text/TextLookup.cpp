/*
 * Looks up texts by key, prints game dates through strftime and turns JSON arrays into engine
 * values. ParseValues reads the JSON into a temporary rapidjson document, and Convert then
 * rebuilds each root element recursively.
 */
#include "game/Text/TextLookup.h"

#include <rapidjson/document.h>

#include <climits>
#include <ctime>

namespace Velmora::Text
{
std::string_view Find(const TextDictionary& dictionary, std::string_view key)
{
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? std::string_view{} : found->second;
}

SystemDateFormatter::SystemDateFormatter(std::string pattern_) : pattern(std::move(pattern_)) {}

std::string SystemDateFormatter::Print(const Date& date) const
{
    std::tm time{};
    // The date counts day and year from one less than the calendar, and tm_year counts from 1900:
    // dayIndex 0 prints as day 1, and yearIndex 2023 becomes 124, the year 2024. Both conversions
    // stop at the limits of int instead of overflowing.
    time.tm_mday = date.dayIndex == INT_MAX ? INT_MAX : date.dayIndex + 1;
    time.tm_mon = date.monthIndex;
    time.tm_year = date.yearIndex < INT_MIN + 1899 ? INT_MIN : date.yearIndex - 1899;
    time.tm_zone = "";
    char buffer[256];
    // When the text and its terminator do not fit, strftime returns 0 and leaves the buffer
    // unspecified, so the string is built from the length.
    const std::size_t length = std::strftime(buffer, sizeof buffer, pattern.c_str(), &time);
    return std::string(buffer, length);
}

namespace
{
using Document = rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<>>;
using JsonValue = Document::ValueType;

kiln::Value Convert(const JsonValue& json, int depth)
{
    if (json.IsString())
        return kiln::Value(std::string_view(json.GetString(), json.GetStringLength()));
    // Tested after strings, so at depth 128 a string is still kept while an array or object
    // becomes null. This also bounds the recursion.
    if (depth >= kMaxJsonNesting)
        return kiln::Value::Null;
    if (json.IsArray())
    {
        kiln::ValueVector vector;
        vector.reserve(json.Size());
        for (const JsonValue& element : json.GetArray())
            vector.push_back(Convert(element, depth + 1));
        return kiln::Value(std::move(vector));
    }
    if (json.IsObject())
    {
        kiln::ValueMap map;
        // A name that occurs twice keeps its last value.
        for (auto it = json.MemberBegin(); it != json.MemberEnd(); ++it)
            map[std::string(it->name.GetString(), it->name.GetStringLength())] =
                Convert(it->value, depth + 1);
        return kiln::Value(std::move(map));
    }
    return kiln::Value::Null;
}
} // namespace

kiln::ValueVector ParseValues(std::string_view json)
{
    for (const unsigned char mark : {0xEFu, 0xBBu, 0xBFu})
    {
        if (!json.empty() && static_cast<unsigned char>(json.front()) == mark)
            json.remove_prefix(1);
    }
    kiln::ValueVector result;
    Document document(nullptr, 1024); // pool in chunks of 64 KiB
    // The iterative parser does not recurse, so deep nesting cannot exhaust the call stack before
    // Convert applies its limit.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document.HasParseError() || !document.IsArray())
        return result;
    result.reserve(document.Size());
    for (const JsonValue& element : document.GetArray())
        result.push_back(Convert(element, 1));
    return result;
}
} // namespace Velmora::Text
