#include "platform/analytics/Device.h"

#include "platform/filesystem/Bundle.h"
#include "platform/filesystem/WritableFile.h"

#include <array>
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

// Replaced whole, in a private file; when it cannot be written the identifier holds for the run.
void keep(const std::string& path, const std::string& identifier)
{
    (void)platform::filesystem::replaceFile(path, identifier);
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
    const platform::filesystem::FileRead file = platform::filesystem::readRegularFile(path);
    std::string stored = vendorIdentifierFromFile(file.status == platform::filesystem::ReadStatus::ok
                                                      ? std::string_view(file.bytes)
                                                      : std::string_view())
                             .value_or(std::string());
    if (stored.empty())
    {
        stored = makeUuid();
        // Something that is not a file in its place is left there; the identifier holds for the run.
        if (file.status != platform::filesystem::ReadStatus::notRegular)
            keep(path, stored);
    }
    cached = stored;
    return stored;
}

std::optional<std::string> vendorIdentifierFromFile(std::string_view text)
{
    const std::string line(text.substr(0, text.find('\n')));
    if (!isUuid(line))
        return std::nullopt;
    return line;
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
