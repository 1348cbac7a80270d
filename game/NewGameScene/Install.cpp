/*
 * Wraps the new-game screen in a function that builds a new model and layer factory on each call,
 * and records it with its layouts, location and level.
 */
#include "game/NewGameScene/Install.h"

#include <utility>

#include "framework/KilnStudio/NodeLoader.h"
#include "game/NewGameScene/LayerFactory.h"
#include "game/Statistics/State.h"

namespace Velmora::NewGameScene
{

namespace
{
constexpr int kNewGameLevel = 1;
} // namespace

FullVersion::ApplicationScreen InstallApplicationScreen(const ApplicationServices& services,
                                                        FullVersion::LayoutLoaders& layouts)
{
    // The services are copied into the function, so it can be called after the caller's structure
    // is gone.
    auto screen = [services = services.services.Get(), state = services.state.Get(),
                   loader = services.loader.Get(), counters = services.counters,
                   gameFactory = services.gameFactory,
                   openGame = services.openGame](const std::shared_ptr<FullVersion::GameState>& previous)
    {
        // Worked out on each call, so it follows the counters as they stand then: 0 games gives
        // false, 1 or more gives true, and missing counters give false.
        const auto tutorialChoice = std::make_shared<const bool>(counters != nullptr && counters->games > 0);
        auto model = std::make_shared<FullVersion::NewGameSceneContext>(
            services, state, previous, tutorialChoice, gameFactory, openGame);
        return LayerFactory(model, loader);
    };
    return FullVersion::RecordedApplicationScreen(std::move(screen), "Scenes/NewGameScene/*.ksb",
                                                  Scene::Location::NewGameScene, kNewGameLevel, layouts);
}

} // namespace Velmora::NewGameScene
