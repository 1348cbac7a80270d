// The scene context over the built bundle: its root layers, its loader's vocabulary, its dialogs and its
// back-action chain.
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/StackLayer.h"
#include "game/Scene/ActivityIndicator.h"
#include "game/Scene/BackAction.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/BundleSceneTest.h"

namespace Velmora
{
namespace
{

// A fresh plain node per build.
struct PlainScene
{
    // Ignores the size and leaves the node unnamed, enough for tests that only count scenes.
    kiln::Node* Create(const kiln::Vec2&) const { return kiln::Node::create(); }
};

// Each test makes its own context from the root and services of the base fixture, some after
// switching to another bundle.
class SceneContextTest : public Testing::BundleSceneTest
{
protected:
    void TearDown() override
    {
        // The context goes before the base takes down the root and the services it was made from.
        context.reset();
        BundleSceneTest::TearDown();
    }

    // The location tells the scenes apart, as their nodes are all alike.
    std::shared_ptr<Scene::Scene> PlainAt(Scene::Location location)
    {
        auto made = std::make_shared<Scene::Scene>();
        made->factory = PlainScene{};
        made->location = location;
        return made;
    }

    std::shared_ptr<SceneContext> context;
};

TEST_F(SceneContextTest, FourLayersGoOnTheRootAtTheirOrdersAndSizes)
{
    context = SceneContext::Create(root, services);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->applicationContext, services);
    // Keyed by order, so two layers at the same order would leave one entry. Four children
    // together with four entries prove that the orders differ.
    std::map<int, kiln::Node*> byOrder;
    for (kiln::Node* child : root->getChildren())
    {
        EXPECT_EQ(child->getContentSize(), kiln::Size(414.0f, 896.0f)) << child->getName();
        byOrder[child->getLocalZOrder()] = child;
    }
    ASSERT_EQ(root->getChildrenCount(), 4u);
    ASSERT_EQ(byOrder.size(), 4u);
    EXPECT_EQ(byOrder[0]->getName(), "scenesLayer");
    EXPECT_NE(dynamic_cast<Kiln::StackLayer*>(byOrder[0]), nullptr);
    EXPECT_EQ(byOrder[100]->getName(), "dialogLayer");
    // The presenter opens its dialogs on this very layer, above the scenes at 0 and below the
    // tutorial layer at 110.
    EXPECT_EQ(byOrder[100], context->presenter->GetLayer());
    EXPECT_EQ(byOrder[110], context->tutorialLayer);
    EXPECT_EQ(byOrder[110]->getName(), "");
    EXPECT_EQ(byOrder[200]->getName(), "activityIndicatorLayer");

