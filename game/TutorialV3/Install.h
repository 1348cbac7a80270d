#pragma once

// The play-through's main tutorial, installed in two steps: its context (only for a game whose tutorial
// is pending) with its progress on the game model, the daily bonus opened when its stage starts and its
// notification first in the queue; then, once the screens it guides are registered, the tutorial layer
// over them.

#include <functional>
#include <memory>
#include <string_view>

#include "game/FullVersion/Install.h"
#include "game/Scene/Location.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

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
class GameLoopExecutor;
class GameState;
struct NotificationOrder;
class PortraitValue;
} // namespace Velmora::FullVersion

namespace Velmora::TutorialV3
{

struct Services
{
    static constexpr std::string_view kFeature = "MainTutorial";
    // The rest by type, each optional: the daily bonus through its launcher, the save through the saver,
    // deferred to the end of the frame while the engine runs.
    static Services From(ServiceLookup& from);

    // Whether the tutorial is pending, and its saved record.
    Required<FullVersion::GameState> record;
    // The queue's order, which the tutorial's notification joins first.
    Required<FullVersion::NotificationOrder> order;
    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<Game::Context> game;
    // Required once the tutorial is pending.
    std::shared_ptr<TextContext> text;
    std::shared_ptr<FullVersion::GameLoopExecutor> executor;
    // Writes the save document; may be empty.
    std::function<void()> save;
    // Opens the daily bonus; may be empty.
    std::function<void()> openDailyBonus;
    // Runs a function at the end of the frame; empty to save at once.
    std::function<void(std::function<void()>)> deferSave;
};

// Provides the tutorial's context (as itself and as the query interface the features take; empty when
// the tutorial is not pending) and, while it runs, the items screen's ItemInserter. Once uninstalled the
// game model no longer holds its progress.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

// The screens the tutorial guides; the items screens are registered per category.
inline constexpr Scene::Location kHosts[] = {
    Scene::Location::MainScene,      Scene::Location::FoodScene,      Scene::Location::AccommodationScene,
    Scene::Location::ClothesScene,   Scene::Location::EducationScene, Scene::Location::JobScene,
    Scene::Location::HappinessScene, Scene::Location::SlotsScene,     Scene::Location::FindGirlScene,
    Scene::Location::RurirodeScene,  Scene::Location::WaitingScene,   Scene::Location::StoreScene,
    Scene::Location::GarageScene};

class Context;

struct ScreenServices
{
    static constexpr std::string_view kFeature = "MainTutorial";
    static ScreenServices From(ServiceLookup& from);

    // Empty when the tutorial is not pending.
    std::shared_ptr<Context> context;
    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<FullVersion::PortraitValue> portrait;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
};

// Puts the tutorial layer over the host screens registered so far; nothing without an active tutorial.
[[nodiscard]] Refusal Install(const ScreenServices& services, Registrar& registrar);

} // namespace Velmora::TutorialV3
