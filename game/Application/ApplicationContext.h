#pragma once

#include "game/Game/SharedResources.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Settings/SettingsContext.h"

#include <functional>
#include <memory>

namespace QethGames::Sound
{
class IPlayer;
class IMusic;
} // namespace QethGames::Sound

namespace QethGames::System
{
class IApplication;
class ICalendar;
class IScheduler;
} // namespace QethGames::System

namespace Velmora
{

class TextContext;
class RemoteServerContext;

namespace Vibration
{
class IVibration;
}

// The application-scope services: the content tables, the icon resources, the platform application,
// texts, sound and music, vibration, the game scheduler, the device calendar and the server-time
// calendar. Built once per run by the scene context; no member is replaced afterwards. Members are
// destroyed in reverse order (the server-time calendar first, the tables last).
class ApplicationContext
{
public:
    // What the platform half of the application gives the services: the application object (when
    // null, the device's own is made), the vibration glue (switched on) and the time server's task.
    struct Platform
    {
        std::shared_ptr<QethGames::System::IApplication> application;
        std::shared_ptr<Vibration::IVibration> vibration;
        std::shared_ptr<RemoteTimerTask> remoteTimer;
        // The game server's client; none: no mail.
        std::shared_ptr<RemoteServerContext> remoteServer = nullptr;
        // Hands functions from other threads to the main thread; none: their answers are dropped.
        std::function<void(std::function<void()>)> mainQueue = nullptr;
    };

    // Builds every service in this order: the tables, the platform application, the texts, sound and
    // music players, vibration, the scheduler, the device calendar, the icon resources (they read the
    // tables), then the server-time calendar over the time task, which asks the time server at once and
    // on every resume of the application. Built in velmora_application_kiln
    // (game/Application/ApplicationContext.cpp), which callers of this constructor link.
    explicit ApplicationContext(Platform platform);
    // Only the services the game model reads; the others stay empty. For the model's tools and tests.
    ApplicationContext(std::shared_ptr<SettingsContext> tables, std::shared_ptr<RemoteCalendar> serverClock)
        : settings(std::move(tables)), remoteCalendar(std::move(serverClock))
    {
    }
    ApplicationContext(const ApplicationContext&) = delete;
    ApplicationContext& operator=(const ApplicationContext&) = delete;

    std::shared_ptr<SettingsContext> settings;
    std::shared_ptr<SharedResources> sharedResources;
    std::shared_ptr<QethGames::System::IApplication> application;
    std::shared_ptr<TextContext> text;
    std::shared_ptr<QethGames::Sound::IPlayer> soundPlayer;
    std::shared_ptr<QethGames::Sound::IMusic> music;
    std::shared_ptr<Vibration::IVibration> vibration;
    std::shared_ptr<QethGames::System::IScheduler> scheduler;
    std::shared_ptr<QethGames::System::ICalendar> calendar;
    std::shared_ptr<RemoteCalendar> remoteCalendar;
    std::shared_ptr<RemoteServerContext> remoteServer;
    // Any thread may post; the posted functions run on the main thread.
    std::function<void(std::function<void()>)> mainQueue;
};

} // namespace Velmora
