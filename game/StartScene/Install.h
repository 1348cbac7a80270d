#pragma once

// The start screen among the application's own screens: a new game, continuing the saved one, the
// settings, and the saved game's portrait.

#include "game/FullVersion/ApplicationScreens.h"
#include "game/FullVersion/Install.h"
#include "game/StartScene/StratSceneOneCharFactory.h"

namespace Velmora::StartScene
{

struct ApplicationServices
{
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader;
    // What its buttons do: the composition's delegate.
    FullVersion::Required<FullVersion::StratSceneOneCharFactory::IDelegate> delegate;
    FullVersion::Required<GDPR_IDFA::Context> consent;
    FullVersion::Required<const FullVersion::GamePreviewComposer> composer;
};

// The screen's entry at level 0 over "Scenes/StartScene/LayerOneCharacter.ksb"; the game it is given is
// not used.
FullVersion::ApplicationScreen InstallApplicationScreen(const ApplicationServices& services);

} // namespace Velmora::StartScene
