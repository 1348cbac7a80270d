#pragma once

// The play-through's wishes page, registered at its location.

#include <functional>
#include <memory>

#include "engine/math/Vec2.h"
#include "framework/Utils/Factory.h"
#include "framework/Utils/Value.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/Portrait.h"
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

struct WishesScreenSources
{
    std::shared_ptr<WishesSystem::Context> wishes;
    std::shared_ptr<Game::Context> game;
    QethGames::Utils::Value<Portrait> portrait;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    // The page's texts and pools of the application.
    std::shared_ptr<WishesScene::ApplicationContext> application;
};

// Nothing without the wishes, the game or a loader.
void RegisterWishesScreen(const WishesScreenSources& sources, IScreenRegistrar& screens);

} // namespace Velmora::FullVersion
