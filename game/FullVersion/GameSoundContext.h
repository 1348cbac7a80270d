#pragma once

#include <memory>

#include "game/FullVersion/EducationSound.h"
#include "game/FullVersion/TurnSound.h"

namespace QethGames::Sound
{
class IPlayer;
}
namespace Velmora::Game
{
class Context;
}
namespace Velmora
{
struct SettingsContext;
}

namespace Velmora::FullVersion
{

// The sounds of one play-through's events: a completed education, a move on a catalogue item, and a
// purchase or reward of the coin packs and daily bonuses. Lives as long as the play-through.
class GameSoundContext
{
public:
    GameSoundContext(std::shared_ptr<QethGames::Sound::IPlayer> player, const Game::Context& game,
                     const SettingsContext& settings);

private:
    EducationSound educationSound_;
    TurnSound itemSound_;
    TurnSound rewardSound_;
};

} // namespace Velmora::FullVersion
