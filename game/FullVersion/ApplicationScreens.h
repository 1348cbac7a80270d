#pragma once

// What an application-level installer hands the composition for one of the application's own screens
// (start, new game, game over, victory): the scene-factory entry that builds the screen's scene for a
// saved game, which may be empty.

#include <functional>
#include <memory>
#include <utility>

#include "engine/math/Vec2.h"
#include "framework/Utils/Factory.h"
#include "game/FullVersion/Install.h"
#include "game/Scene/Location.h"
#include "game/Scene/Stack.h"

namespace kiln
{
class Node;
}

namespace Velmora::FullVersion
{

class GameState;

using ApplicationScreen = std::function<std::shared_ptr<Scene::Scene>(const std::shared_ptr<GameState>&)>;

// A scene of the location and level over the layer factory.
inline std::shared_ptr<Scene::Scene>
MakeApplicationScene(QethGames::Utils::Factory<kiln::Node*, const kiln::Vec2&> factory,
                     Scene::Location location, int level)
{
    auto scene = std::make_shared<Scene::Scene>();
    scene->factory = std::move(factory);
    scene->location = location;
    scene->priority = level;
    return scene;
}

// The entry of a screen whose layer factory `screen` makes for a saved game (null for none): the record
// learns that the layouts of `layouts` load with the loader of such a factory.
template <class Screen>
ApplicationScreen RecordedApplicationScreen(Screen screen, const char* pattern, Scene::Location location,
                                            int level, LayoutLoaders& layouts)
{
    layouts.Add(pattern, LayoutLoaders::Make([screen] { return screen(nullptr).GetLoader(); }));
    return [screen = std::move(screen), location, level](const std::shared_ptr<GameState>& game)
    { return MakeApplicationScene(screen(game), location, level); };
}

} // namespace Velmora::FullVersion
