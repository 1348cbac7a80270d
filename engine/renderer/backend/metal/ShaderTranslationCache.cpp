#include "engine/renderer/backend/metal/ShaderTranslationCache.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include <xxhash.h>

#include "platform/filesystem/WritableFile.h"
#include "platform/glsl-optimizer/GlslOptimizer.h"

namespace kiln::backend
{

namespace
{

constexpr std::string_view kFormatLine = "velmora shader translation 1\n";

// What an entry must begin with for its translation to be this stage's: the format, the translator, the
// stage and the source with its length.
std::string entryHeader(ShaderStage stage, std::string_view source)
{
    std::string header(kFormatLine);
    header += platform::glsl_optimizer::glslopt_translator_identity();
    header += stage == ShaderStage::VERTEX ? "\nvertex\n" : "\nfragment\n";
    header += std::to_string(source.size());
    header += '\n';
    header += source;
    return header;
}

} // namespace

ShaderTranslationCache::ShaderTranslationCache(std::string folder) : _folder(std::move(folder))
{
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
    platform::filesystem::FileRead read = platform::filesystem::readRegularFile(pathOf(header));
    if (read.status != platform::filesystem::ReadStatus::ok)
        return std::nullopt;
    std::string_view rest = read.bytes;
    if (!rest.starts_with(header))
        return std::nullopt;
    rest.remove_prefix(header.size());
    const std::size_t lineEnd = rest.find('\n');
    std::size_t size = 0;
    if (lineEnd == std::string_view::npos ||
        std::from_chars(rest.data(), rest.data() + lineEnd, size).ptr != rest.data() + lineEnd)
        return std::nullopt;
    rest.remove_prefix(lineEnd + 1);
    if (rest.size() != size)
        return std::nullopt; // cut short or run on
    return std::string(rest);
}

bool ShaderTranslationCache::store(ShaderStage stage, std::string_view source,
                                   std::string_view translation) const
{
    if (_folder.empty() || !platform::filesystem::createPrivateFolder(_folder))
        return false;
    const std::string header = entryHeader(stage, source);
    std::string entry = header;
    entry += std::to_string(translation.size());
    entry += '\n';
    entry += translation;
    return platform::filesystem::replaceFile(pathOf(header), entry);
}

} // namespace kiln::backend
