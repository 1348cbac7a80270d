#pragma once

// The permission over local notifications within a play-through: the game's dialog before the platform's
// prompt, asked once the held job passes the trigger job, every outcome reported.

#include <memory>

#include "game/FullVersion/Install.h"
#include "game/Notifications/NotificationsGameContext.h"

namespace Velmora::Notifications
{

struct Services
{
    FullVersion::Required<SceneContext> scenes;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader;
    FullVersion::Required<Game::IJob> jobs;
    FullVersion::Required<const Settings::Library> library;
    // The flag that the question was asked is saved with the game.
    FullVersion::Required<FullVersion::GameState> game;
    // Told of every outcome; may be empty.
    FullVersion::NotificationsAuthorizationStatisticsDecorator::Report report;
};

// The play-through's permission; its question joins the play-through's notifications through
// `RegisterNotifications`.
std::unique_ptr<FullVersion::NotificationsGameContext> Install(const Services& services,
                                                               FullVersion::Registrar& registrar);

} // namespace Velmora::Notifications
