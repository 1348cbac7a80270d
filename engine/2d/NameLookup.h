#pragma once

#include <functional>
#include <string_view>

namespace kiln
{

// Hashing and comparing text keys as string views, so that look-ups in maps keyed by std::string build
// no string.
struct StringViewHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct StringViewEqual
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

} // namespace kiln
