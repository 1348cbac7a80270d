#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/renderer/backend/Types.h"

namespace kiln::backend
{

// Translated shader stages kept in a folder between runs, so that a stage is parsed by the translator once
// and read back in every later run. An entry holds the translator's identity, the stage, the whole source,
// then the translation's length and checksum and the translation; an entry that does not match the first
// three exactly is a miss, and one whose translation does not match its length and checksum, or that
// cannot be read, is a miss that is logged. Entries are replaced whole (platform::filesystem::replaceFile),
// so a run that stops while writing leaves no torn entry, and runs that write the same entry at once leave
// one of them whole. Any thread.
class ShaderTranslationCache
{
public:
    // An empty folder keeps nothing: every lookup misses and nothing is written.
    explicit ShaderTranslationCache(std::string folder = {});

    const std::string& folder() const { return _folder; }

    // The translation kept for this stage and source, if any and whole.
    std::optional<std::string> find(ShaderStage stage, std::string_view source) const;
    // Keeps a translation; false when it could not be written (nothing else changes).
    bool store(ShaderStage stage, std::string_view source, std::string_view translation) const;

    // The entry's file for this stage and source.
    std::string pathFor(ShaderStage stage, std::string_view source) const;

private:
    std::string pathOf(std::string_view header) const;

    std::string _folder;
};

} // namespace kiln::backend
