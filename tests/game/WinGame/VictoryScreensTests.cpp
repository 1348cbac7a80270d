// The victory path's screens on the bundle's layouts: the win-game dialog, the plot's steps (refused
// without texts) and the win dialog's pictures and close button.

#include "game/WinGame/VictoryScreens.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/FullVersion/ITransfer.h"
#include "game/Game/SharedResources.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/WinGame/Victory.h"
#include "game/WinGame/WinDialog.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/RefusedService.h"

namespace Velmora
{
namespace
{

using Scene::Location;

// Records where the player was sent.
class RecordingTransfer : public FullVersion::ITransfer
{
public:
    std::optional<Location> GetLocation() const override { return std::nullopt; }
    void GoOn(Location location) override { goOn.push_back(location); }
    void Back() override {}
    void Reload() override {}
    void GoOnAfter(Location anchor, Location location) override { after.emplace_back(anchor, location); }

    // Plain moves and moves with an anchor are kept in separate lists, so a test can tell which of
    // the two calls a screen made.
    std::vector<Location> goOn;
    std::vector<std::pair<Location, Location>> after;
};

// Stands in for a scene's layer factory with an empty node of the requested size, enough for the
// stack to hold a scene without loading a layout.
struct PlainScreen
{
    kiln::Node* Create(const kiln::Vec2& size) const
    {
        kiln::Node* node = kiln::Node::create();
        node->setContentSize(kiln::Size(size.x, size.y));
        return node;
    }
};

std::shared_ptr<Scene::Scene> Plain(Location location)
{
    auto scene = std::make_shared<Scene::Scene>();
    scene->factory = PlainScreen{};
    scene->location = location;
    return scene;
}

// Builds a whole scenes context over the test's root. The layer under test is kept in shown, a
// plain pointer to a node that root holds, so it must be cleared whenever a test removes that node
// itself.
class VictoryScreensTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        services->sharedResources =
            std::make_shared<SharedResources>(std::make_shared<SettingsContext>(Settings::kBuiltIn));
        scenes = SceneContext::Create(root, services);
        ASSERT_NE(scenes, nullptr);
        // Each report appends its number, so the tests compare both the order and the absence of
        // repeats by comparing the whole vector.
        victory->SetEndGameReporter([this](int step) { steps.push_back(step); });
    }

    // Takes things down from the outside in: the layer, then the open dialogs, then half a second
    // of frames for the closing to run, and only then the scenes context and the base. The null
    // checks matter because gtest still runs TearDown when an assertion in SetUp has failed.
    void TearDown() override
    {
        if (shown != nullptr)
            shown->removeFromParent();
        if (scenes != nullptr && scenes->presenter != nullptr)
            scenes->presenter->ForceCloseAll();
        Run(0.5f);
        scenes.reset();
        BundleSceneTest::TearDown();
    }

    // Taps the middle of the named node, converted from its own space to the world: a 200 by 80
    // button is hit at its local (100, 40). The search starts at root, so dialogs and layers are
    // both reachable. A failed assertion here leaves only this helper, and the test goes on.
    void Press(const char* name)
    {
        const kiln::Node* node = QethGames::Kiln::FindNode(root, name);
        ASSERT_NE(node, nullptr) << name;
        const kiln::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
        frame(1.0f / 60.0f);
    }

    // The plot scene, on screen.
    kiln::Node* ShowPlot()
    {
        // The factory lives only for this call, while the layer it made goes on answering presses,
        // so the layer must not depend on the factory object.
        const WinGame::LayerFactory factory(victory, *scenes, transfer, scenes->nodeLoader);
        shown = factory.Create(kiln::Vec2(root->getContentSize()));
        if (shown != nullptr)
            root->addChild(shown);
        Run(0.5f);
        return shown;
    }

