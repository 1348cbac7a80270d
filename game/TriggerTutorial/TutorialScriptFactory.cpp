/*
 * Builds the script of each tutorial stage by adding its steps in playing order, and prepares the
 * list rows those scripts refer to. The two sides meet through marker names: the inserters tag
 * rows and controls, and the scripts look up the same names. A tagged control also gets a
 * component that resumes a script waiting in a manual step. The full scripts end by marking their
 * stage finished in Progress, so one that is cut short leaves its stage unfinished.
 */
#include "game/TriggerTutorial/TutorialScriptFactory.h"

#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Marker.h"
#include "game/Scene/Stack.h"
#include "game/TriggerTutorial/Components.h"
#include "game/TriggerTutorial/Layer.h"
#include "game/TriggerTutorial/Progress.h"
#include "game/TriggerTutorial/Script.h"
#include "game/TriggerTutorial/ScriptManager.h"
#include "game/TriggerTutorial/ScriptManagerComponent.h"
#include "game/Tutorial/ScriptSteps.h"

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
    // Looked up on each call rather than stored, so the control reaches whichever script its layer
    // holds at that moment. A screen without a tutorial layer is ignored.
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
        // The names are copied before the removal because old points into the component being
        // removed.
        names.insert(names.end(), old->GetNames().begin(), old->GetNames().end());
        row->removeComponent(Kiln::Marker::Key());
    }
    if (Kiln::Marker* marker = Kiln::Marker::Create(std::move(names)))
        row->addComponent(marker);
    for (const Names& wanted : controls)
    {
        kiln::Node* control = Kiln::FindMarkedNode(row, wanted);
        // A row may lack some of the controls; the others are still tagged.
        if (control == nullptr)
            continue;
        // The control owns the component, which holds the control only to find its screen.
        if (auto* component = ControlTutorialComponent::Create([control] { ContinueFrom(control); }))
        {
            // Removing first leaves one component on a control whose row is tagged again. It
            // happens only once the new one exists, so a failed Create keeps the old one.
            control->removeComponent(ControlTutorialComponent::Key());
            control->addComponent(component);
        }
    }
}
} // namespace

// The manager passes itself while it is still being constructed, so the pointer is only stored
// here. It is a plain pointer because the manager owns the factory.
TutorialScriptFactory::TutorialScriptFactory(std::shared_ptr<Game::Context> game,
                                             std::shared_ptr<Scene::Stack> stack,
                                             std::shared_ptr<Progress> progress, ScriptManager* manager)
    : game_(std::move(game)), stack_(std::move(stack)), progress_(std::move(progress)), manager_(manager)
{
}

