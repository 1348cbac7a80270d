// The tutorial's overlays on the bundle's layouts: what the layouts give the layers, the shadow's window,
// highlighting, the blocker's one open target, the pointer's sides, the back-action block, the message
// panels, the start panel and the dialog layer's search in the topmost dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Marker.h"
#include "game/Scene/BackAction.h"
#include "game/Scene/Presenter.h"
#include "tests/game/TutorialV3/TutorialOverlayTestSupport.h"

namespace Velmora::TutorialV3
{
namespace
{

using Testing::OverlayTest;

// The counter is held by pointer, so it must outlive the button; the tests keep both in the same
// function. The parent takes the button in through addChild, and the returned pointer is for
// aiming taps and reading state.
kiln::ui::Widget* AddButton(kiln::Node* parent, const kiln::Rect& rect, int* clicks)
{
    kiln::ui::Widget* button = kiln::ui::Widget::create();
    // With the anchor at zero, rect.origin is the button's lower left corner, so a rect in a test
    // reads directly as the area that takes touches.
    button->setAnchorPoint(kiln::Vec2::ZERO);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(rect.size);
    button->setPosition(rect.origin);
    button->setTouchEnabled(true);
    button->addClickEventListener([clicks](kiln::Ref*) { ++*clicks; });
    parent->addChild(button);
    return button;
}

// Gives a point in world space, which is what tap and touchAt are fed. A button at (40, 300) of
// size 120 x 80 has its local middle at (60, 40), which is (100, 340) in its parent's space before
// the step to the world.
kiln::Vec2 Middle(kiln::Node* node)
{
    const kiln::Size size = node->getContentSize();
    return node->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f));
}

// Null stands both for a name that is not found and for a node that is no Text. The tests use the
// result directly, so the name must exist under root and belong to a Text.
kiln::ui::Text* TextOf(kiln::Node* root, std::string_view name)
{
    return dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(root, name));
}

// ---- Layouts --------------------------------------------------------------------------------------------

TEST_F(OverlayTest, TheLayoutsGiveBothLayersEveryChildAndOneDialogLayerBelongsToTheLatestScreen)
{
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getName(), "TutorialLayer");
    EXPECT_EQ(layer->getParent(), screen);
    EXPECT_EQ(layer->getLocalZOrder(), kLayerZOrder);
    EXPECT_EQ(layer->GetScreenNode(), screen);
    // The whole list is compared, so a second registration of the layer would fail here as well as
    // a missing one.
    EXPECT_EQ(scriptManagerNodes, std::vector<std::string>{"TutorialLayer"});
    EXPECT_TRUE(layer->IsComplete());
    // From here to the arrow: a freshly loaded layer neither blocks nor shows anything until it is
    // asked to.
    EXPECT_FALSE(layer->GetBlocker()->isTouchEnabled());
    EXPECT_FALSE(layer->GetHighlighter()->isVisible());
    EXPECT_FALSE(layer->GetStartPanel()->isVisible());
    EXPECT_FALSE(layer->GetPointer()->GetArrow()->isVisible());
    // The layer covers the screen it is loaded for.
    EXPECT_EQ(layer->GetBlocker()->getContentSize(), root->getContentSize());
    // Kept to compare addresses after the second screen has loaded; it is not dereferenced after
    // that.
    DialogLayer* first = layer->GetDialogLayer();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsComplete());

    kiln::Node* second = kiln::Node::create();
    root->addChild(second);
    Layer* secondLayer = AddOverlays(*loader, sceneContext, second, kiln::Vec2(414.0f, 896.0f));
    ASSERT_NE(secondLayer, nullptr);
    // The dialog layer of the second screen has taken the place of the first one instead of
    // joining it. The older layer answers with the new one too, so a pointer got from
    // GetDialogLayer should not be kept across the loading of another screen.
    ASSERT_EQ(sceneContext->tutorialLayer->getChildrenCount(), 1);
    EXPECT_NE(secondLayer->GetDialogLayer(), first);
    EXPECT_EQ(layer->GetDialogLayer(), secondLayer->GetDialogLayer());
}

TEST_F(OverlayTest, TheParentLoaderLacksTheOverlaysVocabularyAndGivesNoLayer)
{
    kiln::ScopedLogCapture log;
    // A failed load must leave nothing half built: the result is null, and neither the screen nor
    // the shared dialog node has gained a child.
    EXPECT_EQ(AddOverlays(*parentLoader, sceneContext, screen, kiln::Vec2(414.0f, 896.0f)), nullptr);
    EXPECT_EQ(screen->getChildrenCount(), 0);
    EXPECT_EQ(sceneContext->tutorialLayer->getChildrenCount(), 0);
    EXPECT_TRUE(log.contains("TUTORIAL: no tutorial layer"));
    // Here the loader is the right one, so the null screen alone is the reason for the refusal.
    EXPECT_EQ(AddOverlays(*loader, sceneContext, nullptr, kiln::Vec2(414.0f, 896.0f)), nullptr);
}

// ---- Shadow and highlight -------------------------------------------------------------------------------

