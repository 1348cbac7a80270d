#pragma once

#include <optional>
#include <string_view>

#include "base/NameTable.h"

namespace Velmora
{

// The two playable character models; saved games store them by name.
enum class CharacterModel : int
{
    Jordan = 0,
    Marcus = 1,
};

inline constexpr NameTable<CharacterModel, 2> kCharacterModelNames{{{
    {CharacterModel::Jordan, "Jordan"},
    {CharacterModel::Marcus, "Marcus"},
}}};

// The model's zero-terminated name; "" for a value outside the enumeration.
inline constexpr const char* ToString(CharacterModel model)
{
    return kCharacterModelNames.Name(model);
}

// The model whose name equals the text exactly (case included), or nothing.
inline constexpr std::optional<CharacterModel> ToCharacterModel(std::string_view name)
{
    return kCharacterModelNames.Find(name);
}

} // namespace Velmora
