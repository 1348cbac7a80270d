/*
 * Turns a stage into a queue of steps on a new Script, choosing the builder by stage and handing
 * most of them the current location. Building only queues: tags, the stage mark and the finished
 * state reach Progress when their call steps run. The item inserter is the other half, since it
 * puts markers on the cells that StageSteps' TapItem searches for. Progress is shared with the
 * queued steps and the inserter, while the scene context is held weakly.
 */
#include "game/TutorialV3/TutorialScriptFactory.h"

#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/Marker.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Tutorial/ScriptSteps.h"
#include "game/TutorialV3/ItemTutorialComponents.h"
#include "game/TutorialV3/Progress.h"
#include "game/TutorialV3/Script.h"
#include "game/TutorialV3/ScriptManagerComponent.h"
#include "game/TutorialV3/StageSteps.h"

#include <array>
#include <utility>
#include <vector>

namespace Velmora::TutorialV3
{

namespace
{

// One message of the opening story: the text key, how the panel presents it and the statistic tag
// sent after it.
struct StartText
{
    const char* key;
    StartDialogType type;
    const char* tag;
};

// Played from top to bottom by CreateStartScript, so the order of the rows is the order of the
// story.
constexpr std::array<StartText, 9> kStartTexts{{
    {"Start.1", StartDialogType::ShrampCenter, "Story.1"},
    {"Start.2", StartDialogType::CharacterStart, "Story.2"},
    {"Start.3", StartDialogType::Shramp, "Story.3"},
    {"Start.4", StartDialogType::Character, "Story.4"},
    {"Start.5", StartDialogType::Shramp, "Story.5"},
    {"Start.6", StartDialogType::Character, "Story.6"},
    {"Start.7", StartDialogType::Shramp, "Story.7"},
    {"Start.8", StartDialogType::CharacterLeaderBoard, "Story.8"},
    {"Start.9", StartDialogType::Shramp, "Story.9"},
}};

// Takes the result of a Create call directly: a null component is skipped, and the result of
// addComponent is deliberately dropped.
void AddComponent(kiln::Node* node, kiln::Component* component)
{
    if (component != nullptr)
        (void)node->addComponent(component);
}

void AddMarker(kiln::Node* node, std::vector<std::string> names)
{
    AddComponent(node, Kiln::Marker::Create(std::move(names)));
}

// A widget 1.3 times the size of the cell's first child, centred on it, marked as the item's area.
void AddHighlightArea(kiln::Node* cell, const std::string& item)
{
    // The area is sized from the first child, so a cell without children gets none.
    if (cell->getChildrenCount() == 0)
        return;
    kiln::Node* first = cell->getChildren().front();
    kiln::ui::Widget* area = kiln::ui::Widget::create();
    if (area == nullptr)
        return;
    // The area hangs under the first child, not the cell, so it moves with that child and the
    // cell's own list of children stays as it was.
    first->addChild(area);
    area->setAnchorPoint(kiln::Vec2(0.5f, 0.5f));
    const kiln::Size size = first->getContentSize();
    // A child of 100 by 50 gets an area of 130 by 65. With the anchor and the normalized position
    // both at one half, it reaches 15 past the child at the left and right and 7.5 at the top and
    // bottom.
    area->setContentSize(kiln::Size(size.width * 1.3f, size.height * 1.3f));
    area->setPositionNormalized(kiln::Vec2(0.5f, 0.5f));
    AddMarker(area, {"Tutorial", "Highlight", item});
}

// The item dialog's confirm lets the waiting manual step of the screen's tutorial go on.
void ContinueManualStep(kiln::Node* dialog)
{
    // The tutorial component is searched from the root of the tree the dialog is in; when none is
    // found, the confirm has no effect here.
    kiln::Node* root = dialog != nullptr ? QethGames::Kiln::GetRoot(dialog) : nullptr;
    if (ScriptManagerComponent* component = ScriptManagerComponent::Find(root, "TutorialLayer"))
        component->CallManualStep();
}
} // namespace

TutorialScriptFactory::TutorialScriptFactory(std::weak_ptr<SceneContext> scenes,
                                             std::shared_ptr<Progress> progress)
    : scenes_(std::move(scenes)), progress_(std::move(progress))
{
}

std::unique_ptr<Script> TutorialScriptFactory::Create(Stage stage, kiln::Node* layer) const
{
    // Weak: the scene context owns the screens that own the tutorial. Without it there is no screen and
    // no dialog to guide; with it, no dialog may be open.
    const std::shared_ptr<SceneContext> scenes = scenes_.lock();
    // Falls back to the location of value 0 both when the scene context is gone and when the stack
    // reports no location.
    const Scene::Location location =
        scenes ? scenes->stack->GetLocation(0).value_or(static_cast<Scene::Location>(0))
               : static_cast<Scene::Location>(0);
    const Scene::DialogComponent* dialog = scenes ? scenes->presenter->GetTop() : nullptr;
    auto script = std::make_unique<Script>(ToString(stage), layer);
    // A value outside the enumeration matches no case and yields a script with an empty name and
    // no steps added here.
    switch (stage)
    {
    case Stage::Start:
        CreateStartScript(*script);
        break;
    case Stage::Accommodation:
        CreateAccommodationScript(location, *script);
        break;
    case Stage::Clothes:
        CreateClothesScript(location, *script);
        break;
    case Stage::Food:
        CreateFoodScript(location, *script);
        break;
    case Stage::Education:
        CreateEducationScript(location, *script);
        break;
    case Stage::Happy:
        CreateHappyScript(location, *script);
        break;
    case Stage::Job1Get:
        CreateJobScript(location, *script);
        break;
    case Stage::Job2Get:
        CreateJob2Script(location, *script);
        break;
    case Stage::Slots:
        CreateMinigame1Script(location, *script);
        break;
    case Stage::DailyBonus:
        // The one builder that is given the open dialog instead of the location; the dialog may be
        // null.
        CreateDailyBonusScript(dialog, *script);
        break;
    case Stage::Shop:
        CreateShopScript(location, *script);
        break;
    case Stage::Rurirode:
        CreateRurirodeScript(location, *script);
        break;
    case Stage::Collection:
        CreateCollectionScript(location, *script);
        break;
    case Stage::Ending:
        CreateEndingScript(location, *script);
        break;
    }
    return script;
}

std::unique_ptr<Script> TutorialScriptFactory::CreateDefaultScript(kiln::Node* layer)
{
    // Uses neither scenes nor progress, which is why it can be static.
    auto script = std::make_unique<Script>("Default", layer);
    script->HideStartPanelMessage();
    script->HideMessage();
    script->BlockBackActions(false);
    return script;
}

std::unique_ptr<Script> TutorialScriptFactory::CreateFinishScript(kiln::Node* layer)
{
    return Tutorial::MakeFinishScript<Script>(layer);
}

void TutorialScriptFactory::SendTag(Script& script, std::string tag) const
{
    // The step keeps its own reference to the progress, so it can still run after the factory is
    // gone.
    script.Call([progress = progress_, tag = std::move(tag)] { progress->SendStatisticTag(tag); }, "");
}

void TutorialScriptFactory::FinishStage(Script& script, Stage stage) const
{
    script.Call([progress = progress_, stage] { progress->SetFinishState(stage); }, "");
}

void TutorialScriptFactory::SetMark(Script& script) const
{
    script.Call([progress = progress_] { progress->SetStageMark(true); }, "");
}

bool TutorialScriptFactory::IsMarked() const
{
    // Read at once, while SetMark only queues a step: a mark queued during the building of a
    // script isn't visible here until that step has run.
    return progress_->GetStageMark();
}

void TutorialScriptFactory::CreateStartScript(Script& script) const
{
    // Touches stay blocked through the whole story and are given back by the last step.
    script.BlockTouches(true);
    script.Highlight(nullptr);
    script.ShowStartLayer();
    script.Delay(kStageDelay, "");
    // Each row queues a message, a wait and its tag, so "Story.1" is sent only after the wait on
    // "Start.1" has ended, and "Start.2" shows after that.
    for (const StartText& text : kStartTexts)
    {
        script.ShowStartPanelMessage(text.key, text.type);
        script.Wait(std::function<void()>(), "");
        SendTag(script, text.tag);
    }
    FinishStage(script, Stage::Start);
    script.HideStartLayer();
    script.BlockTouches(false);
}

std::function<void(kiln::Node*, std::string)> TutorialScriptFactory::GetItemInserter() const
{
    // Captures the progress but not the factory, so the inserter may outlive the factory that made
    // it.
    return [progress = progress_](kiln::Node* cell, std::string id)
    {
        if (cell == nullptr)
            return;
        const std::optional<Stage> stage = FindItemStage(id);
        if (stage)
        {
            // The markers carry the stage's item name rather than the identifier passed in, so a
            // lookup by that name finds the cell and its area.
            const std::string item(GetStageItem(*stage));
            AddMarker(cell, {"Tutorial", "Item", item});
            AddHighlightArea(cell, item);
            AddComponent(cell, ItemTutorialComponent::Create(progress, *stage));
            // Cells of the Education stage get the speedup dialog component on top of the item
            // component, with a callback that does nothing.
            if (*stage == Stage::Education)
                AddComponent(cell, ItemSpeedupDialogTutorialComponent::Create(
                                       progress, [] {}, *stage));
        }
        // Outside the stage check on purpose: a cell whose item belongs to no stage gets this
        // component too, with kNoStage.
        AddComponent(cell, ItemDialogTutorialComponent::Create(progress, ContinueManualStep,
                                                               stage.value_or(kNoStage)));
    };
}

} // namespace Velmora::TutorialV3
