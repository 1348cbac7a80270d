#include "game/TriggerTutorial/ScriptManagerComponent.h"

#include <utility>

namespace Velmora::TriggerTutorial
{

ScriptManagerComponent::ScriptManagerComponent(std::shared_ptr<ScriptManager> manager)
    : ScriptComponent(std::move(manager))
{
    GetManager()->AddScriptHandler(this, 0);
}

ScriptManagerComponent::~ScriptManagerComponent()
{
    DropScript();
    GetManager()->RemoveScriptHandler(this);
}

void ScriptManagerComponent::ContinueManualStep()
{
    if (Script* script = GetScript())
        script->ContinueManualStep();
}

} // namespace Velmora::TriggerTutorial
