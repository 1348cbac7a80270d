/*
 * Builds the JSON request bodies and turns a reply's status and body into a value or a refusal.
 * Replies are parsed through ParseBounded, which checks size and nesting before the JSON parser
 * sees the text. ReadData adds the checks on the reply's outer object and hands its "data" to the
 * register and mail readers, which each take one member from it. Nothing is kept between calls:
 * each reader owns its document and copies the result out before that document goes.
 */
#include "game/RemoteServer/Protocol.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Velmora::RemoteServer
{
namespace
{

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The deepest nesting of arrays and objects outside strings.
int NestingDepth(std::string_view text)
{
    // Brackets inside strings do not count: [{"a":"[["}] has a depth of 2, not 4.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // An escape takes the next character with it, so the quote in "a\"[" does not end the
            // string. A backslash at the very end moves i past the size, which ends the loop.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

// The value as compact JSON text; nothing when the writer stops at a value that has no JSON text (an
// infinite number, which the reader makes of one like 666664e306 whose exponent alone is in range).
std::optional<std::string> Encode(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    if (!value.Accept(writer))
        return std::nullopt;
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Writes the members in the order given, with string values only; the writer does the escaping.
// Values go in with their length, so a view needs no terminating zero, but a key does.
std::string EncodeObject(std::initializer_list<std::pair<const char*, std::string_view>> members)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : members)
    {
        writer.Key(key);
        writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The "data" object of a successful reply, or null.
const rapidjson::Value* ReadData(long status, std::string_view body, rapidjson::Document& document)
{
    // The order matters: a failed request (status 0) is refused without parsing, and FindMember
    // may only be called on an object.
    if (status < 200 || status > 299 || !ParseBounded(body, document) || !document.IsObject())
        return nullptr;
    const auto code = document.FindMember("status");
    // Only an integer 0 passes; the string "0" and the number 0.0 are refused.
    if (code == document.MemberEnd() || !code->value.IsInt() || code->value.GetInt() != 0)
        return nullptr;
    const auto data = document.FindMember("data");
    if (data == document.MemberEnd() || !data->value.IsObject())
        return nullptr;
    // Points into the caller's document, so it holds only until that document is parsed again or
    // destroyed.
    return &data->value;
}

} // namespace

bool ParseBounded(std::string_view text, rapidjson::Document& document)
{
    // Cleared first, so that a refusal by the bounds below leaves no earlier content in a reused
    // document.
    document.SetNull();
    // substr shortens itself to the text, so one of fewer than three bytes is handled too. The
    // mark is removed before the size check and does not count towards the limit.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    if (text.size() > kMaxReplyBytes || NestingDepth(text) > kMaxDepth)
        return false;
    // The iterative parser does not use the call stack for nesting, but writing a value back in
    // Encode recurses once per level, which the depth bound keeps short.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError())
    {
        document.SetNull();
        return false;
    }
    return true;
}

std::string MakeRegisterBody(std::string_view userId)
{
    return EncodeObject({{"user_id", userId}, {"user_name", ""}});
}

std::string MakeCheckMailBody(std::string_view playerId)
{
    return EncodeObject({{"player_id", playerId}});
}

std::string MakeMailSeenBody(const std::vector<std::string>& ids)
{
    // Written out by hand because EncodeObject takes only string values. No ids give {"m_ids":[]}.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("m_ids");
    writer.StartArray();
    for (const std::string& id : ids)
        writer.String(id.data(), static_cast<rapidjson::SizeType>(id.size()));
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::optional<std::string> ReadRegisterReply(long status, std::string_view body)
{
    rapidjson::Document document;
    const rapidjson::Value* data = ReadData(status, body, document);
    if (data == nullptr)
        return std::nullopt;
    const auto id = data->FindMember("player_id");
    if (id == data->MemberEnd() || !id->value.IsString())
        return std::nullopt;
    // Copied with its length, so an escaped zero character inside the id does not cut it short.
    return std::string(id->value.GetString(), id->value.GetStringLength());
}

std::optional<std::string> ReadMailReply(long status, std::string_view body)
{
    rapidjson::Document document;
    const rapidjson::Value* data = ReadData(status, body, document);
    if (data == nullptr)
        return std::nullopt;
    const auto letters = data->FindMember("m_Letters");
    if (letters == data->MemberEnd() || !letters->value.IsArray())
        return std::nullopt;
    // The value dies with the local document, so the letters leave as text. An empty array is a
    // success and gives "[]".
    return Encode(letters->value);
}

bool ReadSeenReply(long status, std::string_view body)
{
    rapidjson::Document document;
    // Repeats the checks of ReadData except for "data", which an acknowledgement may lack.
    if (status < 200 || status > 299 || !ParseBounded(body, document) || !document.IsObject())
        return false;
    const auto code = document.FindMember("status");
    return code != document.MemberEnd() && code->value.IsInt() && code->value.GetInt() == 0;
}

} // namespace Velmora::RemoteServer
