// Reads the input as the vendor identifier's file: the identifier given is always a UUID, the one the
// file holds when it holds one (a file written for it reads it back whole), and it is the same for the
// rest of the run and the next one.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/analytics/Device.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::analytics;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> held = readVendorIdentifierFile(text).identifier;
    if (held && (readVendorIdentifierFile(*held).identifier != held ||
                 readVendorIdentifierFile(vendorIdentifierFile(*held)).identifier != held ||
                 !readVendorIdentifierFile(vendorIdentifierFile(*held)).problems.empty()))
        std::abort();

    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora-vendor-fuzz-" + std::to_string(::getpid()));
    // A folder of its own: a damaged file's copies are kept beside it.
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "VendorIdentifier";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    setLogHandler([](std::string_view) {});
    resetDeviceAnswers();
    deviceAnswers().vendorIdentifierPath = file.string();
    const std::string identifier = identifierForVendor();
    if (!readVendorIdentifierFile(identifier).identifier || (held && identifier != *held) ||
        identifierForVendor() != identifier)
        std::abort();
    resetDeviceAnswers();
    deviceAnswers().vendorIdentifierPath = file.string();
    if (identifierForVendor() != identifier)
        std::abort();
    resetDeviceAnswers();
    setLogHandler({});
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
