#pragma once

// The victory of a play-through: the win dialog and the victory plot among its screens, and the offer of
// the victory among its notifications once the win quest's reward is collected.

#include <memory>

#include "game/FullVersion/ApplicationScreens.h"
#include "game/FullVersion/Install.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora
{
class SceneContext;
} // namespace Velmora

namespace Velmora::QuestDialog
{
class Context;
} // namespace Velmora::QuestDialog

namespace Velmora::FullVersion
{
class GamePreviewComposer;
class ITransfer;
struct NotificationOrder;
} // namespace Velmora::FullVersion

namespace Velmora::Scene
{
class Stack;
} // namespace Velmora::Scene

namespace Velmora::WinGame
{

class Context;
class DialogFactory;

// The victory screen among the application's own screens: the win dialog over the start screen.
struct ApplicationServices
{
    FullVersion::Required<SceneContext> scenes;
    FullVersion::Required<Scene::Stack> stack;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader;
    FullVersion::Required<const FullVersion::GamePreviewComposer> composer;
};

// The screen's entry at level 2: the win dialog of the saved game it is given, whose character it draws
// with full happiness (no play-through is open to draw it).
FullVersion::ApplicationScreen InstallApplicationScreen(const ApplicationServices& services);

struct Services
{
    static constexpr std::string_view kFeature = "WinGame";
    static Services From(FullVersion::ServiceLookup& from);

    FullVersion::Required<SceneContext> scenes;
    FullVersion::Required<FullVersion::ITransfer> transfer;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader;
    // The play-through's victory; without one only the win dialog is there and nothing offers it.
    std::shared_ptr<Context> victory;
};

// The win dialog and the victory plot; provides the win-game dialog's factory, none without a victory.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

struct NotificationServices
{
    static constexpr std::string_view kFeature = "WinGame";
    // The victory, the transfer and the win dialog's factory by type; the queue's order required.
    static NotificationServices From(FullVersion::ServiceLookup& from);

    std::shared_ptr<Context> victory;
    std::weak_ptr<FullVersion::ITransfer> transfer;
    std::shared_ptr<DialogFactory> dialog;
    // The offer joins the queue between the alerts and the mail, after the features installed before it.
    FullVersion::Required<FullVersion::NotificationOrder> order;
};

// The victory's offer at level 1, behind the first win quest, opening the given dialog, added when the
// alerts build the queue; nothing without a victory or a win quest.
[[nodiscard]] Refusal Install(const NotificationServices& services, Registrar& registrar);

} // namespace Velmora::WinGame
