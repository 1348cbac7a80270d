// Reads the input as the notification schedule's file: every request read has an identifier, once, and
// is written back to a line that reads the same; the requests read are written to a file that reads the
// same without a problem, and the centre opened over the file reads the requests the text holds, never
// waiting or faulting.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "platform/usernotifications/UserNotifications.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::usernotifications;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<Request> requests = readSchedule(text).requests;
    std::set<std::string> identifiers;
    for (const Request& request : requests)
    {
        if (request.identifier.empty() || !identifiers.insert(request.identifier).second)
            std::abort();
        const std::string line = formatRequest(request);
        const std::optional<Request> again = parseRequest(line);
        if (!again || formatRequest(*again) != line)
            std::abort();
    }

    const ScheduleRead again = readSchedule(writeSchedule(requests));
    if (!again.problems.empty() || again.requests.size() != requests.size())
        std::abort();
    for (std::size_t i = 0; i < requests.size(); ++i)
        if (formatRequest(again.requests[i]) != formatRequest(requests[i]))
            std::abort();

    // A folder of its own: a damaged file's copies are kept beside it.
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora-schedule-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / NotificationCenter::ScheduleFile;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    NotificationCenter& center = NotificationCenter::current();
    center.reset();
    center.setSchedulePath(file.string());
    if (center.pending().size() != requests.size())
        std::abort();
    center.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
