/*
 * Wires one play-through's sounds to the sources of its events when it is constructed; the three
 * members then do the work. Item sounds are chosen by the item's category in the library, reward
 * sounds by a set of ids gathered from the store settings.
 */
#include "game/FullVersion/GameSoundContext.h"

#include "game/Game/Context.h"
#include "game/Settings/SettingsContext.h"

namespace Velmora::FullVersion
{
namespace
{

// Coin packs and daily bonuses share one sound, so their ids go into one set; an id found in both
// lists is kept once.
std::set<std::string, std::less<>> RewardIds(const Settings::Store& store)
{
    std::set<std::string, std::less<>> ids;
    for (const auto& item : store.Coins)
        ids.emplace(item.Id);
    for (const auto& item : store.DailyBonus)
        ids.emplace(item.Id);
    return ids;
}

} // namespace

// Without store settings the reward sound gets an empty id set instead of reading through a null
// pointer.
GameSoundContext::GameSoundContext(std::shared_ptr<QethGames::Sound::IPlayer> player,
                                   const Game::Context& game, const SettingsContext& settings)
    : educationSound_(player, "Sounds/EducationEvent.wav", game.education),
      itemSound_(TurnSound::ByCategory(player, game.turnPerformer, settings.library,
                                       TurnSound::DefaultCategorySounds())),
      rewardSound_(TurnSound::ForIds(player, game.iapTurnPerformer,
                                     settings.store ? RewardIds(*settings.store)
                                                    : std::set<std::string, std::less<>>(),
                                     "Sounds/Reward.wav"))
{
}

} // namespace Velmora::FullVersion
