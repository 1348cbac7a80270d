/*
 * Drives the back action through a chain of two dispatchers and checks who takes it. A call on the
 * root reaches an open dialog first, then the child dispatcher, whose handler pops a scene; a
 * false result means nobody took it. Scene changes end only when the test calls
 * OnAnimationFinished on the stack layer, so the state in the middle of a change can be checked
 * too. The last test covers the keyboard, which is told to close by a back key sent to the
 * attached field.
 */
#include "game/Scene/BackActionHandlers.h"

#include "engine/base/IMEDispatcher.h"
#include "tests/game/Scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace Velmora::Scene
{
namespace
{

using testing::Log;
using testing::ManualPresentable;
using testing::ManualStackLayer;

// Holds the keyboard while attached and counts the back keys it is sent.
class Field : public kiln::IMEDelegate
{
public:
    // Rises only for the back key, so other control keys do not disturb the counts.
    int backKeys = 0;

protected:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void controlKey(kiln::EventKeyboard::KeyCode keyCode) override
    {
        if (keyCode == kiln::EventKeyboard::KeyCode::KEY_BACK)
            ++backKeys;
    }
};

// The scene context's chain: the root asks the dialog handler, then the child dispatcher with the scene
// handler.
struct PlainFactory
{
    kiln::Node* Create(const kiln::Vec2&) const { return kiln::Node::create(); }
};

// Builds the dispatchers before the handlers, since each handler is given the one it serves: the
// dialog handler the root, the scene handler the child. TearDown goes the other way, so no handler
// is left on a dispatcher that has been dropped.
class BackChainTest : public testing::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        dialogLayer = Hold(ManualPresentable::Create("layer", log));
        stackLayer = Hold(ManualStackLayer::Create(log));
        scene->addChild(stackLayer);
        scene->addChild(dialogLayer);
        presenter = std::make_shared<Presenter>(dialogLayer);
        stack = std::make_shared<Stack>(stackLayer);
        root = std::make_shared<BackActionDispatcher>();
        child = std::make_shared<BackActionDispatcher>(root);
        dialogs = std::make_unique<DialogBackActionHandler>(presenter, root);
        scenes = std::make_unique<SceneBackActionHandler>(stack, child);
    }

    void TearDown() override
    {
        scenes.reset();
        dialogs.reset();
        child.reset();
        root.reset();
        stack.reset();
        presenter.reset();
        SceneTest::TearDown();
    }

    // The location is what sets these scenes apart; the factory gives each an empty node.
    std::shared_ptr<Scene> Make(Location location)
    {
        auto made = std::make_shared<Scene>();
        made->factory = PlainFactory{};
        made->location = location;
        return made;
    }

    // The component is attached to its node before Show, so the dialog has an owner when it opens.
    // It becomes the presenter's top and the next one the back action closes.
    DialogComponent* OpenDialog(const std::string& name)
    {
        ManualPresentable* node = Hold(ManualPresentable::Create(name, log));
        DialogComponent* dialog = DialogComponent::Create(presenter, name);
        node->addComponent(dialog);
        dialog->Show();
        return dialog;
    }

    ManualPresentable* dialogLayer = nullptr;
    ManualStackLayer* stackLayer = nullptr;
    std::shared_ptr<Presenter> presenter;
    std::shared_ptr<Stack> stack;
    std::shared_ptr<BackActionDispatcher> root, child;
    std::unique_ptr<DialogBackActionHandler> dialogs;
    std::unique_ptr<SceneBackActionHandler> scenes;
};

