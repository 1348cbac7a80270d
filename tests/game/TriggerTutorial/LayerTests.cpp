/*
 * Drives the tutorial layer on screens built by its factory: first its highlight, blocker, pointer
 * and messages one by one, then the whole selling tutorial from its message to the finished stage.
 * The factory has to be made first; a test then creates or shows a screen and finds the layer on
 * it by name. Taps are dispatched as touches, and time moves through frame and Run, so effects
 * that need an update are checked after one. The selling tests fill each screen with marked nodes
 * whose visibility decides whether the script finds its control or gives up.
 */
#include "engine/ui/Text.h"
#include "game/TriggerTutorial/Blocker.h"
#include "game/TriggerTutorial/Highlighter.h"
#include "game/TriggerTutorial/MessageLayer.h"
#include "game/TriggerTutorial/PointerAndShadow.h"
#include "game/TriggerTutorial/Progress.h"
#include "game/TriggerTutorial/ScriptManagerComponent.h"
#include "tests/game/TriggerTutorial/TriggerLayerTestSupport.h"
#include "tests/game/TutorialV3/MainTutorialStub.h"

#include <cmath>

namespace Velmora::TriggerTutorial::Testing
{
namespace
{

using MainTutorial = TutorialV3::MainTutorialStub;

// Null when the screen has no such node or the node is not a Layer; tests read null as "no
// tutorial on this screen".
Layer* TutorialLayerOf(kiln::Node* screen)
{
    return dynamic_cast<Layer*>(QethGames::Kiln::FindNode(screen, "TutorialLayer"));
}

TEST_F(TriggerLayerTest, TheFactoryAddsTheLayersOnlyWhileTriggeredStagesRemainAfterTheMainTutorial)
{
    const auto main = std::make_shared<MainTutorial>();
    MakeFactory(main);
    kiln::Node* screen = factory->Create({960.0f, 640.0f});
    EXPECT_EQ(TutorialLayerOf(screen), nullptr);
    EXPECT_TRUE(overlay->getChildren().empty());

    // The factory was given this same stub, so the next Create sees the main tutorial ended
    // without a new factory.
    main->active = false;
    screen = factory->Create({960.0f, 640.0f});
    Layer* layer = TutorialLayerOf(screen);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), LayerFactory::kLayerZ);
    EXPECT_EQ(layer->GetRoot(), screen);
    ASSERT_NE(layer->GetShadow(), nullptr);
    ASSERT_NE(layer->GetBlocker(), nullptr);
    // The layer being there blocks nothing yet; touches are held back only once BlockTouches or a
    // running tutorial asks for it.
    EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled());
    EXPECT_EQ(layer->GetConfirmButtons().size(), 1u);
    ASSERT_NE(QethGames::Kiln::GetComponent<ScriptManagerComponent>(layer), nullptr);
    ASSERT_EQ(overlay->getChildren().size(), 1u);
    kiln::Node* first = overlay->getChildren().front();

    // The overlay is shared by successive screens, so a second Create must replace the node placed
    // there: still one child, but a different one.
    factory->Create({960.0f, 640.0f});
    ASSERT_EQ(overlay->getChildren().size(), 1u);
    EXPECT_NE(overlay->getChildren().front(), first);
    EXPECT_NE(layer->GetDialogLayer(), nullptr);

    for (Stage stage : kAllStages)
        context->GetProgress()->SetFinishState(stage);
    EXPECT_EQ(TutorialLayerOf(factory->Create({960.0f, 640.0f})), nullptr);
}

TEST_F(TriggerLayerTest, AMissingLayoutLeavesTheScreenWithoutATutorialLayer)
{
    // Changed before MakeFactory, so the factory works with a path that leads nowhere. The screen
    // itself must come out all the same.
    layouts.layer = folder / "missing.ksb";
    MakeFactory();
    kiln::Node* screen = factory->Create({960.0f, 640.0f});
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TutorialLayerOf(screen), nullptr);
}

