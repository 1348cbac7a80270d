#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/http/Http.h"

// The time server's client: one GET of the configured URL (http, https or the local time source
// "local:clock"), its reply read as a JSON object whose "status" 0 means success and whose "data" is the
// time in seconds.
class RemoteTimerImplementation
{
public:
    using Handler = std::function<void(double seconds)>;

    // Performs the request and calls the handler on the transfer's worker thread with the time, or -1
    // when the URL is refused, no reply arrived or the reply is not a time (see answerFromReply).
    static void loadWithURL(const std::string& url, Handler handler,
                            platform::http::RequestOptions options = {});

    // The time in a reply's body, whatever its HTTP status: a JSON object whose "status" has the integer
    // value 0 and whose "data" is the time, each a number or a text holding a decimal number, an absent
    // one read as 0; -1 for anything else (a null, a boolean, an object) and for a time that is not finite.
    static double answerFromReply(std::string_view body);
};
