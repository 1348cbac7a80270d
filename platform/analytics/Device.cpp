#include "platform/analytics/Device.h"

#include "platform/filesystem/Bundle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <tuple>

namespace platform::analytics
{
namespace
{

std::optional<std::string>& cachedVendorIdentifier()
{
    static std::optional<std::string> identifier;
    return identifier;
}

std::string vendorIdentifierPath()
{
    const std::string& chosen = deviceAnswers().vendorIdentifierPath;
    return chosen.empty() ? platform::filesystem::documentsDirectory() + "/VendorIdentifier" : chosen;
}

bool isUuid(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (dash ? c != '-' : !hex)
            return false;
    }
    return true;
}

// Written to a private temporary file, then moved into place.
void keep(const std::string& path, const std::string& identifier)
{
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return;
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    const bool written =
        ::write(fd, identifier.data(), identifier.size()) == static_cast<ssize_t>(identifier.size());
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
        std::remove(temporary.c_str());
}

} // namespace

DeviceAnswers& deviceAnswers()
{
    static DeviceAnswers answers;
    return answers;
}

void resetDeviceAnswers()
{
    deviceAnswers() = DeviceAnswers{};
    cachedVendorIdentifier().reset();
}

SystemVersion systemVersion()
{
    return deviceAnswers().systemVersion;
}

bool systemVersionAtLeast(int major, int minor)
{
    const SystemVersion version = systemVersion();
    return std::tie(version.major, version.minor) >= std::tie(major, minor);
}

std::string identifierForVendor()
{
    std::optional<std::string>& cached = cachedVendorIdentifier();
    if (cached)
        return *cached;
    const std::string path = vendorIdentifierPath();
    std::string stored;
    std::getline(std::ifstream(path), stored);
    if (!isUuid(stored))
    {
        stored = makeUuid();
        keep(path, stored);
    }
    cached = stored;
    return stored;
}

std::string advertisingIdentifier()
{
    return deviceAnswers().advertisingIdentifier.value_or("00000000-0000-0000-0000-000000000000");
}

std::string makeUuid()
{
    std::random_device device;
    std::array<unsigned char, 16> bytes{};
    for (unsigned char& byte : bytes)
        byte = static_cast<unsigned char>(device() & 0xFF);
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

} // namespace platform::analytics