TEST_F(OverlayTest, TheShadowWindowFollowsTheNodeAndAnEmptyNodeDimsEverything)
{
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    Shadow* shadow = layer->GetShadow();
    // The shadow draws in one of two ways: Mask with Light when there is a window to leave open,
    // or Fill alone when everything is dimmed. The checks below always look at both sides of that
    // switch.
    kiln::Node* mask = QethGames::Kiln::FindNode(shadow, "Mask");
    kiln::Node* light = QethGames::Kiln::FindNode(shadow, "Light");
    kiln::Node* fill = QethGames::Kiln::FindNode(shadow, "Fill");
    ASSERT_TRUE(mask != nullptr && light != nullptr && fill != nullptr);
    kiln::Node* target = kiln::Node::create();
    target->setContentSize(kiln::Size(100.0f, 60.0f));
    target->setPosition(40.0f, 300.0f);
    screen->addChild(target);
    kiln::Node* other = kiln::Node::create();
    other->setContentSize(kiln::Size(50.0f, 50.0f));
    other->setPosition(200.0f, 100.0f);
    screen->addChild(other);

    shadow->Set(target);
    EXPECT_TRUE(shadow->IsShown());
    // The target is a direct child of the screen, so its position and size appear unchanged as the
    // window.
    EXPECT_EQ(shadow->GetWindow(), kiln::Rect(40.0f, 300.0f, 100.0f, 60.0f));
    EXPECT_TRUE(mask->isVisible() && light->isVisible());
    EXPECT_FALSE(fill->isVisible());
    EXPECT_EQ(mask->getPosition(), kiln::Vec2(40.0f, 300.0f));
    EXPECT_EQ(light->getContentSize(), kiln::Size(100.0f, 60.0f));
    // The shade around the window lies against its edges.
    kiln::Node* left = QethGames::Kiln::FindNode(mask, "ShadeLeft");
    kiln::Node* top = QethGames::Kiln::FindNode(mask, "ShadeTop");
    ASSERT_TRUE(left != nullptr && top != nullptr);
    // For the window (40, 300, 100, 60) the left shade has to end at x = 40. The top shade has to
    // start at y = 300 + 60 = 360 and be 100 wide, as wide as the window, so that no gap or
    // overlap shows at the edges.
    EXPECT_FLOAT_EQ(QethGames::Kiln::GetBoundsIn(left, screen).getMaxX(), 40.0f);
    EXPECT_FLOAT_EQ(QethGames::Kiln::GetBoundsIn(top, screen).getMinY(), 360.0f);
    EXPECT_FLOAT_EQ(QethGames::Kiln::GetBoundsIn(top, screen).size.width, 100.0f);

    // Set is called again with no Hide in between: an open window moves straight to the new node.
    shadow->Set(other);
    EXPECT_EQ(shadow->GetWindow(), kiln::Rect(200.0f, 100.0f, 50.0f, 50.0f));

    struct Case
    {
        const char* what;
        kiln::Node* node;
    };
    kiln::Node* flat = kiln::Node::create();
    // The height stays at 40 to show that one side of zero length is enough for the node to count
    // as empty.
    flat->setContentSize(kiln::Size(0.0f, 40.0f));
    screen->addChild(flat);
    for (const Case& c : {Case{"null", nullptr}, Case{"zero width", flat}})
    {
        // The null case runs first, while the window around the previous node is still open, so it
        // also proves that Mask and Light are switched off again. Null means "dim everything"
        // here, not "hide", which is why IsShown stays true.
        shadow->Set(c.node);
        EXPECT_TRUE(shadow->IsShown()) << c.what;
        EXPECT_FALSE(mask->isVisible() || light->isVisible()) << c.what;
        EXPECT_TRUE(fill->isVisible()) << c.what;
    }
}

TEST_F(OverlayTest, TheWindowStaysOnAHighlightedNodeThatMovesUntilTheHighlightIsCleared)
{
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    kiln::Node* row = kiln::Node::create();
    row->setContentSize(kiln::Size(100.0f, 60.0f));
    row->setPosition(40.0f, 300.0f);
    screen->addChild(row);
    // The highlight is set once and not renewed after the row moves, so whatever the window does
    // later comes from the layer following the node.
    layer->Highlight(row);
    // A list scrolls the row away under the shade.
    row->setPosition(40.0f, 500.0f);
    // The row went from y = 300 to y = 500 without a word to the layer. After a tenth of a second
    // the window must have the new origin and the same size.
    Run(0.1f);
    EXPECT_EQ(layer->GetShadow()->GetWindow(), kiln::Rect(40.0f, 500.0f, 100.0f, 60.0f));

    layer->ClearHighlights();
    // Long enough for the shade to fade out completely before the row moves again. Other tests
    // here find half a second sufficient.
    Run(1.0f);
    row->setPosition(40.0f, 100.0f);
    Run(0.1f);
    EXPECT_EQ(layer->GetShadow()->GetWindow(), kiln::Rect::ZERO) << "a cleared highlight is not followed";
}

