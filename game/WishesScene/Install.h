#pragma once

// The wishes page of a play-through: its model over the play-through's wishes and portrait, the alert
// summary on every layout of the play-through's loader, and the page at its location.

#include <string_view>

#include "game/WishesScene/WishesScreens.h"

namespace Velmora::WishesScene
{

// The application's page, the wishes, the game and the loader, each required by name, and the portrait.
struct Services : FullVersion::WishesScreenSources
{
    static constexpr std::string_view kFeature = "WishesScene";
    static Services From(ServiceLookup& from);
};

// The page for the location WishesInfoSection.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

} // namespace Velmora::WishesScene
