#include "game/TutorialV3/ScriptManagerComponent.h"

#include "game/TutorialV3/Layer.h"

#include <utility>

namespace Velmora::TutorialV3
{

bool ScriptManagerComponent::IsCut() const
{
    return !GetManager()->GetProgress()->IsActive();
}

// What a stage's script cut short by the tutorial's end left on its layer.
void ScriptManagerComponent::ClearLeftovers()
{
    auto* layer = dynamic_cast<Layer*>(getOwner());
    if (layer == nullptr)
        return;
    layer->HideStartPanelMessage();
    layer->HideStartLayer();
    layer->HideMessage();
    layer->ClearHighlights();
    layer->RemovePointer();
    layer->BlockTouches(false);
    layer->BlockBackActions(false);
}

void ScriptManagerComponent::CallManualStep()
{
    if (Script* script = GetScript())
        script->CallManualStep();
}

} // namespace Velmora::TutorialV3