    // Everything the composition reads is there.
    EXPECT_NE(context->nodeLoader, nullptr);
    EXPECT_TRUE(context->confirmDialogFactory);
    EXPECT_TRUE(context->infoDialogFactory);
    EXPECT_NE(context->stack, nullptr);
    EXPECT_NE(context->keyboardHandler, nullptr);
    EXPECT_NE(context->activityIndicator, nullptr);
    EXPECT_NE(context->animationContext, nullptr);
    EXPECT_NE(context->systemBackActionPerformer, nullptr);
}

TEST_F(SceneContextTest, TheTutorialLayerOutlivesTheRootsChildren)
{
    context = SceneContext::Create(root, services);
    ASSERT_NE(context, nullptr);
    // The root empties before the context goes, as when the window's scene is replaced.
    root->removeAllChildren();
    // The root's reference is gone by now, so the layer lives on through the context's own. It has
    // no parent but keeps its size and still takes children.
    ASSERT_NE(context->tutorialLayer, nullptr);
    EXPECT_EQ(context->tutorialLayer->getParent(), nullptr);
    EXPECT_EQ(context->tutorialLayer->getContentSize(), kiln::Size(414.0f, 896.0f));
    context->tutorialLayer->addChild(kiln::Node::create());
    EXPECT_EQ(context->tutorialLayer->getChildrenCount(), 1u);
}

TEST_F(SceneContextTest, TheLoaderMakesPresentableNodesAndLocalizedTexts)
{
    context = SceneContext::Create(root, services);
    ASSERT_NE(context, nullptr);
    // Held by the test, because a node straight from the loader has no parent to keep it.
    const kiln::RefPtr<kiln::Node> dialog(context->nodeLoader->Create("Scenes/Dialog/InfoDialog.ksb"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dynamic_cast<Scene::LoadablePresentableNode*>(dialog.get()), nullptr);

    // The factory also presents the dialog: it is on the presenter's layer as soon as the call
    // returns.
    Scene::PresentableNode* confirm = context->confirmDialogFactory("Sell the car?", "For 1,200.", nullptr);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getParent(), context->presenter->GetLayer());
    // The label is looked up inside the cancel button, so that a node of the same name elsewhere
    // in the dialog is not taken for it.
    auto* cancel = dynamic_cast<kiln::ui::Text*>(
        QethGames::Kiln::FindNode(QethGames::Kiln::FindNode(confirm, "CancelButton"), "Label"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->getString(), "Cancel") << "the button's text comes from the English texts";
    auto* title = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(confirm, "TitleText"));
    ASSERT_NE(title, nullptr);
    // Unlike the button's text, the title is shown just as it was passed in.
    EXPECT_EQ(title->getString(), "Sell the car?");
}

TEST_F(SceneContextTest, TheConsentDialogHasItsOwnLayout)
{
    context = SceneContext::Create(root, services);
    ASSERT_NE(context, nullptr);
    // Stays open while the consent dialog opens, so the presenter counts two open dialogs further
    // down.
    Scene::PresentableNode* standard = context->infoDialogFactory("Saved", "The game is saved.", nullptr);
    const SceneContext::InfoDialogFactory gdpr = context->CreateGdprInfoDialogFactory(context->nodeLoader);
    Scene::PresentableNode* consent = gdpr("Your data", "We keep your game on this device.", nullptr);
    ASSERT_NE(standard, nullptr);
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(standard->getName(), "InfoDialog");
    EXPECT_EQ(consent->getName(), "GdprInfoDialog");
    EXPECT_EQ(context->presenter->GetOpenDialogs().size(), 2u);

    const SceneContext::ConfirmDialogFactory own = context->CreateConfirmDialogFactory(context->nodeLoader);
    // Starts as true so that the empty value at the end can only have come from the callback.
    std::optional<bool> answer = true;
    ASSERT_NE(own("Quit?", "", [&](std::optional<bool> given) { answer = given; }), nullptr);
    // Closing without a choice still calls back, with no answer instead of false. It happens
    // before the test returns, while the captured variable exists.
    context->presenter->CloseAll();
    EXPECT_EQ(answer, std::nullopt);
}

TEST_F(SceneContextTest, ABackActionClosesTheOpenDialogBeforeItPopsTheScene)
{
    context = SceneContext::Create(root, services);
    ASSERT_NE(context, nullptr);
    context->stack->Push(PlainAt(Scene::Location::StartScene), nullptr);
    // Lets the change to the first scene run out before the next one begins.
    Run(1.0f);
    context->stack->Push(PlainAt(Scene::Location::NewGameScene), nullptr);
    Run(1.0f);
    ASSERT_EQ(context->stack->GetSize(), 2u);
    ASSERT_NE(context->confirmDialogFactory("Leave?", "", nullptr), nullptr);
    Run(1.0f);

    // The open dialog uses up this request, so both scenes stay on the stack.
    application->DispatchBackAction(); // the platform's back request
    EXPECT_TRUE(context->presenter->GetOpenDialogs().empty());
    EXPECT_EQ(context->stack->GetSize(), 2u);
    Run(1.0f);

    // Asked directly, the dispatcher returns true because it found something to do: with no dialog
    // open it pops the top scene, from 2 to 1.
    EXPECT_TRUE(context->backActionDispatcher->HandleBackAction());
    Run(1.0f);
    EXPECT_EQ(context->stack->GetSize(), 1u);
    // Neither of the two back actions so far got through to the platform.
    EXPECT_EQ(application->defaultBackActions, 0);

    // Nothing left to go back to: the platform's own back action runs.
    application->DispatchBackAction();
    // The last scene is not popped. The request passes the whole chain, and the count goes from 0
    // to 1.
    EXPECT_EQ(application->defaultBackActions, 1);
}

TEST_F(SceneContextTest, TheActivityIndicatorShowsItsLayoutAboveEverything)
{
    context = SceneContext::Create(root, services);
    ASSERT_NE(context, nullptr);
    // The node is asked for only after Show, and it sits on the layer with the highest order, 200.
    context->activityIndicator->Show();
    Scene::PresentableNode* indicator = context->activityIndicator->GetNode();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->getParent()->getName(), "activityIndicatorLayer");
    EXPECT_EQ(indicator->getName(), "LoadIndicatorLayer");
    context->activityIndicator->Hide(0.0f);
}

