#pragma once

// The last chance of a play-through: the game-over watcher of the game gets the last-chance dialog, so
// that a life that runs out is offered a video that saves it before the game ends; a triggered-tutorial
// stage still running when its countdown runs out is finished.

#include <memory>
#include <string_view>

#include "base/Install.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace QethGames::System
{
class ICalendar;
} // namespace QethGames::System

namespace Velmora
{
class SceneContext;
} // namespace Velmora

namespace Velmora::Ads
{
class IRewardedVideo;
} // namespace Velmora::Ads

namespace Velmora::Game
{
class Context;
} // namespace Velmora::Game

namespace Velmora::TriggerTutorial
{
class Progress;
} // namespace Velmora::TriggerTutorial

namespace Velmora::Insurance
{

struct LastChanceServices
{
    static constexpr std::string_view kFeature = "Insurance";
    // The ad policy's video, the device calendar and the triggered tutorials' progress, as the
    // application and the play-through hold them; the rest by type.
    static LastChanceServices From(ServiceLookup& from);

    Required<Game::Context> game;
    // Each may be empty: without screens the dialog cannot show and a life that runs out ends at once.
    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<Ads::IRewardedVideo> video;
    std::shared_ptr<QethGames::System::ICalendar> calendar;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    // Empty without a triggered tutorial: no progress to wait for.
    std::shared_ptr<TriggerTutorial::Progress> triggerProgress;
};

// Nothing without the game's game-over watcher.
[[nodiscard]] Refusal Install(const LastChanceServices& services, Registrar& registrar);

} // namespace Velmora::Insurance
