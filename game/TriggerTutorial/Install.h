#pragma once

// The play-through's triggered tutorials, installed in two steps: their saved record in the game's
// record, their context (only for a game with the tutorial while a stage is unfinished) with its progress
// on the game model, the hooks the business and garage lists take, the save their finished stages ask for
// and the guard of the notification queue; then, once the screens that host them are registered, the
// tutorial layer over them.

#include <functional>
#include <memory>
#include <string_view>

#include "game/FullVersion/Install.h"
#include "game/Scene/Location.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace QethGames::System
{
class IScheduler;
} // namespace QethGames::System

namespace Velmora
{
class SceneContext;
class TextContext;
} // namespace Velmora

namespace Velmora::Game
{
class Context;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{
class GameState;
struct NotificationOrder;
class PortraitValue;
} // namespace Velmora::FullVersion

namespace Velmora::TutorialV3
{
class ITutorialContext;
} // namespace Velmora::TutorialV3

namespace Velmora::TriggerTutorial
{

class Context;

struct Services
{
    static constexpr std::string_view kFeature = "TriggerTutorial";
    // The rest by type, each optional: the scheduler the application's, a save through the saver when
    // there is one.
    static Services From(ServiceLookup& from);

    // Whether the game has the tutorial, and the game's record that keeps the tutorials' record.
    Required<FullVersion::GameState> record;
    // The queue's order, which the tutorials guard while a stage is unfinished.
    Required<FullVersion::NotificationOrder> order;
    // Both required once a stage is to run.
    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<TextContext> text;
    std::shared_ptr<Game::Context> game;
    // Empty when the main tutorial is over or the game has none.
    std::shared_ptr<TutorialV3::ITutorialContext> mainTutorial;
    // A finished stage asks for a save: the requests of one frame make one save on the scheduler's next
    // turn (at once without a scheduler). No save without one.
    std::shared_ptr<QethGames::System::IScheduler> scheduler;
    std::function<void()> save;
};

// Provides the context, the lists' hooks (ListHooks) and the save of the finished stages (CoalescedSave),
// each empty without a stage to run. The record is written into the game's record before each save and
// once more when uninstalled; from then on the hooks do nothing, whoever holds a copy, and a stage
// finished later asks this play-through for no save.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

// The screens that host the triggered tutorials: the business list, the transport list, the jobs and the
// garage list.
inline constexpr Scene::Location kHosts[] = {Scene::Location::BusinessScene, Scene::Location::TransportScene,
                                             Scene::Location::JobScene, Scene::Location::GarageScene};

struct ScreenServices
{
    static constexpr std::string_view kFeature = "TriggerTutorial";
    static ScreenServices From(ServiceLookup& from);

    // Empty without a stage to run.
    std::shared_ptr<Context> context;
    std::shared_ptr<TutorialV3::ITutorialContext> mainTutorial;
    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<FullVersion::PortraitValue> portrait;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
};

// Puts the tutorial layer over the host screens registered so far; nothing without a context.
[[nodiscard]] Refusal Install(const ScreenServices& services, Registrar& registrar);

} // namespace Velmora::TriggerTutorial
