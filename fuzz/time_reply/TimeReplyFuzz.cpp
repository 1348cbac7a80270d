// Reads arbitrary bytes as a time server's reply: the first two bytes (little-endian, modulo 600) are the
// HTTP status, the rest is the body, read by the time client's own parser.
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
    if (size < 2)
        return 0;
    const long status = static_cast<long>((data[0] | (data[1] << 8)) % 600);
    const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);
    const double answer = RemoteTimerImplementation::answerFromReply(status, body);
    // Either no time or a finite one, and never a time from a reply that is not 2xx.
    if (answer != -1.0 && (!std::isfinite(answer) || status < 200 || status > 299))
        std::abort();
    return 0;
}
