#pragma once

#include "game/TriggerTutorial/Script.h"
#include "game/TriggerTutorial/ScriptManager.h"
#include "game/Tutorial/ScriptComponent.h"

#include <memory>
#include <utility>

namespace Velmora::TriggerTutorial
{

class ScriptManagerComponent;
using ScriptManagerComponentBase =
    Tutorial::ScriptComponent<ScriptManagerComponent, ScriptManager, Script, IScriptHandler,
                              IScriptStepHandler, &ScriptManager::AddScriptHandler,
                              &ScriptManager::RemoveScriptHandler, &Script::AddStepHandler,
                              &Script::RemoveStepHandler>;

// Owns the script of one tutorial layer and plays it every frame; takes a new one from the manager when
// told, once the current one has run out, and at once on a reset (also from inside the script's tick).
class ScriptManagerComponent : public ScriptManagerComponentBase
{
public:
    void ContinueManualStep();
    void ReplaceScript() { SwapScript(); }

    void OnScriptChanged() override { RequestSwitch(); }
    void OnScriptReset() override { ReplaceScript(); }
    void OnManualContinue() override { ContinueManualStep(); }
    void OnManualStep() override {}

    bool IsPending() const { return IsSwitchRequested(); }

private:
    friend ScriptManagerComponentBase;

    explicit ScriptManagerComponent(std::shared_ptr<ScriptManager> manager)
        : ScriptManagerComponentBase(std::move(manager))
    {
    }
};

} // namespace Velmora::TriggerTutorial
