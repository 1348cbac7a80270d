#include "platform/http/RemoteTimerImplementation.h"

#include "platform/http/Http.h"
#include "platform/http/HttpLog.h"

#include <rapidjson/document.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace
{

constexpr double kNoTime = -1.0;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A decimal number with optional sign, fraction and exponent, with blanks around it; no hexadecimal, no
// infinity or NaN words.
bool isDecimalText(std::string_view text)
{
    std::size_t i = 0;
    const auto digits = [&]
    {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.')
    {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}

double numberOfText(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (!isDecimalText(text))
        return NAN;
    const std::string copy(text);
    errno = 0;
    const double value = std::strtod(copy.c_str(), nullptr);
    return errno == ERANGE ? NAN : value;
}

// A member's number: a number, or a text holding a decimal number; NaN for any other kind.
double numberOf(const rapidjson::Value& value)
{
    if (value.IsNumber())
        return value.GetDouble();
    if (value.IsString())
        return numberOfText({value.GetString(), value.GetStringLength()});
    return NAN;
}

double refuse(const char* why)
{
    platform::http::httpLog(std::string("REMOTE TIME: ") + why);
    return kNoTime;
}

} // namespace

void RemoteTimerImplementation::loadWithURL(const std::string& url, Handler handler,
                                            platform::http::RequestOptions options)
{
    // A refused URL or a failed transfer is logged by the transfer layer.
    platform::http::get(
        url,
        [handler = std::move(handler)](platform::http::Response reply)
        {
            const double answer = reply.error.empty() ? answerFromReply(reply.body) : kNoTime;
            handler(answer);
        },
        options);
}

double RemoteTimerImplementation::answerFromReply(std::string_view body)
{
    rapidjson::Document document;
    // The reader ends at a NUL byte; JSON never holds one.
    if (body.find('\0') == std::string_view::npos)
        document.Parse(body.data(), body.size());
    if (document.HasParseError() || !document.IsObject())
        return refuse("the reply is not a JSON object");
    // An absent member reads as 0.
    const rapidjson::Document& reply = document;
    const auto status = reply.FindMember("status");
    if (status != reply.MemberEnd())
    {
        const double code = numberOf(status->value);
        if (std::isnan(code))
            return refuse("the reply's \"status\" is not a number");
        if (std::trunc(code) != 0.0)
            return refuse("the reply's \"status\" is not 0");
    }
    const auto data = reply.FindMember("data");
    const double seconds = data != reply.MemberEnd() ? numberOf(data->value) : 0.0;
    if (!std::isfinite(seconds))
        return refuse("the reply's \"data\" is not a time");
    return seconds;
}
