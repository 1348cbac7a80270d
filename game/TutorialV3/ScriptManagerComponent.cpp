#include "game/TutorialV3/ScriptManagerComponent.h"

#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"
#include "game/TutorialV3/Layer.h"

#include <new>
#include <utility>

namespace Velmora::TutorialV3
{

ScriptManagerComponent* ScriptManagerComponent::Create(std::shared_ptr<ScriptManager> manager)
{
    if (!manager)
        return nullptr;
    return Kiln::Initialized(new (std::nothrow) ScriptManagerComponent(std::move(manager)));
}

ScriptManagerComponent* ScriptManagerComponent::Find(kiln::Node* root, std::string_view name)
{
    if (root == nullptr)
        return nullptr;
    return QethGames::Kiln::GetComponent<ScriptManagerComponent>(QethGames::Kiln::FindNode(root, name));
}

ScriptManagerComponent::ScriptManagerComponent(std::shared_ptr<ScriptManager> manager)
    : manager_(std::move(manager))
{
    manager_->AddHandler(this, 0);
}

ScriptManagerComponent::~ScriptManagerComponent()
{
    if (script_)
        script_->RemoveHandler(this);
    script_.reset();
    manager_->RemoveHandler(this);
}

void ScriptManagerComponent::update(float dt)
{
    if (!script_)
        return;
    updating_ = true;
    script_->Update(dt);
    updating_ = false;
    if (restartPending_ || (switch_ && script_ && script_->IsEmpty()))
        RestartScript();
}

void ScriptManagerComponent::OnRestart()
{
    // The script cannot go while one of its steps runs.
    if (updating_)
        restartPending_ = true;
    else
        RestartScript();
}

namespace
{
// What a stage's script cut short by the tutorial's end left on its layer.
void ClearLeftovers(Layer& layer)
{
    layer.HideStartPanelMessage();
    layer.HideStartLayer();
    layer.HideMessage();
    layer.ClearHighlights();
    layer.RemovePointer();
    layer.BlockTouches(false);
    layer.BlockBackActions(false);
}
} // namespace

void ScriptManagerComponent::RestartScript()
{
    const bool cut = script_ != nullptr && !manager_->GetProgress()->IsActive();
    if (script_)
        script_->RemoveHandler(this);
    script_.reset();
    if (auto* layer = cut ? dynamic_cast<Layer*>(getOwner()) : nullptr)
        ClearLeftovers(*layer);
    restartPending_ = false;
    script_ = manager_->CreateScript(getOwner());
    if (script_)
        script_->AddHandler(this, 0);
    switch_ = false;
}

void ScriptManagerComponent::CallManualStep()
{
    if (script_)
        script_->CallManualStep();
}

} // namespace Velmora::TutorialV3
