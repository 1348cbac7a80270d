#pragma once

// Files of line records that one writer replaces whole (the store's transactions, the keychain, the
// notification schedule, the vendor identifier): a header line naming the format, one record a line
// followed by a tab and the record's CRC-32 in eight lower-case hex digits, then the end line
// "end\t<count>". A cut anywhere (also exactly at a line end), a flipped bit and a second copy appended
// are seen. Reading takes every whole record and says what else it met; a file of a format's earlier
// form (records without checksum and end line, under an earlier header or under none) reads as it is.
// The records read are views into the text read. Any thread.

#include "platform/filesystem/WritableFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::filesystem
{

struct RecordFormat
{
    // The header of files with checksums and an end line ("storekit-transactions 2").
    std::string_view header;
    // The earlier form's header; empty when files of the earlier form had none.
    std::string_view earlierHeader;
    // Whether the earlier form's writer ended every line, so that its last line without an end was cut.
    bool earlierLinesEnded = true;
};

struct Record
{
    std::size_t line = 0;  // from 1
    std::string_view text; // without its checksum and line end
};

struct RecordsRead
{
    std::vector<Record> records;
    // Each "line <n>: <what>", or a word on the whole file; empty when the file is whole. The reader of
    // the records adds what it refuses of one (problem), so that the file counts as damaged.
    std::vector<std::string> problems;
    void problem(std::size_t line, std::string_view what);
};

// The records of a file's text: a byte-order mark and CR LF line ends are taken off, blank lines and
// damaged ones skipped; each of them is a problem, as are a header again (the file written twice), an end
// line missing or with another count, records after it, and an empty file.
RecordsRead readRecords(std::string_view text, const RecordFormat& format);
// The file's text for `records` (each without a line break: its writer encodes them) in the format.
std::string writeRecords(const RecordFormat& format, const std::vector<std::string>& records);

struct DamagedFile
{
    std::string copy; // the copy's path; empty when none was written (or the file was empty)
    std::string line; // for the log
};
// Keeps an identical copy of a damaged file's bytes beside it (keepDamagedCopy; none of an empty file)
// and says so: "\"<path>\" is damaged (<the first five problems>); <read> whole <noun> read; kept as
// \"<copy>\"". A file whose copy could not be written ("no copy could be kept") is not to be rewritten.
DamagedFile keepDamagedFile(std::string_view path, std::string_view bytes,
                            const std::vector<std::string>& problems, std::size_t read, std::string_view noun,
                            const FileLog& log = {});

std::uint32_t crc32(std::string_view bytes);

} // namespace platform::filesystem