TEST_F(OverlayTest, ClearingHidesTheHighlighterOnlyWhenTheShadowHasFadedAndASecondHideDoesNothing)
{
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    // Nothing shown: nothing happens.
    layer->ClearHighlights();
    EXPECT_FALSE(layer->GetShadow()->IsShown());

    kiln::Node* target = kiln::Node::create();
    target->setContentSize(kiln::Size(80.0f, 80.0f));
    screen->addChild(target);
    layer->Highlight(target);
    EXPECT_TRUE(layer->IsHighlightShown());
    EXPECT_TRUE(layer->GetHighlighter()->isVisible());
    EXPECT_EQ(layer->GetHighlighter()->GetNodes(), std::vector<kiln::Node*>{target});

    // Clearing has two stages. IsHighlightShown turns false at once, while the highlighter stays
    // visible until the shade has faded, so the lit node does not drop into the dark early. Use
    // IsHighlightShown for the logical state and isVisible for what is on the screen.
    layer->ClearHighlights();
    EXPECT_FALSE(layer->IsHighlightShown());
    EXPECT_TRUE(layer->GetHighlighter()->isVisible());
    Run(0.5f);
    EXPECT_FALSE(layer->GetHighlighter()->isVisible());
    EXPECT_EQ(layer->GetShadow()->GetWindow(), kiln::Rect::ZERO);

    int hidden = 0;
    // Hiding a shadow that is already hidden drops the callback instead of running it. A caller
    // that waits for the callback to go on must therefore know that the shadow is shown.
    layer->GetShadow()->Hide([&] { ++hidden; }, true);
    Run(0.5f);
    EXPECT_EQ(hidden, 0);
    EXPECT_FALSE(layer->GetShadow()->isVisible()) << "a hidden shadow is not drawn";

    // Highlighted again while the shade fades: the highlight and its window stay.
    layer->Highlight(target);
    // No time runs between these calls, so the fade begun by clearing is still under way when the
    // node is highlighted again. What that fade does at its end, hiding the highlighter and
    // emptying the window, must not hit the new highlight.
    layer->ClearHighlights();
    layer->Highlight(target);
    Run(0.5f);
    EXPECT_TRUE(layer->GetHighlighter()->isVisible());
    EXPECT_TRUE(layer->GetShadow()->isVisible());
    // The target was given no position, so it lies at the screen's origin and the window starts at
    // (0, 0).
    EXPECT_EQ(layer->GetShadow()->GetWindow(), kiln::Rect(0.0f, 0.0f, 80.0f, 80.0f));
}

TEST_F(OverlayTest, TheHighlighterLetsGoOfANodeThatIsDestroyed)
{
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    kiln::Node* target = kiln::Node::create();
    target->setContentSize(kiln::Size(80.0f, 80.0f));
    screen->addChild(target);
    layer->Highlight(target);
    // The highlighter is not told about the removal. The target pointer must not be used below
    // this line except as gone, which is why the check asks for an empty list and not for the
    // node.
    target->removeFromParent();
    // The frame's end releases the node; drawing the next frame after it is gone is safe.
    frame();
    EXPECT_TRUE(layer->GetHighlighter()->GetNodes().empty());
    frame();
    // The screen holds the highlighter: it is drawn once, not again from inside itself.
    layer->Highlight(screen);
    frame();
    // The screen stays in the list: what is skipped is the highlighter's nested drawing, not the
    // highlighted node.
    EXPECT_EQ(layer->GetHighlighter()->GetNodes(), std::vector<kiln::Node*>{screen});
}

// ---- Blocker --------------------------------------------------------------------------------------------

