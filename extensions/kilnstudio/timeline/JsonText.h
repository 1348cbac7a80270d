#pragma once

#include <cstddef>
#include <string_view>

#include <rapidjson/document.h>

namespace kilnstudio::timeline
{

// Layout JSON text is parsed by the recursive reader: text nested deeper than this is refused before
// parsing, so no document can exhaust the stack.
inline constexpr std::size_t MAX_JSON_NESTING = 512;

// The deepest nesting of objects and arrays in the text; brackets inside strings do not count.
std::size_t jsonNestingDepth(std::string_view text);

// The parse stack's allocator: a type of its own, so this document's parser code is this library's own
// copy (the fuzz build compiles it without the pointer-overflow check, which the JSON library's stack
// trips on its first push by arithmetic on its initial null pointer).
struct JsonStackAllocator : rapidjson::CrtAllocator
{
};
// A JSON document whose values are ordinary `rapidjson::Value`s.
using JsonDocument =
    rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<>, JsonStackAllocator>;

// Parses the text into the document; false (the document left null) for text that does not parse or
// nests deeper than maxNesting.
bool parseJsonText(JsonDocument& document, std::string_view text, std::size_t maxNesting = MAX_JSON_NESTING);

} // namespace kilnstudio::timeline
