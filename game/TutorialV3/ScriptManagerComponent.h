#pragma once

#include "game/Tutorial/ScriptComponent.h"
#include "game/TutorialV3/Script.h"
#include "game/TutorialV3/ScriptManager.h"

#include <memory>
#include <utility>

namespace Velmora::TutorialV3
{

// Owns the script of one tutorial layer and plays it every frame; takes a new one from the manager when
// the running stage changed and the current one has run out, or at once on a restart. A script cut short
// by the tutorial's end clears what it left on its layer.
class ScriptManagerComponent
    : public Tutorial::ScriptComponent<ScriptManagerComponent, ScriptManager, Script, IScriptHandler,
                                       IScriptStepHandler, &ScriptManager::AddHandler,
                                       &ScriptManager::RemoveHandler, &Script::AddHandler,
                                       &Script::RemoveHandler>
{
public:
    void RestartScript() { SwapScript(); }
    void CallManualStep();

    void OnStageChanged() override { RequestSwitch(); }
    // From inside the script's own tick (a step that finished the tutorial), once the tick is over.
    void OnRestart() override { RequestRestart(); }
    void OnManualStep() override {}

private:
    friend ScriptComponent;

    explicit ScriptManagerComponent(std::shared_ptr<ScriptManager> manager)
        : ScriptComponent(std::move(manager))
    {
    }

    bool IsCut() const override;
    void ClearLeftovers() override;
};

} // namespace Velmora::TutorialV3
