#pragma once

#include <optional>
#include <string_view>

namespace Velmora::FullVersion
{

enum class MusicTheme
{
    Menu = 0,
    Game = 1,
    GameOver = 2,
};

inline constexpr int MusicThemeCount = 3;

std::string_view ToString(MusicTheme theme);
// Exact, case-sensitive match of the whole name; none for any other text.
std::optional<MusicTheme> ToMusicTheme(std::string_view name);

} // namespace Velmora::FullVersion
