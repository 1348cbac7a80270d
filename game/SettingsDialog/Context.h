#pragma once

#include <memory>

#include "base/HandlerRegistration.h"
#include "game/Storage/State.h"

namespace QethGames::System
{
class ITimer;
}

namespace Velmora
{
class SceneContext;
class TextContext;
} // namespace Velmora

namespace Velmora::Vibration
{
class IVibration;
}

namespace Velmora::FullVersion
{
class ApplicationState;
class MenuControllerComponent;
} // namespace Velmora::FullVersion

namespace Velmora::SettingsDialog
{

class ISoundSettings;

// What the settings dialog works on. Before every save of the application state it copies the text
// language into the state's preferred language ("PreferLanguageKey"). Main thread only.
class Context : public Storage::IStateHandler
{
public:
    Context(std::shared_ptr<SceneContext> sceneContext, std::shared_ptr<TextContext> textContext,
            std::shared_ptr<ISoundSettings> soundSettings,
            std::shared_ptr<Vibration::IVibration> vibrationSettings,
            std::shared_ptr<FullVersion::MenuControllerComponent> menuController,
            std::shared_ptr<FullVersion::ApplicationState> applicationState);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Copies the text language into the preferred language that the next start loads.
    void SaveState() override;

    // Leaves the open play-through on the scheduler's next turn (at once without a scheduler), so that it
    // is not taken down under the dialog's own click.
    void LeaveGameLater();

    const std::shared_ptr<SceneContext> sceneContext;
    const std::shared_ptr<ISoundSettings> soundSettings;
    const std::shared_ptr<Vibration::IVibration> vibrationSettings;
    const std::shared_ptr<TextContext> textContext;
    const std::shared_ptr<FullVersion::MenuControllerComponent> menuController;
    const std::shared_ptr<FullVersion::ApplicationState> applicationState;

private:
    std::unique_ptr<QethGames::System::ITimer> pendingLeave_;
    // Last: released first, so no save reaches the members after they are gone.
    HandlerRegistration<Storage::IState, Storage::IStateHandler> registration_;
};

} // namespace Velmora::SettingsDialog