TEST_F(TriggerLayerTest, HighlightsMoveTheCutOutAndLetGoOfNodesThatLeave)
{
    MakeFactory();
    kiln::Node* screen = Show(Scene::Location::MainScene);
    Layer* layer = TutorialLayerOf(screen);
    ASSERT_NE(layer, nullptr);
    kiln::ui::Widget* a = MarkedButton(screen, {"A"}, {100.0f, 100.0f});
    kiln::ui::Widget* b = MarkedButton(screen, {"B"}, {300.0f, 200.0f});

    layer->Highlight(a);
    // Highlighting again replaces the target instead of adding one: only b remains, and the mask
    // moves to its x of 300 and takes the button's width of 80.
    layer->Highlight(b);
    EXPECT_TRUE(layer->IsHighlighted());
    EXPECT_TRUE(layer->GetHighlighter()->isVisible());
    EXPECT_EQ(layer->GetHighlighter()->GetTargets(), std::vector<kiln::Node*>{b});
    EXPECT_NE(QethGames::Kiln::GetComponent<HighlighterComponent>(a), nullptr);
    kiln::Node* mask = layer->GetShadow()->GetMask();
    EXPECT_TRUE(mask->isVisible());
    EXPECT_FLOAT_EQ(mask->getPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(mask->getContentSize().width, 80.0f);

    // b leaves the tree without the layer being told, and the highlighter must drop its pointer by
    // itself. The test does not use b after this.
    b->removeFromParent();
    EXPECT_TRUE(layer->GetHighlighter()->GetTargets().empty());
    layer->Highlight(nullptr);
    EXPECT_FALSE(mask->isVisible());
    EXPECT_FALSE(layer->GetShadow()->GetLight()->isVisible());
    frame();
}

TEST_F(TriggerLayerTest, TheBlockerHandsOnlyGesturesThatBeginOnItsTargetToIt)
{
    MakeFactory();
    kiln::Node* screen = Show(Scene::Location::MainScene);
    Layer* layer = TutorialLayerOf(screen);
    ASSERT_NE(layer, nullptr);
    std::vector<std::string> calls;
    kiln::ui::Widget* target = MarkedButton(screen, {"T"}, {100.0f, 100.0f});
    kiln::ui::Widget* other = MarkedButton(screen, {"O"}, {500.0f, 100.0f});
    target->addClickEventListener([&](kiln::Ref*) { calls.push_back("target click"); });
    other->addClickEventListener([&](kiln::Ref*) { calls.push_back("other click"); });
    frame();

    layer->BlockTouches(true);
    TapOn(other);
    EXPECT_TRUE(calls.empty());
    // While touches are blocked, a tap reaches the target registered here. Its own click listener
    // runs before this callback, as the order in `calls` shows.
    layer->BlockerInsertTarget(target, [&] { calls.push_back("tap"); });
    TapOn(target);
    EXPECT_EQ(calls, (std::vector<std::string>{"target click", "tap"}));

    calls.clear();
    // The touch begins in the middle of the 80 by 40 button but ends far outside it, which counts
    // neither as a click nor as the tap the callback waits for.
    kiln::Touch* touch = touchAt(target->convertToWorldSpace({40.0f, 20.0f}));
    dispatch(kiln::EventTouch::EventCode::BEGAN, touch);
    moveTouch(touch, {800.0f, 500.0f});
    dispatch(kiln::EventTouch::EventCode::MOVED, touch);
    dispatch(kiln::EventTouch::EventCode::ENDED, touch);
    EXPECT_TRUE(calls.empty());

    layer->BlockTouches(false);
    TapOn(other);
    EXPECT_EQ(calls, (std::vector<std::string>{"other click"}));

    // True means that the back action was taken. Without the block nothing takes it; with it, the
    // nested handler reports true as well.
    EXPECT_FALSE(services.backActions->HandleBackAction());
    layer->BlockBackActions(true);
    EXPECT_TRUE(services.backActions->HandleBackAction());
    EXPECT_TRUE(services.nestedBackActions->HandleBackAction());
}

TEST_F(TriggerLayerTest, ThePointerStandsAtTheChosenEdgeAndFadesInOnce)
{
    MakeFactory();
    kiln::Node* screen = Show(Scene::Location::MainScene);
    Layer* layer = TutorialLayerOf(screen);
    ASSERT_NE(layer, nullptr);
    kiln::ui::Widget* target = MarkedButton(screen, {"T"}, {100.0f, 100.0f});
    Pointer* pointer = layer->GetPointer();
    ASSERT_NE(pointer->GetArrow(), nullptr);
    EXPECT_FALSE(pointer->GetArrow()->isVisible());

    struct Case
    {
        PointerEdge edge;
        kiln::Vec2 at;
        float rotation;
    };
    // The button covers x 100 to 180 and y 100 to 140. Bottom therefore points at the middle of
    // the lower edge, (140, 100), and Right at (180, 120), each side with its own rotation.
    for (const Case& c :
         {Case{PointerEdge::Bottom, {140.0f, 100.0f}, 0.0f}, Case{PointerEdge::Left, {100.0f, 120.0f}, 90.0f},
          Case{PointerEdge::Top, {140.0f, 140.0f}, 180.0f},
          Case{PointerEdge::Right, {180.0f, 120.0f}, -90.0f}})
    {
        layer->SetPointer(target, c.edge);
        // The arrow's position is relative to its parent, so it is converted to world coordinates
        // before it is compared.
        const kiln::Vec2 world =
            pointer->GetArrow()->getParent()->convertToWorldSpace(pointer->GetArrow()->getPosition());
        EXPECT_NEAR(world.x, c.at.x, 0.01f) << static_cast<int>(c.edge);
        EXPECT_NEAR(world.y, c.at.y, 0.01f) << static_cast<int>(c.edge);
        EXPECT_FLOAT_EQ(pointer->GetArrow()->getRotation(), c.rotation);
    }
    EXPECT_TRUE(pointer->GetArrow()->isVisible());
    Run(0.5f);
    EXPECT_EQ(pointer->GetArrow()->getOpacity(), 255);
    // The last case left the pointer on the right edge. After the move and one update it stands at
    // 400 + 80 = 480, so it follows its target without another SetPointer.
    target->setPosition({400.0f, 300.0f});
    frame();
    EXPECT_NEAR(pointer->GetArrow()->getParent()->convertToWorldSpace(pointer->GetArrow()->getPosition()).x,
                480.0f, 0.01f);

    layer->RemovePointer();
    Run(0.5f);
    EXPECT_FALSE(pointer->GetArrow()->isVisible());
    EXPECT_EQ(pointer->GetTarget(), nullptr);
    layer->RemovePointer();
    EXPECT_FALSE(pointer->IsShown());
}

TEST_F(TriggerLayerTest, ThePointerStandsOnTheOtherSideWhereTheAskedOneLeavesTheScreen)
{
    MakeFactory();
    kiln::Node* screen = Show(Scene::Location::MainScene);
    Layer* layer = TutorialLayerOf(screen);
    ASSERT_NE(layer, nullptr);
    kiln::Node* arrow = layer->GetPointer()->GetArrow();
    ASSERT_NE(arrow, nullptr);
    kiln::Node* root = QethGames::Kiln::GetRoot(screen);
    const kiln::Size size = root->getContentSize();
    ASSERT_GT(size.height, 100.0f);
    // Turns a point of the root into the screen's own space, so that buttons can be placed against
    // the borders of the root.
    const auto at = [&](float x, float y) {
        return screen->convertToNodeSpace(root->convertToWorldSpace({x, y}));
    };

    // A back button in the top left corner, asked for from its left as the business tutorial asks.
    kiln::ui::Widget* back = MarkedButton(screen, {"Back"}, at(0.0f, size.height - 40.0f));
    // The button is 40 high and starts 40 below the top at x 0, so it fills the corner and leaves
    // no room on its left. The arrow turns to -90, the rotation that belongs to the right edge.
    layer->SetPointer(back, PointerEdge::Left);
    EXPECT_FLOAT_EQ(arrow->getRotation(), -90.0f) << "from its right";
    // An update places the arrow again, so the switch to the other side has to hold there too and
    // not only in SetPointer.
    frame();
    const kiln::Vec2 tip =
        root->convertToNodeSpace(arrow->getParent()->convertToWorldSpace(arrow->getPosition()));
    EXPECT_NEAR(tip.x, QethGames::Kiln::GetBoundsIn(back, root).getMaxX(), 0.01f)
        << "on its right edge, also after an update";

    layer->SetPointer(MarkedButton(screen, {"Middle"}, at(size.width / 2.0f, size.height / 2.0f)),
                      PointerEdge::Left);
    EXPECT_FLOAT_EQ(arrow->getRotation(), 90.0f) << "room on the asked side";
}

TEST_F(TriggerLayerTest, EveryMessageBuildsOneFreshPanel)
{
    MakeFactory();
    kiln::Node* screen = Show(Scene::Location::MainScene);
    Layer* layer = TutorialLayerOf(screen);
    ASSERT_NE(layer, nullptr);
    MessageLayer* messages = layer->GetMessageLayer();
    ASSERT_NE(messages, nullptr);
    kiln::Node* center = QethGames::Kiln::FindNode(messages, "NodeCenter");

    layer->ShowMessage("Business.1", MsgPosition::Center, MessageType::Left, MessageBtnStyle::WithButton);
    kiln::Node* first = messages->GetPanel();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(messages->IsShown());
    EXPECT_NEAR(first->getAnchorPoint().x, 0.25f, 1e-4f);
    // The new message replaces the panel of the one before, so `first` is not used after this and
    // the panel is fetched again.
    layer->ShowMessage("Business.2", MsgPosition::Center, MessageType::Shramp, MessageBtnStyle::NoButton);
    ASSERT_EQ(center->getChildren().size(), 1u);
    auto* panel = QethGames::Kiln::GetComponent<DialogPanelComponent>(messages->GetPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetConfirmButton()->isVisible());
    EXPECT_FALSE(panel->GetPressHint()->isVisible());
    ASSERT_NE(panel->GetText(), nullptr);
    EXPECT_EQ(panel->GetText()->getString(), "");

    int confirmed = 0;
    // Having a confirm action is what makes the button take touches, and setting null turns them
    // off again. Nothing taps it here, so `confirmed` stays 0.
    layer->SetConfirmAction([&] { ++confirmed; });
    EXPECT_TRUE(layer->GetConfirmButtons().front()->isTouchEnabled());
    layer->SetConfirmAction(nullptr);
    EXPECT_FALSE(layer->GetConfirmButtons().front()->isTouchEnabled());

    // For these cast values no panel is built, and the message shown before is removed as well,
    // which leaves the centre empty.
    layer->ShowMessage("Business.3", static_cast<MsgPosition>(7), static_cast<MessageType>(9),
                       MessageBtnStyle::WithButton);
    EXPECT_EQ(messages->GetPanel(), nullptr);
    EXPECT_TRUE(center->getChildren().empty());
    EXPECT_EQ(confirmed, 0);

    // A message on its way out takes no tap meant for what lies below it, and is gone once it faded.
    layer->ShowMessage("Business.4", MsgPosition::Center, MessageType::Left, MessageBtnStyle::WithButton);
    layer->SetConfirmAction([&] { ++confirmed; });
    kiln::Node* leaving = messages->GetPanel();
    ASSERT_NE(leaving, nullptr);
    auto* confirm = QethGames::Kiln::GetComponent<DialogPanelComponent>(leaving)->GetConfirmButton();
    ASSERT_TRUE(confirm->isTouchEnabled());
    // Touches go off at once, before the fade has run; the panel is expected to be invisible only
    // after the half second below.
    layer->HideMessage();
    EXPECT_FALSE(confirm->isTouchEnabled());
    Run(0.5f);
    EXPECT_FALSE(leaving->isVisible());
    EXPECT_EQ(confirmed, 0);
}

// Sets up a transport screen with sell buttons for the script to find. The flags are read each
// time a screen is filled, so a test has to set them before it shows the screen.
class TransportTutorialTest : public TriggerLayerTest
{
protected:
    void SetUp() override
    {
        TriggerLayerTest::SetUp();
        fixture.game->transport->Add("Transport_a");
        fixture.game->transport->Add("Transport_b");
        fillScreen = [this](kiln::Node* screen)
        {
            // Carries the same markers as the second button and is added before it, so a search
            // that ignored visibility would stop at this one.
            hidden = MarkedButton(screen, {"Item", "SellBtn"}, {100.0f, 400.0f});
            hidden->setVisible(hiddenFirst);
            visible = MarkedButton(screen, {"Item", "SellBtn"}, {100.0f, 200.0f});
            visible->setVisible(secondVisible);
            visible->addClickEventListener([this](kiln::Ref*) { ++sales; });
            if (plainSell)
            {
                // A sell marker a layout put on a node that takes no taps.
                plain = kiln::Node::create();
                plain->setContentSize({80.0f, 40.0f});
                plain->setPosition({100.0f, 300.0f});
                plain->addComponent(Kiln::Marker::Create({"Item", "SellBtn"}));
                screen->addChild(plain);
            }
        };
        MakeFactory();
    }

    // The screen with the tutorial running on it, its first message read.
    Layer* ReadTheMessage()
    {
        Layer* layer = TutorialLayerOf(Show(Scene::Location::TransportScene));
        // An EXPECT with an explicit return, because the ASSERT macros of gtest only work in
        // functions that return void.
        EXPECT_NE(layer, nullptr);
        if (layer == nullptr)
            return nullptr;
        EXPECT_TRUE(context->IsStageRunning(Stage::TransportSell));
        EXPECT_TRUE(layer->GetBlocker()->isTouchEnabled());
        // Gives the message time to appear. The tap then confirms it, and the frame after it lets
        // the script move on to the sell button.
        Run(0.6f);
        EXPECT_TRUE(layer->GetMessageLayer()->IsShown());
        TapOn(layer->GetConfirmButtons().front());
        frame();
        return layer;
    }

    // The screen owns the nodes; every fill overwrites the two button pointers, so they refer to
    // the screen filled last.
    kiln::ui::Widget* hidden = nullptr;
    kiln::ui::Widget* visible = nullptr;
    kiln::Node* plain = nullptr;
    bool hiddenFirst = false;
    bool secondVisible = true;
    bool plainSell = false;
    int sales = 0;
};

TEST_F(TransportTutorialTest, TheSellingTutorialWaitsForTheVisibleSellButtonAndFinishesItsStage)
{
    Layer* layer = ReadTheMessage();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->GetMessageLayer()->IsShown());
    EXPECT_EQ(layer->GetHighlighter()->GetTargets(), std::vector<kiln::Node*>{visible});
    EXPECT_EQ(layer->GetPointer()->GetTarget(), visible);
    EXPECT_EQ(layer->GetBlocker()->GetTarget(), visible);

    // A tap where the hidden button lies must not pass for the sale, although that button has the
    // same markers.
    TapOn(hidden);
    frame();
    EXPECT_FALSE(context->IsStageFinished(Stage::TransportSell));
    TapOn(visible);
    EXPECT_EQ(sales, 1);
    frame();
    EXPECT_TRUE(context->IsStageFinished(Stage::TransportSell));
    EXPECT_TRUE(context->IsNoStageRunning());
    EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled());
    EXPECT_EQ(layer->GetPointer()->GetTarget(), nullptr);
    // Finishing a stage changes what the context answers, while this state learns of it only when
    // SaveState is called.
    EXPECT_FALSE(state->IsFinished(Stage::TransportSell));
    context->SaveState();
    EXPECT_TRUE(state->IsFinished(Stage::TransportSell));
}

