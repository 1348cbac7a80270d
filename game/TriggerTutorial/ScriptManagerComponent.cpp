/*
 * Passes a manual continuation to the layer's script, or does nothing without one.
 */
#include "game/TriggerTutorial/ScriptManagerComponent.h"

#include <utility>

namespace Velmora::TriggerTutorial
{

void ScriptManagerComponent::ContinueManualStep()
{
    if (Script* script = GetScript())
        script->ContinueManualStep();
}

} // namespace Velmora::TriggerTutorial
