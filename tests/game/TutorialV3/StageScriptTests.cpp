/*
 * Runs the tutorial's stage scripts against small hand-made screens and checks what the player is
 * shown, which widget is left to tap and when a stage counts as finished. A test picks the stage
 * with StartAt and the screen with At, lays out marked widgets on a new page, and then has Build
 * make the script for that pair. Drive plays the script and returns the taps it made on the way to
 * the widget passed to it. Log, progress and layer carry over from one script to the next, so a
 * stage spanning several screens is followed by building one script per screen.
 */
#include "engine/base/Log.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "tests/game/TutorialV3/StageScriptTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmora::TutorialV3
{
namespace
{

using Location = Scene::Location;
using Strings = std::vector<std::string>;
using Testing::StageDriveTest;

// ---- The items screens ------------------------------------------------------------------------------------

TEST_F(StageDriveTest, ItemStagesPointAtTheItemWaitForItsDialogAndSendThePlayerBack)
{
    // One row is a stage on its item's screen: taps is the exact sequence Drive must report, and
    // tags is the whole log at the end, so an extra or missing entry fails too.
    struct Case
    {
        Stage stage;
        Location location;
        const char* item;
        Strings taps;
        Strings tags;
    };
    // The log mixes statistic tags with "finished ..." entries, so a row also fixes when the stage
    // ends. Education and Job2Get finish while their scripts are being played; the other four rows
    // end with no such entry, so there the stage is still open when the player is sent back. Food
    // and Clothes go straight to "Activate" with no message to confirm first.
    const std::vector<Case> cases = {
        {Stage::Accommodation,
         Location::AccommodationScene,
         "Accommodation1",
         {"confirm", "Activate"},
         {"Accommodation.1", "Accommodation.1.1", "Accommodation.1.2"}},
        {Stage::Job1Get,
         Location::JobScene,
         "Job1.1",
         {"confirm", "confirm", "Activate"},
         {"GetJob.1", "GetJob.1.1", "GetJob.1.2"}},
        {Stage::Food, Location::FoodScene, "Food1", {"Activate"}, {"Food.1", "Food.1.1", "Food.1.2"}},
        {Stage::Clothes,
         Location::ClothesScene,
         "Clothes1",
         {"Activate"},
         {"Clothes.1", "Clothes.1.1", "Clothes.1.2"}},
        {Stage::Education,
         Location::EducationScene,
         "Education1",
         {"Activate", "confirm", "confirm", "SpeedupButton"},
         {"Education.1", "Education.1.1", "Education.1.2", "Education.1.speed", "finished Education"}},
        {Stage::Job2Get,
         Location::JobScene,
         "Job1.2",
         {"confirm", "Activate"},
         {"GetJob.2", "GetJob.2.1", "GetJob.2.2", "finished Job2Get"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(ToString(c.stage));
        StartAt(c.stage);
        At(c.location);
        // The rest of the pass means nothing for a stage that isn't running, hence an ASSERT.
        ASSERT_EQ(context->GetProgress()->GetRunningStage(), c.stage);
        // NewPage runs first, as an argument, and makes the page that the later lines reach
        // through the fixture's page member. The returned widget is needed only for its parent,
        // which is the cell itself.
        kiln::ui::Widget* activate = AddCell(NewPage(), c.item, 300.0f);
        // The speed-up button goes into the same cell as the activate button. Education is the one
        // row whose taps include it.
        if (c.stage == Stage::Education)
            AddButton(activate->getParent(), 20.0f, 10.0f, {"Tutorial", "SpeedupButton"});
        kiln::ui::Widget* back = AddButton(page, 10.0f, 800.0f, {"Tutorial", "BackButton"});
        script = Build(c.stage);
        // The taps stop short of the back button, which the script leaves to the player; the test
        // taps it itself further down.
        EXPECT_EQ(Drive(back), c.taps);
        EXPECT_EQ(log.tags, c.tags);
        EXPECT_EQ(layer->GetBlocker()->GetTarget(), back) << "the player is sent back";
        EXPECT_TRUE(layer->GetPointer()->IsShown());
        // The system's back action is released together with the on-screen back button, so both
        // ways of leaving work.
        EXPECT_FALSE(layer->GetBackActionHandler()->IsBlocking());
        EXPECT_TRUE(back->isEnabled());
        TapWidget(back);
        // No time passes in this update, so it is the tap, not a wait running out, that empties
        // the script.
        script->Update(0.0f);
        EXPECT_TRUE(script->IsEmpty());
    }
}

// Goes through three main screens for each stage: one with the proper button, one with nothing on
// it, and one where a plain node carries the button's markers. The last two must end alike, with
// the touches given back.
TEST_F(StageDriveTest, TheMainScreenLeadsToEachStagesScreenByItsButtonAndFreesTouchesWithoutOne)
{
    // Stages share buttons: Job1 serves Job1Get, Job2Get and Collection, and Waiting serves Slots
    // and Rurirode. The running stage therefore has to be set before the script is built, because
    // the button alone doesn't tell which stage is meant.
    struct Case
    {
        Stage stage;
        Strings markers;
        float rotation;
    };
    // The arrow stands above its button (turned 180 degrees) or below it.
    const std::vector<Case> cases = {
        {Stage::Accommodation, {"Tutorial", "Control", "Accommodation"}, 180.0f},
        {Stage::Job1Get, {"Tutorial", "Control", "Job1"}, 0.0f},
        {Stage::Food, {"Tutorial", "Control", "Food"}, 180.0f},
        {Stage::Clothes, {"Tutorial", "Control", "Clothes"}, 180.0f},
        {Stage::Education, {"Tutorial", "Highlight", "Education"}, 180.0f},
        {Stage::Job2Get, {"Tutorial", "Control", "Job1"}, 0.0f},
        {Stage::Slots, {"Tutorial", "Control", "Waiting"}, 0.0f},
        {Stage::Happy, {"Tutorial", "Control", "Happiness"}, 0.0f},
        {Stage::Shop, {"Tutorial", "Control", "Store"}, 0.0f},
        {Stage::Collection, {"Tutorial", "Control", "Job1"}, 0.0f},
        {Stage::Rurirode, {"Tutorial", "Control", "Waiting"}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(ToString(c.stage));
        StartAt(c.stage);
        At(Location::MainScene);
        kiln::ui::Widget* button = AddButton(NewPage(), 100.0f, 300.0f, c.markers);
        script = Build(c.stage);
        EXPECT_EQ(Drive(button), Strings{"confirm"});
        EXPECT_EQ(layer->GetBlocker()->GetTarget(), button);
        // The blocker stays on with the button as its target, which is how the tap is limited to
        // that one widget.
        EXPECT_TRUE(layer->GetBlocker()->isTouchEnabled());
        EXPECT_EQ(layer->GetHighlighter()->GetNodes(), std::vector<kiln::Node*>{button});
        EXPECT_FLOAT_EQ(layer->GetPointer()->GetArrow()->getRotation(), c.rotation);
        TapWidget(button);
        script->Update(0.0f);
        EXPECT_TRUE(script->IsEmpty());
        // Collection needs the memory because it comes back to the main screen later, and the mark
        // tells its opening there from its ending.
        EXPECT_EQ(context->GetProgress()->GetStageMark(), c.stage == Stage::Collection)
            << "only the collection remembers the tap";

        // The Collection pass has just set the mark. Left set, it would make the next script play
        // the stage's ending, with two confirms instead of the one expected below.
        context->GetProgress()->SetStageMark(false);
        // An empty page: the message still comes, but there is no button for the pointer.
        NewPage();
        script = Build(c.stage);
        EXPECT_EQ(Drive(nullptr), Strings{"confirm"});
        EXPECT_TRUE(script->IsEmpty());
        EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled())
            << "nothing to point at: the screen is the player's";

        // The button's markers on a node that takes no taps: no button either.
        kiln::Node* plain = kiln::Node::create();
        // With a size and the right markers, the node differs from a real button only in its type.
        plain->setContentSize(kiln::Size(80.0f, 50.0f));
        plain->addComponent(Kiln::Marker::Create(c.markers));
        NewPage()->addChild(plain);
        script = Build(c.stage);
        EXPECT_EQ(Drive(nullptr), Strings{"confirm"});
        EXPECT_TRUE(script->IsEmpty());
        EXPECT_EQ(layer->GetBlocker()->GetTarget(), nullptr);
        EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled()) << "a marked node that is no widget is no button";
        // Without a button there is no tap to remember, so the mark stays clear for Collection as
        // well.
        EXPECT_FALSE(context->GetProgress()->GetStageMark());
    }
}

// ---- The mini-games ---------------------------------------------------------------------------------------

TEST_F(StageDriveTest, TheSlotMachineStageGoesThroughTheWaitingScreenTwice)
{
    // The stage needs three scripts: the waiting screen leads to the machine, the machine's screen
    // teaches betting and spinning, and the waiting screen then leads back. The first visit is
    // made with the mark clear, the second with the mark that the machine's script has set.
    StartAt(Stage::Slots);
    At(Location::WaitingScene);
    kiln::ui::Widget* entry =
        AddButton(NewPage(), 100.0f, 400.0f, {"Tutorial", "Control", "Highlight", "Slots"});
    // A back button is present on the first visit too, so ending at the entry shows that the
    // script chose between the two.
    AddButton(page, 10.0f, 800.0f, {"Tutorial", "BackButton"});
    script = Build(Stage::Slots);
    EXPECT_EQ(Drive(entry), Strings{"confirm"});
    EXPECT_EQ(log.tags, Strings{"MiniGame.1"});

    At(Location::SlotsScene);
    AddButton(NewPage(), 100.0f, 200.0f, {"Tutorial", "MaxBet"});
    AddButton(page, 300.0f, 200.0f, {"Tutorial", "SpinButton"});
    kiln::ui::Widget* back = AddButton(page, 10.0f, 800.0f, {"Tutorial", "BackButton"});
    script = Build(Stage::Slots);
    EXPECT_TRUE(context->GetProgress()->GetStageMark()) << "set while the script is built";
    // No panel and no consume button on this machine: their waits are left out.
    EXPECT_EQ(Drive(back),
              (Strings{"confirm", "MaxBet", "SpinButton", "SpinButton", "SpinButton", "confirm"}));
    // "MiniGame.1" is still there from the waiting screen: neither At nor Build clears the log.
    EXPECT_EQ(log.tags, (Strings{"MiniGame.1", "Slots.1", "Slots.1.winpos", "Slots.1.2"}));
    // Playing the machine to the end isn't enough; the stage stays open until the player is back
    // on the waiting screen.
    EXPECT_FALSE(context->GetProgress()->IsStageFinished(Stage::Slots));

    At(Location::WaitingScene);
    // The earlier back button belonged to the machine's page, so the variable has to follow the
    // new page before it is compared with the target.
    back = AddButton(NewPage(), 10.0f, 800.0f, {"Tutorial", "BackButton"});
    script = Build(Stage::Slots);
    EXPECT_EQ(log.tags.back(), "finished Slots") << "finished as soon as the pointer shows";
    EXPECT_EQ(layer->GetBlocker()->GetTarget(), back);
    // Progress has moved on to the next stage during Build alone, with no update and no tap on the
    // back button.
    EXPECT_EQ(context->GetProgress()->GetRunningStage(), Stage::Happy);
}

TEST_F(StageDriveTest, TheMoneyClickerStageLetsThePlayerTouchTheClickerItself)
{
    // Follows the same path as the slot machine stage, waiting screen, game, waiting screen, but
    // with the clicker's own touch in the middle.
    StartAt(Stage::Rurirode);
    At(Location::WaitingScene);
    kiln::ui::Widget* entry = AddButton(NewPage(), 100.0f, 400.0f, {"Tutorial", "Control", "Rurirode"});
    script = Build(Stage::Rurirode);
    // There is no message to confirm here: the script logs its tag and points at the entry
    // straight away.
    EXPECT_EQ(Drive(entry), Strings{});
    EXPECT_EQ(log.tags, Strings{"MiniGame.2"});
    EXPECT_TRUE(layer->GetPointer()->IsShown());

    At(Location::RurirodeScene);
    // One widget carries the markers of both the control and the highlight, so the node to tap and
    // the node lit up are the same.
    kiln::ui::Widget* clicker =
        AddButton(NewPage(), 150.0f, 300.0f, {"Tutorial", "Control", "BabloButton", "Highlight", "Bablo"});
    kiln::ui::Widget* back = AddButton(page, 10.0f, 800.0f, {"Tutorial", "BackButton"});
    script = Build(Stage::Rurirode);
    // The script is stepped by hand instead of with Drive, because the state before the clicker is
    // touched has to be examined.
    script->Update(1.0f);
    EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled()) << "the clicker takes the touch itself";
    EXPECT_EQ(layer->GetHighlighter()->GetNodes(), std::vector<kiln::Node*>{clicker});
    TapWidget(clicker);
    script->Update(0.0f);
    // "Rurirode.2" appears only after the clicker was tapped, and from then on the back button is
    // the target.
    EXPECT_EQ(log.tags, (Strings{"MiniGame.2", "Rurirode.1", "Rurirode.2"}));
    EXPECT_EQ(layer->GetBlocker()->GetTarget(), back);
    EXPECT_TRUE(layer->GetBlocker()->isTouchEnabled()) << "only the back button takes the tap";

    At(Location::WaitingScene);
    back = AddButton(NewPage(), 10.0f, 800.0f, {"Tutorial", "BackButton"});
    script = Build(Stage::Rurirode);
    // Unlike the slot machine's return, this one has a message to confirm before the pointer
    // reaches the back button.
    EXPECT_EQ(Drive(back), Strings{"confirm"});
    EXPECT_EQ(log.tags.back(), "finished Rurirode");
    EXPECT_EQ(context->GetProgress()->GetRunningStage(), Stage::Ending);
}

// ---- The daily bonus, the store and the collection --------------------------------------------------------

TEST_F(StageDriveTest, TheDailyBonusStageRunsOnlyInTheDialogOfItsName)
{
    const kiln::ScopedLogCapture quiet; // the plain dialogs have no opening timelines
    // The two widgets the script has to find in the dialog: money is lit up after the first
    // message, and button is the last thing to tap.
    struct Opened
    {
        kiln::Node* money;
        kiln::ui::Widget* button;
    };
    // Each dialog gets the same size and the same marked widgets, so the name is the one thing
    // that can make the script treat them differently. The component is attached to the dialog
    // before it is shown.
    const auto openDialog = [this](const char* name)
    {
        Scene::LoadablePresentableNode* dialog = Scene::LoadablePresentableNode::create();
        dialog->setContentSize(root->getContentSize());
        kiln::Node* money = AddButton(dialog, 100.0f, 500.0f, {"Tutorial", "Item", "DailyMoney"});
        kiln::ui::Widget* button = AddButton(dialog, 100.0f, 200.0f, {"Tutorial", "DailyButton"});
        Scene::DialogComponent* component = Scene::DialogComponent::Create(sceneContext->presenter, name);
        dialog->addComponent(component);
        component->Show();
        return Opened{money, button};
    };
    StartAt(Stage::DailyBonus);
    At(Location::MainScene);
    ASSERT_EQ(context->GetProgress()->GetRunningStage(), Stage::DailyBonus);
    // Three near misses: other letter case, one letter too many, and the ending cut off. The name
    // must match in full and in case.
    for (const char* name : {"dailybonusdialog", "DailyBonusDialogs", "DailyBonus"})
    {
        SCOPED_TRACE(name);
        openDialog(name);
        script = Build(Stage::DailyBonus);
        EXPECT_TRUE(script->IsEmpty());
        EXPECT_TRUE(layer->GetBackActionHandler()->IsBlocking());
        EXPECT_FALSE(layer->GetDialogLayer()->GetBlocker()->isTouchEnabled());
        // Closes the wrong dialog, so that the next one is opened with no other on screen.
        sceneContext->presenter->ForceCloseAll();
    }

    const Opened bonus = openDialog("DailyBonusDialog");
    script = Build(Stage::DailyBonus);
    // For this stage the messages, the highlight and the target live on the dialog layer's own
    // blocker and highlighter, not on those of the main layer.
    DialogLayer* overlay = layer->GetDialogLayer();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->GetBlocker()->isTouchEnabled());
    // The two messages are confirmed by hand: the first confirm lights up the money, the second
    // moves the target to the daily button.
    for (int message = 0; message < 2; ++message)
    {
        Run(0.5f);
        bool pressed = false;
        for (kiln::ui::Widget* button : FindConfirmButtons(overlay))
        {
            // The search may return more than one confirm button, some of them hidden or disabled.
            // One usable button is tapped per round; tapping a second would run past the check
            // that belongs to this message.
            if (!pressed && button->isVisible() && button->isTouchEnabled())
            {
                TapWidget(button);
                pressed = true;
            }
        }
        ASSERT_TRUE(pressed) << message;
        script->Update(0.0f);
        if (message == 0)
        {
            EXPECT_EQ(overlay->GetHighlighter()->GetNodes(), std::vector<kiln::Node*>{bonus.money});
        }
    }
    EXPECT_EQ(overlay->GetBlocker()->GetTarget(), bonus.button);
    // Reading both messages doesn't finish the stage; the tap on the daily button does.
    EXPECT_FALSE(context->GetProgress()->IsStageFinished(Stage::DailyBonus));
    TapWidget(bonus.button);
    script->Update(0.0f);
    EXPECT_TRUE(context->GetProgress()->IsStageFinished(Stage::DailyBonus));
    EXPECT_FALSE(layer->GetBackActionHandler()->IsBlocking());
    EXPECT_FALSE(overlay->GetBlocker()->isTouchEnabled());
    EXPECT_TRUE(script->IsEmpty());
}

TEST_F(StageDriveTest, TheStoreFinishesTheShopStageAtOnceAndOtherScreensSendThePlayerBack)
{
    StartAt(Stage::Shop);
    At(Location::StoreScene);
    script = Build(Stage::Shop);
    EXPECT_TRUE(script->IsEmpty());
    // Both entries are written by Build alone, the tag before the finish. The script is already
    // empty, so there is nothing to tap or wait for.
    EXPECT_EQ(log.tags, (Strings{"Shop.1", "finished Shop"}));
    EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled());
    EXPECT_FALSE(layer->GetBackActionHandler()->IsBlocking());

    // The first half finished the stage, so it is started afresh for the other screen.
    StartAt(Stage::Shop);
    At(Location::HealthScene);
    kiln::ui::Widget* back = AddButton(NewPage(), 10.0f, 800.0f, {"Tutorial", "BackButton"});
    // Starts from a blocked screen, so that the script has to aim the block at the back button
    // and, on the empty page below, lift it.
    layer->BlockTouches(true);
    script = Build(Stage::Shop);
    EXPECT_EQ(layer->GetBlocker()->GetTarget(), back);
    EXPECT_FALSE(layer->GetBackActionHandler()->IsBlocking());
    NewPage();
    script = Build(Stage::Shop);
    EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled()) << "no back button: touches are given back";
}

