// Reads arbitrary bytes as the ad-revenue flag's reply body with the flag's own reader.
#include "platform/http/SwitchReplies.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    // The member appears in any reply that sets the flag.
    if (FBInfoLoaderImplementation::answerFromReply(body) &&
        body.find("adRevenueToFacebook") == std::string_view::npos)
        std::abort();
    return 0;
}
