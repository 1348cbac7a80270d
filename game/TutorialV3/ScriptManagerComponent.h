#pragma once

#include "game/Tutorial/ScriptComponent.h"
#include "game/TutorialV3/Script.h"
#include "game/TutorialV3/ScriptManager.h"

#include <memory>

namespace Velmora::TutorialV3
{

// Owns the script of one tutorial layer and plays it every frame; takes a new one from the manager when
// the running stage changed and the current one has run out, or at once on a restart. A script cut short
// by the tutorial's end clears what it left on its layer.
class ScriptManagerComponent
    : public Tutorial::ScriptComponent<ScriptManagerComponent, ScriptManager, Script>,
      public IScriptHandler,
      public IScriptStepHandler
{
public:
    ~ScriptManagerComponent() override;

    void RestartScript() { SwapScript(); }
    void CallManualStep();

    void OnStageChanged() override { RequestSwitch(); }
    // From inside the script's own tick (a step that finished the tutorial), once the tick is over.
    void OnRestart() override { RequestRestart(); }
    void OnManualStep() override {}

private:
    friend class Tutorial::ScriptComponent<ScriptManagerComponent, ScriptManager, Script>;

    explicit ScriptManagerComponent(std::shared_ptr<ScriptManager> manager);
    static void Listen(Script& script, ScriptManagerComponent* self) { script.AddHandler(self, 0); }
    static void Unlisten(Script& script, ScriptManagerComponent* self) { script.RemoveHandler(self); }

    bool IsCut() const override;
    void ClearLeftovers() override;
};

} // namespace Velmora::TutorialV3
