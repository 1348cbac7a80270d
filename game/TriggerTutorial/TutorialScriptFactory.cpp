#include "game/TriggerTutorial/TutorialScriptFactory.h"

#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Marker.h"
#include "game/Scene/Stack.h"
#include "game/TriggerTutorial/Components.h"
#include "game/TriggerTutorial/Progress.h"
#include "game/TriggerTutorial/Script.h"
#include "game/TriggerTutorial/ScriptManagerComponent.h"

#include <string_view>
#include <utility>
#include <vector>

namespace Velmora::TriggerTutorial
{

namespace
{
using Names = std::vector<std::string_view>;

// Lets the script of the control's screen go on when it waits in a manual step.
void ContinueFrom(kiln::Node* control)
{
    if (control == nullptr)
        return;
    if (ScriptManagerComponent* component =
            ScriptManagerComponent::Find(QethGames::Kiln::GetRoot(control), "TutorialLayer"))
        component->ContinueManualStep();
}

// Gives the row its marker names (beside any it had) and the found controls their tutorial component.
void TagRow(kiln::Node* row, std::vector<std::string> names, const std::vector<Names>& controls)
{
    if (row == nullptr)
        return;
    if (const auto* old = QethGames::Kiln::GetComponent<Kiln::Marker>(row))
    {
        names.insert(names.end(), old->GetNames().begin(), old->GetNames().end());
        row->removeComponent(Kiln::Marker::Key());
    }
    if (Kiln::Marker* marker = Kiln::Marker::Create(std::move(names)))
        row->addComponent(marker);
    for (const Names& wanted : controls)
    {
        kiln::Node* control = Kiln::FindMarkedNode(row, wanted);
        if (control == nullptr)
            continue;
        // The control owns the component, which holds the control only to find its screen.
        if (auto* component = ControlTutorialComponent::Create([control] { ContinueFrom(control); }))
        {
            control->removeComponent(ControlTutorialComponent::Key());
            control->addComponent(component);
        }
    }
}
} // namespace

TutorialScriptFactory::TutorialScriptFactory(std::shared_ptr<Game::Context> game,
                                             std::shared_ptr<Scene::Stack> stack,
                                             std::shared_ptr<Progress> progress, ScriptManager* manager)
    : game_(std::move(game)), stack_(std::move(stack)), progress_(std::move(progress)), manager_(manager)
{
}

std::unique_ptr<Script> TutorialScriptFactory::Create(Stage stage, kiln::Node* layer) const
{
    const Scene::Location location =
        stack_ ? stack_->GetLocation(0).value_or(Scene::Location{}) : Scene::Location{};
    auto script = std::make_unique<Script>(std::string(GetStageName(stage)), layer);
    switch (stage)
    {
    case Stage::TransportSell:
        CreateTransportScript(location, script);
        break;
    case Stage::Business:
        CreateBusinessScript(location, script);
        break;
    case Stage::Collection:
        CreateCollectionScript(location, script);
        break;
    }
    return script;
}

std::unique_ptr<Script> TutorialScriptFactory::CreateDefaultScript(kiln::Node* layer)
{
    return std::make_unique<Script>("Default", layer);
}

std::unique_ptr<Script> TutorialScriptFactory::CreateFinishScript(kiln::Node* layer)
{
    return std::make_unique<Script>("Finish", layer);
}

// The stage scripts drive the tutorial layer's commands; until the layer exists they have no steps.
void TutorialScriptFactory::CreateBusinessScript(Scene::Location, const std::unique_ptr<Script>&) const {}
void TutorialScriptFactory::CreateTransportScript(Scene::Location, const std::unique_ptr<Script>&) const {}
void TutorialScriptFactory::CreateCollectionScript(Scene::Location, const std::unique_ptr<Script>&) const {}

std::function<void()> TutorialScriptFactory::Finishing(Stage stage) const
{
    return [progress = progress_, stage] { progress->SetFinishState(stage); };
}

TutorialScriptFactory::Inserter TutorialScriptFactory::GetItemInserter() const
{
    return [stack = std::weak_ptr<Scene::Stack>(stack_)](kiln::Node* row, const std::string& id)
    {
        const auto locked = stack.lock();
        if (!locked || locked->GetLocation(0) != Scene::Location::BusinessScene)
            return;
        TagRow(row, {"Tutorial", "Item", std::string(GetStageName(Stage::Business)) + id},
               {{"Item", "ButtonBuy"}, {"Item", "ButtonConsume"}, {"Item", "ButtonManager"}});
    };
}

TutorialScriptFactory::Inserter TutorialScriptFactory::GetGarageInserter() const
{
    return [stack = std::weak_ptr<Scene::Stack>(stack_)](kiln::Node* row, const std::string& id)
    {
        const auto locked = stack.lock();
        if (!locked || locked->GetLocation(0) != Scene::Location::GarageScene)
            return;
        TagRow(row, {"Tutorial", "Item", id}, {{"Item", "Update"}, {"Item", "Right"}});
    };
}

} // namespace Velmora::TriggerTutorial
