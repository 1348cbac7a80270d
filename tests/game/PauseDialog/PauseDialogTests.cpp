// The pause dialog on the bundle's layout and the controls of the game's speed: the dialog's video that
// pauses, its play button, the button group's choices, and the speed-up button that shows once bought.
#include "game/PauseDialog/DialogFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/Creation.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/KilnScenes.h"
#include "tests/game/RefusedService.h"

namespace Velmora::PauseDialog
{
namespace
{

class CountingExecutor : public ILoopExecutor
{
public:
    void Pause() override { ++pauses; }
    void Resume() override { ++resumes; }
    void SetInterval(float secondsPerDay) override { interval = secondsPerDay; }
    int pauses = 0;
    int resumes = 0;
    // Starts at the speed of play, so a test can see the switch to 0.1 and the return to 1.0.
    float interval = 1.0f;
};

// A rewarded action the test finishes: the action waits until the test says the video was watched.
class VideoAction : public QethGames::Kiln::Component<VideoAction>
{
public:
    static VideoAction* Create(std::function<void()> action)
    {
        // The nothrow form gives null when memory runs out, so the action is stored only after the
        // null check.
        auto* made = new (std::nothrow) VideoAction();
        if (made != nullptr)
            made->action_ = std::move(action);
        return Kiln::Initialized(made);
    }
    // Calls the stored action directly, so it works as long as this component lives, whether or
    // not its dialog is still open.
    void Watch() const { action_(); }

private:
    std::function<void()> action_;
};

// A store whose state the test sets: `ready` answers IsLoaded, and `owned` is changed directly or
// through Buy. Prices are empty, and Purchase and Restore do nothing.
class FakePurchases : public StoreScene::IPurchaseProcessor
{
public:
    bool IsLoaded() const override { return ready; }
    StoreScene::Price GetPrice(std::string_view, double) const override { return {}; }
    StoreScene::Price GetTotalPrice(const std::vector<std::string>&) const override { return {}; }
    bool IsActive(std::string_view item) const override { return owned && item == "SpeedUpTime"; }
    void Purchase(std::string_view, const std::function<void()>&) override {}
    void Restore(const std::function<void()>&) override {}
    // Keeps a raw pointer and owns nothing: a handler must be removed before it is destroyed, or
    // Buy would call a dead object.
    void AddHandler(StoreScene::IPurchaseHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(StoreScene::IPurchaseHandler* handler) override { std::erase(handlers, handler); }
    // Ownership is set before the handlers are told, so one that asks IsActive during the call
    // gets true. Setting `owned` alone tells nobody.
    void Buy()
    {
        owned = true;
        // Goes over a copy, because a handler that adds or removes itself while being told would
        // invalidate a loop over the list itself.
        for (StoreScene::IPurchaseHandler* handler : std::vector(handlers))
            handler->OnPurchased("SpeedUpTime");
    }
    bool ready = true;
    bool owned = false;
    std::vector<StoreScene::IPurchaseHandler*> handlers;
};

// Runs the dialog and the button group in a scene, with fakes for the executor, the store and the
// video. The presenter in `scenes` shows the dialogs, `loader` builds layouts, and `factory` joins
// both to the one Context whose status the tests read.
class PauseDialogTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        services->text->SetLanguage("");
        scenes = SceneContext::Create(root, services);
        ASSERT_NE(scenes, nullptr);
        Context::Services made;
        made.executor = executor;
        made.purchases = purchases;
        // Notes the placement and hands back a component holding the action, so the test decides
        // when the video ends. It captures `this`, so it must not be called after the fixture is
        // gone.
        made.actionAds = [this](std::string_view placement, std::function<void()> action) -> kiln::Component*
        {
            // Copied into a string, since the view need not stay valid after the call.
            placements.emplace_back(placement);
            return VideoAction::Create(std::move(action));
        };
        // Without a record there is no saved pause to take up, and the context starts at play.
        context = std::make_shared<Context>(std::move(made), nullptr);
        // The bindings are made on a copy of the scene's loader, and only once the context they
        // are given exists.
        loader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*scenes->nodeLoader);
        (void)DialogFactory::BindNodeLoader(context, loader, scenes->presenter);
        factory = std::make_shared<DialogFactory>(context, loader, scenes->presenter);
    }

    void TearDown() override
    {
        // `scenes` is null if SetUp stopped at its assertion. Dialogs are closed and the group is
        // removed while the presenter, loader and context are still held here. Only then are these
        // let go, and the base class tears down last.
        if (scenes != nullptr)
            scenes->presenter->ForceCloseAll();
        if (group != nullptr)
            group->removeFromParent();
        group = nullptr;
        factory.reset();
        loader.reset();
        context.reset();
        scenes.reset();
        BundleSceneTest::TearDown();
    }

