#pragma once

namespace Velmora::Settings
{

// Selects the constructor of a content table that copies the game's built-in rows; a table made
// with its default constructor is empty (for callers that fill their own rows).
struct BuiltIn
{
    explicit constexpr BuiltIn() = default;
};

inline constexpr BuiltIn kBuiltIn{};

} // namespace Velmora::Settings
