#include "game/TriggerTutorial/ScriptManagerComponent.h"

#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"

#include <new>
#include <utility>

namespace Velmora::TriggerTutorial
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
    manager_->AddScriptHandler(this, 0);
}

ScriptManagerComponent::~ScriptManagerComponent()
{
    script_.reset();
    manager_->RemoveScriptHandler(this);
}

void ScriptManagerComponent::update(float dt)
{
    if (!script_)
        return;
    script_->Update(dt);
    if (pending_ && script_ && script_->IsEmpty())
        ReplaceScript();
}

void ScriptManagerComponent::ContinueManualStep()
{
    if (script_)
        script_->ContinueManualStep();
}

void ScriptManagerComponent::DropScript()
{
    if (!script_)
        return;
    script_->RemoveStepHandler(this);
    script_.reset();
}

void ScriptManagerComponent::ReplaceScript()
{
    DropScript();
    script_ = manager_->CreateScript(getOwner());
    if (script_)
        script_->AddStepHandler(this, 0);
    pending_ = false;
}

void ScriptManagerComponent::OnScriptReset()
{
    ReplaceScript();
}

} // namespace Velmora::TriggerTutorial
