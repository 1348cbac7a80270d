#pragma once

// The pause of a play-through: the speed of its days with the saved pause, the owned items its speed-up
// button asks about, the interstitials and the action videos, and the dialog's handlers on the loader.

#include <memory>
#include <string_view>

#include "base/Install.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::Scene
{
class Presenter;
} // namespace Velmora::Scene

namespace Velmora::Statistics
{
class Context;
} // namespace Velmora::Statistics

namespace Velmora::FullVersion
{
class AdsFeatures;
class GameLoopExecutor;
class GameState;
class StoreSceneContext;
} // namespace Velmora::FullVersion

namespace Velmora::PauseDialog
{

struct Services
{
    static constexpr std::string_view kFeature = "PauseDialog";
    // The store screen as the play-through's store holds it, the rest by type.
    static Services From(ServiceLookup& from);

    Required<FullVersion::GameLoopExecutor> executor;
    Required<FullVersion::AdsFeatures> ads;
    // Built with the store; its processor is absent with a store that has no platform.
    Required<FullVersion::StoreSceneContext> storeScreen;
    Required<QethGames::KilnStudio::NodeLoader> loader;
    // The game's record, whose pause the context saves; may be empty.
    std::shared_ptr<FullVersion::GameState> record;
    // The application's analytics; may be empty.
    std::shared_ptr<Statistics::Context> statistics;
    std::shared_ptr<Scene::Presenter> presenter;
};

// Provides the pause context and the store screen's purchase processor it asks.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

} // namespace Velmora::PauseDialog
