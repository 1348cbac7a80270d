// The scripts of the stages taught on the items screens: the first home, job, food, clothes and course,
// the second job, the first happiness item and the collection. On the main screen each leads the player
// to its screen; there it points at the item's activate button, waits for the item's dialog to be
// confirmed (a manual step the dialog's component lets go on) and sends the player back. Nodes are looked
// up while a script is built; one that is not there leaves its steps out.

#include "game/Scene/Location.h"
#include "game/TutorialV3/Progress.h"
#include "game/TutorialV3/Script.h"
#include "game/TutorialV3/StageSteps.h"
#include "game/TutorialV3/TutorialScriptFactory.h"

#include <string>

namespace Velmora::TutorialV3
{

namespace
{

using Location = Scene::Location;

// Joins the stage's name and the suffix into a text key, so Key(stage, ".2") is the name followed
// by ".2". Renaming a stage in ToString changes the keys looked up.
std::string Key(Stage stage, const char* suffix)
{
    return std::string(ToString(stage)) + suffix;
}

// What the item screens share before the player is pointed at the item: the shade, touches and back
// actions blocked.
void ShadeTheScreen(Script& script)
{
    // Highlighting null gives the shade with no node lit. Touches are blocked before the delay, so
    // a tap during the pause does not get ahead of the script.
    script.Highlight(nullptr);
    script.BlockTouches(true);
    script.Delay(kStageDelay, "");
    script.BlockBackActions(true);
}

// Waits for the item's dialog to be confirmed (a manual step its component lets go on) with the close
// buttons off, then gives the screen back.
void AwaitTheItemsDialog(Script& script)
{
    // The close buttons go off before the manual step: a dialog closed without confirming would
    // leave the script waiting for a step nobody lets go on.
    script.SetCloseBtnsEnabled(false);
    script.ManualStepCall();
    script.ClearHighlights();
    script.SetCloseBtnsEnabled(true);
    script.BlockBackActions(false);
}

} // namespace

// Does one of three things by location: on the main screen leads to the accommodation screen,
// there teaches the item, and anywhere else only hides the start layer.
void TutorialScriptFactory::CreateAccommodationScript(Location location, Script& script) const
{
    script.HideStartLayer();
    if (location == Location::MainScene)
    {
        LeadToScreen(script,
                     {"Accommodation.1", script.FindMarkedNode({"Tutorial", "Control", "Accommodation"})});
        return;
    }
    if (location != Location::AccommodationScene)
        return;
    SendTag(script, "Accommodation.1");
    script.ListFocusOn(3, false);
    ShadeTheScreen(script);
    script.ShowMessage("Accommodation.2", MsgPosition::Bottom, MessageType::Left, MessageBtnStyle::Confirm);
    // The empty function means that confirming the message does nothing more than let the script
    // go on.
    script.Wait(std::function<void()>(), "");
    script.HideMessage();
    TapItem(script, "Accommodation1");
    SendTag(script, "Accommodation.1.1");
    script.RemovePointer();
    script.HideMessage();
    // Written out instead of calling AwaitTheItemsDialog: back actions return before the close
    // buttons here, and a change to the helper does not reach this stage.
    script.SetCloseBtnsEnabled(false);
    script.ManualStepCall();
    script.ClearHighlights();
    script.BlockBackActions(false);
    script.SetCloseBtnsEnabled(true);
    SendTag(script, "Accommodation.1.2");
    // The script makes no FinishStage call of its own here, nor do the first job, food and clothes
    // scripts; the education, second job, happiness and collection scripts do.
    LeaveByBackButton(script);
}

void TutorialScriptFactory::CreateJobScript(Location location, Script& script) const
{
    script.BlockBackActions(false);
    if (location == Location::MainScene)
    {
        // Two nodes are passed: the one marked Control is the one to tap, the one marked Highlight
        // is what gets lit, with the pointer at its bottom edge.
        LeadToScreen(script, {"Job1Get.1", script.FindMarkedNode({"Tutorial", "Control", "Job1"}),
                              script.FindMarkedNode({"Tutorial", "Highlight", "Job1"}), PointerEdge::Bottom});
        return;
    }
    if (location != Location::JobScene)
        return;
    SendTag(script, "GetJob.1");
    ShadeTheScreen(script);
    script.ShowMessage("Job1Get.2", MsgPosition::Center, MessageType::LeftBubble, MessageBtnStyle::Confirm);
    script.Wait(std::function<void()>(), "");
    // The list is moved between the two messages, after the first is confirmed, so the second is
    // read with the item's place already in view.
    script.ListFocusOn(3, false);
    script.ShowMessage("Job1Get.3", MsgPosition::Center, MessageType::Left, MessageBtnStyle::Confirm);
    script.Wait(std::function<void()>(), "");
    script.HideMessage();
    TapItem(script, "Job1.1");
    SendTag(script, "GetJob.1.1");
    script.RemovePointer();
    script.HideMessage();
    AwaitTheItemsDialog(script);
    SendTag(script, "GetJob.1.2");
    LeaveByBackButton(script);
}

void TutorialScriptFactory::CreateFoodScript(Location location, Script& script) const
{
    script.BlockBackActions(false);
    if (location == Location::MainScene)
    {
        ScreenLead lead{"Food.1", script.FindMarkedNode({"Tutorial", "Control", "Food"})};
        // Set after the braces so that the lead's other fields keep their defaults; food and
        // clothes are the stages that ask for it.
        lead.blockFirst = true;
        LeadToScreen(script, lead);
        return;
    }
    if (location != Location::FoodScene)
        return;
    SendTag(script, "Food.1");
    script.ListFocusOn(3, false);
    ShadeTheScreen(script);
    TapItem(script, "Food1");
    SendTag(script, "Food.1.1");
    script.RemovePointer();
    AwaitTheItemsDialog(script);
    SendTag(script, "Food.1.2");
    LeaveByBackButton(script);
}

// Runs the same course as the food stage with its own markers and tags, so a change to one usually
// belongs in the other.
void TutorialScriptFactory::CreateClothesScript(Location location, Script& script) const
{
    script.BlockBackActions(false);
    if (location == Location::MainScene)
    {
        ScreenLead lead{"Clothes.1", script.FindMarkedNode({"Tutorial", "Control", "Clothes"})};
        lead.blockFirst = true;
        LeadToScreen(script, lead);
        return;
    }
    if (location != Location::ClothesScene)
        return;
    SendTag(script, "Clothes.1");
    script.ListFocusOn(3, false);
    ShadeTheScreen(script);
    TapItem(script, "Clothes1");
    SendTag(script, "Clothes.1.1");
    script.RemovePointer();
    script.HideMessage();
    AwaitTheItemsDialog(script);
    SendTag(script, "Clothes.1.2");
    LeaveByBackButton(script);
}

// Has two waits on the items screen where the other stages have one: first for the course's dialog
// to be confirmed, then, after two messages, for the speed-up button in the course's cell.
void TutorialScriptFactory::CreateEducationScript(Location location, Script& script) const
{
    script.BlockBackActions(false);
    if (location == Location::MainScene)
    {
        // One node serves as both the tap target and the lit one, so it is looked up once, by its
        // Highlight marker.
        kiln::Node* button = script.FindMarkedNode({"Tutorial", "Highlight", "Education"});
        LeadToScreen(script, {"Education.1", button, button});
        return;
    }
    if (location != Location::EducationScene)
        return;
    SendTag(script, "Education.1");
    script.ListFocusOn(3, false);
    ShadeTheScreen(script);
    // Kept because the activate and speed-up buttons are searched inside this cell below; null
    // when the item was not found.
    kiln::Node* cell = TapItem(script, "Education1");
    SendTag(script, "Education.1.1");
    script.RemovePointer();
    // AwaitTheItemsDialog would give the screen back right after the dialog. Here the close
    // buttons and back actions stay off through the messages and the speed-up, until just before
    // the stage is finished.
    script.SetCloseBtnsEnabled(false);
    script.ManualStepCall();
    SendTag(script, "Education.1.2");
    script.Highlight(nullptr);
    script.ShowMessage("Education.2", MsgPosition::Center, MessageType::Center, MessageBtnStyle::Confirm);
    script.Wait(std::function<void()>(), "");
    script.ShowMessage("Education.3", MsgPosition::Center, MessageType::Left, MessageBtnStyle::Confirm);
    script.Wait(std::function<void()>(), "");
    script.HideMessage();
    // The speed-up is waited on while the pointer stays below the activate button.
    script.Highlight(script.FindMarkedNode({"Tutorial", "Highlight", "Education1"}));
    if (cell != nullptr)
        script.SetPointer(script.FindMarkedNode({"Tutorial", "ActivateButton"}, cell), PointerEdge::Bottom);
    // The button is looked up while the script is built, long before this step runs, so it has to
    // be in the cell before the course is started.
    script.Wait(AsWidget(script.FindMarkedNode({"Tutorial", "SpeedupButton"}, cell)), nullptr, "");
    SendTag(script, "Education.1.speed");
    script.RemovePointer();
    script.HideMessage();
    script.BlockBackActions(false);
    script.SetCloseBtnsEnabled(true);
    // Finished before the way back, so the stage already counts as done when the main screen is
    // reached.
    FinishStage(script, Stage::Education);
    LeaveByBackButton(script);
}

void TutorialScriptFactory::CreateJob2Script(Location location, Script& script) const
{
    script.BlockBackActions(false);
    if (location == Location::MainScene)
    {
        // Both jobs are on the same screen, so the way there uses the first job's markers; only
        // the text key is this stage's own.
        LeadToScreen(script,
                     {Key(Stage::Job2Get, ".1"), script.FindMarkedNode({"Tutorial", "Control", "Job1"}),
                      script.FindMarkedNode({"Tutorial", "Highlight", "Job1"}), PointerEdge::Bottom});
        return;
    }
    if (location != Location::JobScene)
        return;
    SendTag(script, "GetJob.2");
    script.ListFocusOn(4, false);
    ShadeTheScreen(script);
    script.ShowMessage(Key(Stage::Job2Get, ".2"), MsgPosition::Center, MessageType::Left,
                       MessageBtnStyle::Confirm);
    script.Wait(std::function<void()>(), "");
    script.HideMessage();
    TapItem(script, "Job1.2");
    SendTag(script, "GetJob.2.1");
    script.RemovePointer();
    script.HideMessage();
    script.SetCloseBtnsEnabled(false);
    // The job's dialog is open now: its requirements are shown for two seconds.
    script.DialogSceneStart();
    script.Delay(0.3f, "");
    // The dialog does not exist while the script is built, so its node is searched inside the
    // call, when the step runs. The lambdas hold a plain pointer to the script, which must
    // therefore outlive its own steps.
    Script* self = &script;
    script.Call(
        [self] {
            self->DialogSceneHighlightNow(self->DialogSceneFindMarkedNode({"Tutorial", "Highlight", "Req"}));
        },
        "");
    // With the 0.3 seconds before the highlight, at least 2.3 seconds pass between the start and
    // the finish of the dialog scene, and the requirements are lit for the last 2.0.
    script.Delay(2.0f, "");
    script.Call([self] { self->DialogSceneClearHighlightsNow(); }, "");
    script.DialogSceneFinish();
    // Waits for the confirmation only after the dialog scene is finished, with the close buttons
    // still off from before it.
    script.ManualStepCall();
    SendTag(script, "GetJob.2.2");
    script.ClearHighlights();
    script.SetCloseBtnsEnabled(true);
    script.BlockBackActions(false);
    FinishStage(script, Stage::Job2Get);
    LeaveByBackButton(script);
}

// The shortest of the item stages: no dialog is waited for, and the tap on the activate button
// itself finishes the stage.
void TutorialScriptFactory::CreateHappyScript(Location location, Script& script) const
{
    script.BlockBackActions(false);
    if (location == Location::MainScene)
    {
        ScreenLead lead{Key(Stage::Happy, ".1"), script.FindMarkedNode({"Tutorial", "Control", "Happiness"}),
                        script.FindMarkedNode({"Tutorial", "Highlight", "Happiness"}), PointerEdge::Bottom};
        lead.highlightFirst = true;
        LeadToScreen(script, lead);
        return;
    }
    if (location != Location::HappinessScene)
        return;
    SendTag(script, "Happiness.1");
    script.BlockTouches(true);
    script.Highlight(nullptr);
    script.Delay(kStageDelay, "");
    kiln::Node* cell = script.FindMarkedNode({"Tutorial", "Item", "Happiness1"});
    // Looked up once and used three times: the button lit, the one pointed at and the one waited
    // on have to be the same.
    kiln::ui::Widget* button = AsWidget(script.FindMarkedNode({"Tutorial", "ActivateButton"}, cell));
    script.Highlight(button);
    script.SetPointer(button, PointerEdge::Right);
    script.Wait(button, nullptr, "");
    SendTag(script, "Happiness.1.2");
    script.RemovePointer();
    FinishStage(script, Stage::Happy);
    LeaveByBackButton(script);
}

// Passes through the main screen twice, told apart by the stage mark. Unmarked, it leads to the
// job screen and the tap sets the mark; the job screen shows messages .2 and .3; back on the main
// screen, now marked, it shows .4 and .5 and finishes the stage.
void TutorialScriptFactory::CreateCollectionScript(Location location, Script& script) const
{
    script.BlockBackActions(false);
    script.BlockTouches(true);
    if (location == Location::JobScene)
    {
        SendTag(script, "GetJob.3");
        script.BlockTouches(true);
        script.BlockBackActions(true);
        script.Delay(kStageDelay, "");
        script.ListFocusOn(8, true);
        script.ShowMessage(Key(Stage::Collection, ".2"), MsgPosition::Top, MessageType::Center,
                           MessageBtnStyle::Confirm);
        script.HighlightByMarker({"Tutorial", "Highlight", "Collection1"});
        script.Wait(std::function<void()>(), "");
        script.ShowMessage(Key(Stage::Collection, ".3"), MsgPosition::Top, MessageType::Center,
                           MessageBtnStyle::Confirm);
        script.Wait(std::function<void()>(), "");
        // Touches and back actions are given back and no way out is pointed at: the player leaves
        // the job screen on their own.
        script.BlockTouches(false);
        script.BlockBackActions(false);
        script.HideMessage();
        script.ClearHighlights();
        return;
    }
    if (location != Location::MainScene)
    {
        // Any other screen has nothing to teach in this stage, so the player is sent back towards
        // the main screen.
        LeaveByBackButton(script);
        return;
    }
    // Read while the script is built, so a mark set by the tap takes effect with the next script,
    // not in this one.
    if (!IsMarked())
    {
        ScreenLead lead{Key(Stage::Collection, ".1"), script.FindMarkedNode({"Tutorial", "Control", "Job1"}),
                        script.FindMarkedNode({"Tutorial", "Highlight", "Job1"}), PointerEdge::Bottom};
        // Touches are already blocked at the top of this method.
        lead.blockTouches = false;
        // The mark is set by the tap and not when the lead is shown, so a main screen rebuilt
        // before the tap leads the player again. The action shares ownership of the progress and
        // does not depend on the factory.
        lead.onTap = [progress = progress_] { progress->SetStageMark(true); };
        LeadToScreen(script, lead);
        return;
    }
    script.Highlight(nullptr);
    script.Delay(kStageDelay, "");
    script.ShowMessage(Key(Stage::Collection, ".4"), MsgPosition::Center, MessageType::Shramp,
                       MessageBtnStyle::Confirm);
    script.Wait(std::function<void()>(), "");
    script.ShowMessage(Key(Stage::Collection, ".5"), MsgPosition::Center, MessageType::Center,
                       MessageBtnStyle::Confirm);
    script.Wait(std::function<void()>(), "");
    // Reached only on the marked visit and after both messages are confirmed; the other branches
    // leave the stage running.
    FinishStage(script, Stage::Collection);
}

} // namespace Velmora::TutorialV3
