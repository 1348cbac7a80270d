#pragma once

// The mini-games of a play-through: the return reward, the slot machine with its waiting screen, the
// rate-app request, the money clicker and the card game; their screens, the main tutorial's slot stage
// and the rate-app request among the notifications.

#include <memory>
#include <string_view>

#include "game/FullVersion/Install.h"
#include "game/MiniGames/MiniGamesFeatures.h"

namespace Velmora::TutorialV3
{
class ITutorialContext;
} // namespace Velmora::TutorialV3

namespace Velmora::MiniGames
{

struct Services
{
    static constexpr std::string_view kFeature = "MiniGames";
    // The balance and the income from the game model, the store screen's model from the store, the ads
    // from the ad policy, the slot reporter from the analytics when there are some; the rest by type.
    static Services From(FullVersion::ServiceLookup& from);

    // The game's record, which holds the mini-games' records.
    FullVersion::Required<FullVersion::GameState> record;
    FullVersion::MiniGamesFeatures::Services features;
};

// Provides the mini-games (MissingService naming a required one that is missing).
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

struct TutorialServices
{
    static constexpr std::string_view kFeature = "MiniGames";
    static TutorialServices From(FullVersion::ServiceLookup& from);

    FullVersion::Required<FullVersion::MiniGamesFeatures> games;
    // Empty once the main tutorial is over.
    std::shared_ptr<TutorialV3::ITutorialContext> tutorial;
};

// The main tutorial's slot stage: its first boosted spin is the win.
[[nodiscard]] Refusal Install(const TutorialServices& services, Registrar& registrar);

struct ScreenServices
{
    static constexpr std::string_view kFeature = "MiniGames";
    static ScreenServices From(FullVersion::ServiceLookup& from);

    FullVersion::Required<FullVersion::MiniGamesFeatures> games;
};

// The waiting screen, the slot machine, the money clicker and the card game by location, and the loaders
// their layouts and the rate-app request's load with.
[[nodiscard]] Refusal Install(const ScreenServices& services, Registrar& registrar);

struct NotificationServices
{
    static constexpr std::string_view kFeature = "MiniGames";
    static NotificationServices From(FullVersion::ServiceLookup& from);

    FullVersion::Required<FullVersion::MiniGamesFeatures> games;
    FullVersion::Required<FullVersion::NotificationsManager> notifications;
};

// The rate-app request among the notifications.
[[nodiscard]] Refusal Install(const NotificationServices& services, Registrar& registrar);

} // namespace Velmora::MiniGames
