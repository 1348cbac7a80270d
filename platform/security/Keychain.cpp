#include "platform/security/Keychain.h"

#include "platform/filesystem/Bundle.h"
#include "platform/filesystem/WritableFile.h"

#include <map>
#include <optional>
#include <sstream>
#include <utility>

namespace platform::security
{
namespace
{

using Items = std::map<std::pair<std::string, std::string>, std::string>;

std::string& overridePath()
{
    static std::string path;
    return path;
}

std::string ToHex(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes)
    {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0xF]);
    }
    return text;
}

std::optional<std::string> FromHex(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    auto digit = [](char c) -> int
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2)
    {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

// A damaged line is skipped; the others are kept.
Items Read()
{
    Items items;
    // Only a regular file is read: anything else in its place holds no items and is never waited on.
    const platform::filesystem::FileRead file = platform::filesystem::readRegularFile(keychainPath());
    if (file.status != platform::filesystem::ReadStatus::ok)
        return items;
    std::istringstream in(file.bytes);
    std::string line;
    while (std::getline(in, line))
    {
        // Fields split by one space each, so an empty service or account is an empty field; a line
        // without its data field holds empty data.
        const std::size_t first = line.find(' ');
        if (first == std::string::npos)
            continue;
        const std::size_t second = line.find(' ', first + 1);
        const std::string service = line.substr(0, first);
        const std::string account =
            line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        const std::string data = second == std::string::npos ? std::string() : line.substr(second + 1);
        const auto s = FromHex(service);
        const auto a = FromHex(account);
        const auto d = FromHex(data);
        if (s && a && d)
            items[{*s, *a}] = *d;
    }
    return items;
}

// Replaced whole, in a private file of a private folder.
bool Write(const Items& items)
{
    const std::string path = keychainPath();
    std::string text;
    for (const auto& [key, data] : items)
        text += ToHex(key.first) + " " + ToHex(key.second) + " " + ToHex(data) + "\n";
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        platform::filesystem::createPrivateFolder(path.substr(0, slash));
    return platform::filesystem::replaceFile(path, text);
}

} // namespace

void setKeychainPath(std::string_view path)
{
    overridePath() = std::string(path);
}

std::string keychainPath()
{
    if (!overridePath().empty())
        return overridePath();
    return platform::filesystem::documentsDirectory() + "/Keychain";
}

Status copyItem(std::string_view service, std::string_view account, std::string& data)
{
    const Items items = Read();
    const auto found = items.find({std::string(service), std::string(account)});
    if (found == items.end())
        return Status::itemNotFound;
    data = found->second;
    return Status::success;
}

Status addItem(std::string_view service, std::string_view account, std::string_view data)
{
    Items items = Read();
    const auto [where, added] = items.try_emplace({std::string(service), std::string(account)}, data);
    (void)where;
    if (!added)
        return Status::duplicateItem;
    return Write(items) ? Status::success : Status::ioError;
}

Status updateItem(std::string_view service, std::string_view account, std::string_view data)
{
    Items items = Read();
    const auto found = items.find({std::string(service), std::string(account)});
    if (found == items.end())
        return Status::itemNotFound;
    found->second = std::string(data);
    return Write(items) ? Status::success : Status::ioError;
}

} // namespace platform::security
