#pragma once

// The play-through's store screen: its context over the game's record of timed products and unlocked
// clothes, the product cells and purchase buttons on the loader, and the screen at its locations.

#include <memory>

#include "game/FullVersion/Install.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::DailyBonusScene
{
class DailyBonusSceneLauncher;
} // namespace Velmora::DailyBonusScene

namespace Velmora::TutorialV3
{
class ITutorialContext;
} // namespace Velmora::TutorialV3

namespace Velmora::FullVersion
{
class ApplicationContext;
class GameState;
class StoreFeatures;
class StoreSceneContext;
} // namespace Velmora::FullVersion

namespace Velmora::StoreScene
{

struct Services
{
    static constexpr std::string_view kFeature = "StoreScene";
    // The store with its screen's context already built (the play-through builds it with its model), the
    // rest by type.
    static Services From(FullVersion::ServiceLookup& from);

    // The play-through's purchases and the game's record, which holds the store screen's.
    FullVersion::Required<FullVersion::StoreFeatures> store;
    FullVersion::Required<FullVersion::GameState> record;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader;
    // The daily-bonus dialog the store opens; may be empty.
    std::shared_ptr<DailyBonusScene::DailyBonusSceneLauncher> dailyBonus;
    // The main tutorial while it is still to run; empty otherwise.
    std::shared_ptr<TutorialV3::ITutorialContext> tutorial;
};

// The application's store screen outside a play-through: its context over the application's store, and
// a child of the application's loader with the store's cells and buttons, which the settings dialog
// opens its store from.
struct ApplicationStore
{
    std::shared_ptr<FullVersion::StoreSceneContext> context;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
};
ApplicationStore
InstallApplicationStore(const FullVersion::Required<FullVersion::ApplicationContext>& application,
                        const QethGames::KilnStudio::NodeLoader& parent);

// The store's screens over the play-through's purchases.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

} // namespace Velmora::StoreScene
