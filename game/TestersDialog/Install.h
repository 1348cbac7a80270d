#pragma once

// The testers' dialog of a play-through: its controls over the clocks, the ads, the daily challenge and
// campaign, the offers, the purchase reports and a test notification, on a loader of its own.

#include <string_view>

#include "game/FullVersion/Install.h"
#include "game/TestersDialog/DialogFactory.h"

namespace Velmora::TestersDialog
{

struct Services
{
    static constexpr std::string_view kFeature = "TestersDialog";
    // Each by type; what is missing leaves its control without effect.
    static Services From(FullVersion::ServiceLookup& from);

    DialogFactory::Services dialog;
};

// Provides the dialog's factory and records the loader its layouts load with.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

} // namespace Velmora::TestersDialog
