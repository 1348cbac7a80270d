/*
 * Checks tutorial steps and the scripts that queue them, from a lone step up to waits on widgets
 * under a real layer. The step tests call Run, Update and IsDone by hand. The script tests issue
 * commands, which act at once while the queue is empty and otherwise line up behind the step that
 * is still waiting. Update and simulated taps then move the queue on. Results are read from the
 * layer's blocker, highlighter, pointer and back handler, and from log, which the callbacks fill.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Marker.h"
#include "game/TutorialV3/Script.h"
#include "game/TutorialV3/Step.h"
#include "tests/game/TutorialV3/TutorialOverlayTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Velmora::TutorialV3
{
namespace
{

using Testing::OverlayTest;

// ---- Steps ------------------------------------------------------------------------------------------------

TEST(TutorialV3Step, CallsAndIntervalsCompleteByTheirTime)
{
    int calls = 0;
    auto call = Step::Call([&calls] { ++calls; }, "label");
    call->Run();
    EXPECT_TRUE(call->IsDone());
    // Asked twice on purpose: the function belongs to Run, and asking for the state must not call
    // it again.
    EXPECT_TRUE(call->IsDone());
    EXPECT_EQ(calls, 1);

    auto half = Step::Interval(0.5f, "");
    half->Run();
    // Two ticks of 0.2 give 0.4, short of 0.5; the third brings 0.6 and ends the interval.
    for (int tick = 0; tick < 2; ++tick)
    {
        EXPECT_FALSE(half->IsDone()) << tick;
        half->Update(0.2f);
    }
    EXPECT_FALSE(half->IsDone());
    half->Update(0.2f);
    EXPECT_TRUE(half->IsDone());

    auto none = Step::Interval(0.0f, "");
    none->Run();
    EXPECT_TRUE(none->IsDone());

    int runs = 0;
    // The length can come from a function, which is called once for the whole run. Here it gives
    // 1.0, reached by 0.6 and 0.4.
    auto timed = Step::Interval(
        [&runs]
        {
            ++runs;
            return 1.0f;
        },
        "");
    timed->Run();
    timed->Update(0.6f);
    EXPECT_FALSE(timed->IsDone());
    timed->Update(0.4f);
    EXPECT_TRUE(timed->IsDone());
    EXPECT_EQ(runs, 1);

    // Comparisons with NaN are false, so a length that is not a number is never reached and the
    // step stays open however much time passes.
    auto never = Step::Interval([] { return std::nanf(""); }, "");
    never->Run();
    never->Update(100.0f);
    EXPECT_FALSE(never->IsDone());
}

TEST(TutorialV3Step, AWaitEndsByItsCompletionWhichOutlivesTheStepHarmlessly)
{
    auto at_once = Step::Wait([](Step::Completion done) { done(); }, "");
    at_once->Run();
    EXPECT_TRUE(at_once->IsDone());

    Step::Completion kept;
    auto wait = Step::Wait([&kept](Step::Completion done) { kept = std::move(done); }, "");
    wait->Run();
    // Time alone does not end a wait, only its completion does, and calling that twice must do no
    // harm.
    for (int tick = 0; tick < 3; ++tick)
        wait->Update(1.0f);
    EXPECT_FALSE(wait->IsDone());
    kept();
    kept();
    EXPECT_TRUE(wait->IsDone());

    auto dropped = Step::Wait([&kept](Step::Completion done) { kept = std::move(done); }, "");
    dropped->Run();
    dropped.reset();
    kept(); // reaches no deleted step
}

// ---- Scripts ----------------------------------------------------------------------------------------------

kiln::ui::Widget* AddButton(kiln::Node* parent, const kiln::Rect& rect)
{
    kiln::ui::Widget* button = kiln::ui::Widget::create();
    // With a zero anchor the position is the button's origin corner, so the button covers exactly
    // rect in its parent's coordinates.
    button->setAnchorPoint(kiln::Vec2::ZERO);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(rect.size);
    button->setPosition(rect.origin);
    button->setTouchEnabled(true);
    parent->addChild(button);
    return button;
}

// The centre in world coordinates, for tap. A 120 by 80 button at (40, 300), in a parent at the
// world origin, gives (100, 340).
kiln::Vec2 Middle(kiln::Node* node)
{
    const kiln::Size size = node->getContentSize();
    return node->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f));
}

class TutorialScriptTest : public OverlayTest
{
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        layer = AddLayer();
        ASSERT_NE(layer, nullptr);
        // The marker searches below find nodes placed under this screen, not under the layer.
        layer->SetScreenNode(screen);
    }

    // Presses the message panel's confirm control, shown by a message with a button.
    void Confirm()
    {
        // The layer can hold several confirm controls, so the first one that is visible and takes
        // touches is pressed. Finding none fails the test, as a silent return would leave a later
        // check to fail for an unclear reason.
        for (kiln::ui::Widget* button : FindConfirmButtons(layer))
            if (button->isVisible() && button->isTouchEnabled())
            {
                tap(Middle(button));
                return;
            }
        ADD_FAILURE() << "no confirm control takes touches";
    }

    Layer* layer = nullptr;
    std::vector<std::string> log;
};

TEST_F(TutorialScriptTest, ImmediateStepsRunWhileTheScriptIsBuiltAndANullLayerIgnoresEverything)
{
    Script script("Default", layer);
    // Set on the layer directly, so that the script's own unblock has something to undo.
    layer->BlockBackActions(true);
    script.HideMessage();
    script.BlockBackActions(false);
    script.Delay(0.0f, "");
    script.Finish();
    EXPECT_TRUE(script.IsEmpty());
    EXPECT_FALSE(layer->GetBackActionHandler()->IsBlocking());

    // A script built without a layer drops even plain calls. One that loses its layer later still
    // runs them, as the orphan test shows.
    Script none("None", nullptr);
    int calls = 0;
    none.Call([&calls] { ++calls; }, "");
    none.Delay(1.0f, "");
    none.Wait(std::function<void()>(), "");
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(none.FindMarkedNode({"Tutorial"}), nullptr);
}

TEST_F(TutorialScriptTest, TheQueueRunsInOrderAndAStepStartedByATickIsNotAdvancedByIt)
{
    Script script("Order", layer);
    script.Call([this] { log.push_back("a"); }, "");
    script.Delay(0.5f, "");
    script.Call([this] { log.push_back("b"); }, "");
    script.Delay(0.5f, "");
    script.Call([this] { log.push_back("c"); }, "");
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    // "a" ran inside its own Call, so the two delays, "b" and "c" are what remains.
    EXPECT_EQ(script.GetStepCount(), 4u);

    script.Update(0.2f);
    script.Update(0.2f);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    script.Update(0.2f); // the first delay ends; the second starts and is not advanced
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    // The 0.1 left over from the first delay is not carried on: if it were, this tick would bring
    // the second delay to 0.5 and log "c" already.
    script.Update(0.4f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    script.Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(script.IsEmpty());

    // Drained, a command acts inside its call.
    script.Call([this] { log.push_back("d"); }, "");
    EXPECT_EQ(log.back(), "d");
}

TEST_F(TutorialScriptTest, AConfirmWaitRunsItsCallbackOnceAndCommandsFromItQueueBehind)
{
    Script script("Confirm", layer);
    script.ShowMessage("Accommodation.1", MsgPosition::Center, MessageType::Center, MessageBtnStyle::Confirm);
    script.Wait(
        [&]
        {
            log.push_back("confirmed");
            // The wait is still at the head of the queue while its callback runs, so this call
            // cannot act at once and lines up behind "next".
            script.Call([this] { log.push_back("from callback"); }, "");
        },
        "");
    script.Call([this] { log.push_back("next"); }, "");
    script.Update(1.0f); // the message's show animation
    Confirm();
    EXPECT_EQ(log, std::vector<std::string>{"confirmed"});
    // A second press before the next tick finds no action.
    for (kiln::ui::Widget* button : FindConfirmButtons(layer))
        if (button->isVisible() && button->isTouchEnabled())
            tap(Middle(button));
    EXPECT_EQ(log, std::vector<std::string>{"confirmed"});
    // A tick of no length is enough to drop the finished wait and run the instant steps behind it.
    script.Update(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"confirmed", "next", "from callback"}));
}

TEST_F(TutorialScriptTest, AWidgetWaitEndsOnATapThroughTheBlocker)
{
    kiln::ui::Widget* button = AddButton(screen, kiln::Rect(40.0f, 300.0f, 120.0f, 80.0f));
    Script script("Tap", layer);
    script.BlockTouches(true);
    script.Wait(
        button, [this] { log.push_back("tapped"); }, "");
    script.BlockTouches(false);
    // A wait on no widget adds no step, so the count below covers just the wait on the button and
    // the queued unblock.
    script.Wait(
        nullptr, [this] { log.push_back("never"); }, "");
    EXPECT_EQ(script.GetStepCount(), 2u);
    EXPECT_EQ(layer->GetBlocker()->GetTarget(), button);
    tap(Middle(button));
    EXPECT_EQ(log, std::vector<std::string>{"tapped"});
    // The tap itself lets go of the target, but the queued unblock has to wait for the next
    // Update.
    EXPECT_EQ(layer->GetBlocker()->GetTarget(), nullptr);
    script.Update(0.0f);
    EXPECT_TRUE(script.IsEmpty());
    EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled());
}

TEST_F(TutorialScriptTest, AButtonWaitUsesTheWidgetsOwnTouchAndLetsGoOfIt)
{
    kiln::ui::Widget* button = AddButton(screen, kiln::Rect(40.0f, 300.0f, 120.0f, 80.0f));
    Script script("Button", layer);
    script.WaitBtn(
        button, [this] { log.push_back("pressed"); }, "");
    script.Call([this] { log.push_back("next"); }, "");
    tap(Middle(button));
    // The wait let go of the widget at the first tap, so this one logs nothing although no Update
    // has run between them.
    tap(Middle(button));
    EXPECT_EQ(log, std::vector<std::string>{"pressed"});
    script.Update(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"pressed", "next"}));
}

// Counts how many manual steps have begun to wait; a step still in the queue sends no notice.
struct ManualLog : IScriptStepHandler
{
    void OnManualStep() override { ++notices; }
    int notices = 0;
};

TEST_F(TutorialScriptTest, AManualStepGoesOnOncePerCall)
{
    Script script("Manual", layer);
    ManualLog handler;
    script.AddHandler(&handler);
    script.ManualStepCall();
    script.ManualStepCall();
    EXPECT_EQ(handler.notices, 1);
    EXPECT_TRUE(script.IsWaitingManually());
    script.CallManualStep();
    // Falls on the step that the call before it has already completed. It is not saved up for the
    // second one, which begins to wait in the Update and sends the second notice.
    script.CallManualStep();
    script.Update(0.0f);
    EXPECT_EQ(script.GetStepCount(), 1u);
    EXPECT_EQ(handler.notices, 2);
    script.CallManualStep();
    script.Update(0.0f);
    EXPECT_TRUE(script.IsEmpty());
    script.CallManualStep(); // nothing waits
}

TEST_F(TutorialScriptTest, MarkedNodesAreFoundWithMarkersInAnyOrderAndTheFirstInPreOrderWins)
{
    kiln::Node* parent = kiln::Node::create();
    parent->addComponent(Kiln::Marker::Create({"Tutorial", "Item", "Food1"}));
    kiln::Node* child = kiln::Node::create();
    child->addComponent(Kiln::Marker::Create({"Item", "Tutorial", "Food1", "Extra"}));
    parent->addChild(child);
    screen->addChild(parent);

    Script script("Find", layer);
    // Both nodes carry these two markers; the parent wins because it is visited before its child.
    EXPECT_EQ(script.FindMarkedNode({"Food1", "Tutorial"}), parent);
    EXPECT_EQ(script.FindMarkedNode({"Extra"}), child);
    // A search given a starting node includes that node itself.
    EXPECT_EQ(script.FindMarkedNode({"Item"}, child), child);
    EXPECT_EQ(script.FindMarkedNode({"Missing"}), nullptr);

    // The child matches all three markers as well, yet only the first match is highlighted.
    script.HighlightByMarker({"Food1", "Item", "Tutorial"});
    EXPECT_EQ(layer->GetHighlighter()->GetNodes(), std::vector<kiln::Node*>{parent});
}

TEST_F(TutorialScriptTest, TheBackButtonWaitHighlightsItsMarkedPartAndPointsAtTheButton)
{
    kiln::ui::Widget* back = AddButton(screen, kiln::Rect(10.0f, 800.0f, 60.0f, 60.0f));
    back->addComponent(Kiln::Marker::Create({"Tutorial", "BackButton"}));
    kiln::Node* part = kiln::Node::create();
    part->setContentSize(kiln::Size(30.0f, 30.0f));
    part->addComponent(Kiln::Marker::Create({"TutorHighlight"}));
    back->addChild(part);

    Script script("Back", layer);
    script.BlockTouches(true);
    // Finds the button by its markers and runs the callback as the wait is set up, not when the
    // button is tapped.
    script.SetCloseBtnWait([this] { log.push_back("shown"); });
    EXPECT_EQ(layer->GetHighlighter()->GetNodes(), std::vector<kiln::Node*>{part});
    EXPECT_TRUE(layer->GetPointer()->IsShown());
    EXPECT_EQ(log, std::vector<std::string>{"shown"});
    tap(Middle(back));
    script.Update(0.0f);
    EXPECT_TRUE(script.IsEmpty());
    EXPECT_FALSE(layer->IsHighlightShown());

    Script without("NoBack", nullptr);
    // With no layer there is no button to find, and the callback does not run: log keeps its
    // single entry.
    without.SetCloseBtnWait([this] { log.push_back("again"); });
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TutorialScriptTest, AWaitWhoseTargetHasGoneGivesTouchesBackAndStays)
{
    kiln::ui::Widget* button = AddButton(screen, kiln::Rect(40.0f, 300.0f, 120.0f, 80.0f));
    Script script("Gone", layer);
    script.BlockTouches(true);
    script.BlockBackActions(true);
    script.Highlight(button);
    script.Wait(button, nullptr, "");
    // Nodes given to queued steps that have gone are skipped.
    script.Highlight(button);
    // The pool still holds a reference to the new button. Without letting that go first,
    // removeFromParent would not delete it and the wait would keep a living target.
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    button->removeFromParent();

    script.Update(1.0f);
    EXPECT_FALSE(script.HasGivenUp());
    EXPECT_TRUE(layer->GetBlocker()->isTouchEnabled());
    // One second without the target is not enough to give up, two are. Giving up hands touches and
    // back actions to the player again but drains nothing: the wait and the Highlight behind it
    // both stay.
    script.Update(1.0f);
    EXPECT_TRUE(script.HasGivenUp());
    EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled());
    EXPECT_FALSE(layer->GetBackActionHandler()->IsBlocking());
    EXPECT_EQ(script.GetStepCount(), 2u);
}

TEST_F(TutorialScriptTest, AWaitOnAControlThatStaysHiddenIsPassedOverAndOneShownInTimeIsKept)
{
    kiln::ui::Widget* consume = AddButton(screen, kiln::Rect(40.0f, 300.0f, 120.0f, 80.0f));
    Script script("Hidden", layer);
    script.BlockTouches(true);
    script.Wait(consume, nullptr, "");
    script.Call([this] { log.push_back("next"); }, "");
    kiln::ScopedLogCapture capture;
    // Hidden for a while, then shown again: the wait stays and ends on the tap.
    consume->setVisible(false);
    script.Update(Script::kGiveUpSeconds * 0.75f);
    consume->setVisible(true);
    // Together the two updates make 1.5 times the limit, but the control was hidden for only 0.75
    // of it, so the wait must survive.
    script.Update(Script::kGiveUpSeconds * 0.75f);
    EXPECT_EQ(layer->GetBlocker()->GetTarget(), consume);
    tap(Middle(consume));
    script.Update(0.0f);
    EXPECT_EQ(log, std::vector<std::string>{"next"});

    // Hidden under a parent that stays hidden: passed over, and the script goes on with touches blocked.
    kiln::Node* panel = kiln::Node::create();
    screen->addChild(panel);
    kiln::ui::Widget* inside = AddButton(panel, kiln::Rect(40.0f, 500.0f, 120.0f, 80.0f));
    // Hiding the panel leaves the button's own visible flag set, so the wait has to look at the
    // parents too.
    panel->setVisible(false);
    script.Wait(inside, nullptr, "");
    script.Call([this] { log.push_back("after"); }, "");
    script.Update(Script::kGiveUpSeconds);
    EXPECT_EQ(log, (std::vector<std::string>{"next", "after"}));
    EXPECT_EQ(layer->GetBlocker()->GetTarget(), nullptr);
    EXPECT_TRUE(layer->GetBlocker()->isTouchEnabled()) << "passed over, not given up";
    EXPECT_FALSE(script.HasGivenUp());
    // Passing over the hidden control writes one line; the wait that was shown in time wrote none.
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(TutorialScriptTest, ADialogWaitWithoutADialogGivesUpAndDialogCallsWithoutOneDoNothing)
{
    Script script("Dialog", layer);
    // With no dialog open, these calls leave nothing in the queue, which is why the wait below is
    // its only step.
    script.DialogSceneStart();
    script.DialogSceneHighlight(nullptr);
    script.DialogSceneShowMessage("DailyBonus.1", MsgPosition::Center, MessageType::Center,
                                  MessageBtnStyle::Confirm);
    EXPECT_EQ(script.DialogSceneFindMarkedNode({"DailyBonusDialog"}), nullptr);
    script.BlockTouches(true);
    script.DialogSceneWait([this] { log.push_back("never"); });
    EXPECT_EQ(script.GetStepCount(), 1u);
    // Unlike the wait on a hidden control, which is passed over with touches still blocked, this
    // one gives up: touches come back, the step stays and its callback does not run.
    script.Update(Script::kGiveUpSeconds);
    EXPECT_TRUE(script.HasGivenUp());
    EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled());
    EXPECT_TRUE(log.empty());
}

TEST_F(TutorialScriptTest, AScriptOutlivedByItsLayerOnlyRunsItsOwnCalls)
{
    Script script("Orphan", layer);
    script.Delay(0.5f, "");
    script.BlockTouches(true);
    script.Call([this] { log.push_back("ran"); }, "");
    script.Wait(std::function<void()>(), "");
    // As with the button above, the pool's reference must go first so that the layer is really
    // deleted and the script can notice it.
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    layer->removeFromParent();
    EXPECT_EQ(script.GetLayer(), nullptr);
    // This one tick ends the delay, goes past the touch block, which has no layer to act on, runs
    // the call and stops at the wait.
    script.Update(1.0f);
    EXPECT_EQ(log, std::vector<std::string>{"ran"});
    // The wait installs nothing without its layer and stays.
    script.Update(1.0f);
    EXPECT_EQ(script.GetStepCount(), 1u);
    // A layer command given after the layer has gone is dropped instead of queued, so the count
    // stays at 1.
    script.HideMessage();
    EXPECT_EQ(script.GetStepCount(), 1u);
}

} // namespace
} // namespace Velmora::TutorialV3
