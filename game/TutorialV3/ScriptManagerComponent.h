#pragma once

#include "framework/Kiln/Component.h"
#include "game/TutorialV3/Script.h"
#include "game/TutorialV3/ScriptManager.h"

#include <memory>
#include <string_view>

namespace Velmora::TutorialV3
{

// Owns the script of one tutorial layer and plays it every frame; takes a new one from the manager when
// the running stage changed and the current one has run out, or at once on a restart.
class ScriptManagerComponent : public QethGames::Kiln::Component<ScriptManagerComponent>,
                               public IScriptHandler,
                               public IScriptStepHandler
{
public:
    // Autoreleased; null without a manager or when init fails.
    [[nodiscard]] static ScriptManagerComponent* Create(std::shared_ptr<ScriptManager> manager);
    // The component of the first descendant of root with the name, or null.
    static ScriptManagerComponent* Find(kiln::Node* root, std::string_view name);

    ~ScriptManagerComponent() override;

    void update(float dt) override;
    void RestartScript();
    void CallManualStep();

    void OnStageChanged() override { switch_ = true; }
    // From inside the script's own tick (a step that finished the tutorial), once the tick is over.
    void OnRestart() override;
    void OnManualStep() override {}

    Script* GetScript() const { return script_.get(); }
    bool IsSwitchRequested() const { return switch_; }

private:
    explicit ScriptManagerComponent(std::shared_ptr<ScriptManager> manager);

    std::shared_ptr<ScriptManager> manager_;
    std::unique_ptr<Script> script_;
    bool switch_ = false;
    bool updating_ = false;
    bool restartPending_ = false;
};

} // namespace Velmora::TutorialV3
