#pragma once

// The permission over local notifications within a play-through: the game's dialog before the platform's
// prompt, asked once the held job passes the trigger job, every outcome reported.

#include <memory>

#include "game/FullVersion/Install.h"
#include "game/Notifications/NotificationsGameContext.h"

namespace Velmora::DailyBonus
{
class Context;
} // namespace Velmora::DailyBonus

namespace Velmora::DepositScene
{
class Context;
} // namespace Velmora::DepositScene

namespace Velmora::Game
{
class IBusinessManager;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{
class NotificationsApplicationContext;
} // namespace Velmora::FullVersion

namespace Velmora::Notifications
{

// The scenes, the loader, the jobs, the library and the game record, each required by name, and the
// report of every outcome.
struct Services : FullVersion::NotificationsGameContext::Sources
{
    static constexpr std::string_view kFeature = "Notifications";
    // The jobs from the game model, the permission's outcomes to the analytics when there are some; the
    // rest by type.
    static Services From(FullVersion::ServiceLookup& from);
};

// Provides the play-through's permission; its question joins the play-through's notifications through
// `RegisterNotifications`.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

struct LocalServices
{
    static constexpr std::string_view kFeature = "Notifications";
    // The application's notifications, the play-through's bonus and deposits and the model's businesses.
    static LocalServices From(FullVersion::ServiceLookup& from);

    // The application's local notifications; without them nothing is planned.
    std::shared_ptr<FullVersion::NotificationsApplicationContext> local;
    std::shared_ptr<DailyBonus::Context> bonus;
    std::shared_ptr<DepositScene::Context> deposits;
    std::shared_ptr<Game::IBusinessManager> businesses;
};

// The application's local notifications plan from this play-through's bonus, deposits and businesses.
[[nodiscard]] Refusal Install(const LocalServices& services, Registrar& registrar);

} // namespace Velmora::Notifications
