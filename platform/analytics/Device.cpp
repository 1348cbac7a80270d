/*
 * Answers what the device is asked from settable answers, and keeps one vendor identifier across
 * runs in a small record file. identifierForVendor looks in the cache first, then reads the file,
 * hands its text to readVendorIdentifierFile and, where a new or repaired file is due, writes
 * through keep. The answers, the cache and the log are function-local statics, built on first use
 * and shared by the functions here. A path set in the answers counts only when it is set before
 * the identifier is first asked for, or after a reset and before the next request.
 */
#include "platform/analytics/Device.h"

#include "platform/filesystem/Bundle.h"
#include "platform/filesystem/RecordFile.h"
#include "platform/filesystem/StandInLog.h"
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

// Earlier files held the identifier alone, without a line end.
const platform::filesystem::RecordFormat VendorIdentifierFormat{"vendor-identifier 2", "", false};
constexpr std::string_view Blanks = " \t\r\n";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

platform::filesystem::StandInLog& Log()
{
    static platform::filesystem::StandInLog log("ANALYTICS: ");
    return log;
}

// Checks the shape only: 36 characters, dashes at 8, 13, 18 and 23, and hex digits of either case
// elsewhere. The version and variant digits are not examined, so an identifier that makeUuid would
// not produce can still be accepted.
bool isUuid(std::string_view text)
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

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(Blanks);
    // Text with nothing but blanks must leave here, because substr throws when it starts at npos.
    // Past this point a last non-blank character surely exists: for "  ab\n" first is 2, the last
    // is 3, and the length is 3 - 2 + 1 = 2.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// Replaced whole, in a private file; when it cannot be written the identifier holds for the run.
void keep(const std::string& path, const std::string& identifier)
{
    (void)platform::filesystem::replaceFile(path, vendorIdentifierFile(identifier), Log().fileLog());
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
    // Without this the next identifierForVendor would return the old identifier and never look at
    // the file again. The configured path went with the answers above, so a test that needs its
    // own path sets it after the reset.
    cachedVendorIdentifier().reset();
}

SystemVersion systemVersion()
{
    return deviceAnswers().systemVersion;
}

bool systemVersionAtLeast(int major, int minor)
{
    const SystemVersion version = systemVersion();
    // The tuples compare major first and minor only on a tie: 17.0 is at least 16.4 although 0 <
    // 4, but it is not at least 17.1.
    return std::tie(version.major, version.minor) >= std::tie(major, minor);
}

void setLogHandler(LogHandler handler)
{
    Log().setHandler(std::move(handler));
}

std::string identifierForVendor()
{
    std::optional<std::string>& cached = cachedVendorIdentifier();
    if (cached)
        return *cached;
    const std::string path = vendorIdentifierPath();
    const platform::filesystem::FileRead file = platform::filesystem::readRegularFile(path);
    if (file.status == platform::filesystem::ReadStatus::missing)
    {
        // The cache is filled before the write, so the result of the write does not change what
        // this run answers.
        cached = makeUuid();
        keep(path, *cached);
        return *cached;
    }
    if (file.status != platform::filesystem::ReadStatus::ok)
    {
        // What is in its place is left there; the identifier holds for the run.
        Log()("\"" + path + "\" is not read: " + file.why + "; a new identifier holds for this run");
        cached = makeUuid();
        return *cached;
    }
    const VendorIdentifierRead read = readVendorIdentifierFile(file.bytes);
    // No problems means that an identifier was found, since a text without one is given a problem.
    // A file of the earlier form also returns here and is not rewritten in the record form.
    if (read.problems.empty() && read.identifier)
    {
        cached = *read.identifier;
        return *cached;
    }
    cached = read.identifier.value_or(makeUuid());
    // This has to come before keep, which replaces the very file whose bytes are being set aside.
    const platform::filesystem::DamagedFile damaged = platform::filesystem::keepDamagedFile(
        path, file.bytes, read.problems, read.identifier ? 1 : 0, "identifiers", Log().fileLog());
    Log()(damaged.line +
          (read.identifier ? "; the identifier read is kept" : "; a new identifier replaces it"));
    // Without a copy the damaged bytes stay where they are; the identifier holds for the run.
    if (!damaged.copy.empty() || file.bytes.empty())
        keep(path, *cached);
    return *cached;
}

VendorIdentifierRead readVendorIdentifierFile(std::string_view text)
{
    VendorIdentifierRead read;
    // The earlier file: the identifier alone, maybe with a byte-order mark and white space around it.
    std::string_view alone = text;
    // A text shorter than the mark is no special case: substr from 0 just gives what there is, and
    // the comparison fails.
    if (alone.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        alone.remove_prefix(ByteOrderMark.size());
    alone = trimmed(alone);
    if (isUuid(alone))
    {
        read.identifier = std::string(alone);
        return read;
    }
    // The records are read from the text as given, not from the stripped view above, which serves
    // only the earlier form.
    platform::filesystem::RecordsRead records =
        platform::filesystem::readRecords(text, VendorIdentifierFormat);
    // The first valid identifier wins. A later record repeating it exactly passes silently, while
    // a different one is reported; the comparison is case-sensitive, so the same UUID in other
    // letter case counts as different.
    for (const platform::filesystem::Record& record : records.records)
    {
        const std::string_view identifier = trimmed(record.text);
        if (!isUuid(identifier))
            records.problem(record.line, "not an identifier, skipped");
        else if (!read.identifier)
            read.identifier = std::string(identifier);
        else if (identifier != *read.identifier)
            records.problem(record.line, "a second identifier, the first kept");
    }
    // Records that were skipped have already left a problem; this covers a text that gave neither
    // a record nor a complaint, which would otherwise pass as whole without an identifier.
    if (records.records.empty() && records.problems.empty())
        records.problems.push_back("no identifier");
    read.problems = std::move(records.problems);
    return read;
}

std::string vendorIdentifierFile(const std::string& identifier)
{
    return platform::filesystem::writeRecords(VendorIdentifierFormat, {identifier});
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
    // The high half of byte 6 becomes 4, the version, and the top two bits of byte 8 become 10,
    // the variant: 0xAB turns into 0x4B, and 0xFF into 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        // Dashes go in before bytes 4, 6, 8 and 10. Two digits a byte put them at text positions
        // 8, 13, 18 and 23, as isUuid expects, and 32 digits with 4 dashes give its 36 characters.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

} // namespace platform::analytics