TEST_F(TransportTutorialTest, WithNoSellButtonToTapTheTutorialGivesTouchesBackAndStaysUnfinished)
{
    // Both sell buttons are hidden now, since hiddenFirst is false unless a test sets it.
    secondVisible = false;
    Layer* layer = ReadTheMessage();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->GetBlocker()->isTouchEnabled());
    // Runs just past the limit. Giving up ends the blocking of touches and back actions but does
    // not finish the stage, so the tutorial can start again later.
    Run(Script::kGiveUpSeconds + 0.1f);
    EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled());
    EXPECT_FALSE(layer->AreBackActionsBlocked());
    EXPECT_FALSE(context->IsStageFinished(Stage::TransportSell));
    auto* component = QethGames::Kiln::GetComponent<ScriptManagerComponent>(layer);
    ASSERT_NE(component, nullptr);
    EXPECT_TRUE(component->GetScript()->HasGivenUp());

    // Back on the screen later, the tutorial starts again from its first step.
    Show(Scene::Location::MainScene);
    EXPECT_TRUE(context->IsNoStageRunning());
    // Takes effect with the next screen, whose fill also renews `visible`. ReadTheMessage then
    // expects the message again, which shows that the script starts over.
    secondVisible = true;
    layer = ReadTheMessage();
    ASSERT_NE(layer, nullptr);
    TapOn(visible);
    frame();
    EXPECT_TRUE(context->IsStageFinished(Stage::TransportSell));
}

