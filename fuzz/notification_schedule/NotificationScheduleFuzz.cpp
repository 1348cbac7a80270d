// Reads the input as the notification schedule's file: every request read has an identifier and is
// written back to a line that reads the same, and the centre opened over the file reads the requests
// the text holds, never waiting or faulting.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/usernotifications/UserNotifications.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::usernotifications;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t dropped = 0;
    const std::vector<Request> requests = parseSchedule(text, &dropped);
    for (const Request& request : requests)
    {
        if (request.identifier.empty())
            std::abort();
        const std::string line = formatRequest(request);
        const std::optional<Request> again = parseRequest(line);
        if (!again || formatRequest(*again) != line)
            std::abort();
    }

    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("velmora-schedule-fuzz-" + std::to_string(::getpid()));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    NotificationCenter& center = NotificationCenter::current();
    center.reset();
    center.setSchedulePath(file.string());
    if (center.pending().size() != requests.size())
        std::abort();
    center.reset();
    return 0;
}
