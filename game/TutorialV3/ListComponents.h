#pragma once

// The items screen's lists while the main tutorial is active: their scrolling is off while a stage runs,
// so the player cannot scroll away from the row the tutorial points at, and back on when none runs.

#include "game/Tutorial/IMainTutorialContext.h"
#include "game/Tutorial/ListFreeze.h"
#include "game/TutorialV3/Progress.h"

#include <memory>

namespace Velmora::TutorialV3
{

// On a game list: switches the touch of the scroll view inside it, also when the list is added after its
// layout loaded.
using TutorialListComponent =
    Tutorial::FrozenListComponent<ITutorialContext, IStageHandler, Stage, Progress, false, true>;

// On an engine scroll view (or any widget): switches its own touch.
using TutorialScrollViewComponent =
    Tutorial::FrozenListComponent<ITutorialContext, IStageHandler, Stage, Progress, true, true>;

} // namespace Velmora::TutorialV3
