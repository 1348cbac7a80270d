#pragma once

// The play-through's daily features: the daily bonus with its dialog, button and notification, the timed
// job challenge, and later, once the ads exist, the quiz campaign with its stage and challenges screens.

#include <functional>
#include <memory>

#include "game/DailyBonus/DailyFeatures.h"
#include "game/FullVersion/Install.h"
#include "game/Storage/SaveNow.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace QethGames::System
{
class ITime;
} // namespace QethGames::System

namespace Velmora
{
class ApplicationContext;
class SceneContext;
} // namespace Velmora

namespace Velmora::Game
{
class Context;
class ITurnPerformer;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{
class GameState;
} // namespace Velmora::FullVersion

namespace Velmora::DailyBonus
{

struct Services
{
    static constexpr std::string_view kFeature = "DailyBonus";
    // The turns are the game model's, the save writes the play-through's saver; the rest by type.
    static Services From(FullVersion::ServiceLookup& from);

    // The game's record, which holds the bonus's and the challenge's records.
    FullVersion::Required<FullVersion::GameState> record;
    FullVersion::Required<Velmora::ApplicationContext> application;
    FullVersion::Required<SceneContext> scenes;
    FullVersion::Required<Game::ITurnPerformer> turns;
    FullVersion::Required<Game::Context> game;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader;
    // The device clock; the system clock when empty.
    std::shared_ptr<QethGames::System::ITime> time;
    // Writes the save document at once after a paid reward; may be empty.
    Storage::SaveNow save;
};

// Provides the bonus and the timed challenge over the game's record, the bonus button bound on the loader.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

// What the analytics are told of the quiz campaign: the number of each completed stage. The analytics
// provide it; a play-through without them has none.
struct CampaignReport
{
    std::function<void(int)> stage;
};

struct CampaignServices : Services
{
    // The services above and the daily features; the campaign's video, stage screen and report through
    // the play-through's advertising, transfer and analytics, each when there is one.
    static CampaignServices From(FullVersion::ServiceLookup& from);

    FullVersion::Required<FullVersion::DailyFeatures> daily;
    FullVersion::DailyFeatures::CampaignServices campaign;
};

// The quiz campaign, its stage screen at DailyChallenge2Scene and the challenges screen at
// ChallengesScene; nothing is registered when the campaign could not be built.
[[nodiscard]] Refusal Install(const CampaignServices& services, Registrar& registrar);

} // namespace Velmora::DailyBonus