TEST_F(SceneContextTest, WithoutARequiredLayoutNothingIsBuilt)
{
    // Three passes, each with the other two layouts in place, so a failure can be blamed on the
    // one left out.
    for (const std::string missing :
         {"Scenes/Dialog/Layer.ksb", "Scenes/GUI/StackLayer.ksb", "Scenes/GUI/LoadIndicatorLayer.ksb"})
    {
        SCOPED_TRACE(missing);
        // A bundle of its own with every layout but one.
        kiln::testing::TempFolder bundle;
        for (const std::string layout :
             {"Scenes/Dialog/Layer.ksb", "Scenes/GUI/StackLayer.ksb", "Scenes/GUI/LoadIndicatorLayer.ksb"})
        {
            if (layout == missing)
                continue;
            // Read by its full path in the built bundle, since from the second pass on the files
            // in use are those of an earlier pass's folder.
            const kiln::Data data = kiln::FileUtils::getInstance()->getDataFromFile(
                std::string(VELMORA_BUNDLE_DIR) + "/" + layout);
            ASSERT_FALSE(data.isNull());
            // The size is passed along because a layout's bytes may contain zeros, which would cut
            // a plain C string short.
            bundle.write(layout, std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize()));
        }
        UseBundle(bundle.path());
        // A new capture for each pass, so a name logged in an earlier one cannot satisfy the
        // check.
        kiln::ScopedLogCapture logs;
        EXPECT_EQ(SceneContext::Create(root, services), nullptr);
        EXPECT_TRUE(logs.contains(missing));
        // The root is the same in all passes, so a layer left behind by one would still be counted
        // in the next.
        EXPECT_EQ(root->getChildrenCount(), 0u) << "nothing runs on missing layers";
    }
    // A null root is refused in the same way, with a null context.
    EXPECT_EQ(SceneContext::Create(nullptr, services), nullptr);
}

TEST_F(SceneContextTest, TheRootWidgetHasItsSizeAndTheLayersAndLeavesTheFirstSceneToTheComposition)
{
    const kiln::RefPtr<RootWidget> widget(
        RootWidget::create(director->getVisibleSize(), {application, nullptr, nullptr}));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getContentSize(), director->getVisibleSize());
    // The widget is itself the root of the context, so the four layers are its direct children.
    EXPECT_EQ(widget->getChildrenCount(), 4u);
    const std::shared_ptr<SceneContext>& made = widget->GetSceneContext();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->applicationContext->application, application);
    // The widget pushes no scene of its own, and without a composition the stack stays empty.
    EXPECT_EQ(made->stack->GetSize(), 0u);
    EXPECT_EQ(widget->GetComposition(), nullptr);
}

TEST_F(SceneContextTest, ARootOfNoAreaTakesTheDefaultSurfaceAndAMissingLayoutGivesNoRoot)
{
    // Neither 0 nor -5 gives an area, so the whole size is replaced by 828 x 1792, not just the
    // bad side.
    const kiln::RefPtr<RootWidget> flat(
        RootWidget::create(kiln::Size(0.0f, -5.0f), {application, nullptr, nullptr}));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->getContentSize(), kiln::Size(828.0f, 1792.0f));

    // Without the tables, then with the tables but no layouts.
    kiln::testing::TempFolder bundle;
    UseBundle(bundle.path());
    {
        kiln::ScopedLogCapture logs;
        // The folder is still empty. Creation stops at the tables and reports them, not the
        // layouts that are missing as well.
        EXPECT_EQ(RootWidget::create(kiln::Size(414.0f, 896.0f), {application, nullptr, nullptr}), nullptr);
        EXPECT_TRUE(logs.contains("the game's tables cannot be read"));
    }
    // The empty folder is in use now, so the table has to come from the built bundle by its full
    // path.
    const kiln::Data towers = kiln::FileUtils::getInstance()->getDataFromFile(
        std::string(VELMORA_BUNDLE_DIR) + "/Settings/Towers.csv");
    ASSERT_FALSE(towers.isNull());
    bundle.write("Settings/Towers.csv",
                 std::string(reinterpret_cast<const char*>(towers.getBytes()), towers.getSize()));
    UseBundle(bundle.path());
    // Made after the first capture has ended, so it holds only this attempt's messages. With the
    // table in place creation gets one step further and fails at the layers.
    kiln::ScopedLogCapture logs;
    EXPECT_EQ(RootWidget::create(kiln::Size(414.0f, 896.0f), {application, nullptr, nullptr}), nullptr);
    EXPECT_TRUE(logs.contains("its layers are missing"));
}

} // namespace
} // namespace Velmora
