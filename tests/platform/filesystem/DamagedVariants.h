#pragma once

// The damage a small file of the writable folder meets, made of the bytes its writer wrote: cuts at every
// line end (before and after the line break) and inside every line, flipped bits and a NUL byte in every
// line, CR LF line ends, a byte-order mark, the file written twice, a blank line and NUL bytes after the
// end, and the whole file zeroed. Each variant names the lines of the written text it leaves cut or
// changed, so that a test knows which records must still be read whole.

#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace platform::filesystem::testing
{

struct DamagedVariant
{
    std::string name;
    std::string text;
    std::set<std::size_t> touched; // lines of the written text (from 0) not whole in `text`
};

// `written` ends with a line break.
inline std::vector<DamagedVariant> DamagedVariants(const std::string& written)
{
    struct Line
    {
        std::size_t start;
        std::size_t end; // its line break
    };
    std::vector<Line> lines;
    for (std::size_t start = 0; start < written.size();)
    {
        const std::size_t end = written.find('\n', start);
        lines.push_back({start, end == std::string::npos ? written.size() : end});
        start = lines.back().end + 1;
    }
    const auto from = [&](std::size_t first)
    {
        std::set<std::size_t> touched;
        for (std::size_t i = first; i < lines.size(); ++i)
            touched.insert(i);
        return touched;
    };
    std::vector<DamagedVariant> variants{{"cut to nothing", "", from(0)}};
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const std::string line = "line " + std::to_string(i + 1);
        const std::size_t middle = lines[i].start + (lines[i].end - lines[i].start) / 2;
        variants.push_back({"cut inside " + line, written.substr(0, middle), from(i)});
        variants.push_back({"cut before the break of " + line, written.substr(0, lines[i].end), from(i + 1)});
        if (lines[i].end + 1 < written.size())
            variants.push_back({"cut after " + line, written.substr(0, lines[i].end + 1), from(i + 1)});
        for (const int bit : {0, 5})
        {
            std::string flipped = written;
            flipped[middle] = static_cast<char>(flipped[middle] ^ (1 << bit));
            variants.push_back({"bit " + std::to_string(bit) + " flipped in " + line, flipped, {i}});
        }
        std::string nul = written;
        nul[middle] = '\0';
        variants.push_back({"a NUL byte in " + line, nul, {i}});
    }
    std::string crlf;
    for (const char c : written)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    variants.push_back({"CR LF line ends", crlf, {}});
    variants.push_back({"a byte-order mark", "\xEF\xBB\xBF" + written, {}});
    variants.push_back({"written twice", written + written, {}});
    variants.push_back({"a blank line after the end", written + "\n", {}});
    variants.push_back({"NUL bytes after the end", written + std::string(8, '\0'), {}});
    variants.push_back({"zeroed", std::string(written.size(), '\0'), from(0)});
    return variants;
}

// Whether a variant holds exactly what was written (its last line break may be cut): nothing to say.
inline bool AsWritten(const std::string& text, const std::string& written)
{
    return text == written || text + "\n" == written;
}

// What a reader of `file` said and kept of the variant there: nothing when it is as written; else one line
// that begins "<prefix>\"<file>\" is damaged (" and an identical copy "<file>.damaged.1" (none of an
// empty file). Whether the variant was damaged.
inline bool SaidAndKept(const DamagedVariant& variant, const std::string& written,
                        const std::vector<std::string>& logged, const std::string& prefix,
                        const std::string& file)
{
    const std::string copy = file + ".damaged.1";
    if (AsWritten(variant.text, written))
    {
        EXPECT_TRUE(logged.empty()) << logged.front();
        EXPECT_FALSE(std::filesystem::exists(copy));
        return false;
    }
    EXPECT_EQ(logged.size(), 1u) << "said once";
    EXPECT_EQ(logged.empty() ? std::string::npos : logged[0].find(prefix + "\"" + file + "\" is damaged ("),
              0u)
        << (logged.empty() ? "" : logged[0]);
    if (variant.text.empty())
    {
        EXPECT_FALSE(std::filesystem::exists(copy)) << "nothing to keep";
        return true;
    }
    EXPECT_EQ(kiln::testing::TempFolder::read(copy), variant.text) << "an identical copy";
    EXPECT_NE(logged.empty() ? std::string::npos : logged[0].find("; kept as \"" + copy + "\""),
              std::string::npos);
    return true;
}

// Writes each variant of `written` as a file `name` in a folder of its own and calls `read(variant, path)`.
template <typename Read>
void ForEachDamagedFile(const std::string& written, const std::string& name, Read read)
{
    kiln::testing::TempFolder folder;
    std::size_t number = 0;
    for (const DamagedVariant& variant : DamagedVariants(written))
    {
        SCOPED_TRACE(variant.name);
        read(variant, folder.write(std::to_string(++number) + "/" + name, variant.text));
    }
}

} // namespace platform::filesystem::testing
