/*
 * Builds the application's services in one constructor, taking some from the platform and making
 * the rest itself.
 */
#include "game/Application/ApplicationContext.h"

#include <utility>

#include "framework/Kiln/AudioEngineSoundPlayer.h"
#include "framework/Kiln/PlainAudioEngineMusic.h"
#include "framework/Kiln/Scheduler.h"
#include "framework/System/Application.h"
#include "framework/System/Calendar.h"
#include "game/Text/TextContext.h"

namespace Velmora
{

// The members are assigned in the body, so the order of statements decides, not that of
// declaration. The tables come before the texts and icon resources, the application before the
// texts, and the application and scheduler before the server-time calendar; moved earlier, a
// service would receive a null pointer.
ApplicationContext::ApplicationContext(Platform platform)
{
    settings = std::make_shared<SettingsContext>(Settings::kBuiltIn);
    application = platform.application != nullptr ? std::move(platform.application)
                                                  : std::make_shared<QethGames::System::iOS::Application>();
    text = std::make_shared<TextContext>(settings, application);
    soundPlayer = std::make_shared<QethGames::Kiln::AudioEngineSoundPlayer>();
    music = std::make_shared<QethGames::Kiln::PlainAudioEngineMusic>();
    vibration = std::move(platform.vibration);
    scheduler = std::make_shared<QethGames::Kiln::Scheduler>();
    calendar = std::make_shared<QethGames::System::DefaultCalendar>();
    sharedResources = std::make_shared<SharedResources>(settings);
    remoteCalendar =
        std::make_shared<RemoteCalendar>(application, scheduler, std::move(platform.remoteTimer));
    remoteServer = std::move(platform.remoteServer);
    mainQueue = std::move(platform.mainQueue);
}

} // namespace Velmora
