/*
 * Makes the game-over screen's entry among the application screens. The entry wraps a function
 * that builds a fresh GameOverLayerFactory for whichever finished game it is given.
 */
#include "game/GameOverScene/Install.h"

#include <utility>

#include "game/GameOverScene/Context.h"
#include "game/GameOverScene/GameOverLayerFactory.h"
#include "game/GameOverScene/GamePreviewComposer.h"
#include "game/Scene/Presenter.h"

namespace Velmora::GameOverScene
{

namespace
{
constexpr int kGameOverLevel = 2;
} // namespace

FullVersion::ApplicationScreen InstallApplicationScreen(const ApplicationServices& services,
                                                        FullVersion::LayoutLoaders& layouts)
{
    // The services are fetched once, at installation, and captured by value, so the function does
    // not refer back to the services argument, which may be gone by the time a game ends.
    auto screen = [context = services.context.Get(), loader = services.loader.Get(),
                   presenter = services.presenter.Get(), composer = services.composer.Get(),
                   newGame = services.newGame](const std::shared_ptr<FullVersion::GameState>& game)
    { return FullVersion::GameOverLayerFactory(context, loader, presenter, composer, game, newGame); };
    return FullVersion::RecordedApplicationScreen(std::move(screen), "Scenes/GameOverScene/*.ksb",
                                                  Scene::Location::GameOverScene, kGameOverLevel, layouts);
}

} // namespace Velmora::GameOverScene