    // The placeholder covers a missing node as well as one that is not a text, so a comparison
    // fails with a readable value instead of a null access.
    std::string Message() const
    {
        auto* text = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(shown, "TextMessage"));
        return text != nullptr ? text->getString() : std::string("<no text>");
    }

    bool Visible(const char* name) const
    {
        const kiln::Node* node = QethGames::Kiln::FindNode(shown, name);
        return node != nullptr && node->isVisible();
    }

    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<WinGame::Context> victory = std::make_shared<WinGame::Context>(nullptr);
    std::shared_ptr<RecordingTransfer> transfer = std::make_shared<RecordingTransfer>();
    std::vector<int> steps;
    kiln::Node* shown = nullptr;
};

TEST_F(VictoryScreensTest, ThePlotRefusesAScenesContextWithoutTextsAndAMissingLocalizationByName)
{
    // Shares the fixture's settings but passes null for the application context's second argument,
    // which leaves the scenes context without texts.
    const std::shared_ptr<SceneContext> untexted =
        SceneContext::Create(root, std::make_shared<ApplicationContext>(services->settings, nullptr));
    ASSERT_NE(untexted, nullptr);
    struct Case
    {
        std::function<void()> build;
        std::string service;
    };
    // Each construction sits in a lambda so that the refusal happens inside ExpectRefused, next to
    // the service name it is checked against.
    const std::vector<Case> cases{
        {[&] { (void)WinGame::LayerFactory(victory, *untexted, transfer, untexted->nodeLoader); }, "texts"},
        {[&] { (void)WinGame::VictoryPlotComponent::Create(victory, nullptr, transfer, nullptr); },
         "localization"},
    };
    for (const Case& c : cases)
        Testing::ExpectRefused(c.build, "WinGame", c.service);
}

TEST_F(VictoryScreensTest, TheDialogIsShownReportedAndSwallowsBackUntilContinueGoesOnToThePlot)
{
    const WinGame::DialogFactory factory(victory, *scenes, transfer, scenes->nodeLoader);
    kiln::Node* layer = factory.Create();
    ASSERT_NE(layer, nullptr);
    Run(0.5f);
    ASSERT_EQ(scenes->presenter->GetOpenDialogs().size(), 1u);
    EXPECT_EQ(scenes->presenter->GetTop()->GetDialogName(), "WinGameDialog");
    // Opening the dialog is enough to report step 1; no button has been pressed yet.
    EXPECT_EQ(steps, std::vector<int>{1});
    EXPECT_TRUE(scenes->backActionDispatcher->HandleBackAction()) << "back is swallowed while it is open";
    EXPECT_EQ(scenes->presenter->GetOpenDialogs().size(), 1u);

    Press("ContinueButton");
    EXPECT_EQ(transfer->goOn, std::vector<Location>{Location::VictoryPlotScene});
    EXPECT_EQ(steps, std::vector<int>{1}) << "continuing reports nothing more";
}

// The reported numbers follow the presses: 2 for the first confirm, 3 for the second, 4 for
// punishing. Step 1 belongs to the win-game dialog and 5 to forgiving.
TEST_F(VictoryScreensTest, ThreeConfirmsShowTheThreeLinesAndTheChoiceReportingTwoStepsThenPunishThenNext)
{
    ASSERT_NE(ShowPlot(), nullptr);
    EXPECT_EQ(Message(), "You did it: a whole life well lived.");
    EXPECT_TRUE(Visible("tutor_sramp_red"));
    EXPECT_FALSE(Visible("ButtonsPanel"));
    EXPECT_TRUE(scenes->backActionDispatcher->HandleBackAction()) << "back is swallowed on the plot";

    Press("ConfirmButton");
    EXPECT_EQ(Message(), "But someone tried to take it all from you along the way.");
    EXPECT_EQ(steps, std::vector<int>{2});
    Press("ConfirmButton");
    EXPECT_EQ(Message(), "Will you punish them or forgive them?");
    EXPECT_EQ(steps, (std::vector<int>{2, 3}));
    EXPECT_FALSE(Visible("ConfirmButton"));
    EXPECT_TRUE(Visible("ButtonsPanel"));
    EXPECT_TRUE(Visible("tutor_sramp_smile"));
    EXPECT_FALSE(Visible("tutor_sramp_red"));
    // The confirm button is hidden now; a third press through its handler changes nothing.
    auto* confirm = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(shown, "ConfirmButton"));
    ASSERT_NE(confirm, nullptr);
    // Made visible for the length of one press so that the tap can land on it, then hidden again
    // as the plot had left it.
    confirm->setVisible(true);
    Press("ConfirmButton");
    confirm->setVisible(false);
    EXPECT_EQ(steps, (std::vector<int>{2, 3}));
    EXPECT_EQ(Message(), "Will you punish them or forgive them?");

    Press("PunishButton");
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(Visible("PunishPanel"));
    EXPECT_FALSE(Visible("ButtonsPanel"));
    EXPECT_TRUE(transfer->after.empty()) << "punishing stays on the plot";
    Press("NextButton");
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 4})) << "next reports nothing";
    using Move = std::pair<Location, Location>;
    // The pair keeps the argument order of GoOnAfter: the anchor scene first, the destination
    // second.
    EXPECT_EQ(transfer->after, (std::vector<Move>{{Location::StartScene, Location::WinGameScene}}));
}

