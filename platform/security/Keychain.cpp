#include "platform/security/Keychain.h"

#include "platform/filesystem/Bundle.h"
#include "platform/filesystem/RecordFile.h"
#include "platform/filesystem/StandInLog.h"
#include "platform/filesystem/WritableFile.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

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

// Earlier files had neither the header nor the checksums and the end line.
const platform::filesystem::RecordFormat KeychainFormat{"keychain 2", "", true};

platform::filesystem::StandInLog& Log()
{
    static platform::filesystem::StandInLog log("KEYCHAIN: ");
    return log;
}

// An item a line of three hex fields (service, account, data) split by one space each.
std::optional<std::pair<Items::key_type, std::string>> ItemFromRecord(std::string_view record)
{
    const std::size_t first = record.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : record.find(' ', first + 1);
    if (second == std::string_view::npos || record.find(' ', second + 1) != std::string_view::npos)
        return std::nullopt;
    const auto service = FromHex(record.substr(0, first));
    const auto account = FromHex(record.substr(first + 1, second - first - 1));
    const auto data = FromHex(record.substr(second + 1));
    if (!service || !account || !data)
        return std::nullopt;
    return std::pair{Items::key_type{*service, *account}, *data};
}

std::string FileText(const Items& items)
{
    std::vector<std::string> records;
    for (const auto& [key, data] : items)
        records.push_back(ToHex(key.first) + " " + ToHex(key.second) + " " + ToHex(data));
    return platform::filesystem::writeRecords(KeychainFormat, records);
}

// Replaced whole, in a private file of a private folder.
bool Write(const Items& items)
{
    const std::string path = keychainPath();
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        platform::filesystem::createPrivateFolder(path.substr(0, slash));
    return platform::filesystem::replaceFile(path, FileText(items), Log().fileLog());
}

// The items of the file; false when it is there but cannot be read, so that nothing replaces it. Of a
// damaged file every whole item is read (the first of a service and account), its bytes are kept beside
// it and it is written again with the items read.
bool Read(Items& items)
{
    items.clear();
    const std::string path = keychainPath();
    // Only a regular file is read: anything else in its place holds no items and is never waited on.
    const platform::filesystem::FileRead file = platform::filesystem::readRegularFile(path);
    if (file.status == platform::filesystem::ReadStatus::missing)
        return true;
    if (file.status != platform::filesystem::ReadStatus::ok)
    {
        Log()("\"" + path + "\" is not read: " + file.why);
        return false;
    }
    platform::filesystem::RecordsRead read = platform::filesystem::readRecords(file.bytes, KeychainFormat);
    for (const platform::filesystem::Record& record : read.records)
    {
        auto item = ItemFromRecord(record.text);
        if (!item)
            read.problem(record.line, "damaged, skipped");
        else if (!items.insert(std::move(*item)).second)
            read.problem(record.line, "an item of the same service and account again, the first kept");
    }
    if (read.problems.empty())
        return true;
    const platform::filesystem::DamagedFile damaged = platform::filesystem::keepDamagedFile(
        path, file.bytes, read.problems, items.size(), "items", Log().fileLog());
    Log()(damaged.line);
    if (!damaged.copy.empty() || file.bytes.empty())
        (void)Write(items); // a failure is logged; the file is read the same way next time
    return true;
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

void setLogHandler(LogHandler handler)
{
    Log().setHandler(std::move(handler));
}

Status copyItem(std::string_view service, std::string_view account, std::string& data)
{
    Items items;
    (void)Read(items); // a file that cannot be read holds nothing
    const auto found = items.find({std::string(service), std::string(account)});
    if (found == items.end())
        return Status::itemNotFound;
    data = found->second;
    return Status::success;
}

Status addItem(std::string_view service, std::string_view account, std::string_view data)
{
    Items items;
    if (!Read(items))
        return Status::ioError;
    const auto [where, added] = items.try_emplace({std::string(service), std::string(account)}, data);
    (void)where;
    if (!added)
        return Status::duplicateItem;
    return Write(items) ? Status::success : Status::ioError;
}

Status updateItem(std::string_view service, std::string_view account, std::string_view data)
{
    Items items;
    if (!Read(items))
        return Status::ioError;
    const auto found = items.find({std::string(service), std::string(account)});
    if (found == items.end())
        return Status::itemNotFound;
    found->second = std::string(data);
    return Write(items) ? Status::success : Status::ioError;
}

} // namespace platform::security
