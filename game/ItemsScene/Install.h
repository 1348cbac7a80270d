#pragma once

// The play-through's items: the items context with its badges on the loader, then the nine items
// screens over it, installed where the play-through's order places each.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/Utils/Factory.h"
#include "game/FullVersion/Install.h"

namespace kiln
{
class Node;
} // namespace kiln

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora
{
class SceneContext;
struct SettingsContext;
} // namespace Velmora

namespace Velmora::Scene
{
class PresentableNode;
} // namespace Velmora::Scene

namespace Velmora::Game
{
class Context;
class PredicateFactory;
} // namespace Velmora::Game

namespace Velmora::WishesSystem
{
class Context;
} // namespace Velmora::WishesSystem

namespace Velmora::QuestDialog
{
class Context;
} // namespace Velmora::QuestDialog

namespace Velmora::TutorialV3
{
class ITutorialContext;
} // namespace Velmora::TutorialV3

namespace Velmora::TriggerTutorial
{
class Context;
} // namespace Velmora::TriggerTutorial

namespace Velmora::FullVersion
{
class AdsContext;
class GarageContext;
class InvestitionContext;
class ItemsContext;
class PortraitValue;
class StoreContext;
} // namespace Velmora::FullVersion

namespace Velmora::ItemsScene
{

class ApplicationContext;

struct Services
{
    static constexpr std::string_view kFeature = "ItemsScene";
    // The message screen's question before a purchase that would leave the player without money within
    // three months, called with the item's id and the decision; the alerts provide it by this type.
    using Confirmation = QethGames::Utils::Factory<Scene::PresentableNode*, std::string_view,
                                                   const std::function<void(bool)>&>;
    // Each by type.
    static Services From(FullVersion::ServiceLookup& from);

    // Required.
    Confirmation confirmation;
    FullVersion::Required<SettingsContext> settings;
    FullVersion::Required<Game::Context> game;
    FullVersion::Required<Game::PredicateFactory> predicates;
    // The quests, which the quest badges follow.
    FullVersion::Required<QuestDialog::Context> quests;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader;
    // May be empty until the wishes exist.
    std::shared_ptr<WishesSystem::Context> wishes;
};

// Provides the items context, its badge handlers bound on the loader; a straining purchase waits for the
// player's answer to the confirmation. Refuses a missing confirmation.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

struct ScreenServices
{
    static constexpr std::string_view kFeature = "ItemsScene";
    // Each by type; the item inserter is the main tutorial's while it is active.
    static ScreenServices From(FullVersion::ServiceLookup& from);

    FullVersion::Required<ApplicationContext> application;
    FullVersion::Required<SceneContext> scenes;
    FullVersion::Required<Game::Context> game;
    FullVersion::Required<FullVersion::ItemsContext> items;
    FullVersion::Required<FullVersion::StoreContext> store;
    FullVersion::Required<FullVersion::InvestitionContext> investments;
    FullVersion::Required<FullVersion::GarageContext> garage;
    FullVersion::Required<FullVersion::PortraitValue> portrait;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader;
    // The health and happiness lists' video offers show their video through it; may be empty.
    std::weak_ptr<FullVersion::AdsContext> ads;
    // The tutorials, each empty once finished.
    std::shared_ptr<TutorialV3::ITutorialContext> tutorial;
    std::shared_ptr<TriggerTutorial::Context> triggerTutorial;
    // Handed each row of the lists, for the main tutorial; may be empty.
    std::function<void(kiln::Node*, std::string)> itemInserter;
};

// The nine items screens by location, and the loaders their layouts load with; the triggered tutorials
// look the transport list's rows up in the list's order.
[[nodiscard]] Refusal Install(const ScreenServices& services, Registrar& registrar);

} // namespace Velmora::ItemsScene