std::unique_ptr<Script> TutorialScriptFactory::Create(Stage stage, kiln::Node* layer) const
{
    // Without a stack or a location the default Location is used.
    const Scene::Location location =
        stack_ ? stack_->GetLocation(0).value_or(Scene::Location{}) : Scene::Location{};
    auto script = std::make_unique<Script>(std::string(GetStageName(stage)), layer);
    // A builder that does not fit the location adds no steps, so the result is an empty script and
    // not null: Business requested in GarageScene gives a script named "Business" with nothing to
    // play.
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

// For a layer with no tutorial to play: it takes down a message and releases the back actions,
// which an interrupted script may have left blocked.
std::unique_ptr<Script> TutorialScriptFactory::CreateDefaultScript(kiln::Node* layer)
{
    auto script = std::make_unique<Script>("Default", layer);
    script->HideMessage();
    script->BlockBackActions(false);
    return script;
}

std::unique_ptr<Script> TutorialScriptFactory::CreateFinishScript(kiln::Node* layer)
{
    return Tutorial::MakeFinishScript<Script>(layer);
}

namespace
{
// Typed as a Node pointer so that the calls pick the node overload; passed where nothing should be
// lit.
constexpr kiln::Node* kNoNode = nullptr;
constexpr auto kCenter = MsgPosition::Center;
constexpr auto kWithButton = MessageBtnStyle::WithButton;

std::string Message(Stage stage, int number)
{
    // Business with number 7 gives "Business.7".
    return std::string(GetStageName(stage)) + "." + std::to_string(number);
}

// The passage that makes the player tap one control of the row, lit and pointed at.
void TapInRow(Script& script, const Script::Markers& control, const Script::Markers& row)
{
    // The row stays lit after the tap, so the caller has to clear or change the highlight.
    script.Highlight(row);
    script.SetPointer(control, row, PointerEdge::Left);
    script.BlockerInsertTarget(control, row);
    // Waits until the control's component calls ContinueManualStep. The control must therefore be
    // one that an inserter tags, or the script stays here.
    script.ManualStepCall();
    script.RemovePointer();
    // The cast selects the widget overload.
    script.BlockerInsertTarget(static_cast<kiln::ui::Widget*>(nullptr));
}

// A message with its confirm button in the dialog over the scene, then the player taps a marked control.
void DialogMessageThenTap(Script& script, Stage stage, int message, const Script::Markers& control,
                          PointerEdge edge)
{
    // Belongs between DialogSceneStart and DialogSceneFinish. The pointer and highlight on the
    // control are left in place for the caller to remove.
    script.DialogSceneHighlight(kNoNode);
    script.DialogSceneShowMessage(Message(stage, message), kCenter, MessageType::Left, kWithButton);
    script.DialogSceneWait(nullptr);
    script.DialogSceneHideMessage();
    script.ZDialogSceneHighlight(control);
    script.ZDialogScenePoint(control, edge);
    script.ZDialogSceneWait(control);
}

void Say(Script& script, Stage stage, std::initializer_list<int> messages,
         MessageType type = MessageType::Left)
{
    // Each message replaces the one before it, and the box is hidden once after the last: {2, 3}
    // shows 2, waits, shows 3, waits, hides.
    for (int message : messages)
    {
        script.ShowMessage(Message(stage, message), kCenter, type, kWithButton);
        script.Wait(nullptr, "");
    }
    script.HideMessage();
}
} // namespace

void TutorialScriptFactory::CreateBusinessScript(Scene::Location location,
                                                 const std::unique_ptr<Script>& script) const
{
    // Its controls exist on the business screen, so elsewhere the script stays empty.
    if (location != Scene::Location::BusinessScene || !script)
        return;
    Script& s = *script;
    const Stage stage = Stage::Business;
    // Gives "BusinessBusiness_1", the name GetItemInserter puts on the row with id "Business_1".
    // The two must be changed together.
    const Script::Markers row{"Tutorial", "Item", std::string(GetStageName(stage)) + "Business_1"};
    const Script::Markers back{"Tutorial", "BackButton"};
    const Script::Markers ads{"Tutorial", "ButtonAds"};
    const Script::Markers upgrade{"Item", "BusinessUpgrade"};

    s.BlockTouches(true);
    s.Highlight(kNoNode);
    s.Delay(0.5f, "");
    s.BlockBackActions(true);
    Say(s, stage, {1});

    TapInRow(s, {"Item", "ButtonBuy"}, row);
    s.Highlight(kNoNode);
    Say(s, stage, {2, 3});

    TapInRow(s, {"Item", "ButtonConsume"}, row);
    s.Highlight(kNoNode);
    Say(s, stage, {4});

    TapInRow(s, {"Item", "ButtonManager"}, row);
    s.ClearHighlights();

    s.DialogSceneStart();
    s.Delay(1.0f, "");
    DialogMessageThenTap(s, stage, 5, back, PointerEdge::Left);
    // Empty markers take away the pointer that the passage above left on the back button.
    s.ZDialogScenePoint({}, PointerEdge::Bottom);
    s.DialogSceneClearHighlights();
    s.DialogSceneFinish();

    s.Highlight(kNoNode);
    Say(s, stage, {7});

    s.Highlight(upgrade, row);
    s.SetPointer(upgrade, row, PointerEdge::Right);
    s.BlockerInsertTarget(upgrade, row);
    // The item inserter does not tag the upgrade button, so this waits on the button itself
    // instead of using TapInRow.
    s.WaitBtn(upgrade, row, nullptr, "");
    s.RemovePointer();
    s.BlockerInsertTarget(static_cast<kiln::ui::Widget*>(nullptr));
    s.ClearHighlights();

    s.Delay(0.5f, "");
    s.DialogSceneStart();
    DialogMessageThenTap(s, stage, 8, ads, PointerEdge::Bottom);
    s.DialogDeactivateControl();
    s.BlockerInsertTarget(static_cast<kiln::ui::Widget*>(nullptr));
    s.ZDialogScenePoint({}, PointerEdge::Bottom);

    // Plays in the dialog opened for message 8, which is finished only after this passage.
    DialogMessageThenTap(s, stage, 9, back, PointerEdge::Left);
    s.ZDialogScenePoint({}, PointerEdge::Bottom);
    s.DialogSceneClearHighlights();
    s.DialogSceneFinish();

    s.Highlight(kNoNode);
    Say(s, stage, {10, 11});
    s.ClearHighlights();

    s.SetCloseBtnsEnabled(true);
    s.BlockBackActions(false);
    // Comes after the last message: a player who leaves earlier starts again from the first step.
    s.Call(Finishing(stage), "");
    // The stage is already recorded when this step is reached, so it counts even if the player
    // does not get past it.
    s.SetCloseBtnWait(nullptr);
}

void TutorialScriptFactory::CreateTransportScript(Scene::Location location,
                                                  const std::unique_ptr<Script>& script) const
{
    if (location != Scene::Location::TransportScene || !script || !manager_)
        return;
    Script& s = *script;
    const Stage stage = Stage::TransportSell;
    const Script::Markers sell{"Item", "SellBtn"};
    // Several rows can carry the sell marker; only a visible button is accepted.
    const Script::Predicate visible = [](kiln::Node* node) { return node != nullptr && node->isVisible(); };

    // The index is read while the script is being built, not when it plays. An index of 4 focuses
    // 7, and -1, when no index is found, focuses 2.
    s.ListFocusOn(manager_->FindTransportCatalogueIndex() + 3, false);
    s.BlockTouches(true);
    s.Highlight(kNoNode);
    s.Delay(0.5f, "");
    Say(s, stage, {1});
    s.ClearHighlights();
    // Highlight, pointer and wait take the same markers and predicate so that they settle on the
    // same button; change them together.
    s.HighlightOneFromVector(sell, {}, visible);
    s.SetPointerOneFromVector(sell, {}, visible, PointerEdge::Bottom);
    s.WaitOneFromVector(sell, {}, visible, nullptr, "");
    s.ClearHighlights();
    s.RemovePointer();
    s.BlockTouches(false);
    s.Call(Finishing(stage), "");
}

void TutorialScriptFactory::CreateCollectionScript(Scene::Location location,
                                                   const std::unique_ptr<Script>& script) const
{
    if (!script || !manager_)
        return;
    Script& s = *script;
    const Stage stage = Stage::Collection;
    if (location != Scene::Location::GarageScene)
    {
        // Another screen: one message in the dialog over it; the stage stays unfinished and touches and
        // back actions come back once it is read.
        s.BlockTouches(true);
        s.BlockBackActions(true);
        s.Highlight(kNoNode);
        s.DialogSceneStart();
        s.Delay(2.0f, "");
        s.DialogSceneHighlight(kNoNode);
        s.DialogSceneShowMessage(Message(stage, 1), kCenter, MessageType::Center, kWithButton);
        s.DialogSceneWait(nullptr);
        s.DialogSceneHideMessage();
        s.DialogSceneClearHighlights();
        s.DialogSceneFinish();
        s.ClearHighlights();
        s.BlockBackActions(false);
        s.BlockTouches(false);
        return;
    }
    const int car = manager_->FindFirstGarageCar();
    // No car to show: the script stays empty and the stage unfinished.
    if (car < 0)
        return;
    s.Delay(0.1f, "");
    s.ListFocusOn(car, false);
    // Entries count from 0 and marker names from 1, so car 0 is looked up as "Collection1". The
    // result is the parent for the lookups below, which keeps them inside this row.
    PromiseContainer<kiln::Node>* row = s.FindPromise(
        {"Tutorial", "Item", std::string(GetStageName(stage)) + std::to_string(car + 1)}, nullptr);
    s.BlockTouches(true);
    s.BlockBackActions(true);
    s.Highlight(kNoNode);
    s.Delay(0.5f, "");
    Say(s, stage, {2, 3});

    s.Highlight(*s.FindPromise({"Item", "Highlight"}, row));
    s.Delay(3.0f, "");
    s.Highlight(kNoNode);
    Say(s, stage, {4});

    // These are the two controls GetGarageInserter tags, so a tap on either resumes the script.
    // Light, pointer and target move straight from the first to the second and are cleared once
    // after the loop.
    for (const char* control : {"Right", "Update"})
    {
        PromiseContainer<kiln::Node>* found = s.FindPromise({"Item", control}, row);
        s.Highlight(*found);
        s.SetPointer(*found, PointerEdge::Bottom);
        s.BlockerInsertTarget(*found);
        s.ManualStepCall();
    }
    s.BlockerInsertTarget(static_cast<kiln::ui::Widget*>(nullptr));
    s.RemovePointer();
    s.Highlight(kNoNode);
    Say(s, stage, {5, 6, 7});

    s.BlockBackActions(false);
    s.Call(Finishing(stage), "");
    s.SetCloseBtnWait(nullptr);
    s.BlockTouches(false);
}

std::function<void()> TutorialScriptFactory::Finishing(Stage stage) const
{
    // Captures Progress by shared pointer and not the factory, so the step stays valid if the
    // script outlives the factory.
    return [progress = progress_, stage] { progress->SetFinishState(stage); };
}

TutorialScriptFactory::Inserter TutorialScriptFactory::GetItemInserter() const
{
    // Holds the stack weakly, so a list that keeps the inserter does not keep the stack alive. The
    // location is checked for each row: rows made on other screens, or after the stack is gone,
    // stay untagged.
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
        // The id is used as it is, without the stage name in front, so a row must come with
        // "Collection1" for the collection script to find it as the first car.
        TagRow(row, {"Tutorial", "Item", id}, {{"Item", "Update"}, {"Item", "Right"}});
    };
}

} // namespace Velmora::TriggerTutorial