    static kiln::ui::Widget* WidgetOf(kiln::Node* node, const char* name)
    {
        // Null both when no node has the name and when the node is not a widget.
        return dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(node, name));
    }

    void Press(kiln::Node* node, const char* name)
    {
        kiln::ui::Widget* button = WidgetOf(node, name);
        ASSERT_NE(button, nullptr) << name;
        const kiln::Size size = button->getContentSize();
        // The middle is taken in the button's own space and converted to world space, so the
        // position and scale of its parents count. A 64 x 64 button is tapped at its local (32,
        // 32).
        tap(button->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }

    // The group as a screen names it: three buttons, the locked speed-up cover and its alert.
    void MakeGroup()
    {
        group = kiln::Node::create();
        group->setContentSize(kiln::Size(300.0f, 100.0f));
        group->setPosition(40.0f, 300.0f);
        root->addChild(group);
        // Places the buttons at x = 40, 130 and 220. Their order gives them their meaning: 0 is
        // pause, 1 is play and 2 is speed-up.
        for (int i = 0; i < 3; ++i)
        {
            kiln::ui::Button* button = kiln::ui::Button::create();
            button->setName("Button");
            button->setContentSize(kiln::Size(64.0f, 64.0f));
            button->ignoreContentAdaptWithSize(false);
            button->setPosition(kiln::Vec2(40.0f + 90.0f * static_cast<float>(i), 50.0f));
            group->addChild(button);
        }
        // Under the speed-up button, at its place.
        kiln::ui::Button* cover = kiln::ui::Button::create();
        cover->setName("ButtonDisable");
        cover->setContentSize(kiln::Size(64.0f, 64.0f));
        cover->ignoreContentAdaptWithSize(false);
        cover->setPosition(kiln::Vec2(220.0f, 50.0f));
        group->addChild(cover, -1);
        auto* speedUp = StoreSpeedupComponent::Create(context);
        ASSERT_NE(speedUp, nullptr);
        buttons()[2]->addComponent(speedUp);
        groupComponent =
            PauseButtonGroupComponent::Create(context, PauseButtonGroupComponent::OpenDialog(factory));
        ASSERT_NE(groupComponent, nullptr);
        group->addComponent(groupComponent);
        // Run last, when the buttons, the cover and both components are in place, so a component
        // that looks for its neighbours during the pass can find them.
        QethGames::Kiln::RunLoadPass(group);
    }

    // The three buttons share one name and are told apart by their place in the list. The cover
    // has its own name and is not among them.
    std::vector<kiln::Node*> buttons() const
    {
        std::vector<kiln::Node*> found;
        return QethGames::Kiln::FindNodes(group, "Button", found);
    }

    void PressButton(int index)
    {
        // The index must be 0, 1 or 2, as the vector does not check it.
        kiln::Node* button = buttons()[static_cast<std::size_t>(index)];
        const kiln::Size size = button->getContentSize();
        tap(button->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }

    std::shared_ptr<CountingExecutor> executor = std::make_shared<CountingExecutor>();
    std::shared_ptr<FakePurchases> purchases = std::make_shared<FakePurchases>();
    std::vector<std::string> placements;
    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<Context> context;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::shared_ptr<DialogFactory> factory;
    // Points into the scene tree without owning the node. It is set to null whenever the group is
    // removed, so that TearDown does not use a node that is gone.
    kiln::Node* group = nullptr;
    PauseButtonGroupComponent* groupComponent = nullptr;
};

TEST_F(PauseDialogTest, TheVideoPausesAndThePlayButtonPlaysOn)
{
    Scene::PresentableNode* dialog = factory->Create();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(scenes->presenter->GetTop()->GetDialogName(), "PauseDialog");
    // Building the dialog asks for a single video, placed on the pause button. The play button
    // needs none.
    EXPECT_EQ(placements, std::vector<std::string>{"ButtonPause"});
    kiln::ui::Widget* pause = WidgetOf(dialog, "ButtonPause");
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->isVisible());
    EXPECT_FALSE(WidgetOf(dialog, "ButtonPlay")->isVisible());

    // Opening the dialog pauses nothing: only the watched video does.
    EXPECT_EQ(context->GetStatus(), TimeStatus::Play);
    // The component sits on the pause button itself, which is why it is looked up there and not on
    // the dialog.
    auto* video = QethGames::Kiln::GetComponent<VideoAction>(pause);
    ASSERT_NE(video, nullptr);
    video->Watch();
    EXPECT_EQ(context->GetStatus(), TimeStatus::Pause);
    EXPECT_EQ(executor->pauses, 1);
    EXPECT_FALSE(pause->isVisible());
    EXPECT_TRUE(WidgetOf(dialog, "ButtonPlay")->isVisible());

    Run(0.5f);
    Press(dialog, "ButtonPlay");
    EXPECT_EQ(context->GetStatus(), TimeStatus::Play);
    EXPECT_EQ(executor->resumes, 1);
    EXPECT_TRUE(pause->isVisible());
}

