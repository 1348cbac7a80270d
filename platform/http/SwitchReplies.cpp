/*
 * Turns each of two JSON replies into one bool for a handler. Both loaders pass their own static
 * `answerFromReply` to the shared `load`, which runs it on the worker once the transfer ends. Both
 * parsers start with `parseObject` and treat anything unexpected as false, so a handler can't tell
 * a failure from a plain "no".
 */
#include "platform/http/SwitchReplies.h"

#include <rapidjson/document.h>

#include <utility>

namespace
{

// The body as a JSON object; false when it is not one.
bool parseObject(std::string_view body, rapidjson::Document* document)
{
    // The reader ends at a NUL byte; JSON never holds one.
    if (body.find('\0') != std::string_view::npos)
        return false;
    document->Parse(body.data(), body.size());
    // A body such as "[1]" parses but is refused here, since the callers' `FindMember` needs an
    // object.
    return !document->HasParseError() && document->IsObject();
}

// The handler moves into the closure because it must outlive this call; `answer` runs only when
// the error is empty.
void load(const std::string& url, std::function<void(bool)> handler, bool (*answer)(std::string_view),
          platform::http::RequestOptions options)
{
    // A refused URL or a failed transfer is logged by the transfer layer and has no body.
    platform::http::get(
        url,
        [handler = std::move(handler), answer](platform::http::Response reply)
        { handler(reply.error.empty() && answer(reply.body)); },
        options);
}

// Explicit ASCII ranges keep the test independent of the locale; bytes of UTF-8 sequences fail it
// and get encoded.
bool unreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

void RemoteSettingsLoaderImplementation::loadWithCompletionHandler(const std::string& countryCheckURL,
                                                                   Handler handler,
                                                                   platform::http::RequestOptions options)
{
    load(countryCheckURL, std::move(handler), &answerFromReply, options);
}

bool RemoteSettingsLoaderImplementation::answerFromReply(std::string_view body)
{
    rapidjson::Document document;
    if (!parseObject(body, &document))
        return false;
    const auto data = document.FindMember("data");
    if (data == document.MemberEnd() || !data->value.IsObject())
        return false;
    const auto code = data->value.FindMember("countryCode");
    if (code == data->value.MemberEnd() || !code->value.IsString())
        return false;
    const std::string_view text(code->value.GetString(), code->value.GetStringLength());
    return text == "US" || text == "USA";
}

void FBInfoLoaderImplementation::loadWithURL(const std::string& url, Handler handler,
                                             platform::http::RequestOptions options)
{
    load(url, std::move(handler), &answerFromReply, options);
}

bool FBInfoLoaderImplementation::answerFromReply(std::string_view body)
{
    rapidjson::Document document;
    if (!parseObject(body, &document))
        return false;
    const auto flag = document.FindMember("adRevenueToFacebook");
    if (flag == document.MemberEnd())
        return false;
    if (flag->value.IsBool())
        return flag->value.GetBool();
    // So 0.5 and -1 give true, while 0, null and the text "1" give false.
    return flag->value.IsNumber() && flag->value.GetDouble() != 0.0;
}

std::string FBInfoLoaderImplementation::flagURL(std::string_view base, std::string_view bundleIdentifier)
{
    // An empty URL is not fetchable, so loading it still calls the handler, with false.
    if (base.empty())
        return {};
    std::string url(base);
    url += "?version=ios&bundle_id=";
    url += platform::http::percentEncoded(bundleIdentifier, unreserved);
    return url;
}
