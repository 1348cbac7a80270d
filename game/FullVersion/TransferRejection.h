#pragma once

// The mini-game guard of the transfers: without a paid job the player is refused the mini-game screens
// and told why in the texts of the "MiniGameRejection" dictionary. Locations are the values of the
// scene locations (21 "CasinoScene" to 26 "RurirodeScene" are the mini-games).

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Game
{
class IJob;
}
namespace Velmora::Text
{
class Localization;
}

namespace Velmora::FullVersion
{

enum class TransferRejection
{
    NoJob = 0,
    Underage = 1,
    NoFamily = 2,
};

std::string_view ToString(TransferRejection rejection);

inline constexpr int FirstMiniGameLocation = 21;
inline constexpr int LastMiniGameLocation = 26;

// The short name the rejection texts use for a mini-game location ("Casino"); empty for any other.
std::string_view MiniGameShortName(int location);

// NoJob for a mini-game location while the jobs held pay less than 1 coin a month; none otherwise.
std::optional<TransferRejection> MiniGameRejection(int location, const Game::IJob& job);

// The "MiniGameRejection" texts, copied from the localization when made.
class MiniGameRejectionTexts
{
public:
    explicit MiniGameRejectionTexts(const Text::Localization& localization);

    // Its entry "Title"; empty when missing.
    const std::string& GetTitle() const;
    // The entry of the location's short name followed by the rejection's name ("CasinoNoJob"); empty when
    // missing.
    const std::string& GetText(int location, TransferRejection rejection) const;

private:
    const std::string& Find(const std::string& key) const;

    std::map<std::string, std::string, std::less<>> texts_;
};

} // namespace Velmora::FullVersion
