// Reads the input as the keychain's file: the installation's identifier over it is never empty and,
// once made, is read back the same by the next launch; an item added is found, and the file written
// stays readable by its owner alone.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/Statistics/UserIdentifier.h"
#include "platform/security/Keychain.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Velmora::Statistics;
    // A folder of its own: a damaged file's copies are kept beside it.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora-keychain-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "Keychain";
    platform::security::setLogHandler([](std::string_view) {});
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::security::setKeychainPath(file.string());

    iOS::KeychainStorageUserIdentifierProvider first(kUserIdentifierKeyName,
                                                     std::make_unique<iOS::OpenUDIDUserIdentifierProvider>());
    const std::string identifier = first.GetUserIdentifier();
    if (identifier.empty())
        std::abort();
    iOS::KeychainStorageUserIdentifierProvider next(kUserIdentifierKeyName,
                                                    std::make_unique<iOS::OpenUDIDUserIdentifierProvider>());
    if (next.GetUserIdentifier() != identifier)
        std::abort();

    std::string read;
    if (platform::security::addItem("fuzz", "item", std::string(1, '\0') + " line\nbreak") ==
            platform::security::Status::success &&
        (platform::security::copyItem("fuzz", "item", read) != platform::security::Status::success ||
         read != std::string(1, '\0') + " line\nbreak"))
        std::abort();
    struct stat status
    {
    };
    if (::stat(file.c_str(), &status) == 0 && (status.st_mode & 0777) != 0600)
        std::abort();

    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    platform::security::setKeychainPath("");
    platform::security::setLogHandler({});
    return 0;
}
