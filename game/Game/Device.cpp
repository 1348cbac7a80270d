/*
 * Collects the device facts for a support message and prepares text for a URL query.
 * DescribeDevice returns plain text with line breaks, so it has to go through EncodeQueryValue
 * before it is put into a link.
 */
#include "game/Game/Device.h"

#include <sys/utsname.h>

#include <cctype>
#include <string_view>

#include "game/Game/BundleVersion.h"

namespace Velmora
{

namespace
{
bool StaysAsIs(unsigned char c)
{
    return std::isalnum(c) != 0 ||
           std::string_view("-._~!$'()*,:[]").find(static_cast<char>(c)) != std::string_view::npos;
}
} // namespace

DeviceInfo CurrentDevice()
{
    DeviceInfo info;
    utsname name{};
    // When uname fails, the model and both system fields stay empty.
    if (::uname(&name) == 0)
    {
        info.model = name.machine;
        info.systemName = name.sysname;
        info.systemVersion = name.release;
    }
    return info;
}

std::string DescribeDevice(const DeviceInfo& device)
{
    std::string text = "Version: " + GetBundleVersion() + "\n";
    text += "Device: " + device.model + "\n";
    text += "OS: " + device.systemName + " " + device.systemVersion + "\n";
    return text;
}

std::string EncodeQueryValue(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char byte : text)
    {
        const auto c = static_cast<unsigned char>(byte);
        // isalnum depends on the C locale, so bytes from 0x80 up are ruled out first and always
        // encoded.
        if (c < 0x80 && StaysAsIs(c))
            out += static_cast<char>(c);
        else
        {
            out += '%';
            // High half first: a line break, 0x0A, becomes %0A.
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

} // namespace Velmora
