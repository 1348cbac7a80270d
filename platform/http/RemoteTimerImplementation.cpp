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
            const double answer = reply.error.empty() ? answerFromReply(reply.status, reply.body) : kNoTime;
            handler(answer);
        },
        options);
}

double RemoteTimerImplementation::answerFromReply(long httpStatus, std::string_view body)
{
    if (httpStatus < 200 || httpStatus > 299)
        return refuse(("HTTP status " + std::to_string(httpStatus)).c_str());
    rapidjson::Document document;
    // The reader ends at a NUL byte; JSON never holds one.
    if (body.find('\0') == std::string_view::npos)
        document.Parse(body.data(), body.size());
    if (document.HasParseError() || !document.IsObject())
        return refuse("the reply is not a JSON object");
    const auto status = document.FindMember("status");
    if (status == document.MemberEnd() || !status->value.IsNumber() || status->value.GetDouble() != 0.0)
        return refuse("the reply's \"status\" is not 0");
    const auto data = document.FindMember("data");
    double seconds = NAN;
    if (data != document.MemberEnd())
    {
        if (data->value.IsNumber())
            seconds = data->value.GetDouble();
        else if (data->value.IsString())
            seconds = numberOfText({data->value.GetString(), data->value.GetStringLength()});
    }
    if (!std::isfinite(seconds))
        return refuse("the reply's \"data\" is not a time");
    return seconds;
}
