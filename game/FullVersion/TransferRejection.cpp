/*
 * Decides whether a mini-game location is refused and finds the text that explains it. Location
 * and rejection are each turned into a short name, and the two joined form the key into the copied
 * texts.
 */
#include "game/FullVersion/TransferRejection.h"

#include <array>

#include "game/Game/IJob.h"
#include "game/Quantities/Coins.h"
#include "game/Text/Localization.h"

namespace Velmora::FullVersion
{
namespace
{

// Indexed by the enum's value, so the order must match TransferRejection.
constexpr std::array<std::string_view, 3> RejectionNames{"NoJob", "Underage", "NoFamily"};
// One name for each location in order. A name left empty would make MiniGameRejection treat its
// location as no mini-game.
constexpr std::array<std::string_view, LastMiniGameLocation - FirstMiniGameLocation + 1> ShortNames{
    "Casino", "StockMarket", "Slots", "FindGirl", "SpinWheel", "RurirodeScene"};

} // namespace

std::string_view ToString(TransferRejection rejection)
{
    const auto index = static_cast<std::size_t>(rejection);
    return index < RejectionNames.size() ? RejectionNames[index] : std::string_view();
}

std::string_view MiniGameShortName(int location)
{
    if (location < FirstMiniGameLocation || location > LastMiniGameLocation)
        return {};
    // Location 23 gives index 23 - 21 = 2, "Slots".
    return ShortNames[static_cast<std::size_t>(location - FirstMiniGameLocation)];
}

std::optional<TransferRejection> MiniGameRejection(int location, const Game::IJob& job)
{
    if (MiniGameShortName(location).empty())
        return std::nullopt;
    if (RawCoins(Game::GetSalary(job)) < 1)
        return TransferRejection::NoJob;
    return std::nullopt;
}

MiniGameRejectionTexts::MiniGameRejectionTexts(const Text::Localization& localization)
{
    for (const auto& [key, text] : localization.GetMap("MiniGameRejection"))
        texts_.emplace(std::string(key), std::string(text));
}

const std::string& MiniGameRejectionTexts::Find(const std::string& key) const
{
    // Static, so the reference returned for a missing key stays valid after the call.
    static const std::string none;
    const auto found = texts_.find(key);
    return found != texts_.end() ? found->second : none;
}

const std::string& MiniGameRejectionTexts::GetTitle() const
{
    return Find("Title");
}

const std::string& MiniGameRejectionTexts::GetText(int location, TransferRejection rejection) const
{
    const std::string_view shortName = MiniGameShortName(location);
    if (shortName.empty())
        return Find(std::string());
    // Location 24 with NoJob looks up "FindGirlNoJob".
    return Find(std::string(shortName) + std::string(ToString(rejection)));
}

} // namespace Velmora::FullVersion