TEST_F(BackChainTest, ADialogClosesBeforeASceneIsPopped)
{
    stack->Push(Make(Location::MainScene), {});
    stack->Push(Make(Location::StoreScene), {});
    // Ends the pushes' animation. While a change is running the back action is swallowed, and the
    // pop expected below would not happen.
    stackLayer->OnAnimationFinished();
    DialogComponent* dialog = OpenDialog("A");

    EXPECT_TRUE(root->HandleBackAction());
    EXPECT_EQ(presenter->GetTop(), nullptr);
    EXPECT_EQ(dialog->GetState(), DialogComponent::State::Closing) << "closed with its animation";
    EXPECT_EQ(stack->GetSize(), 2u) << "no scene popped";

    // With the dialog no longer on top, the root's question goes on to the child, and the scene
    // handler pops the store scene.
    EXPECT_TRUE(root->HandleBackAction());
    EXPECT_EQ(stack->GetSize(), 1u);
    EXPECT_TRUE(root->HandleBackAction()) << "swallowed while the pop animates";
    EXPECT_EQ(stack->GetSize(), 1u);
    stackLayer->OnAnimationFinished();
    // With one scene left there is nothing to pop, so the action comes back unhandled and the
    // stack keeps its last scene.
    EXPECT_FALSE(root->HandleBackAction()) << "the bottom scene is left to the platform";
    EXPECT_EQ(stack->GetSize(), 1u);
}

TEST_F(BackChainTest, AResultDialogClosedByTheBackActionReportsNoValue)
{
    ManualPresentable* node = Hold(ManualPresentable::Create("Ask", log));
    auto* dialog = DialogComponentWithResult<bool>::Create(presenter, "Ask");
    std::vector<std::optional<bool>> results;
    dialog->SetResultCallback([&](std::optional<bool> answer) { results.push_back(answer); });
    node->addComponent(dialog);
    dialog->Show();
    EXPECT_TRUE(root->HandleBackAction());
    // Exactly one entry, and it is empty: the callback must run once even without an answer, so a
    // caller can tell a dismissed question from a false.
    EXPECT_EQ(results, (std::vector<std::optional<bool>>{std::nullopt}));
}

// Two scenes and an open dialog give both framework handlers work to do, so an untouched dialog or
// stack proves that the feature was asked first.
TEST_F(BackChainTest, FeatureHandlersAreAskedBeforeTheFrameworkOnes)
{
    struct Taker : IBackActionHandler
    {
        int asked = 0;
        bool HandleBackAction() override
        {
            ++asked;
            return true;
        }
    } inRoot, inChild;
    stack->Push(Make(Location::MainScene), {});
    stack->Push(Make(Location::StoreScene), {});
    stackLayer->OnAnimationFinished();
    OpenDialog("A");
    {
        // Registered for this block only. When it ends the handler is gone, and the next back
        // action closes the dialog.
        BackActionRegistration registration(root, &inRoot);
        EXPECT_TRUE(root->HandleBackAction());
        EXPECT_EQ(inRoot.asked, 1);
        EXPECT_NE(presenter->GetTop(), nullptr) << "the feature took it before the dialog handler";
    }
    EXPECT_TRUE(root->HandleBackAction());
    EXPECT_EQ(presenter->GetTop(), nullptr);
    // The dialog is closed by now, so the action passes the root's own handler and reaches the
    // child, where this one stands before the scene handler.
    BackActionRegistration registration(child, &inChild);
    EXPECT_TRUE(root->HandleBackAction());
    EXPECT_EQ(inChild.asked, 1);
    EXPECT_EQ(stack->GetSize(), 2u) << "the feature took it before the scene handler";
}

TEST_F(BackChainTest, TheKeyboardIsGivenUpWhenASceneChangeStartsOrADialogOpens)
{
    KeyboardHandler keyboard(stack, presenter);
    Field field;
    // The field has to hold the keyboard first, as the back key goes to the attached delegate.
    ASSERT_TRUE(field.attachWithIME());
    stack->Push(Make(Location::MainScene), {});
    // Counted without finishing the animation: the key is sent when the change starts, not when it
    // ends.
    EXPECT_EQ(field.backKeys, 1);
    DialogComponent* dialog = OpenDialog("A");
    EXPECT_EQ(field.backKeys, 2);
    dialog->Close();
    stackLayer->OnAnimationFinished();
    EXPECT_EQ(field.backKeys, 2) << "closing a dialog or finishing a change sends nothing";
    field.detachWithIME();
}

} // namespace
} // namespace Velmora::Scene
