/*
 * Checks the components that lead the player through item lists: pointers in the cells, the
 * buttons of the item dialog, and lists that freeze while a stage runs. Tests build cells and
 * dialogs, tap their widgets and read the outcome from the node tree, the log and the running
 * script. Cells and dialogs get their components from the context's item inserter, unless a test
 * hands in its own to watch the callback. The two sides meet at the dialog's confirm, which lets
 * the waiting script of the screen beneath continue.
 */
#include "engine/2d/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/Kiln/List.h"
#include "game/TutorialV3/ItemTutorialComponents.h"
#include "game/TutorialV3/ListComponents.h"
#include "game/TutorialV3/ScriptManagerComponent.h"
#include "game/TutorialV3/StageSteps.h"
#include "tests/game/TutorialV3/StageScriptTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmora::TutorialV3
{
namespace
{

using Testing::StageDriveTest;

class ItemComponentsTest : public StageDriveTest
{
protected:
    // An item dialog as the items screen opens one, above the screen and its tutorial layer: a cancel
    // button with its label and an accept button, with the given component or else through the item
    // inserter.
    kiln::Node* AddDialog(const std::string& item, kiln::Component* component = nullptr)
    {
        kiln::Node* dialog = kiln::Node::create();
        dialog->addChild(kiln::Node::create());
        cancel = AddButton(dialog, 20.0f, 100.0f, {"Tutorial", "CancelButton"});
        kiln::ui::Text* label = kiln::ui::Text::create("Cancel", "", 20.0f);
        // The name matters: the label is looked up by it below the cancel button.
        label->setName("Label");
        cancel->addChild(label);
        accept = AddButton(dialog, 200.0f, 100.0f, {"Tutorial", "AcceptButton"});
        // Both buttons are already in place when the component arrives, and the dialog joins the
        // tree last, so the component can find them whether it looks on being added or on entering
        // the scene.
        if (component != nullptr)
            dialog->addComponent(component);
        else
            context->GetScriptManager()->GetItemInserter()(dialog, item);
        root->addChild(dialog, 1000);
        return dialog;
    }

    // Both point into the dialog added last and are owned by the node tree, so they are valid only
    // as long as that dialog is.
    kiln::ui::Widget* cancel = nullptr;
    kiln::ui::Widget* accept = nullptr;
};

TEST_F(ItemComponentsTest, TheInserterGivesEachCellTheComponentsOfItsStage)
{
    // `marked` covers both the pointer component and the item mark, which come together.
    // Education1 has everything, Marital1 only the dialog component that each cell gets.
    struct Case
    {
        const char* item;
        bool marked;
        bool speedup;
    };
    for (const Case& c : {Case{"Accommodation1", true, false}, Case{"Education1", true, true},
                          Case{"Happiness1", true, false}, Case{"Marital1", false, false}})
    {
        SCOPED_TRACE(c.item);
        // AddCell returns the button. Its parent is the cell's body and the parent of that is the
        // cell, where the components sit.
        kiln::Node* cell = AddCell(NewPage(), c.item, 300.0f)->getParent()->getParent();
        EXPECT_EQ(QethGames::Kiln::GetComponent<ItemTutorialComponent>(cell) != nullptr, c.marked);
        EXPECT_EQ(QethGames::Kiln::GetComponent<ItemSpeedupDialogTutorialComponent>(cell) != nullptr,
                  c.speedup);
        EXPECT_NE(QethGames::Kiln::GetComponent<ItemDialogTutorialComponent>(cell), nullptr) << "every cell";
        EXPECT_EQ(Kiln::FindMarkedNode(cell, {"Tutorial", "Item"}) == cell, c.marked);
    }
}

TEST_F(ItemComponentsTest, ACellPointsOnlyWhileTheTutorialIsActiveAndListensOnlyWhileItsStageRuns)
{
    // Accommodation runs; the food cell shows a pointer but its button keeps its own touches.
    StartAt(Stage::Accommodation);
    At(Scene::Location::AccommodationScene);
    kiln::ui::Widget* home = AddCell(NewPage(), "Accommodation1", 300.0f);
    kiln::ui::Widget* food = AddCell(page, "Food1", 500.0f);
    auto* homePointer = dynamic_cast<Pointer*>(
        QethGames::Kiln::GetComponent<ItemTutorialComponent>(home->getParent()->getParent())->GetPointer());
    ASSERT_NE(homePointer, nullptr);
    EXPECT_EQ(homePointer->getParent(), home->getParent());
    EXPECT_NE(QethGames::Kiln::FindNode(food->getParent(), "Pointer"), nullptr);
    int foodTaps = 0;
    food->addClickEventListener([&foodTaps](kiln::Ref*) { ++foodTaps; });
    // Food is not the running stage, so the tap has to reach the button's own listener exactly
    // once in spite of the pointer beside it.
    TapWidget(food);
    EXPECT_EQ(foodTaps, 1);

    context->FinishAllStages();
    // A new cell is needed because the check is about what a cell gets when it is built after the
    // end.
    kiln::ui::Widget* later = AddCell(NewPage(), "Accommodation1", 300.0f);
    EXPECT_EQ(QethGames::Kiln::FindNode(later->getParent(), "Pointer"), nullptr)
        << "a finished tutorial adds none";
}

TEST_F(ItemComponentsTest, TheRunningStagesDialogTakesTheConfirmOnceAndKeepsTheCancelOff)
{
    StartAt(Stage::Food);
    At(Scene::Location::FoodScene);
    std::vector<kiln::Node*> confirmed;
    // The component is handed in directly so that its callback can record which node was
    // confirmed; the inserter would supply a callback of its own.
    kiln::Node* dialog =
        AddDialog("Food1", ItemDialogTutorialComponent::Create(
                               context->GetProgress(),
                               [&confirmed](kiln::Node* node) { confirmed.push_back(node); }, Stage::Food));
    EXPECT_FALSE(cancel->isEnabled());
    auto* label = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(cancel, "Label"));
    ASSERT_NE(label, nullptr);
    // The text widget only forwards to an inner label, and the outline's size and colour can be
    // read there.
    const auto* renderer = dynamic_cast<const kiln::Label*>(label->getVirtualRenderer());
    ASSERT_NE(renderer, nullptr);
    EXPECT_FLOAT_EQ(renderer->getOutlineSize(), 1.0f) << "a grey outline on the cancel's label";
    // The effect colour is kept as fractions, so a channel of 100 reads as about 0.392.
    EXPECT_NEAR(renderer->getEffectColor().r, 100.0f / 255.0f, 1e-3);
    auto* pointer = dynamic_cast<Pointer*>(QethGames::Kiln::FindNode(dialog, "Pointer"));
    ASSERT_NE(pointer, nullptr);
    EXPECT_TRUE(pointer->IsShown()) << "the accept button is pointed at";
    TapWidget(accept);
    // The second tap must have no effect: one entry in `confirmed`, and the pointer is gone after
    // the first.
    TapWidget(accept);
    EXPECT_EQ(confirmed, std::vector<kiln::Node*>{dialog});
    EXPECT_EQ(QethGames::Kiln::FindNode(dialog, "Pointer"), nullptr);
}

TEST_F(ItemComponentsTest, TheDialogsConfirmLetsTheScreensWaitingManualStepGoOn)
{
    StartAt(Stage::Food);
    At(Scene::Location::FoodScene);
    ASSERT_EQ(layer->getName(), "TutorialLayer");
    ScriptManagerComponent* component = ScriptManagerComponent::Create(context->GetScriptManager());
    ASSERT_NE(component, nullptr);
    layer->addComponent(component);
    kiln::ui::Widget* activate = AddCell(NewPage(), "Food1", 300.0f);
    component->RestartScript();
    ASSERT_NE(component->GetScript(), nullptr);
    // The script does not point at anything until the stage's delay has passed; the blocker then
    // takes the cell's button as its target.
    component->update(kStageDelay);
    ASSERT_EQ(layer->GetBlocker()->GetTarget(), activate);
    TapWidget(activate);
    component->update(0.0f);
    // The tap opened the way to the dialog, which lies outside this script, so the script waits
    // for a call from elsewhere and not for a touch or a timer.
    ASSERT_TRUE(component->GetScript()->IsWaitingManually());

    // The dialog's own component knows nothing of the screen's script: it finds it by the layer's name.
    AddDialog("Food1");
    TapWidget(accept);
    // The tap on accept releases the wait, and the update that follows moves the script on without
    // any time passing.
    component->update(0.0f);
    EXPECT_FALSE(component->GetScript()->IsWaitingManually());
    EXPECT_EQ(log.tags, (std::vector<std::string>{"Food.1", "Food.1.1", "Food.1.2"}));
}

TEST_F(StageDriveTest, ListsFreezeWhileAStageRunsAndThawWhenNoneRuns)
{
    kiln::ui::ScrollView* view = kiln::ui::ScrollView::create();
    screen->addChild(view);
    view->addComponent(TutorialScrollViewComponent::Create(context));
    EXPECT_TRUE(view->isTouchEnabled()) << "no stage runs";
    // Starting the first stage must reach a list that already exists, through the progress the
    // component listens to.
    context->UpdateScripts();
    EXPECT_FALSE(view->isTouchEnabled());
    kiln::ui::ScrollView* later = kiln::ui::ScrollView::create();
    later->addComponent(TutorialScrollViewComponent::Create(context));
    screen->addChild(later);
    // No further stage start is reported after this list was built, so its component has to ask
    // for the running stage by itself.
    EXPECT_FALSE(later->isTouchEnabled()) << "a list built while a stage runs starts frozen";
    // A statistic tag goes through the same progress but changes no stage, so it must not thaw the
    // list.
    context->GetProgress()->SendStatisticTag("Story.1");
    EXPECT_FALSE(view->isTouchEnabled());
    context->FinishAllStages();
    EXPECT_TRUE(view->isTouchEnabled());
    EXPECT_TRUE(later->isTouchEnabled());
}

} // namespace
} // namespace Velmora::TutorialV3
