#pragma once

// The play-through's garage: its context over the cars of the model, the collection screen, and the
// garage hint among the play-through's notifications. Installed in three steps at the places the
// play-through's order gives them.

#include <memory>

#include "game/FullVersion/Install.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora
{
class IBalance;
class SceneContext;
class TextContext;
struct SettingsContext;
} // namespace Velmora

namespace Velmora::Game
{
class Garage;
class IJob;
class State;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{
class GarageContext;
class NotificationsManager;
} // namespace Velmora::FullVersion

namespace Velmora::TriggerTutorial
{
struct ListHooks;
} // namespace Velmora::TriggerTutorial

namespace Velmora::GarageDialog
{

class IStore;

struct Services
{
    static constexpr std::string_view kFeature = "GarageDialog";
    static Services From(FullVersion::ServiceLookup& from);

    FullVersion::Required<SettingsContext> settings;
    FullVersion::Required<TextContext> text;
    FullVersion::Required<SceneContext> scenes;
    FullVersion::Required<Game::IJob> job;
    FullVersion::Required<Game::Garage> garage;
    FullVersion::Required<IBalance> balance;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader;
    FullVersion::Required<Game::State> state;
    // The cars' products; without a store the store buttons show nothing.
    std::shared_ptr<IStore> store;
};

// Provides the garage context, which saves the cars into the game's record.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

struct ScreenServices : Services
{
    // The services above and the garage context.
    static ScreenServices From(FullVersion::ServiceLookup& from);

    FullVersion::Required<FullVersion::GarageContext> context;
    // The triggered tutorials' hooks on the garage list; empty without them.
    std::shared_ptr<const TriggerTutorial::ListHooks> tutorial;
};

// The collection screen for the location GarageScene; its list calls the tutorials' hooks until the
// play-through ends.
[[nodiscard]] Refusal Install(const ScreenServices& services, Registrar& registrar);

struct NotificationServices
{
    static constexpr std::string_view kFeature = "GarageDialog";
    static NotificationServices From(FullVersion::ServiceLookup& from);

    FullVersion::Required<FullVersion::GarageContext> context;
    FullVersion::Required<FullVersion::NotificationsManager> notifications;
};

// The garage hint at level 0.
[[nodiscard]] Refusal Install(const NotificationServices& services, Registrar& registrar);

} // namespace Velmora::GarageDialog
