#pragma once

// Where the application-level installers put the application's own screens (start, new game, game over,
// victory): for each location, the entry that builds the screen's scene for a saved game, which may be
// empty.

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
} // namespace Velmora::FullVersion

namespace Velmora
{

class IApplicationScreens
{
public:
    virtual ~IApplicationScreens() = default;

    // A location outside the enumeration is ignored.
    virtual void Set(Scene::Location location, FullVersion::ApplicationScreen screen) = 0;
};

// The application screens of a composition that has none (a play-through's): nothing is kept.
class NoApplicationScreens final : public IApplicationScreens
{
public:
    void Set(Scene::Location, FullVersion::ApplicationScreen) override {}
};

} // namespace Velmora

namespace Velmora::FullVersion
{

using Velmora::IApplicationScreens;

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
