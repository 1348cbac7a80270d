#pragma once

// The analytics of a play-through: the listeners of its model, purchases and screens, the main tutorial's
// stages while it runs, and the victory's steps.

#include <memory>

#include "game/FullVersion/Install.h"
#include "game/Statistics/StatisticsContexts.h"

namespace Velmora::WinGame
{
class Context;
} // namespace Velmora::WinGame

namespace BillingLib::Store
{
class IPurchaseProcessor;
} // namespace BillingLib::Store

namespace Velmora::DailyBonus
{
class Context;
} // namespace Velmora::DailyBonus

namespace Velmora::FullVersion
{
class StatisticsApplicationContext;
class StatisticsPurchaseReporter;
} // namespace Velmora::FullVersion

namespace Velmora::Statistics
{

// The application's report of each restore run.
struct PurchaseServices
{
    FullVersion::Required<Context> statistics;
    // Absent with a store that has no platform: nothing is restored then.
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor;
};

// The restores' reporter, registered with the processor.
std::shared_ptr<FullVersion::StatisticsPurchaseReporter>
InstallPurchaseReporter(const PurchaseServices& services);

struct Services
{
    static constexpr std::string_view kFeature = "Statistics";
    // The stack from the scenes, the game's number from its record, the store's queue as the application
    // holds it; the rest by type.
    static Services From(FullVersion::ServiceLookup& from);

    // The application's analytics; without them the play-through reports nothing.
    std::shared_ptr<Context> statistics;
    FullVersion::Required<Scene::Stack> stack;
    FullVersion::Required<Game::Context> game;
    // The store's pending purchases, which the game's purchases are tagged in; may be null.
    std::shared_ptr<Store::Queue> queue;
    std::shared_ptr<DailyChallenge::TimedChallenge> dailyChallenge;
    std::shared_ptr<DepositScene::Context> deposits;
    int gameNumber = 0;
    // The main tutorial, reported only while it runs; may be null.
    std::shared_ptr<TutorialV3::ITutorialContext> tutorial;
    // The victory whose steps are reported; may be null.
    std::shared_ptr<WinGame::Context> victory;
};

// Provides the play-through's listeners; none without the analytics.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

struct DailyBonusServices
{
    static constexpr std::string_view kFeature = "Statistics";
    // The application's and the play-through's analytics and the play-through's bonus.
    static DailyBonusServices From(FullVersion::ServiceLookup& from);

    // The application's analytics and the play-through's daily bonus; either may be empty.
    std::shared_ptr<FullVersion::StatisticsApplicationContext> application;
    std::shared_ptr<DailyBonus::Context> bonus;
    // The play-through's analytics; may be empty.
    std::shared_ptr<Context> statistics;
};

// The daily bonus of this game is the one the analytics report from now on; with the play-through's
// analytics, provides the report of the campaign's stages.
[[nodiscard]] Refusal Install(const DailyBonusServices& services, Registrar& registrar);

} // namespace Velmora::Statistics
