#pragma once

// The game-over screen among the application's own screens: the summary of a finished game, whose
// "ActivateButton" starts the next life from it.

#include <functional>
#include <memory>

#include "game/FullVersion/ApplicationScreens.h"
#include "game/FullVersion/Install.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::Scene
{
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::FullVersion
{
class GamePreviewComposer;
} // namespace Velmora::FullVersion

namespace Velmora::GameOverScene
{

class Context;

struct ApplicationServices
{
    FullVersion::Required<Context> context;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader;
    FullVersion::Required<Scene::Presenter> presenter;
    FullVersion::Required<const FullVersion::GamePreviewComposer> composer;
    // The new-game screen over the finished game.
    std::function<void(const std::shared_ptr<FullVersion::GameState>&)> newGame;
};

// The screen's entry at level 2, for the finished game it is given.
// The screen's entry; the record learns the loader its layouts load with.
FullVersion::ApplicationScreen InstallApplicationScreen(const ApplicationServices& services,
                                                        FullVersion::LayoutLoaders& layouts);

} // namespace Velmora::GameOverScene
