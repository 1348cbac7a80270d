// Reads arbitrary bytes as the country check's reply body with the check's own reader.
#include "platform/http/SwitchReplies.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    // The code appears in any reply that switches on.
    if (RemoteSettingsLoaderImplementation::answerFromReply(body) &&
        body.find("US") == std::string_view::npos)
        std::abort();
    return 0;
}
