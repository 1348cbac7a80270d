/*
 * Keeps translated shader text in files that are named by a hash and verified by content. Lookup
 * and storing build the same header from the format, translator, stage and source: its hash names
 * the file and its full text opens it, so a hash collision reads as a miss and not as another
 * shader's text. After the header come one line with the translation's length and checksum, then
 * the translation up to the end of the file. The folder is fixed at construction, so calls share
 * nothing but the files.
 */
#include "engine/renderer/backend/metal/ShaderTranslationCache.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <utility>

#include <xxhash.h>

#include "engine/base/Log.h"
#include "platform/filesystem/WritableFile.h"
#include "platform/glsl-optimizer/GlslOptimizer.h"

namespace kiln::backend
{

namespace
{

constexpr Logger logger{"SHADER"};

// Goes into the file name's hash as well as the file's first bytes, so a change of the entry
// layout needs a change here to keep entries of the old layout from matching.
constexpr std::string_view kFormatLine = "velmora shader translation 2\n";

// What an entry must begin with for its translation to be this stage's: the format, the translator, the
// stage and the source with its length.
std::string entryHeader(ShaderStage stage, std::string_view source)
{
    // The length before the source keeps one header from being the beginning of another: the
    // sources "ab" and "abc" already differ at the 2 and the 3.
    std::string header(kFormatLine);
    header += platform::glsl_optimizer::glslopt_translator_identity();
    header += stage == ShaderStage::VERTEX ? "\nvertex\n" : "\nfragment\n";
    header += std::to_string(source.size());
    header += '\n';
    header += source;
    return header;
}

std::uint64_t checksumOf(std::string_view translation)
{
    return XXH3_64bits(translation.data(), translation.size());
}

// The translation's line of the header: its length and its checksum in 16 hexadecimal digits.
std::string translationLine(std::string_view translation)
{
    // The longest line fits: 20 digits of a 64-bit length, a space, 16 hexadecimal digits, the
    // line break and the terminator make 39 bytes.
    char line[48];
    std::snprintf(line, sizeof(line), "%zu %016llx\n", translation.size(),
                  static_cast<unsigned long long>(checksumOf(translation)));
    return line;
}

} // namespace

ShaderTranslationCache::ShaderTranslationCache(std::string folder) : _folder(std::move(folder))
{
    // "shaders//" becomes "shaders"; a lone "/" stays, because an emptied name would turn the
    // cache off.
    while (_folder.size() > 1 && _folder.back() == '/')
        _folder.pop_back();
}

std::string ShaderTranslationCache::pathFor(ShaderStage stage, std::string_view source) const
{
    return pathOf(entryHeader(stage, source));
}

std::string ShaderTranslationCache::pathOf(std::string_view header) const
{
    char name[32];
    std::snprintf(name, sizeof(name), "%016llx.glsl",
                  static_cast<unsigned long long>(XXH3_64bits(header.data(), header.size())));
    return _folder + "/" + name;
}

std::optional<std::string> ShaderTranslationCache::find(ShaderStage stage, std::string_view source) const
{
    if (_folder.empty())
        return std::nullopt;
    const std::string header = entryHeader(stage, source);
    const std::string path = pathOf(header);
    platform::filesystem::FileRead read = platform::filesystem::readRegularFile(path);
    if (read.status == platform::filesystem::ReadStatus::missing)
        return std::nullopt;
    if (read.status != platform::filesystem::ReadStatus::ok)
    {
        logger.warning("\"{}\" is not read ({}): translated again", path, read.why);
        return std::nullopt;
    }
    std::string_view rest = read.bytes;
    // An entry of another format, translator, stage or source is replaced as it is.
    if (!rest.starts_with(header))
        return std::nullopt;
    rest.remove_prefix(header.size());
    // The translation's line must be the one its bytes give, to the byte.
    const std::size_t lineEnd = rest.find('\n');
    if (lineEnd == std::string_view::npos)
    {
        logger.warning("\"{}\" is damaged (no translation line): translated again", path);
        return std::nullopt;
    }
    const std::string_view line = rest.substr(0, lineEnd + 1);
    rest.remove_prefix(lineEnd + 1);
    // Comparing with a rebuilt line checks length and checksum together, and also refuses another
    // spelling of the same numbers, such as a leading zero.
    if (line != translationLine(rest))
    {
        std::size_t size = 0;
        // Parsed just to choose the logged reason. Parsing stops at the space, so a line starting
        // "120 " with 100 bytes after it is "cut short", and with 130 it has "run on".
        const bool sized = std::from_chars(line.data(), line.data() + line.size(), size).ec == std::errc();
        const char* why = !sized               ? "a malformed translation line"
                          : rest.size() < size ? "cut short"
                          : rest.size() > size ? "run on"
                                               : "the translation does not match its checksum";
        logger.warning("\"{}\" is damaged ({}): translated again", path, why);
        return std::nullopt;
    }
    return std::string(rest);
}

bool ShaderTranslationCache::store(ShaderStage stage, std::string_view source,
                                   std::string_view translation) const
{
    if (_folder.empty() || !platform::filesystem::createPrivateFolder(_folder))
        return false;
    const std::string header = entryHeader(stage, source);
    // The order here is the order in which find takes an entry apart; the two must change
    // together.
    std::string entry = header;
    entry += translationLine(translation);
    entry += translation;
    return platform::filesystem::replaceFile(pathOf(header), entry);
}

} // namespace kiln::backend
