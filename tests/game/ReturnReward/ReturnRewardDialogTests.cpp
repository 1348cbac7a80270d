// The return-reward dialog on the bundle's layout and its notification: the amount shown, one collection
// however often the button is tapped, nothing for the close button, and a showing that ends with the
// dialog or at once when the dialog cannot be shown.
#include "game/ReturnReward/LayerFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/System/Calendar.h"
#include "game/Game/Balance.h"
#include "game/MiniGames/ReturnRewardNotification.h"
#include "game/ReturnReward/Context.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"

namespace Velmora::ReturnReward
{
namespace
{

constexpr long long kNow = 1709632800;

// Builds the dialog's surroundings anew for each test: a scene on the bundle's root, a state whose
// reward is due, and a factory that shows the dialog through the presenter.
class ReturnRewardDialogTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        services->text->SetLanguage("");
        // With the root scaled and shifted, a button's own coordinates differ from world
        // coordinates, so a tap lands only if it is converted through the node tree.
        root->setScale(0.34f);
        root->setPosition(40.0f, 0.0f);
        scenes = SceneContext::Create(root, services);
        ASSERT_NE(scenes, nullptr);
        // Saved one hour before the calendar's fixed time, which is past the 30 minutes the rule
        // asks for, so the reward is due from the start.
        state = State::Load({{kTimeKey, kiln::Value(static_cast<double>(kNow - 3600))}}, calendar);
        context = std::make_shared<Context>(services->text, calendar, balance, state);
        factory = std::make_shared<LayerFactory>(scenes->nodeLoader, context, scenes->presenter);
    }

    void TearDown() override
    {
        // scenes is null when SetUp stopped at its assertion. Open dialogs are closed first, while
        // the factory and context behind them still exist, and the base class goes last because
        // the scenes were built on its root.
        if (scenes != nullptr)
            scenes->presenter->ForceCloseAll();
        factory.reset();
        context.reset();
        scenes.reset();
        BundleSceneTest::TearDown();
    }

    // Taps the centre of the named widget through the scene's touch handling instead of calling
    // the button directly. A failed assertion here leaves only this helper, and the test goes on.
    void Press(kiln::Node* dialog, const char* name)
    {
        // Null both when no node has the name and when the node found is not a widget.
        auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(dialog, name));
        ASSERT_NE(button, nullptr) << name;
        const kiln::Size size = button->getContentSize();
        tap(button->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }

    static std::string TextOf(kiln::Node* dialog, const char* name)
    {
        auto* text = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(dialog, name));
        // A marker instead of an empty string, so a missing label cannot pass for a blank one.
        return text != nullptr ? text->getString() : "<none>";
    }

    std::shared_ptr<QethGames::System::ICalendar> calendar = Testing::CalendarAt(kNow);
    // Starts at 1000, so one collection of 500 gives 1500 and a double one would show as 2000.
    std::shared_ptr<Balance> balance = std::make_shared<Balance>(Coins(1000));
    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<State> state;
    std::shared_ptr<Context> context;
    std::shared_ptr<LayerFactory> factory;
};

TEST_F(ReturnRewardDialogTest, TheActivateButtonCollectsOnceAndClosesTheDialog)
{
    kiln::Node* dialog = factory->Create();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TextOf(dialog, "CoinsLabel"), services->text->ResolveCoinsFormatter()(Coins(500)));
    EXPECT_EQ(TextOf(dialog, "TextDetails"), "Coins for coming back: 500");
    Run(0.5f);
    Press(dialog, "ActivateButton");
    // No scene time passes between the two taps, so the second meets the dialog in the state the
    // first one left.
    Press(dialog, "ActivateButton");
    EXPECT_EQ(balance->GetCoins(), Coins(1500));
    EXPECT_EQ(scenes->presenter->GetTop(), nullptr);
    // Another second of scene time would bring out a credit that came late, with the closing of
    // the dialog.
    Run(1.0f);
    EXPECT_EQ(balance->GetCoins(), Coins(1500));
}

TEST_F(ReturnRewardDialogTest, TheCloseButtonLeavesTheRewardAndMissingTextsShowTheirKey)
{
    services->text->GetLocalization()->Clear();
    // Only the button's text is left in the table, so the details label has nothing to resolve and
    // shows its key. The table is replaced before the dialog is created from it.
    services->text->GetLocalization()->LoadText(R"({"ButtonClose": "X"})");
    kiln::Node* dialog = factory->Create();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TextOf(dialog, "TextDetails"), "ReturnRewardDialog.Text2");
    Run(0.5f);
    Press(dialog, "CloseButton");
    Run(1.0f);
    EXPECT_EQ(scenes->presenter->GetTop(), nullptr);
    EXPECT_EQ(balance->GetCoins(), Coins(1000));
}

TEST_F(ReturnRewardDialogTest, TheNotificationShowsOncePerPauseAndEndsWithItsDialog)
{
    FullVersion::ReturnRewardNotification notification([this] { return factory->Create(); }, context);
    ASSERT_TRUE(notification.IsReady());
    int closed = 0;
    notification.Show([&] { ++closed; });
    // The reward has not been collected and the clock stands still, so it is the showing itself
    // that makes the notification unready.
    EXPECT_FALSE(notification.IsReady()) << "shown since the last pause";
    EXPECT_EQ(closed, 0);
    // Closed from outside, without any button, and the showing still has to end exactly once.
    scenes->presenter->ForceCloseAll();
    EXPECT_EQ(closed, 1);
    // A pause arms the notification again.
    notification.OnPauseApplication();
    EXPECT_TRUE(notification.IsReady());

    // A dialog that cannot be shown ends the showing at once.
    FullVersion::ReturnRewardNotification broken([] { return nullptr; }, context);
    // The callback runs inside Show, which takes the count from 1 to 2 without any dialog having
    // existed.
    broken.Show([&] { ++closed; });
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(balance->GetCoins(), Coins(1000));
}

} // namespace
} // namespace Velmora::ReturnReward