TEST_F(PauseDialogTest, AVideoEndingAfterTheDialogWentStillPauses)
{
    Scene::PresentableNode* dialog = factory->Create();
    ASSERT_NE(dialog, nullptr);
    // Holds a reference of its own, because closing the dialog lets go of the button that carries
    // the component.
    kiln::RefPtr<VideoAction> video(
        QethGames::Kiln::GetComponent<VideoAction>(WidgetOf(dialog, "ButtonPause")));
    ASSERT_NE(video, nullptr);
    scenes->presenter->ForceCloseAll();
    Run(0.5f);
    // The pause has to reach the context although the dialog's buttons, which would otherwise
    // swap, are no longer on screen.
    video->Watch();
    EXPECT_EQ(context->GetStatus(), TimeStatus::Pause);
    EXPECT_EQ(executor->pauses, 1);
}

TEST_F(PauseDialogTest, TheGroupMarksTheCurrentSpeedAndOpensTheDialogForThePause)
{
    // Set before the group is built, so that the speed-up button is shown and can be tapped as the
    // third choice.
    purchases->owned = true;
    MakeGroup();
    const std::vector<kiln::Node*> found = buttons();
    ASSERT_EQ(found.size(), 3u);
    // Index 1 is play, the status of a new context, so the mark is there before any tap.
    EXPECT_EQ(groupComponent->GetCurrentIndex(), 1);
    EXPECT_FLOAT_EQ(found[1]->getScale(), PauseButtonGroupComponent::kCurrentScale);
    EXPECT_FLOAT_EQ(found[0]->getScale(), 1.0f);

    // The current button only replays its mark.
    PressButton(1);
    EXPECT_EQ(scenes->presenter->GetTop(), nullptr);
    // The pause button opens the dialog without pausing.
    PressButton(0);
    ASSERT_NE(scenes->presenter->GetTop(), nullptr);
    EXPECT_EQ(scenes->presenter->GetTop()->GetDialogName(), "PauseDialog");
    EXPECT_EQ(context->GetStatus(), TimeStatus::Play);
    // Closed so that the later check for no open dialog tells of the speed changes alone.
    scenes->presenter->ForceCloseAll();
    Run(0.5f);

    // Speed-up switches at once, and play from speed-up too; each move follows on the buttons.
    PressButton(2);
    EXPECT_EQ(context->GetStatus(), TimeStatus::SpeedUp);
    // 0.1 seconds a day against 1.0 at play: ten days pass in the time of one.
    EXPECT_FLOAT_EQ(executor->interval, 0.1f);
    EXPECT_FLOAT_EQ(found[2]->getScale(), PauseButtonGroupComponent::kCurrentScale);
    EXPECT_FLOAT_EQ(found[1]->getScale(), 1.0f);
    PressButton(1);
    EXPECT_EQ(context->GetStatus(), TimeStatus::Play);
    EXPECT_FLOAT_EQ(executor->interval, 1.0f);
    EXPECT_EQ(scenes->presenter->GetTop(), nullptr);

    // While paused, play goes through the dialog.
    context->SetState(TimeStatus::Pause);
    // The status was changed on the context and not by a tap, so the group must follow what the
    // context tells it.
    EXPECT_EQ(groupComponent->GetCurrentIndex(), 0);
    PressButton(1);
    ASSERT_NE(scenes->presenter->GetTop(), nullptr);
    // The tap has only opened the dialog. The game stays paused until the dialog's own play button
    // is pressed.
    EXPECT_EQ(context->GetStatus(), TimeStatus::Pause);
}

