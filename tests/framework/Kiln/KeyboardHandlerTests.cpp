/*
 * Drives the keyboard handler from the notification to the finished move. A notification sent
 * through the shared IME dispatcher makes a handler start a tagged move action on its own node,
 * and the director's action manager, stepped by hand, carries that move out. The fixture builds a
 * small running scene. Fields given by name need the load pass before a handler exists, while
 * fields given as pointers, or no fields, do not. The tests then compare positions with targets
 * worked out from the keyboard's top edge.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/ActionManager.h"
#include "engine/2d/PropertyActions.h"
#include "engine/base/IMEDispatcher.h"
#include "framework/Kiln/KeyboardHandler.h"
#include "framework/Kiln/NodeUtils.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace QethGames::Kiln
{
namespace
{

using kiln::IMEDispatcher;
using kiln::IMEKeyboardNotificationInfo;
using kiln::Node;
using kiln::Rect;
using kiln::RefPtr;
using kiln::Vec2;

// A screen with a panel at (0, 100) holding a text field whose bottom edge lies at 250 on the screen.
class KeyboardHandlerTest : public kiln::testing::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        screen = RefPtr<Node>(Node::create());
        panel = Node::create();
        panel->setName("panel");
        panel->setPosition(0, 100);
        panel->setContentSize({300, 400});
        // The parent keeps the child alive from here on, so the raw pointers panel and field stay
        // valid as long as screen holds the tree.
        screen->addChild(panel);
        field = Node::create();
        field->setName("field");
        field->setContentSize({100, 30});
        field->setPosition(0, 150);
        panel->addChild(field);
        screen->onEnter(); // actions run on running nodes only
    }
    void TearDown() override
    {
        // The tree leaves the stage and is released while the base fixture still stands.
        screen->onExit();
        screen = nullptr;
        SceneGraphTest::TearDown();
    }

    // The rectangle is 300 high and placed so that its top edge lies at top: show(400) gives y 100
    // and height 300.
    static void show(float top, float duration = 0.25f)
    {
        IMEKeyboardNotificationInfo info;
        info.end = Rect(0, top - 300, 1242, 300);
        info.duration = duration;
        IMEDispatcher::sharedDispatcher()->dispatchKeyboardWillShow(info);
    }
    // The end rectangle lies wholly below the screen, with its top edge at 0.
    static void hide(float duration = 0.25f)
    {
        IMEKeyboardNotificationInfo info;
        info.end = Rect(0, -300, 1242, 300);
        info.duration = duration;
        IMEDispatcher::sharedDispatcher()->dispatchKeyboardWillHide(info);
    }
    // A new move takes its first step at no time: start it, then advance.
    void run(float seconds)
    {
        director->getActionManager()->update(0.0f);
        director->getActionManager()->update(seconds);
    }

    RefPtr<Node> screen;
    Node* panel = nullptr;
    Node* field = nullptr;
};

TEST_F(KeyboardHandlerTest, TheLowestFieldEndsOnTheKeyboardsTopAndComesBackOnHide)
{
    // The name "missing" matches no node, and the handler must still be built from the field that
    // is found.
    auto* component = KeyboardHandlerComponent::create({"field", "missing"});
    ASSERT_TRUE(panel->addComponent(component));
    EXPECT_EQ(component->GetHandler(), nullptr) << "fields by name wait for the load pass";
    RunLoadPass(screen.get());
    ASSERT_NE(component->GetHandler(), nullptr);

    show(300);
    const int tag = ActionTagOf(component->GetHandler());
    ASSERT_NE(panel->getActionByTag(tag), nullptr);
    run(0.125f);
    EXPECT_EQ(panel->getPosition(), Vec2(0, 125)) << "halfway to max(100, 300 + 100 - 250)";
    // A plain update instead of run(): the move has already taken its first step, so this is
    // simply its second half.
    director->getActionManager()->update(0.125f);
    EXPECT_EQ(panel->getPosition(), Vec2(0, 150));

    // The target is now 400 + 100 - 250 = 250, and half the move takes the panel from 150 to 200.
    // The next show arrives mid-move and aims at 500 + 100 - 250 = 350.
    show(400); // the keyboard grows while shown
    run(0.125f);
    show(500);
    EXPECT_EQ(panel->getNumberOfRunningActions(), 1) << "the earlier move was stopped";
    run(0.25f);
    EXPECT_EQ(panel->getPosition(), Vec2(0, 350));

    hide(0.5f);
    // Half of the way from 350 down to 100 is 125, which leaves the panel at 225.
    run(0.25f);
    EXPECT_EQ(panel->getPosition(), Vec2(0, 225));
    director->getActionManager()->update(0.25f);
    EXPECT_EQ(panel->getPosition(), Vec2(0, 100)) << "back at rest";
    hide();
    EXPECT_EQ(panel->getActionByTag(tag), nullptr) << "already at the target: no move";
}

TEST_F(KeyboardHandlerTest, HandlersMoveOnlyTheirOwnNodes)
{
    Node* other = Node::create();
    other->setPosition(500, 0);
    other->setContentSize({50, 50});
    screen->addChild(other);
    auto* panelComponent = KeyboardHandlerComponent::create();
    panelComponent->SetSharedFieldName("field");
    panel->addComponent(panelComponent);
    RunLoadPass(screen.get());
    auto* otherComponent = KeyboardHandlerComponent::create();
    // Added after the load pass, yet its handler exists at once because there is no name to look
    // up.
    other->addComponent(otherComponent); // no fields: the node itself
    ASSERT_NE(otherComponent->GetHandler(), nullptr);

    // The same notification twice must still leave both handlers with a move of their own, found
    // under their own tags.
    show(300);
    show(300);
    EXPECT_NE(panel->getActionByTag(ActionTagOf(panelComponent->GetHandler())), nullptr);
    EXPECT_NE(other->getActionByTag(ActionTagOf(otherComponent->GetHandler())), nullptr);
    // One second is longer than the 0.25 s move, which must stop at its target and not run past
    // it.
    run(1.0f);
    EXPECT_EQ(panel->getPosition(), Vec2(0, 150));
    EXPECT_EQ(other->getPosition(), Vec2(500, 300)) << "its own bottom edge on the keyboard";
}

TEST_F(KeyboardHandlerTest, WithoutAParentTheKeyboardRectIsTakenAsItIs)
{
    RefPtr<Node> lone(Node::create());
    lone->setContentSize({10, 10});
    lone->onEnter();
    auto* component = KeyboardHandlerComponent::create();
    // The field is given as a pointer, so no load pass is needed here.
    component->SetTextFields({lone.get()});
    lone->addComponent(component);
    // With no parent there is no space to convert into: the node's bottom edge goes from 0
    // straight to 80.
    show(80);
    run(1.0f);
    EXPECT_EQ(lone->getPosition(), Vec2(0, 80));
    lone->onExit();
}

} // namespace
} // namespace QethGames::Kiln
