#pragma once

#include <memory>

#include "game/FullVersion/Install.h"
#include "game/Insurance/LastChanceDialog.h"

namespace Velmora::Game
{
class Context;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{

// The game-over watcher of the game gets the last-chance dialog: a life that runs out is offered a
// video that saves it before the game ends; a triggered-tutorial stage still running when its countdown
// runs out is finished. Without the game nothing is installed.
void InstallLastChance(const Game::Context& game, const std::shared_ptr<SceneContext>& scenes,
                       const std::shared_ptr<Ads::IRewardedVideo>& video,
                       const std::shared_ptr<QethGames::System::ICalendar>& calendar,
                       const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                       const std::shared_ptr<TriggerTutorial::Progress>& triggerProgress,
                       LayoutLoaders& layouts);

} // namespace Velmora::FullVersion
