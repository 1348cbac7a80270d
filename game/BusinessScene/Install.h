#pragma once

// The finance screens of a play-through: the business screen, the bank and the balance information at
// their locations, and the main screen's death-years panel on the play-through's loader.

#include "game/BusinessScene/FinanceScreens.h"
#include "game/FullVersion/Install.h"

namespace Velmora::BusinessScene
{

struct Services
{
    // The finance features whose contexts the screens show; the composition keeps them.
    const FullVersion::FinanceFeatures& features;
    FullVersion::Required<SceneContext> scenes;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader;
    FullVersion::Required<Game::Context> game;
    FullVersion::Required<TextContext> text;
    // The days the death-years warning pauses.
    DeathYearsDialog::GamePause pause;
};

// The screens of the features that exist.
void Install(const Services& services, FullVersion::Registrar& registrar,
             FullVersion::IScreenRegistrar& screens);

} // namespace Velmora::BusinessScene
