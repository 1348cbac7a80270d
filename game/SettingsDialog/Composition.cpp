/*
 * Builds the settings dialogs from the inside out: first the sound switches, then the context that
 * holds them, then the dialog factory over that context. A missing scene context, application
 * context or sound context is passed on as null pointers and does not stop the assembly.
 */
#include "game/SettingsDialog/Composition.h"

#include <utility>

#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/ApplicationSoundContext.h"
#include "game/FullVersion/SoundSettings.h"
#include "game/SceneContext.h"
#include "game/SettingsDialog/Context.h"
#include "game/SettingsDialog/Dialogs.h"

namespace Velmora::SettingsDialog
{

std::shared_ptr<SettingsDialogs>
MakeSettingsDialogs(const std::shared_ptr<SceneContext>& sceneContext,
                    const std::shared_ptr<FullVersion::ApplicationSoundContext>& sounds,
                    std::shared_ptr<FullVersion::MenuControllerComponent> menuController,
                    std::shared_ptr<FullVersion::ApplicationState> applicationState,
                    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
{
    const std::shared_ptr<ApplicationContext> services =
        sceneContext != nullptr ? sceneContext->applicationContext : nullptr;
    // The music object is fetched once, here; the switches keep working on what GetMusic returns
    // at this moment.
    auto switches =
        std::make_shared<FullVersion::SoundSettings>(sounds != nullptr ? sounds->GetMusic() : nullptr,
                                                     services != nullptr ? services->soundPlayer : nullptr);
    auto context =
        std::make_shared<Context>(sceneContext, services != nullptr ? services->text : nullptr,
                                  std::move(switches), services != nullptr ? services->vibration : nullptr,
                                  std::move(menuController), std::move(applicationState));
    // The device source and the link opener are not given, so the factory's default arguments
    // apply.
    return std::make_shared<SettingsDialogs>(std::move(context), loader);
}

} // namespace Velmora::SettingsDialog
