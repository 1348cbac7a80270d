#pragma once

#include <functional>
#include <memory>

#include "framework/Utils/Factory.h"
#include "game/Scene/Location.h"

namespace Velmora
{
class SceneContext;
}
namespace Velmora::Game
{
class Context;
}
namespace Velmora::Scene
{
struct Scene;
}

namespace Velmora::FullVersion
{

class ITransfer;

namespace TransferContext
{

// The play-through's transfer: over the scene context's presenter and stack, guarded so that the
// mini-game screens stay closed to a player without a paid job, who is told why in a confirmation
// dialog with the "MiniGameRejection" texts of the language current now. The scene context, its texts
// and the game are required, refused with MissingService naming them.
std::shared_ptr<ITransfer>
CreateTransfer(const std::shared_ptr<SceneContext>& sceneContext, const std::shared_ptr<Game::Context>& game,
               QethGames::Utils::Factory<std::shared_ptr<Scene::Scene>, Scene::Location> sceneFactory,
               std::function<void()> backCallback);

// What features are handed to move on or back: each holds the transfer weakly and does nothing once it
// is gone.
std::function<void(Scene::Location)> CreateLocationCallback(const std::shared_ptr<ITransfer>& transfer);
std::function<void()> CreateBackCallback(const std::shared_ptr<ITransfer>& transfer);

} // namespace TransferContext
} // namespace Velmora::FullVersion