TEST_F(VictoryScreensTest, ForgivingLeadsOnToTheWinDialogAndReportsEvenWithoutATransfer)
{
    ASSERT_NE(ShowPlot(), nullptr);
    Press("ConfirmButton");
    Press("ConfirmButton");
    Press("ForgiveButton");
    using Move = std::pair<Location, Location>;
    // Forgiving makes the move at once, without the NextButton press that follows punishing, and
    // it is the same move.
    EXPECT_EQ(transfer->after, (std::vector<Move>{{Location::StartScene, Location::WinGameScene}}));
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 5}));

    shown->removeFromParent();
    shown = nullptr;
    // Dropped before the second ShowPlot, whose factory then receives a null transfer. The steps
    // were recorded by the victory context's reporter, so they are expected unchanged although no
    // move can be made.
    transfer.reset();
    steps.clear();
    ASSERT_NE(ShowPlot(), nullptr);
    Press("ConfirmButton");
    Press("ConfirmButton");
    Press("ForgiveButton");
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 5}));
}

TEST_F(VictoryScreensTest, TheWinDialogShowsTwoMaritalPicturesAndCloseReturnsToTheStartScene)
{
    const std::shared_ptr<Scene::Stack>& stack = scenes->stack;
    ASSERT_NE(stack, nullptr);
    auto loader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*scenes->nodeLoader);
    const WinDialog::LayerFactory factory(loader, scenes, stack);
    shown = factory.Create(kiln::Vec2(root->getContentSize()));
    ASSERT_NE(shown, nullptr);
    // Above the stacked scenes.
    root->addChild(shown, 100);
    Run(0.2f);
    for (const auto& [name, file] :
         {std::pair{"Marital", "Marital/Marital10.png"}, std::pair{"Transport", "Marital/Marital8.png"}})
    {
        auto* sprite = dynamic_cast<kiln::Sprite*>(QethGames::Kiln::FindNode(shown, name));
        ASSERT_NE(sprite, nullptr) << name;
        ASSERT_NE(sprite->getTexture(), nullptr) << name;
        const std::string& path = sprite->getTexture()->getPath();
        // Only the end of the path is compared, so the folder the bundle lies in does not matter:
        // for "Marital/Marital10.png" it is the last 21 characters.
        EXPECT_EQ(path.substr(path.size() - std::string(file).size()), file) << name;
    }
    // No scene of the start location is stacked: close leaves the stack as it is.
    stack->Push(Plain(Location::MainScene), nullptr);
    Run(0.5f);
    Press("CloseButton");
    EXPECT_EQ(stack->GetSize(), 1u);
    // With the start scene below, close takes away every scene above it.
    stack->PopAndSet(1, nullptr, nullptr);
    stack->Push(Plain(Location::StartScene), nullptr);
    stack->Push(Plain(Location::MainScene), nullptr);
    stack->Push(Plain(Location::WinGameScene), nullptr);
    Run(1.0f);
    Press("CloseButton");
    Run(1.0f);
    ASSERT_EQ(stack->GetSize(), 1u);
    EXPECT_EQ(stack->GetTop()->location, Location::StartScene);
}

} // namespace
} // namespace Velmora
