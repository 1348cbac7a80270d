#pragma once

#include <cstdint>

namespace Velmora::NewGameScene::Config
{

// The longest character name, in Unicode characters.
inline constexpr std::uint32_t MaxCharacterNameLength = 20;

} // namespace Velmora::NewGameScene::Config
