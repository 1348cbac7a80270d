/*
 * Builds the start screen's factory once and wraps it in a callable that makes the scene on
 * request.
 */
#include "game/StartScene/Install.h"

#include <memory>

namespace Velmora::StartScene
{

namespace
{
constexpr const char* kLayout = "Scenes/StartScene/LayerOneCharacter.ksb";
constexpr int kStartLevel = 0;
} // namespace

FullVersion::ApplicationScreen InstallApplicationScreen(const ApplicationServices& services)
{
    auto factory = std::make_shared<FullVersion::StratSceneOneCharFactory>(
        services.loader, services.delegate, services.consent, services.composer, kLayout);
    // The callable shares ownership of the factory, so it stays usable after the services struct
    // is gone.
    return [factory](const std::shared_ptr<FullVersion::GameState>&)
    { return FullVersion::MakeApplicationScene(factory, Scene::Location::StartScene, kStartLevel); };
}

} // namespace Velmora::StartScene
