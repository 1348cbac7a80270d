/*
 * Ties the settings dialog to the application state and to leaving a game. Construction registers
 * the object as a state handler, so SaveState runs as part of a save, while LeaveGameLater hands
 * the leaving to the scheduler.
 */
#include "game/SettingsDialog/Context.h"

#include <utility>

#include "framework/System/IScheduler.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/MenuControllerComponent.h"
#include "game/SceneContext/SceneContext.h"
#include "game/SettingsDialog/ISoundSettings.h"
#include "game/Text/TextContext.h"

namespace Velmora::SettingsDialog
{

// The registration must read the applicationState member: the parameter has already been moved
// from by then.
Context::Context(std::shared_ptr<SceneContext> scenes, std::shared_ptr<TextContext> text,
                 std::shared_ptr<ISoundSettings> sounds, std::shared_ptr<Vibration::IVibration> vibration,
                 std::shared_ptr<FullVersion::MenuControllerComponent> menu,
                 std::shared_ptr<FullVersion::ApplicationState> state)
    : sceneContext(std::move(scenes)), soundSettings(std::move(sounds)),
      vibrationSettings(std::move(vibration)), textContext(std::move(text)), menuController(std::move(menu)),
      applicationState(std::move(state)), registration_(applicationState, this)
{
}

Context::~Context() = default;

void Context::SaveState()
{
    // Without texts or a state there is nothing to copy, and the stored language stays as it was.
    if (textContext != nullptr && applicationState != nullptr)
        applicationState->preferredLanguage = textContext->GetLanguage();
}

void Context::LeaveGameLater()
{
    const std::shared_ptr<ApplicationContext> services =
        sceneContext != nullptr ? sceneContext->applicationContext : nullptr;
    // A weak pointer keeps the waiting call from prolonging the menu controller's life; if the
    // controller is gone by then, nothing happens.
    const auto leave = [menu = std::weak_ptr<FullVersion::MenuControllerComponent>(menuController)]
    {
        if (const std::shared_ptr<FullVersion::MenuControllerComponent> locked = menu.lock())
            locked->LeaveGame();
    };
    if (services == nullptr || services->scheduler == nullptr)
    {
        leave();
        return;
    }
    pendingLeave_ = services->scheduler->Defer([leave](float) { leave(); });
}

} // namespace Velmora::SettingsDialog