TEST_F(StageDriveTest, TheCollectionShowsItsItemOnTheJobScreenAndEndsOnTheMainScreen)
{
    StartAt(Stage::Collection);
    At(Location::JobScene);
    AddCell(NewPage(), "Collection1", 300.0f);
    // AddCell also gives the cell an area marked for highlighting under the item's name. It is
    // looked up here to compare with what the script lights up.
    kiln::Node* area = Kiln::FindMarkedNode(page, {"Tutorial", "Highlight", "Collection1"});
    ASSERT_NE(area, nullptr);
    script = Build(Stage::Collection);
    EXPECT_EQ(log.tags, Strings{"GetJob.3"});
    // Stepped in half seconds to catch the scrolling: after 1.0 s nothing is lit, after 1.5 s the
    // item's area is.
    script->Update(0.5f);
    script->Update(0.5f);
    EXPECT_EQ(layer->GetHighlighter()->GetNodes(), std::vector<kiln::Node*>{}) << "the list scrolls first";
    script->Update(0.5f);
    EXPECT_EQ(layer->GetHighlighter()->GetNodes(), std::vector<kiln::Node*>{area});
    EXPECT_EQ(Drive(nullptr), (Strings{"confirm", "confirm"}));
    EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled()) << "the job screen is left to the player";
    EXPECT_FALSE(context->GetProgress()->IsStageFinished(Stage::Collection));

    // Stands for the tap on the Job1 button that begins this stage on the main screen. With the
    // mark set, the main screen plays the stage's ending.
    context->GetProgress()->SetStageMark(true);
    At(Location::MainScene);
    NewPage();
    script = Build(Stage::Collection);
    EXPECT_EQ(Drive(nullptr), (Strings{"confirm", "confirm"}));
    EXPECT_EQ(log.tags.back(), "finished Collection");
    EXPECT_TRUE(layer->GetBlocker()->isTouchEnabled()) << "the next stage's message follows on the shade";
    EXPECT_EQ(context->GetProgress()->GetRunningStage(), Stage::Rurirode);
}

} // namespace
} // namespace Velmora::TutorialV3
