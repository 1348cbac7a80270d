/*
 * Converts themes to their names and back through one table.
 */
#include "game/FullVersion/MusicTheme.h"

#include <array>
#include <utility>

namespace Velmora::FullVersion
{
namespace
{

// The order must follow the enumerators, since a position is cast to a theme and back.
constexpr std::array<std::string_view, MusicThemeCount> Names{"Menu", "Game", "GameOver"};

} // namespace

std::string_view ToString(MusicTheme theme)
{
    const auto index = static_cast<std::size_t>(theme);
    // A value outside the enumeration gives an empty name.
    return index < Names.size() ? Names[index] : std::string_view();
}

std::optional<MusicTheme> ToMusicTheme(std::string_view name)
{
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name)
            return static_cast<MusicTheme>(i);
    return std::nullopt;
}

} // namespace Velmora::FullVersion
