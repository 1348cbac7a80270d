#pragma once

// The wishes page of a play-through: its model over the play-through's wishes and portrait, the alert
// summary on every layout of the play-through's loader, and the page at its location.

#include "game/WishesScene/WishesScreens.h"

namespace Velmora::WishesScene
{

// The application's page, the wishes, the game and the loader, each required by name, and the portrait.
using Services = FullVersion::WishesScreenSources;

// The page for the location WishesInfoSection.
void Install(const Services& services, FullVersion::Registrar& registrar,
             FullVersion::IScreenRegistrar& screens);

} // namespace Velmora::WishesScene
