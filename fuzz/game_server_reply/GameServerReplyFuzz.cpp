// Reads arbitrary bytes as each of the game server's three replies; a letters text handed over must
// itself read back as a bounded JSON array.
#include "game/RemoteServer/Protocol.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)Velmora::RemoteServer::ReadRegisterReply(200, text);
    (void)Velmora::RemoteServer::ReadSeenReply(200, text);
    if (const auto letters = Velmora::RemoteServer::ReadMailReply(200, text))
    {
        rapidjson::Document document;
        if (!Velmora::RemoteServer::ParseBounded(*letters, document) || !document.IsArray())
            std::abort();
    }
    return 0;
}
