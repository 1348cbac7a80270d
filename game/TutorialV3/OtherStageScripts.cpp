// The scripts of the stages taught off the items screens: the slot machine and the money clicker through
// the waiting screen, the daily bonus inside its dialog, the store and the ending. The mini-game stages
// use the progress's stage mark to tell the waiting screen before the game from the one after it.

#include "game/Scene/Location.h"
#include "game/Scene/Presenter.h"
#include "game/TutorialV3/Progress.h"
#include "game/TutorialV3/Script.h"
#include "game/TutorialV3/StageSteps.h"
#include "game/TutorialV3/TutorialScriptFactory.h"

#include <string>
#include <string_view>

namespace Velmora::TutorialV3
{

namespace
{

using Location = Scene::Location;

constexpr std::string_view kDailyBonusDialog = "DailyBonusDialog";
constexpr float kSpinSeconds = 4.0f;

// Message keys are the stage's name plus a numbered suffix, so renaming what ToString returns for
// a stage also changes the keys its texts are found under.
std::string Key(Stage stage, const char* suffix)
{
    return std::string(ToString(stage)) + suffix;
}

// The lead from the main screen to the waiting screen, which both mini-game stages begin with.
ScreenLead ToWaitingScreen(Script& script, Stage stage)
{
    return {Key(stage, ".1"), script.FindMarkedNode({"Tutorial", "Control", "Waiting"}),
            script.FindMarkedNode({"Tutorial", "Highlight", "Waiting"}), PointerEdge::Bottom};
}

// A spin of the slot machine: the pointer on the spin button, the tap, then the reels' time.
void Spin(Script& script, kiln::Node* button)
{
    script.SetPointer(button, PointerEdge::Top);
    script.Wait(AsWidget(button), nullptr, "spinBtn");
}

// Kept apart from Spin so that a step can come between the tap and the pause, as the tag after the
// first spin does. The delay holds the next step back while the reels turn.
void AfterSpin(Script& script)
{
    script.RemovePointer();
    script.Delay(kSpinSeconds, "");
}

} // namespace

// Builds the steps for one screen per call, so the stage spans several scripts: the main screen
// leads to the waiting screen, that one to the slot machine, and the slot machine back to the
// waiting screen. The mark set in the game is what tells the two visits to the waiting screen
// apart.
void TutorialScriptFactory::CreateMinigame1Script(Location location, Script& script) const
{
    script.BlockBackActions(true);
    // Must be tested before the plain waiting screen case below; otherwise a player coming back
    // from the game would be led into it again.
    if (location == Location::WaitingScene && IsMarked())
    {
        script.BlockBackActions(false);
        script.BlockTouches(true);
        // The stage is finished by this last step back, not in the game itself. The lambda holds
        // its own copy of progress_ and does not refer to the factory.
        LeaveByBackButton(script, [progress = progress_] { progress->SetFinishState(Stage::Slots); });
        script.BlockTouches(false);
        return;
    }
    if (location == Location::WaitingScene)
    {
        SendTag(script, "MiniGame.1");
        ScreenLead lead{Key(Stage::Slots, ".2"), script.FindMarkedNode({"Tutorial", "Control", "Slots"}),
                        script.FindMarkedNode({"Tutorial", "Highlight", "Slots"}), PointerEdge::Bottom,
                        MessageType::Left};
        LeadToScreen(script, lead);
        return;
    }
    if (location == Location::MainScene)
    {
        LeadToScreen(script, ToWaitingScreen(script, Stage::Slots));
        return;
    }
    if (location != Location::SlotsScene)
        return;
    SendTag(script, "Slots.1");
    // Set at the start of the game's steps, so the next waiting screen takes the branch that leads
    // out.
    SetMark(script);
    script.Highlight(nullptr);
    script.BlockTouches(true);
    script.Delay(kStageDelay, "");
    script.BlockBackActions(true);
    script.ShowMessage(Key(Stage::Slots, ".3"), MsgPosition::Bottom, MessageType::Center,
                       MessageBtnStyle::Confirm);
    script.Wait(std::function<void()>(), "");
    script.HideMessage();
    kiln::Node* panel = script.FindMarkedNode({"Tutorial", "Panel", "SlotAds"});
    // Searched for inside the panel. The whole panel is highlighted and pointed at, but the tap
    // waited for is the one on this inner widget.
    kiln::Node* winning = script.FindMarkedNode({"Tutorial", "ActivateWining"}, panel);
    script.Highlight(panel);
    script.SetPointer(panel, PointerEdge::Bottom);
    script.Wait(AsWidget(winning), nullptr, "");
    SendTag(script, "Slots.1.winpos");
    script.ClearHighlights();
    script.HideMessage();
    kiln::Node* maxBet = script.FindMarkedNode({"Tutorial", "MaxBet"});
    script.SetPointer(maxBet, PointerEdge::Top);
    script.Wait(AsWidget(maxBet), nullptr, "");
    kiln::Node* spin = script.FindMarkedNode({"Tutorial", "SpinButton"});
    Spin(script, spin);
    SendTag(script, "Slots.1.2");
    AfterSpin(script);
    // After the first spin the player taps this button once, and two more spins follow without it.
    // The three spins together add 3 x 4 = 12 seconds of reel time.
    kiln::Node* consume = script.FindMarkedNode({"Tutorial", "ConsumeButton"});
    script.SetPointer(consume, PointerEdge::Top);
    script.Wait(AsWidget(consume), nullptr, "consumeBtn");
    Spin(script, spin);
    AfterSpin(script);
    Spin(script, spin);
    AfterSpin(script);
    script.Highlight(nullptr);
    script.ShowMessage(Key(Stage::Slots, ".4"), MsgPosition::Center, MessageType::Center,
                       MessageBtnStyle::Confirm);
    script.Wait(std::function<void()>(), "");
    script.HideMessage();
    // Back actions have been blocked since the top of the method and must be released before the
    // player is asked to use the back button. No finishing action is passed here, because the
    // marked waiting screen finishes the stage.
    script.BlockBackActions(false);
    LeaveByBackButton(script);
}

// Runs wholly inside the daily bonus dialog, through the DialogScene calls, and finishes the stage
// there. Without a dialog, or in one with another name, no steps are added beyond the block on
// back actions.
void TutorialScriptFactory::CreateDailyBonusScript(const Scene::DialogComponent* dialog, Script& script) const
{
    script.BlockBackActions(true);
    // The null test has to come first, as the name is read through the pointer.
    if (dialog == nullptr || dialog->GetDialogName() != kDailyBonusDialog)
        return;
    kiln::Node* money = script.DialogSceneFindMarkedNode({"Tutorial", "Item", "DailyMoney"});
    script.DialogSceneStart();
    script.DialogSceneHighlight(nullptr);
    script.DialogSceneShowMessage(Key(Stage::DailyBonus, ".1"), MsgPosition::Center, MessageType::Center,
                                  MessageBtnStyle::Confirm);
    script.DialogSceneWait(nullptr);
    script.DialogSceneHideMessage();
    script.DialogSceneHighlight(money);
    script.DialogSceneShowMessage(Key(Stage::DailyBonus, ".2"), MsgPosition::Top, MessageType::Center,
                                  MessageBtnStyle::Confirm);
    script.DialogSceneWait(nullptr);
    script.DialogSceneHideMessage();
    script.DialogSceneClearHighlights();
    kiln::Node* button = script.DialogSceneFindMarkedNode({"Tutorial", "DailyButton"});
    script.DialogSceneHighlight(button);
    script.DialogWaitItem(button);
    // Back actions stay blocked through both messages and are released only after the wait on the
    // button, so the dialog cannot be left by them before the bonus is taken.
    script.BlockBackActions(false);
    script.DialogSceneClearHighlights();
    FinishStage(script, Stage::DailyBonus);
    script.DialogSceneFinish();
}

void TutorialScriptFactory::CreateShopScript(Location location, Script& script) const
{
    script.BlockBackActions(true);
    // Reaching the store is all this stage asks: it finishes on arrival and gives touches and back
    // actions back.
    if (location == Location::StoreScene)
    {
        SendTag(script, "Shop.1");
        FinishStage(script, Stage::Shop);
        script.BlockTouches(false);
        script.BlockBackActions(false);
        return;
    }
    if (location == Location::MainScene)
    {
        kiln::Node* button = script.FindMarkedNode({"Tutorial", "Control", "Store"});
        // The store button serves both as the control to tap and as the node to highlight.
        LeadToScreen(script, {Key(Stage::Shop, ".1"), button, button, PointerEdge::Bottom});
        return;
    }
    // On other screens the player is sent back, which needs the back actions blocked at the top to
    // be free again.
    script.BlockBackActions(false);
    LeaveByBackButton(script);
}

// Follows the same route as the slot machine stage, from the main screen through the waiting
// screen to the game and back, with the mark separating the two waiting screen visits. It starts
// the other way round, though: back actions are free and touches blocked, so a branch that shows
// nothing has to give the touches back itself.
void TutorialScriptFactory::CreateRurirodeScript(Location location, Script& script) const
{
    script.BlockBackActions(false);
    script.BlockTouches(true);
    // Has to precede the unmarked case, as that one would point the returning player at the game
    // again.
    if (location == Location::WaitingScene && IsMarked())
    {
        script.Highlight(nullptr);
        script.Delay(kStageDelay, "");
        script.ShowMessage(Key(Stage::Rurirode, ".2"), MsgPosition::Center, MessageType::Center,
                           MessageBtnStyle::Confirm);
        script.Wait(std::function<void()>(), "");
        script.HideMessage();
        LeaveByBackButton(script, [progress = progress_] { progress->SetFinishState(Stage::Rurirode); });
        script.HideMessage();
        script.BlockTouches(false);
        return;
    }
    if (location == Location::WaitingScene)
    {
        SendTag(script, "MiniGame.2");
        kiln::ui::Widget* entry = AsWidget(script.FindMarkedNode({"Tutorial", "Control", "Rurirode"}));
        script.SetPointer(entry, PointerEdge::Bottom);
        script.Wait(entry, nullptr, "");
        // With no entry there is nothing to tap, and a screen left blocked would trap the player.
        // When the entry exists, the block stays on during the wait.
        if (entry == nullptr)
            script.BlockTouches(false);
        return;
    }
    if (location == Location::MainScene)
    {
        ScreenLead lead = ToWaitingScreen(script, Stage::Rurirode);
        // Unlike the slot machine's lead, this one clears blockTouches; the block set at the top
        // of the method is already on.
        lead.blockTouches = false;
        LeadToScreen(script, lead);
        return;
    }
    if (location != Location::RurirodeScene)
    {
        // Nothing to show here: the screen stays the player's.
        script.BlockTouches(false);
        return;
    }
    script.BlockBackActions(true);
    if (kiln::ui::Widget* blocker = AsWidget(script.FindMarkedNode({"Tutorial", "TouchBlocker"})))
        blocker->setTouchEnabled(true);
    SendTag(script, "Rurirode.1");
    // Marks the game as visited, which selects the first waiting screen branch on the way back.
    SetMark(script);
    script.Highlight(nullptr);
    script.Delay(kStageDelay, "");
    kiln::Node* clicker = script.FindMarkedNode({"Tutorial", "Highlight", "Bablo"});
    script.Highlight(clicker);
    // Touches are freed before the wait so that the player can tap the clicker itself. The pointer
    // stands at the separate "BabloButton" node, while the wait is on the highlighted widget.
    script.BlockTouches(false);
    script.HideMessage();
    script.SetPointer(script.FindMarkedNode({"Tutorial", "Control", "BabloButton"}), PointerEdge::Bottom);
    script.WaitBtn(AsWidget(clicker), nullptr, "");
    SendTag(script, "Rurirode.2");
    script.BlockBackActions(false);
    // The back button's wait ends through the blocker, which takes touches only while they are blocked.
    script.BlockTouches(true);
    LeaveByBackButton(script);
}

// Shows one closing message on the main screen and finishes the stage after its button is pressed.
// On other screens it only frees the back actions, so the ending waits until the player is on the
// main screen.
void TutorialScriptFactory::CreateEndingScript(Location location, Script& script) const
{
    script.BlockBackActions(false);
    // Touches are blocked only where the message is shown: elsewhere nothing would give them back.
    if (location != Location::MainScene)
        return;
    script.BlockTouches(true);
    script.Highlight(nullptr);
    script.Delay(kStageDelay, "");
    script.ShowMessage(Key(Stage::Ending, ".1"), MsgPosition::Center, MessageType::Center,
                       MessageBtnStyle::Go);
    script.Wait(std::function<void()>(), "");
    script.ClearHighlights();
    script.HideMessage();
    // Touches are given back before the stage is finished, so the block does not outlast the
    // script.
    script.BlockTouches(false);
    SendTag(script, "GO");
    FinishStage(script, Stage::Ending);
}

} // namespace Velmora::TutorialV3