TEST_F(PauseDialogTest, TheSpeedUpButtonShowsOnceBoughtWithoutAReload)
{
    MakeGroup();
    auto* speedUp = dynamic_cast<kiln::ui::Widget*>(buttons()[2]);
    kiln::ui::Widget* cover = WidgetOf(group, "ButtonDisable");
    ASSERT_NE(speedUp, nullptr);
    EXPECT_FALSE(speedUp->isVisible());
    // Checked apart from visibility: the button has to be both hidden and disabled before the
    // purchase, and both must change with it.
    EXPECT_FALSE(speedUp->isEnabled());
    EXPECT_TRUE(cover->isVisible());

    purchases->Buy();
    EXPECT_TRUE(speedUp->isVisible());
    EXPECT_TRUE(speedUp->isEnabled());
    EXPECT_FALSE(cover->isVisible());

    // Already owned when the screen is built: shown from the start.
    group->removeFromParent();
    group = nullptr;
    // The purchase was announced before this group existed, so its new component hears no event
    // and has to ask the store itself.
    MakeGroup();
    EXPECT_TRUE(buttons()[2]->isVisible());
    EXPECT_FALSE(WidgetOf(group, "ButtonDisable")->isVisible());
}

// The group as the loader builds a layout: the speed-up button's handler runs while the button has no
// parent yet, before its placeholder "ButtonDisable", which comes after it and lies over it, exists.
TEST_F(PauseDialogTest, ALoadedSpeedUpButtonShowsOverItsPlaceholderOnceOwned)
{
    using Velmora::Testing::Button;
    using Velmora::Testing::Element;
    // Makes one 64 x 64 button at the given x, carrying the given handler names. The shared y puts
    // all of them in one row.
    const auto button = [](float x, const char* handlers)
    {
        Element made = Button("Button");
        made.handlers = handlers;
        made.width = made.height = 64;
        made.x = x;
        made.y = 50;
        return made;
    };
    Element cover = button(220, "");
    // It has the place of the speed-up button but another name, so `buttons()` still finds three.
    cover.name = "ButtonDisable";
    // The cover is listed last and so lies over the speed-up button at x = 220, the reverse of
    // MakeGroup. Left visible here, it would catch the taps meant for the button.
    const Element layout =
        Velmora::Testing::Plain("Screen", "",
                                {Velmora::Testing::Plain("Group", "PauseButtonGroup",
                                                         {button(40, ""), button(130, ""),
                                                          button(220, "StoreSpeedupComponent"), cover})});
    // The loader reads a layout from a path, so the XML is first converted to bytes and then
    // written to a temporary file.
    const std::vector<std::uint8_t> bytes =
        kilnstudio::XmlLayoutConverter::getInstance()->convertScene(Velmora::Testing::SceneXml(layout));
    ASSERT_FALSE(bytes.empty());
    kiln::testing::TempFolder folder;
    const std::string path = folder.path() + "/Group.ksb";
    (void)kilnstudio::testing::writeFile(path, bytes);

    for (const bool ownedAtLoad : {true, false})
    {
        SCOPED_TRACE(ownedAtLoad ? "owned when the screen is built" : "bought while the screen is up");
        // Set before loading, as the button's handler already runs while the layout is built. The
        // first pass leaves it true, so the second has to set it back.
        purchases->owned = ownedAtLoad;
        group = loader->Create(path);
        ASSERT_NE(group, nullptr);
        root->addChild(group);
        auto* speedUp = dynamic_cast<kiln::ui::Widget*>(buttons()[2]);
        kiln::ui::Widget* placeholder = WidgetOf(group, "ButtonDisable");
        ASSERT_NE(speedUp, nullptr);
        ASSERT_NE(placeholder, nullptr);
        // Only the pass that buys has a state before the purchase to check. In the other one the
        // button must be shown as soon as it is loaded.
        if (!ownedAtLoad)
        {
            EXPECT_FALSE(speedUp->isVisible());
            EXPECT_TRUE(placeholder->isVisible());
            purchases->Buy();
        }
        EXPECT_TRUE(speedUp->isVisible());
        EXPECT_TRUE(speedUp->isEnabled());
        EXPECT_FALSE(placeholder->isVisible()) << "the placeholder would take the button's taps";
        // Removed before the next pass, so that two groups never stand on the root together.
        group->removeFromParent();
        group = nullptr;
    }
}

// Needs no scene or fixture. The two strings are the names the refusal is expected to give:
// "PauseDialog" and "context".
TEST(PauseDialogRefusal, TheSpeedUpButtonRefusesAMissingContextByName)
{
    Testing::ExpectRefused([] { (void)StoreSpeedupComponent::Create(nullptr); }, "PauseDialog", "context");
}

TEST_F(PauseDialogTest, AStoreNotReadyLeavesTheSpeedUpButtonHidden)
{
    // IsActive would answer true here, so the button stays hidden only if the store's readiness
    // counts as well as ownership.
    purchases->ready = false;
    purchases->owned = true;
    MakeGroup();
    EXPECT_FALSE(buttons()[2]->isVisible());
    EXPECT_TRUE(WidgetOf(group, "ButtonDisable")->isVisible());
}

} // namespace
} // namespace Velmora::PauseDialog
