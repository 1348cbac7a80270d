/*
 * Builds the stage record by passing a State to its shared base class.
 */
#include "game/TriggerTutorial/Progress.h"

#include "game/TriggerTutorial/State.h"

namespace Velmora::TriggerTutorial
{

Progress::Progress(const State& state) : Tutorial::Progress<Stage, kAllStages.size(), IStageHandler>(state) {}

} // namespace Velmora::TriggerTutorial
