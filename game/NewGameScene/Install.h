#pragma once

// The new-game screen among the application's own screens: a fresh model over the saved games and the
// application defaults each time it opens, from the start screen or after a finished game.

#include <memory>

#include "game/FullVersion/ApplicationScreens.h"
#include "game/FullVersion/Install.h"
#include "game/NewGameScene/NewGameSceneContext.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::Statistics
{
struct GameStatistics;
} // namespace Velmora::Statistics

namespace Velmora::NewGameScene
{

struct ApplicationServices
{
    FullVersion::Required<Velmora::ApplicationContext> services;
    FullVersion::Required<FullVersion::ApplicationState> state;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader;
    // The analytics' game counters: the tutorial is the player's choice once a game has been started.
    // Without them the tutorial is forced.
    std::shared_ptr<const Statistics::GameStatistics> counters;
    FullVersion::NewGameSceneContext::GameFactory gameFactory;
    FullVersion::NewGameSceneContext::OpenGame openGame;
};

// The screen's entry at level 1; the game it is given is the previous one (empty from the start screen).
// The screen's entry; the record learns the loader its layouts load with.
FullVersion::ApplicationScreen InstallApplicationScreen(const ApplicationServices& services,
                                                        FullVersion::LayoutLoaders& layouts);

} // namespace Velmora::NewGameScene
