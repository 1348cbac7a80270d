#pragma once

#include "game/TriggerTutorial/Script.h"
#include "game/TriggerTutorial/ScriptManager.h"
#include "game/Tutorial/ScriptComponent.h"

#include <memory>

namespace Velmora::TriggerTutorial
{

// Owns the script of one tutorial layer and plays it every frame; takes a new one from the manager when
// told, once the current one has run out, and at once on a reset (also from inside the script's tick).
class ScriptManagerComponent
    : public Tutorial::ScriptComponent<ScriptManagerComponent, ScriptManager, Script>,
      public IScriptHandler,
      public IScriptStepHandler
{
public:
    ~ScriptManagerComponent() override;

    void ContinueManualStep();
    void ReplaceScript() { SwapScript(); }

    void OnScriptChanged() override { RequestSwitch(); }
    void OnScriptReset() override { ReplaceScript(); }
    void OnManualContinue() override { ContinueManualStep(); }
    void OnManualStep() override {}

    bool IsPending() const { return IsSwitchRequested(); }

private:
    friend class Tutorial::ScriptComponent<ScriptManagerComponent, ScriptManager, Script>;

    explicit ScriptManagerComponent(std::shared_ptr<ScriptManager> manager);
    static void Listen(Script& script, ScriptManagerComponent* self) { script.AddStepHandler(self, 0); }
    static void Unlisten(Script& script, ScriptManagerComponent* self) { script.RemoveStepHandler(self); }
};

} // namespace Velmora::TriggerTutorial
