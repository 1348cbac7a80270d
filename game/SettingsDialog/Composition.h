#pragma once

#include <memory>

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora
{
class SceneContext;
}

namespace Velmora::FullVersion
{
class ApplicationSoundContext;
class ApplicationState;
class MenuControllerComponent;
} // namespace Velmora::FullVersion

namespace Velmora::SettingsDialog
{

class SettingsDialogs;

// The application's settings dialogs over the scene context's services: the sound player and the music
// of the sound context, the vibration, the texts, the menu controller and the application state. Its
// factory's loader is a child of the given one.
std::shared_ptr<SettingsDialogs>
MakeSettingsDialogs(const std::shared_ptr<SceneContext>& sceneContext,
                    const std::shared_ptr<FullVersion::ApplicationSoundContext>& sounds,
                    std::shared_ptr<FullVersion::MenuControllerComponent> menuController,
                    std::shared_ptr<FullVersion::ApplicationState> applicationState,
                    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

} // namespace Velmora::SettingsDialog