// The control waited for goes out of sight (its transport, or the car of the collection tutorial, sold
// meanwhile): the player is not left behind a blocker that lets only a hidden control through.
TEST_F(TransportTutorialTest, APointedControlThatIsHiddenMeanwhileGivesTouchesBack)
{
    Layer* layer = ReadTheMessage();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->GetBlocker()->GetTarget(), visible);
    // The limit does not apply while the control is in sight: the same wait that gives touches
    // back further down leaves the blocker on here.
    Run(Script::kGiveUpSeconds + 0.1f);
    EXPECT_TRUE(layer->GetBlocker()->isTouchEnabled()) << "a shown control is waited for";

    visible->setVisible(false);
    Run(Script::kGiveUpSeconds + 0.1f);
    EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled()) << "touches come back";
    EXPECT_FALSE(layer->AreBackActionsBlocked());
    EXPECT_FALSE(context->IsStageFinished(Stage::TransportSell));
}

TEST_F(TransportTutorialTest, ASellMarkerOnANodeThatIsNoWidgetCountsAsNotFound)
{
    // Hides the second button too, so the plain node is the only marked one in sight.
    secondVisible = false;
    plainSell = true;
    Layer* layer = ReadTheMessage();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(plain, nullptr);
    // The only shown candidate is lit and pointed at, but the wait has no control to hand touches to.
    EXPECT_EQ(layer->GetHighlighter()->GetTargets(), std::vector<kiln::Node*>{plain});
    EXPECT_EQ(layer->GetBlocker()->GetTarget(), nullptr);
    // This tap changes nothing: without a widget to hand touches to, the wait runs to its limit as
    // if no button had been found.
    TapOn(plain);
    frame();
    EXPECT_FALSE(context->IsStageFinished(Stage::TransportSell));
    Run(Script::kGiveUpSeconds + 0.1f);
    EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled()) << "touches come back";
    EXPECT_FALSE(context->IsStageFinished(Stage::TransportSell));
    EXPECT_EQ(sales, 0);
}

} // namespace
} // namespace Velmora::TriggerTutorial::Testing
