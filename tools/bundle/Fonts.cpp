/*
 * Turns the rows of the bundle's font table into finished font files. readFontRows checks the
 * table's shape without looking for the files, and fontBytes later takes one of three routes for a
 * row: a plain copy, one face cut out of a collection in memory, or a merge done by a Python
 * script in a child process. Nothing is kept between calls, so rows can be handled in any order.
 */
#include "tools/bundle/Fonts.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string_view>

#include "tools/bundle/BundleError.h"
#include "tools/bundle/Files.h"

namespace Velmora::Bundle
{

namespace
{

std::uint32_t read32(const std::vector<unsigned char>& bytes, std::size_t at)
{
    if (at + 4 > bytes.size())
        throw BundleError("font collection: truncated at byte " + std::to_string(at));
    // Big-endian, as font files are. The cast comes before the shift because a byte promotes to
    // int, where 0x80 or more shifted by 24 would not fit.
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

std::uint16_t read16(const std::vector<unsigned char>& bytes, std::size_t at)
{
    if (at + 2 > bytes.size())
        throw BundleError("font collection: truncated at byte " + std::to_string(at));
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

void write32(std::vector<unsigned char>& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

void requireFile(const std::string& name, const std::filesystem::path& file, const std::string& package)
{
    if (!std::filesystem::is_regular_file(file))
        throw BundleError(name + ": " + file.string() + " is missing: install the Debian package " + package +
                          " (bash scripts/install-deps.sh)");
}

// Runs the merge script over the row's files into a temporary file and answers its bytes.
std::string mergedFontBytes(const FontRow& row)
{
    namespace fs = std::filesystem;
    // The process id keeps two runs at once out of each other's file. filename() drops the folder,
    // so "Fonts/A.ttf" in process 12 gives "velmora-merged-12-A.ttf".
    const fs::path output = fs::temp_directory_path() / ("velmora-merged-" + std::to_string(::getpid()) +
                                                         "-" + fs::path(row.name).filename().string());
    // Debian's interpreter, the one python3-fonttools installs for (not whichever python3 is first on PATH).
    std::vector<std::string> arguments{"/usr/bin/python3", VELMORA_MERGE_FONTS_SCRIPT, output.string(),
                                       row.file.string()};
    // Each further file is one argument with its options attached: face 2 and ranges "AC00-D7A3"
    // give "file.ttc#2@AC00-D7A3"; a source with neither is the bare path.
    for (const FontSource& source : row.merge)
        arguments.push_back(source.file.string() +
                            (source.face < 0 ? "" : "#" + std::to_string(source.face)) +
                            (source.ranges.empty() ? "" : "@" + source.ranges));
    // argv points into the strings of `arguments`, so that vector must not change until the child
    // is started. The null pointer added last ends the list for posix_spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // No shell is involved, so a path with spaces stays one argument. With no file actions the
    // child shares this process's standard error.
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw BundleError(row.name + ": /usr/bin/python3 cannot be started to merge the font");
    int status = 0;
    // A signal can interrupt the wait with EINTR while the child still runs, so that case waits
    // again.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            throw BundleError(row.name + ": the font merge was lost");
    std::error_code error;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        // The error_code form does not throw, so trouble removing the file cannot hide the merge
        // failure reported below.
        fs::remove(output, error);
        // The script has said why on standard error.
        const std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                                  : "status " + std::to_string(status);
        throw BundleError(row.name + ": the font merge failed (" + how + ", " + VELMORA_MERGE_FONTS_SCRIPT +
                          ")");
    }
    std::string bytes = readFile(output);
    fs::remove(output, error);
    return bytes;
}

// "D55C,AD6D" or "0900-097F,3130": code points in hexadecimal and ranges of them, first not above last.
bool readRanges(std::string_view text, std::vector<std::pair<char32_t, char32_t>>& ranges)
{
    // Checking the digits first keeps std::stoul from throwing on bad text or accepting a sign,
    // spaces or "0x". Six digits can still be too high: "10FFFF" passes, "110000" does not.
    const auto codePoint = [](std::string_view hex, char32_t& c)
    {
        if (hex.empty() || hex.size() > 6 || hex.find_first_not_of("0123456789ABCDEFabcdef") != hex.npos)
            return false;
        c = static_cast<char32_t>(std::stoul(std::string(hex), nullptr, 16));
        return c <= 0x10FFFF;
    };
    while (!text.empty())
    {
        const std::size_t comma = text.find(',');
        const std::string_view range = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // A comma with nothing after it, as in "AC00,", would otherwise end the loop unnoticed. An
        // empty entry elsewhere is refused by codePoint.
        if (comma != std::string_view::npos && text.empty())
            return false;
        const std::size_t dash = range.find('-');
        char32_t first = 0, last = 0;
        if (!codePoint(range.substr(0, dash), first))
            return false;
        if (dash == std::string_view::npos)
            last = first;
        else if (!codePoint(range.substr(dash + 1), last) || last < first)
            return false;
        ranges.emplace_back(first, last);
    }
    return true;
}

} // namespace

std::vector<FontRow> readFontRows(const JsonTable& table)
{
    const rapidjson::Value& list = table.rootList("fonts");
    std::vector<FontRow> rows;
    std::set<std::string> names;
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
    {
        const std::string where = "fonts[" + std::to_string(i) + "]";
        table.allowOnly(list[i], {"name", "package", "file", "face", "merge"}, where);
        FontRow row;
        row.name = table.string(list[i], "name", where);
        row.package = table.string(list[i], "package", where);
        row.file = table.string(list[i], "file", where);
        row.face = table.integer(list[i], "face", where, -1);
        if (const rapidjson::Value* merge = table.optionalMember(list[i], "merge", where))
        {
            if (!merge->IsArray() || merge->Empty())
                table.fail(where, "\"merge\" is not a list of files");
            // mergedFontBytes hands over the row's own file without a face, so one given here
            // would have no effect.
            if (row.face >= 0)
                table.fail(where, "a merged font takes no \"face\"");
            for (rapidjson::SizeType m = 0; m < merge->Size(); ++m)
            {
                const std::string at = where + ".merge[" + std::to_string(m) + "]";
                if (!(*merge)[m].IsObject())
                    table.fail(at, "not an object");
                table.allowOnly((*merge)[m], {"package", "file", "ranges", "face"}, at);
                FontSource source{
                    table.string((*merge)[m], "package", at), table.string((*merge)[m], "file", at),
                    table.string((*merge)[m], "ranges", at, ""), table.integer((*merge)[m], "face", at, -1)};
                // Parsed here just to report a mistake at its place in the table; the pairs are
                // dropped, since the merge script takes the ranges as text.
                std::vector<std::pair<char32_t, char32_t>> ranges;
                if (!readRanges(source.ranges, ranges))
                    table.fail(at, "\"ranges\" is not a list of hexadecimal code points and ranges");
                row.merge.push_back(std::move(source));
            }
        }
        if (!names.insert(row.name).second)
            table.fail(where, "a second row for \"" + row.name + "\"");
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::pair<char32_t, char32_t>> codePointRanges(const FontSource& source)
{
    std::vector<std::pair<char32_t, char32_t>> ranges;
    if (!readRanges(source.ranges, ranges))
        throw BundleError(source.file.string() + ": \"" + source.ranges +
                          "\" is not a list of hexadecimal code points and ranges");
    return ranges;
}

void requireFontFile(const FontRow& row)
{
    requireFile(row.name, row.file, row.package);
    for (const FontSource& source : row.merge)
        requireFile(row.name, source.file, source.package);
}

// The files are checked first, so a missing one is reported with its package rather than as a
// failed read. The merge test must come before the face test: a merged row has face -1 and would
// otherwise be copied unmerged.
std::string fontBytes(const FontRow& row)
{
    requireFontFile(row);
    if (!row.merge.empty())
        return mergedFontBytes(row);
    std::string file = readFile(row.file);
    if (row.face < 0)
        return file;
    const std::vector<unsigned char> face =
        extractCollectionFace(std::vector<unsigned char>(file.begin(), file.end()), row.face);
    return std::string(face.begin(), face.end());
}

// The header holds the number of faces at byte 8 and, from byte 12, a 4-byte offset to each face's
// table directory, so face 2 is found through byte 20. Table offsets count from the start of the
// collection and must be rewritten for a font on its own: the first loop writes the records, the
// second the table bytes.
std::vector<unsigned char> extractCollectionFace(const std::vector<unsigned char>& collection, int face)
{
    if (collection.size() < 12 || read32(collection, 0) != 0x74746366) // "ttcf"
        throw BundleError("not a font collection");
    const std::uint32_t count = read32(collection, 8);
    if (face < 0 || static_cast<std::uint32_t>(face) >= count)
        throw BundleError("the font collection has no face " + std::to_string(face));
    const std::size_t directory = read32(collection, 12 + 4 * static_cast<std::size_t>(face));
    const std::uint16_t tables = read16(collection, directory + 4);

    // The face's directory with new offsets, then each table, 4-byte aligned.
    std::vector<unsigned char> out(collection.begin() + static_cast<std::ptrdiff_t>(directory),
                                   collection.begin() + static_cast<std::ptrdiff_t>(directory + 12));
    // Tables start behind the 12-byte header and their 16-byte records: with 10 tables the first
    // lies at 172. If it is 54 bytes long it takes up 56, and the next starts at 228.
    std::size_t offset = 12 + 16 * static_cast<std::size_t>(tables);
    std::vector<std::pair<std::size_t, std::size_t>> sources;
    for (std::uint16_t t = 0; t < tables; ++t)
    {
        const std::size_t record = directory + 12 + 16 * static_cast<std::size_t>(t);
        const std::uint32_t tag = read32(collection, record);
        const std::uint32_t checksum = read32(collection, record + 4);
        const std::uint32_t at = read32(collection, record + 8);
        const std::uint32_t length = read32(collection, record + 12);
        // The sum is taken in size_t; in 32 bits 0xFFFFFFF0 + 0x20 would wrap to 0x10 and pass.
        if (static_cast<std::size_t>(at) + length > collection.size())
            throw BundleError("font collection: a table runs past the end of the file");
        write32(out, tag);
        write32(out, checksum);
        write32(out, static_cast<std::uint32_t>(offset));
        write32(out, length);
        sources.emplace_back(at, length);
        offset += (length + 3) & ~static_cast<std::size_t>(3);
    }
    // Tables must follow in the order of their records, with the padding `offset` counted, or the
    // offsets written above would point at the wrong bytes. Rounding the total size agrees with
    // that because 12 + 16 * tables is itself a multiple of 4.
    for (const auto& [at, length] : sources)
    {
        out.insert(out.end(), collection.begin() + static_cast<std::ptrdiff_t>(at),
                   collection.begin() + static_cast<std::ptrdiff_t>(at + length));
        out.resize((out.size() + 3) & ~static_cast<std::size_t>(3), 0);
    }
    return out;
}

} // namespace Velmora::Bundle
