/*
 * Writes records as checksummed lines and reads them back, collecting problems instead of stopping
 * at the first. The reader goes through the text once, testing each line as a header, then as a
 * checksummed record, then as an end line, and last as a record of the earlier form. What it
 * accepts depends on the last header met, which starts the count afresh. When problems were found,
 * the caller can pass them on to have the bytes copied and a log line built.
 */
#include "platform/filesystem/RecordFile.h"

#include <algorithm>
#include <optional>

namespace platform::filesystem
{
namespace
{

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view EndLine = "end\t";
constexpr std::size_t ChecksumDigits = 8;
constexpr std::size_t ProblemsSaid = 5;

std::string Hex8(std::uint32_t value)
{
    static const char digits[] = "0123456789abcdef";
    std::string text(ChecksumDigits, '0');
    // Fills from the right, four bits at a time, so the width is fixed: 0x1A gives "0000001a".
    for (std::size_t i = ChecksumDigits; i-- > 0; value >>= 4)
        text[i] = digits[value & 0xF];
    return text;
}

std::optional<std::size_t> CountFromText(std::string_view text)
{
    // Nine digits stay below 2^32, so the sum cannot overflow. Leading zeros are accepted: "007"
    // is 7.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::size_t count = 0;
    for (const char c : text)
        count = count * 10 + static_cast<std::size_t>(c - '0');
    return count;
}

// The record a line holds when it ends in a tab and its checksum.
std::optional<std::string_view> CheckedRecord(std::string_view line)
{
    // The length test comes first, as the index would wrap on a shorter line. The tab is looked
    // for at a fixed distance from the end, so a record may hold tabs itself; a line of nine
    // characters holds an empty record.
    if (line.size() <= ChecksumDigits || line[line.size() - ChecksumDigits - 1] != '\t')
        return std::nullopt;
    const std::string_view record = line.substr(0, line.size() - ChecksumDigits - 1);
    // Compared as text, so a checksum in upper-case digits does not match.
    if (line.substr(line.size() - ChecksumDigits) != Hex8(crc32(record)))
        return std::nullopt;
    return record;
}

} // namespace

void RecordsRead::problem(std::size_t line, std::string_view what)
{
    problems.push_back("line " + std::to_string(line) + ": " + std::string(what));
}

std::uint32_t crc32(std::string_view bytes)
{
    // The common reflected CRC-32: "123456789" gives cbf43926, and empty input gives 0. Files
    // already written depend on this exact result.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes)
    {
        crc ^= byte;
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

RecordsRead readRecords(std::string_view text, const RecordFormat& format)
{
    RecordsRead read;
    if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
    {
        read.problems.push_back("a byte-order mark before the first line");
        text.remove_prefix(ByteOrderMark.size());
    }
    // Since the last header: whether its records carry checksums and an end line, whether that came, and
    // how many records it has had.
    bool checked = false;
    bool ended = false;
    std::size_t counted = 0;
    const auto closeSection = [&](std::size_t line)
    {
        // Sections under the earlier header, or under none, have no end line to wait for.
        if (checked && !ended)
            read.problem(line, "cut short before the end of the records");
    };
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < text.size())
    {
        ++number;
        const std::size_t end = text.find('\n', start);
        const bool lineEnded = end != std::string_view::npos;
        std::string_view line = text.substr(start, lineEnded ? end - start : std::string_view::npos);
        // A final line break starts no further line: "a\n" is one line, while "a\n\n" has a blank
        // second one.
        start = lineEnded ? end + 1 : text.size();
        if (!line.empty() && line.back() == '\r')
        {
            read.problem(number, "a CR LF line end");
            line.remove_suffix(1);
        }
        if (line.empty())
        {
            read.problem(number, "blank");
            continue;
        }
        if (line == format.header || (!format.earlierHeader.empty() && line == format.earlierHeader))
        {
            if (number != 1)
                read.problem(number, "a header again (the file written twice?)");
            // Must run before the resets below, since it judges the section that ends here by its
            // own flags.
            closeSection(number);
            checked = line == format.header;
            ended = false;
            counted = 0;
            continue;
        }
        // Only noted: the line still goes through the tests below and may be taken as a record.
        if (number == 1 && !format.earlierHeader.empty())
            read.problem(number, "not the header");
        // The checksum is tried before the end line, because a record "end" is stored as "end", a
        // tab and eight digits, which would otherwise pass for an end line. A second tab also
        // rules an end line out, so a damaged record starting with "end" and a tab is reported as
        // damaged.
        std::optional<std::string_view> record = CheckedRecord(line);
        if (!record && line.substr(0, EndLine.size()) == EndLine &&
            line.find('\t', EndLine.size()) == std::string_view::npos)
        {
            // A count that is no number equals nothing and is reported too. Only whole records are
            // counted: with one of three damaged, "end\t3" comes after 2, so that damage gives two
            // problems.
            const std::string_view count = line.substr(EndLine.size());
            if (!checked)
                read.problem(number, "an end line without its header");
            else if (ended || CountFromText(count) != counted)
                read.problem(number, "the end of " + std::string(count.substr(0, 16)) + " records after " +
                                         std::to_string(counted) + " whole ones");
            ended = true;
            continue;
        }
        // Without a current header a line lacking a checksum is taken whole, unless it is a last
        // line whose missing end shows it was cut.
        if (!record && !checked && (lineEnded || !format.earlierLinesEnded))
            record = line;
        if (!record)
        {
            read.problem(number, lineEnded ? "damaged, skipped" : "cut short inside the line, skipped");
            continue;
        }
        if (ended)
            read.problem(number, "a record after the end line");
        // Records after an end line are kept as well as reported.
        ++counted;
        read.records.push_back(Record{number, *record});
    }
    if (number == 0)
        read.problems.push_back("empty");
    closeSection(number + 1);
    return read;
}

std::string writeRecords(const RecordFormat& format, const std::vector<std::string>& records)
{
    std::string text(format.header);
    text += '\n';
    // The checksum covers the record alone, without the tab, just as the reader computes it. With
    // no records the text is the header and "end\t0".
    for (const std::string& record : records)
        text += record + '\t' + Hex8(crc32(record)) + '\n';
    text += std::string(EndLine) + std::to_string(records.size()) + '\n';
    return text;
}

DamagedFile keepDamagedFile(std::string_view path, std::string_view bytes,
                            const std::vector<std::string>& problems, std::size_t read, std::string_view noun,
                            const FileLog& log)
{
    DamagedFile damaged;
    if (!bytes.empty())
        damaged.copy = keepDamagedCopy(path, bytes, log);
    std::string what;
    for (std::size_t i = 0; i < problems.size() && i < ProblemsSaid; ++i)
        what += (i == 0 ? "" : "; ") + problems[i];
    // Seven problems give the first five and "; and 2 more".
    if (problems.size() > ProblemsSaid)
        what += "; and " + std::to_string(problems.size() - ProblemsSaid) + " more";
    damaged.line = "\"" + std::string(path) + "\" is damaged (" + what + "); " + std::to_string(read) +
                   " whole " + std::string(noun) + " read";
    // For an empty file neither branch applies, and the line says nothing of a copy.
    if (!damaged.copy.empty())
        damaged.line += "; kept as \"" + damaged.copy + "\"";
    else if (!bytes.empty())
        damaged.line += "; no copy could be kept";
    return damaged;
}

} // namespace platform::filesystem