TEST_F(OverlayTest, TheBlockerPassesTouchesOnlyToItsTargetAndAReleaseOutsideRunsNoTap)
{
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    int targetClicks = 0, otherClicks = 0, taps = 0;
    kiln::ui::Widget* target = AddButton(screen, kiln::Rect(40.0f, 300.0f, 120.0f, 80.0f), &targetClicks);
    kiln::ui::Widget* other = AddButton(screen, kiln::Rect(240.0f, 300.0f, 120.0f, 80.0f), &otherClicks);

    // Blocking is switched on before a target is named, so this first part covers the closed
    // state, in which even the later target gets nothing.
    layer->BlockTouches(true);
    tap(Middle(target));
    tap(Middle(other));
    // Neither counter can go below zero, so a sum of zero means that both are zero.
    EXPECT_EQ(targetClicks + otherClicks, 0) << "with no target every touch is swallowed";

    // A tap on the target does two things: it reaches the button's own click listener and it runs
    // the action given here. Both counters below must therefore go up by one.
    layer->SetBlockerTarget(target, [&] { ++taps; });
    tap(Middle(target));
    tap(Middle(other));
    EXPECT_EQ(targetClicks, 1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(otherClicks, 0);

    // A drag that begins on the target and is let go over the other button, 200 units to the
    // right. It counts neither as a tap for the blocker nor as a click for the target.
    kiln::Touch* touch = touchAt(Middle(target));
    dispatch(kiln::EventTouch::EventCode::BEGAN, touch);
    moveTouch(touch, Middle(other));
    dispatch(kiln::EventTouch::EventCode::MOVED, touch);
    dispatch(kiln::EventTouch::EventCode::ENDED, touch);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(targetClicks, 1);

    layer->BlockTouches(false);
    tap(Middle(other));
    // Exactly one click in the whole test also shows that the drag released over this button did
    // not click it.
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(OverlayTest, AControlTouchActionRunsOnceOnTheFirstRelease)
{
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    int clicks = 0, actions = 0;
    kiln::ui::Widget* button = AddButton(screen, kiln::Rect(40.0f, 300.0f, 120.0f, 80.0f), &clicks);
    // The action is added beside the button's own click listener and is used up by the first
    // release. Two taps give two clicks but one action.
    layer->TouchActionControl(button, [&] { ++actions; });
    // A null control is ignored; if its action ran, the count below would be 2.
    layer->TouchActionControl(nullptr, [&] { ++actions; });
    tap(Middle(button));
    tap(Middle(button));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(clicks, 2);
}

// ---- Pointer --------------------------------------------------------------------------------------------

TEST_F(OverlayTest, ThePointerStandsOnTheAskedSideAndFadesInOnce)
{
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    Pointer* pointer = layer->GetPointer();
    kiln::Node* arrow = pointer->GetArrow();
    kiln::Node* target = kiln::Node::create();
    target->setContentSize(kiln::Size(100.0f, 60.0f));
    target->setPosition(140.0f, 300.0f);
    screen->addChild(target);

    // The expected point is the middle of the asked edge, in the screen's space. The target (140,
    // 300, 100, 60) has its middle at (190, 330), so Left gives (140, 330) and Top gives (190,
    // 360). The value 7 is no edge: the arrow then stands on the middle itself, unrotated.
    struct Case
    {
        PointerEdge edge;
        kiln::Vec2 at;
        float rotation;
    };
    for (const Case& c :
         {Case{PointerEdge::Left, {140.0f, 330.0f}, 90.0f}, Case{PointerEdge::Top, {190.0f, 360.0f}, 180.0f},
          Case{PointerEdge::Right, {240.0f, 330.0f}, -90.0f},
          Case{PointerEdge::Bottom, {190.0f, 300.0f}, 0.0f},
          Case{static_cast<PointerEdge>(7), {190.0f, 330.0f}, 0.0f}})
    {
        layer->SetPointer(target, c.edge);
        // The arrow's position is in its parent's space and the target's in the screen's. Both are
        // brought to the world and the screen's origin is taken off, which gives screen
        // coordinates as long as the screen is not scaled.
        const kiln::Vec2 at = arrow->getParent()->convertToWorldSpace(arrow->getPosition()) -
                              screen->convertToWorldSpace(kiln::Vec2::ZERO);
        EXPECT_NEAR(at.x, c.at.x, 0.01f) << static_cast<int>(c.edge);
        EXPECT_NEAR(at.y, c.at.y, 0.01f) << static_cast<int>(c.edge);
        EXPECT_FLOAT_EQ(arrow->getRotation(), c.rotation) << static_cast<int>(c.edge);
        EXPECT_TRUE(arrow->isVisible());
    }
    // The hand nods towards the tip; moved while shown the arrow fades in no more, so it is fully in view
    // after one fade's time.
    kiln::Node* hand = QethGames::Kiln::FindNode(arrow, "Hand");
    ASSERT_NE(hand, nullptr);
    // Read before any time has run since the pointer was shown, so it is the hand's height before
    // it starts to nod.
    const float rest = hand->getPositionY();
    Run(0.3f);
    EXPECT_GT(hand->getPositionY(), rest + 5.0f);
    EXPECT_EQ(arrow->getOpacity(), 255);
    // No time runs before the next check, so a fade-in started afresh would show as an opacity
    // below 255.
    layer->SetPointer(target, PointerEdge::Top);
    EXPECT_EQ(arrow->getOpacity(), 255);

    layer->RemovePointer();
    Run(0.3f);
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_FALSE(pointer->IsShown());
    // Removing a pointer that is already gone has to be harmless, as callers may clear it more
    // than once.
    layer->RemovePointer();
    EXPECT_FALSE(pointer->IsShown());
}

TEST_F(OverlayTest, ThePointerStandsOnTheOtherSideWhereTheAskedOneLeavesTheScreen)
{
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    kiln::Node* arrow = layer->GetPointer()->GetArrow();
    // The screen is the scene, as large as the window; the targets are placed in its space.
    const kiln::Size size = scene->getContentSize();
    // The top bar's arrow has to fit beneath it, so the cases make sense only on a scene with some
    // height.
    ASSERT_GT(size.height, 200.0f);

    // The rotation tells which side was taken: 0 is Bottom, 180 Top, 90 Left and -90 Right, as in
    // the test before. The bottom row asks for Bottom and expects 180, so the arrow has moved
    // above it. The last case has 300 units beneath it and keeps the asked side with 0.
    struct Case
    {
        const char* what;
        kiln::Rect target;
        PointerEdge edge;
        float rotation;
    };
    // Targets along the screen's edges, pointed at from the side that has no room.
    for (const Case& c :
         {Case{"bottom row", {100.0f, 0.0f, 120.0f, 40.0f}, PointerEdge::Bottom, 180.0f},
          Case{"top bar", {100.0f, size.height - 40.0f, 120.0f, 40.0f}, PointerEdge::Top, 0.0f},
          Case{"left edge", {0.0f, 300.0f, 40.0f, 60.0f}, PointerEdge::Left, -90.0f},
          Case{"right edge", {size.width - 40.0f, 300.0f, 40.0f, 60.0f}, PointerEdge::Right, 90.0f},
          Case{"room on the asked side", {100.0f, 300.0f, 120.0f, 40.0f}, PointerEdge::Bottom, 0.0f}})
    {
        SCOPED_TRACE(c.what);
        kiln::Node* target = kiln::Node::create();
        target->setContentSize(c.target.size);
        // The rects are written in the scene's space, but the target becomes a child of the
        // screen, so its origin goes through the world into the screen's space.
        target->setPosition(screen->convertToNodeSpace(scene->convertToWorldSpace(c.target.origin)));
        screen->addChild(target);
        layer->SetPointer(target, c.edge);
        EXPECT_FLOAT_EQ(arrow->getRotation(), c.rotation);
        // The whole arrow lies on the screen.
        const kiln::Rect drawn = QethGames::Kiln::GetBoundsIn(arrow, scene);
        EXPECT_GE(drawn.getMinX(), -0.01f);
        EXPECT_GE(drawn.getMinY(), -0.01f);
        EXPECT_LE(drawn.getMaxX(), size.width + 0.01f);
        EXPECT_LE(drawn.getMaxY(), size.height + 0.01f);
        target->removeFromParent();
    }
}

// ---- Back actions ---------------------------------------------------------------------------------------

struct CountingBackHandler : Scene::IBackActionHandler
{
    // Claims the action whenever it is asked, so the dispatcher's result is true in both halves of
    // the test and the count alone tells who handled it.
    bool HandleBackAction() override
    {
        ++asked;
        return true;
    }
    int asked = 0;
};

TEST_F(OverlayTest, BlockedBackActionsEndAtTheTutorialLayer)
{
    auto dispatcher = std::make_shared<Scene::BackActionDispatcher>();
    CountingBackHandler other;
    // Added before the layer exists. The layer must still be asked first, or blocking could not
    // keep the action from this handler.
    dispatcher->Add(&other);
    {
        kiln::RefPtr<Layer> layer(Layer::create(nullptr, dispatcher));
        layer->BlockBackActions(true);
        EXPECT_TRUE(dispatcher->HandleBackAction());
        EXPECT_EQ(other.asked, 0);
        layer->BlockBackActions(false);
        // With the block off the layer lets the action pass, and it goes on to the other handler.
        EXPECT_TRUE(dispatcher->HandleBackAction());
        EXPECT_EQ(other.asked, 1);
    }
    frame(); // the frame's end destroys the layer
    // Only the counting handler is left: the layer took itself out when it was destroyed, so the
    // dispatcher keeps no pointer to a dead layer.
    EXPECT_EQ(dispatcher->GetHandlers().size(), 1u);
}

// ---- Messages -------------------------------------------------------------------------------------------

TEST_F(OverlayTest, AMessageReplacesThePanelUnderItsPlaceAndShowsTheLayerOnce)
{
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    MessageLayer* messages = layer->GetMessageLayer();
    int confirms = 0;
    // Before any panel the action is kept and hooks nothing.
    layer->SetConfirmAction([&] { ++confirms; });

    layer->ShowMessage("Start.1", MsgPosition::Top, MessageType::Left, MessageBtnStyle::Confirm);
    EXPECT_TRUE(messages->IsShown());
    kiln::Node* top = QethGames::Kiln::FindNode(messages, "NodeTop");
    kiln::Node* bottom = QethGames::Kiln::FindNode(messages, "NodeBottom");
    ASSERT_EQ(top->getChildrenCount(), 1);
    EXPECT_EQ(TextOf(top, "TextDetails")->getString(), "Welcome!");

    // The first panel is not hidden beforehand: showing at another place takes it away from
    // NodeTop, so there is one panel at a time.
    layer->ShowMessage("Accommodation.1", MsgPosition::Bottom, MessageType::Center, MessageBtnStyle::Go);
    EXPECT_EQ(top->getChildrenCount(), 0);
    ASSERT_EQ(bottom->getChildrenCount(), 1);
    // Fetched after the message is shown, because a new message brings a new panel and an earlier
    // pointer would be stale.
    kiln::Node* panel = messages->GetPanel();
    EXPECT_EQ(panel->getParent(), bottom);
    EXPECT_EQ(TextOf(panel, "TextDetails")->getString(), "Find a home.");
    EXPECT_EQ(TextOf(QethGames::Kiln::FindNode(panel, "ConfirmButton"), "Text")->getString(), "Let's go!");
    // The panel's "Anchor" lands on the place.
    kiln::Node* anchor = QethGames::Kiln::FindNode(panel, "Anchor");
    const kiln::Vec2 landed = anchor->convertToWorldSpace(kiln::Vec2::ZERO);
    EXPECT_NEAR(landed.x, bottom->convertToWorldSpace(kiln::Vec2::ZERO).x, 0.01f);
    EXPECT_NEAR(landed.y, bottom->convertToWorldSpace(kiln::Vec2::ZERO).y, 0.01f);

    auto* confirm = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(panel, "ConfirmButton"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->isVisible());
    tap(Middle(confirm));
    EXPECT_EQ(confirms, 0) << "a panel made after the action does not get it";
    // The action is hooked to the buttons that exist at the time of the call, so a caller has to
    // show the message first and set the action afterwards. The count of exactly 1 below also
    // shows that the action kept from before the first panel is not run along with this one.
    layer->SetConfirmAction([&] { ++confirms; });
    tap(Middle(confirm));
    EXPECT_EQ(confirms, 1);

    // A key without a text does not refuse the message: the panel appears with an empty text, and
    // the style None hides its button.
    layer->ShowMessage("Missing.1", MsgPosition::Center, MessageType::Shramp, MessageBtnStyle::None);
    panel = messages->GetPanel();
    EXPECT_EQ(TextOf(panel, "TextDetails")->getString(), "");
    EXPECT_FALSE(QethGames::Kiln::FindNode(panel, "ConfirmButton")->isVisible());
}

TEST_F(OverlayTest, EachMessageTypeShowsItsOwnFigureOnThePanel)
{
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    struct Case
    {
        // At most one of the three figures goes with a type; Center has none of them, so it also
        // checks that the figure of the type before it is gone.
        MessageType type;
        bool character, portrait, guide;
    };
    // Shown in turn, so that each type's frames follow another type's.
    for (const Case& c :
         {Case{MessageType::Shramp, false, false, true}, Case{MessageType::Left, true, false, false},
          Case{MessageType::LeftBubble, false, true, false}, Case{MessageType::Center, false, false, false}})
    {
        layer->ShowMessage("Start.1", MsgPosition::Center, c.type, MessageBtnStyle::Confirm);
        // Gives the panel's animation time to act, so that the visibility read below is what the
        // player ends up seeing.
        Run(0.2f);
        kiln::Node* panel = layer->GetMessageLayer()->GetPanel();
        ASSERT_NE(panel, nullptr);
        const int type = static_cast<int>(c.type);
        EXPECT_EQ(QethGames::Kiln::FindNode(panel, "Character")->isVisible(), c.character) << type;
        EXPECT_EQ(QethGames::Kiln::FindNode(panel, "Portrait")->isVisible(), c.portrait) << type;
        EXPECT_EQ(QethGames::Kiln::FindNode(panel, "Guide")->isVisible(), c.guide) << type;
    }
}

TEST_F(OverlayTest, AMessageOutsideTheTablesIsRefusedAndHidingWhileHiddenCallsNothing)
{
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    MessageLayer* messages = layer->GetMessageLayer();
    kiln::ScopedLogCapture log;
    // Each of the three calls has just one value out of range, so the checks of position, type and
    // button style are tested one by one, with values past the end and below zero.
    layer->ShowMessage("Start.1", static_cast<MsgPosition>(4), MessageType::Center, MessageBtnStyle::None);
    layer->ShowMessage("Start.1", MsgPosition::Top, static_cast<MessageType>(-1), MessageBtnStyle::None);
    layer->ShowMessage("Start.1", MsgPosition::Top, MessageType::Center, static_cast<MessageBtnStyle>(3));
    // A refusal comes before anything is built: no panel is left behind and the layer does not
    // count as shown.
    EXPECT_EQ(messages->GetPanel(), nullptr);
    EXPECT_FALSE(messages->IsShown());
    EXPECT_TRUE(log.contains("TUTORIAL: message \"Start.1\" refused: position 4"));
    int hidden = 0;
    // As with the shadow, the callback of a hide that has nothing to hide is dropped.
    messages->Hide([&] { ++hidden; });
    Run(0.5f);
    EXPECT_EQ(hidden, 0);
}

TEST_F(OverlayTest, AHiddenMessageTakesItsPanelAwayOnceItsFadeHasPlayed)
{
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    MessageLayer* messages = layer->GetMessageLayer();
    layer->ShowMessage("Start.1", MsgPosition::Center, MessageType::Center, MessageBtnStyle::Confirm);
    Run(0.5f);
    ASSERT_NE(messages->GetPanel(), nullptr);
    // The panel goes when the fade has played, so the test runs time before it looks for null.
    layer->HideMessage();
    Run(0.5f);
    EXPECT_EQ(messages->GetPanel(), nullptr);
    EXPECT_FALSE(messages->IsShown());

    // A message shown while the last one fades stays.
    layer->ShowMessage("Start.1", MsgPosition::Center, MessageType::Center, MessageBtnStyle::Confirm);
    Run(0.5f);
    layer->HideMessage();
    // Shown before the fade of the first message has had any time to play. The end of that fade
    // must not take away the new panel or mark the layer as hidden.
    layer->ShowMessage("Accommodation.1", MsgPosition::Top, MessageType::Center, MessageBtnStyle::Confirm);
    Run(0.5f);
    EXPECT_NE(messages->GetPanel(), nullptr);
    EXPECT_TRUE(messages->IsShown());
}

TEST_F(OverlayTest, APanelWithoutSizeIsAnchoredAtItsMiddleAndAMissingGoTextShowsItsKey)
{
    // Without localization there is no text for the button, so its key is expected further down in
    // place of "Let's go!".
    context->localization.reset();
    // The message layer gets its panels from this function, which lets the test hand it a real
    // panel with its size forced to zero.
    kiln::RefPtr<MessageLayer> messages(MessageLayer::create(
        [this]() -> kiln::Node*
        {
            kiln::Node* panel = loader->Create(kDialogPanelLayout);
            if (panel != nullptr)
                panel->setContentSize(kiln::Size::ZERO);
            return panel;
        }));
    // The layer is put together by hand with a single place, so Center is the one position that
    // can take a message. The refusal at the end relies on that.
    kiln::Node* place = kiln::Node::create();
    place->setName("NodeCenter");
    messages->addChild(place);
    messages->OnLoad();
    messages->ShowMessage("Start.1", MsgPosition::Center, MessageType::Center, MessageBtnStyle::Go);
    kiln::Node* panel = messages->GetPanel();
    ASSERT_NE(panel, nullptr);
    // An anchor point is a fraction of the node's size. With a size of zero the place of the
    // panel's "Anchor" cannot be expressed that way, so the middle is used.
    EXPECT_EQ(panel->getAnchorPoint(), kiln::Vec2(0.5f, 0.5f));
    EXPECT_EQ(TextOf(QethGames::Kiln::FindNode(panel, "ConfirmButton"), "Text")->getString(), "Tutorial.Go");
    // Places the layout lacks refuse the message.
    kiln::ScopedLogCapture log;
    messages->ShowMessage("Start.1", MsgPosition::Job, MessageType::Center, MessageBtnStyle::Go);
    EXPECT_TRUE(log.contains("no node \"NodeJob\""));
}

TEST_F(OverlayTest, AnEmptyConfirmActionTurnsTheConfirmButtonsOff)
{
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    // No message has been shown yet, so these are buttons the loaded layer already has without a
    // message panel.
    const std::vector<kiln::ui::Widget*> buttons = FindConfirmButtons(layer);
    ASSERT_FALSE(buttons.empty());
    // A lambda that does nothing is still an action and leaves the buttons on; the null function
    // below is what counts as empty.
    layer->SetConfirmAction([] {});
    for (kiln::ui::Widget* button : buttons)
        EXPECT_TRUE(button->isTouchEnabled());
    layer->SetConfirmAction(nullptr);
    for (kiln::ui::Widget* button : buttons)
        EXPECT_FALSE(button->isTouchEnabled());
}

// ---- Start panel ----------------------------------------------------------------------------------------

TEST_F(OverlayTest, TheStartPanelTellsTheStoryWithTheLeaderBoardOnlyForItsTypeAndSkips)
{
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    ShrampLayer* panel = layer->GetStartPanel();
    EXPECT_EQ(TextOf(panel, "TextHead")->getString(), "Alex");
    kiln::Node* board = QethGames::Kiln::FindNode(panel, "LeaderBord");
    ASSERT_NE(board, nullptr);

    // The start panel has two levels: the layer's visibility is switched here, and a message on it
    // is shown and hidden separately. isVisible reports the first and IsShown the second.
    layer->ShowStartLayer();
    EXPECT_TRUE(panel->isVisible());
    layer->ShowStartPanelMessage("Start.1", StartDialogType::CharacterLeaderBoard);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(TextOf(panel, "TextMessage")->getString(), "Welcome!");
    // An unknown key empties the text instead of leaving the old one, and the change of type takes
    // the leader board away again.
    layer->ShowStartPanelMessage("Absent", StartDialogType::Shramp);
    EXPECT_FALSE(board->isVisible());
    EXPECT_EQ(TextOf(panel, "TextMessage")->getString(), "");
    EXPECT_TRUE(QethGames::Kiln::FindNode(panel, "Guide")->isVisible());
    {
        kiln::ScopedLogCapture log;
        layer->ShowStartPanelMessage("Start.1", static_cast<StartDialogType>(5));
        EXPECT_TRUE(log.contains("refused: type 5"));
        // Had the call been accepted, "Start.1" would have put "Welcome!" here. The empty text is
        // left from the message before, so a refused type changes nothing.
        EXPECT_EQ(TextOf(panel, "TextMessage")->getString(), "");
    }

    auto* skip = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(panel, "ButtonSkip"));
    ASSERT_NE(skip, nullptr);
    tap(Middle(skip));
    EXPECT_EQ(skips, 1);

    // Taken down in the reverse order: the message first, then the layer that holds it.
    layer->HideStartPanelMessage();
    EXPECT_FALSE(panel->IsShown());
    layer->HideStartLayer();
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(OverlayTest, EachStartTypeShowsItsFiguresAlsoOnThePanelsFirstMessage)
{
    struct Case
    {
        StartDialogType type;
        bool guide, character, picture;
    };
    // The player's character stands on the main screen's portrait in every presentation, lit above the
    // shade; the guide and the start picture join it.
    for (const Case& c : {Case{StartDialogType::Character, false, true, false},
                          Case{StartDialogType::Shramp, true, true, false},
                          Case{StartDialogType::ShrampCenter, true, true, false},
                          Case{StartDialogType::CharacterStart, false, true, true},
                          Case{StartDialogType::CharacterLeaderBoard, false, true, false}})
    {
        // A fresh layer for every type makes each one the panel's first message, so no figure can
        // be left over from a type shown earlier.
        Layer* layer = AddLayer();
        ASSERT_NE(layer, nullptr);
        layer->ShowStartLayer();
        layer->ShowStartPanelMessage("Start.1", c.type);
        Run(0.3f);
        ShrampLayer* panel = layer->GetStartPanel();
        const int type = static_cast<int>(c.type);
        EXPECT_EQ(QethGames::Kiln::FindNode(panel, "Guide")->isVisible(), c.guide) << type;
        EXPECT_EQ(QethGames::Kiln::FindNode(panel, "Character")->isVisible(), c.character) << type;
        EXPECT_EQ(QethGames::Kiln::FindNode(panel, "StartLayer")->isVisible(), c.picture) << type;
        // The figures could be switched on while the panel is still faint; full opacity shows that
        // it has faded in as well.
        EXPECT_EQ(panel->getChildren().front()->getOpacity(), 255) << type;
        layer->removeFromParent();
    }
}

TEST_F(OverlayTest, TheCharacterPicturesFollowTheModel)
{
    for (const CharacterModel model : {CharacterModel::Jordan, CharacterModel::Marcus})
    {
        Portrait portrait;
        portrait.model = model;
        // Set before the panel and the layer are created, since the pictures are checked right
        // after creation with no further call to refresh them.
        context->portrait = QethGames::Utils::Value<Portrait>(portrait);
        const std::string name = ToString(model);
        // The panel has no parent, so this reference is what keeps it alive through the checks.
        kiln::RefPtr<kiln::Node> panel(loader->Create(kDialogPanelLayout));
        ASSERT_NE(panel, nullptr);
        auto* sprite = dynamic_cast<kiln::Sprite*>(QethGames::Kiln::FindNode(panel.get(), "Portrait"));
        ASSERT_NE(sprite, nullptr);
        // Frames are compared by pointer, so the sprite must use the very frame the cache gives
        // for the name. The message panel takes the model's name with "_1.png", the start picture
        // the same name with "_Picture.png".
        EXPECT_EQ(sprite->getSpriteFrame(),
                  kiln::SpriteFrameCache::getInstance()->getSpriteFrameByName(name + "_1.png"))
            << name;
        Layer* layer = AddLayer();
        ASSERT_NE(layer, nullptr);
        auto* picture = dynamic_cast<kiln::Sprite*>(QethGames::Kiln::FindNode(layer, "Picture"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getSpriteFrame(),
                  kiln::SpriteFrameCache::getInstance()->getSpriteFrameByName(name + "_Picture.png"))
            << name;
        layer->removeFromParent();
    }
}

// ---- Dialog layer ---------------------------------------------------------------------------------------

TEST_F(OverlayTest, TheDialogLayerFindsMarkedNodesInTheTopmostDialogOnly)
{
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    const std::string_view markers[] = {"Tutorial", "AcceptButton"};
    // With no dialog open the search gives null and does not fall back to the screen.
    EXPECT_EQ(layer->DialogSceneFindMarkedNode(markers, 2), nullptr);

    // Returns the marked widget and not the dialog, since that is what the search is expected to
    // find.
    const auto openDialog = [this](const char* name)
    {
        Scene::LoadablePresentableNode* dialog = Scene::LoadablePresentableNode::create();
        kiln::ui::Widget* accept = kiln::ui::Widget::create();
        // The markers are listed in the opposite order to the search above: order plays no part in
        // the match.
        accept->addComponent(Kiln::Marker::Create({"AcceptButton", "Tutorial"}));
        dialog->addChild(accept);
        Scene::DialogComponent* component = Scene::DialogComponent::Create(sceneContext->presenter, name);
        dialog->addComponent(component);
        // Comes last, when the widget is in the dialog and the component is attached to it.
        component->Show();
        return accept;
    };
    kiln::ScopedLogCapture log; // the plain dialogs have no opening timelines
    kiln::Node* lower = openDialog("Lower");
    EXPECT_EQ(layer->DialogSceneFindMarkedNode(markers, 2), lower);
    // Both dialogs are open now and carry the same markers, so the result depends on which of them
    // is on top.
    kiln::Node* upper = openDialog("Upper");
    EXPECT_EQ(layer->DialogSceneFindMarkedNode(markers, 2), upper);

    layer->DialogSceneStart();
    EXPECT_TRUE(layer->GetDialogLayer()->GetBlocker()->isTouchEnabled());
    layer->DialogSceneShowMessage("Start.1", MsgPosition::Center, MessageType::Center,
                                  MessageBtnStyle::Confirm);
    EXPECT_TRUE(layer->GetDialogLayer()->GetMessageLayer()->IsShown());
    layer->DialogSceneHighlight(upper);
    EXPECT_TRUE(layer->GetDialogLayer()->IsHighlightShown());
    // The DialogScene calls act on the dialog layer, which has its own blocker, messages and
    // highlight. The screen's layer is left as it was.
    EXPECT_FALSE(layer->IsHighlightShown());
    layer->DialogSceneFinish();
    EXPECT_FALSE(layer->GetDialogLayer()->GetBlocker()->isTouchEnabled());
}

TEST_F(OverlayTest, CloseButtonsAreSwitchedThroughTheirMarkersAndOtherNodesAreLeftAlone)
{
    Layer* layer = AddLayer();
    ASSERT_NE(layer, nullptr);
    kiln::ui::Widget* back = kiln::ui::Widget::create();
    back->addComponent(Kiln::Marker::Create({"Tutorial", "BackButton"}));
    screen->addChild(back);
    // Has the same markers as the button but cannot be enabled or disabled. It is there to show
    // that the switch passes over such a node without failing, so nothing is expected of it
    // afterwards.
    kiln::Node* notAWidget = kiln::Node::create();
    notAWidget->addComponent(Kiln::Marker::Create({"Tutorial", "BackButton"}));
    screen->addChild(notAWidget);
    layer->SetCloseBtnsEnabled(false);
    EXPECT_FALSE(back->isEnabled());
    // Switched back through the same search, which shows that a disabled button is still found by
    // its markers.
    layer->SetCloseBtnsEnabled(true);
    EXPECT_TRUE(back->isEnabled());
}

} // namespace
} // namespace Velmora::TutorialV3
