#pragma once

// The play-through's wishes page, registered at its location.

#include <functional>
#include <memory>

#include "engine/math/Vec2.h"
#include "framework/Utils/Factory.h"
#include "framework/Utils/Value.h"
#include "game/FullVersion/Install.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/Game/Portrait.h"
#include "game/Scene/Location.h"

namespace kiln
{
class Node;
}
namespace QethGames::KilnStudio
{
class NodeLoader;
}
namespace Velmora::Game
{
class Context;
}
namespace Velmora::WishesSystem
{
class Context;
}
namespace Velmora::WishesScene
{
struct ApplicationContext;
}

namespace Velmora::FullVersion
{

using WishesLayerEntry = QethGames::Utils::Factory<kiln::Node*, const kiln::Vec2&>;

// What the page is built over; the installer requires every service by name.
struct WishesScreenSources
{
    // The page's texts and pools of the application.
    Required<WishesScene::ApplicationContext> application;
    Required<WishesSystem::Context> wishes;
    Required<Game::Context> game;
    Required<QethGames::KilnStudio::NodeLoader> loader;
    QethGames::Utils::Value<Portrait> portrait;
};

void RegisterWishesScreen(const WishesScreenSources& sources, IScreenRegistrar& screens,
                          LayoutLoaders& layouts);

} // namespace Velmora::FullVersion
