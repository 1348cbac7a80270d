#pragma once

// The permission over local notifications within a play-through: the game's dialog before the platform's
// prompt, asked once the held job passes the trigger job, every outcome reported.

#include <memory>

#include "game/FullVersion/Install.h"
#include "game/Notifications/NotificationsGameContext.h"

namespace Velmora::Notifications
{

// The scenes, the loader, the jobs, the library and the game record, each required by name, and the
// report of every outcome.
struct Services : FullVersion::NotificationsGameContext::Sources
{
    static constexpr std::string_view kFeature = "Notifications";
};

// Provides the play-through's permission; its question joins the play-through's notifications through
// `RegisterNotifications`.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

} // namespace Velmora::Notifications
