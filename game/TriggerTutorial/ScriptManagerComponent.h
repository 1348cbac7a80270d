#pragma once

#include "framework/Kiln/Component.h"
#include "game/TriggerTutorial/Script.h"
#include "game/TriggerTutorial/ScriptManager.h"

#include <memory>
#include <string_view>

namespace Velmora::TriggerTutorial
{

// Owns the script of one tutorial layer and plays it every frame; takes a new one from the manager when
// told, once the current one has run out.
class ScriptManagerComponent : public QethGames::Kiln::Component<ScriptManagerComponent>,
                               public IScriptHandler,
                               public IScriptStepHandler
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ScriptManagerComponent* Create(std::shared_ptr<ScriptManager> manager);
    // The component of the first descendant of root with the name, or null.
    static ScriptManagerComponent* Find(kiln::Node* root, std::string_view name);

    ~ScriptManagerComponent() override;

    void update(float dt) override;
    void ContinueManualStep();
    void ReplaceScript();

    void OnScriptChanged() override { pending_ = true; }
    void OnScriptReset() override;
    void OnManualContinue() override { ContinueManualStep(); }
    void OnManualStep() override {}

    Script* GetScript() const { return script_.get(); }
    bool IsPending() const { return pending_; }

private:
    explicit ScriptManagerComponent(std::shared_ptr<ScriptManager> manager);
    void DropScript();

    std::shared_ptr<ScriptManager> manager_;
    std::unique_ptr<Script> script_;
    bool pending_ = false;
};

} // namespace Velmora::TriggerTutorial
