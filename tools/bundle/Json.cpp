/*
 * Parses a whole file into a document once, then answers typed lookups from it by reference or by
 * converted copy. The reads funnel through optionalMember, which separates an absent key from a
 * present one; member turns absence into an error, and the typed readers add their own check of
 * the value. Failed lookups end in fail, which throws, so code after such a check can rely on the
 * value's type. The table is not changed after construction, so lookups may come in any order.
 */
#include "tools/bundle/Json.h"

#include <algorithm>
#include <cmath>

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "tools/bundle/BundleError.h"
#include "tools/bundle/Files.h"

namespace Velmora::Bundle
{

JsonTable::JsonTable(const std::filesystem::path& file) : _name(file.filename().string())
{
    // The default parse copies strings into the document, so this buffer may go when the
    // constructor returns. An empty file counts as a parse error, at offset 0.
    const std::string text = readFile(file);
    _document.Parse(text.data(), text.size());
    if (_document.HasParseError())
        throw BundleError(file.string() + ": JSON error at offset " +
                          std::to_string(_document.GetErrorOffset()) + ": " +
                          rapidjson::GetParseError_En(_document.GetParseError()));
    if (!_document.IsObject())
        throw BundleError(file.string() + ": the table is not a JSON object");
    // From here on messages carry the full path instead of the bare file name.
    _name = file.string();
}

// Builds "path: where: message", for example a path followed by: frames[3]: lacks "x".
void JsonTable::fail(std::string_view where, std::string_view message) const
{
    throw BundleError(_name + ": " + std::string(where) + ": " + std::string(message));
}

// Null means only that the key is absent. A member whose value is JSON null comes back as a
// pointer to that value, so the overloads with a fallback reject it instead of using the fallback.
const rapidjson::Value* JsonTable::optionalMember(const rapidjson::Value& object, std::string_view key,
                                                  std::string_view where) const
{
    if (!object.IsObject())
        fail(where, "is not an object");
    // The key is wrapped with its length and without a copy, so the view needs no terminating
    // zero. Of duplicate keys the first is found: {"a":1,"a":2} reads as 1.
    const auto found =
        object.FindMember(rapidjson::Value(key.data(), static_cast<rapidjson::SizeType>(key.size())));
    return found == object.MemberEnd() ? nullptr : &found->value;
}

const rapidjson::Value& JsonTable::member(const rapidjson::Value& object, std::string_view key,
                                          std::string_view where) const
{
    const rapidjson::Value* value = optionalMember(object, key, where);
    if (value == nullptr)
        fail(where, "lacks \"" + std::string(key) + "\"");
    return *value;
}

std::string JsonTable::string(const rapidjson::Value& object, std::string_view key,
                              std::string_view where) const
{
    const rapidjson::Value& value = member(object, key, where);
    if (!value.IsString())
        fail(where, "\"" + std::string(key) + "\" is not a text");
    return std::string(value.GetString(), value.GetStringLength());
}

std::string JsonTable::string(const rapidjson::Value& object, std::string_view key, std::string_view where,
                              std::string_view fallback) const
{
    return optionalMember(object, key, where) != nullptr ? string(object, key, where) : std::string(fallback);
}

double JsonTable::number(const rapidjson::Value& object, std::string_view key, std::string_view where) const
{
    const rapidjson::Value& value = member(object, key, where);
    if (!value.IsNumber() || !std::isfinite(value.GetDouble()))
        fail(where, "\"" + std::string(key) + "\" is not a number");
    return value.GetDouble();
}

double JsonTable::number(const rapidjson::Value& object, std::string_view key, std::string_view where,
                         double fallback) const
{
    return optionalMember(object, key, where) != nullptr ? number(object, key, where) : fallback;
}

int JsonTable::integer(const rapidjson::Value& object, std::string_view key, std::string_view where) const
{
    const rapidjson::Value& value = member(object, key, where);
    // Checks the stored form and the range of int: 3 passes, while 3.0 and 2147483648 are refused.
    if (!value.IsInt())
        fail(where, "\"" + std::string(key) + "\" is not a whole number");
    return value.GetInt();
}

int JsonTable::integer(const rapidjson::Value& object, std::string_view key, std::string_view where,
                       int fallback) const
{
    return optionalMember(object, key, where) != nullptr ? integer(object, key, where) : fallback;
}

bool JsonTable::boolean(const rapidjson::Value& object, std::string_view key, std::string_view where,
                        bool fallback) const
{
    const rapidjson::Value* value = optionalMember(object, key, where);
    if (value == nullptr)
        return fallback;
    if (!value->IsBool())
        fail(where, "\"" + std::string(key) + "\" is not true or false");
    return value->GetBool();
}

std::vector<double> JsonTable::numbers(const rapidjson::Value& object, std::string_view key,
                                       std::string_view where, std::size_t count) const
{
    const rapidjson::Value& value = member(object, key, where);
    // The length is checked before the elements: with a count of 4, [1,2,3] fails here, and a
    // count of 0 accepts only an empty list.
    if (!value.IsArray() || value.Size() != count)
        fail(where, "\"" + std::string(key) + "\" is not a list of " + std::to_string(count) + " numbers");
    std::vector<double> out;
    for (const rapidjson::Value& element : value.GetArray())
    {
        if (!element.IsNumber() || !std::isfinite(element.GetDouble()))
            fail(where, "\"" + std::string(key) + "\" holds something that is not a number");
        out.push_back(element.GetDouble());
    }
    return out;
}

void JsonTable::allowOnly(const rapidjson::Value& object, const std::vector<std::string_view>& known,
                          std::string_view where) const
{
    if (!object.IsObject())
        fail(where, "is not an object");
    for (const auto& entry : object.GetObject())
    {
        const std::string_view key(entry.name.GetString(), entry.name.GetStringLength());
        if (std::find(known.begin(), known.end(), key) == known.end())
            fail(where, "unknown key \"" + std::string(key) + "\"");
    }
}

const rapidjson::Value& JsonTable::rootList(std::string_view key) const
{
    // An empty root passes this check, so the lookup below is what reports a missing list.
    allowOnly(_document, {key}, "root");
    const rapidjson::Value& list = member(_document, key, key);
    if (!list.IsArray())
        fail(key, "is not a list");
    return list;
}

// Members are written in their stored order and whitespace is dropped, so reformatting a row keeps
// its text, but {"a":1,"b":2} and {"b":2,"a":1} differ.
std::string JsonTable::text(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace Velmora::Bundle
