// Reads arbitrary bytes as the body of a time server's reply, through the time client's own parser.
#include "platform/http/Http.h"
#include "platform/http/RemoteTimerImplementation.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = []
    {
        platform::http::setLogHandler([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const double answer = RemoteTimerImplementation::answerFromReply(body);
    // Either no time or a finite one.
    if (answer != -1.0 && !std::isfinite(answer))
        std::abort();
    return 0;
}
