#pragma once

// The finance screens of a play-through: the business screen, the bank and the balance information at
// their locations, and the main screen's death-years panel on the play-through's loader.

#include "game/BusinessScene/FinanceScreens.h"
#include "game/FullVersion/Install.h"

namespace Velmora::TriggerTutorial
{
struct ListHooks;
} // namespace Velmora::TriggerTutorial

namespace Velmora::BusinessScene
{

// The finance features, the scenes, the loader, the game and the texts, each required by name, and the
// days' pause.
struct Services : FullVersion::FinanceScreenSources
{
    static constexpr std::string_view kFeature = "BusinessScene";
    // The finance features' contexts and the rest by type; the pause holds the play-through's executor
    // weakly.
    static Services From(FullVersion::ServiceLookup& from);

    // The play-through's advertising, whose video the business list's rewarded upgrade shows; may be empty.
    std::weak_ptr<FullVersion::AdsContext> ads;
    // The triggered tutorials' hooks on the business list; empty without them.
    std::shared_ptr<const TriggerTutorial::ListHooks> tutorial;
};

// The screens of the features that exist; the business list calls the tutorials' hooks until the
// play-through ends.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

} // namespace Velmora::BusinessScene
