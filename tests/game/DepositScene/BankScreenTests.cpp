// The bank over the bundle's layouts: the four items' looks through empty, running and done, the dialog's
// amount from the slider, a share that comes to nothing refused, the looks without a server time, and
// the parts refusing deposits without texts.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Slider.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/System/Calendar.h"
#include "game/DepositScene/DialogFactory.h"
#include "game/DepositScene/LayerFactory.h"
#include "game/DepositScene/TextContext.h"
#include "game/Kiln/TwoColorText.h"
#include "game/SceneContext/SceneContext.h"
#include "platform/foundation/TimeZone.h"
#include "tests/game/PhoneScreenTest.h"
#include "tests/game/RefusedService.h"

namespace Velmora::DepositScene
{
namespace
{

constexpr double kStart = 1'700'000'000.0;

// Two presenters are in play: the fixture's own shows the deposit dialog, while the one in scenes
// shows the information dialogs. Tests look at each separately to tell a closed deposit dialog
// from an alert.
class BankScreenTest : public Testing::PhoneScreenTest
{
protected:
    void SetUp() override
    {
        PhoneScreenTest::SetUp();
        // Without a server time the items would show the no-internet label instead of their
        // buttons, so it arrives before the screen is built.
        remote->OnTimeReceived(kStart);
        // The balance is the fixture's, so CoinCount sees what a deposit takes and pays. The new
        // state leaves all four deposits empty.
        context =
            std::make_shared<Context>(calendar, remote, balance, services->text, std::make_shared<State>());
        // The application's own layers, whose information dialogs tell the player what went wrong.
        kiln::Node* alerts = kiln::Node::create();
        alerts->setContentSize(kiln::Size(828.0f, 1792.0f));
        alerts->setScale(kFit);
        scene->addChild(alerts);
        scenes = SceneContext::Create(alerts, services);
        ASSERT_NE(scenes, nullptr);
        const LayerFactory factory(context, presenter, scenes, loader);
        ASSERT_NO_FATAL_FAILURE(Show(factory.Create(kiln::Vec2(828, 1792))));
    }

    void TearDown() override
    {
        context.reset();
        // SetUp may have stopped at its assertion before there were any scenes, and TearDown runs
        // all the same.
        if (scenes != nullptr)
            scenes->presenter->ForceCloseAll();
        scenes.reset();
        PhoneScreenTest::TearDown();
    }

    // Items are found by name, "Deposit0" to "Deposit3", and the result is null when the layout
    // has no such node.
    kiln::Node* Item(int index) const
    {
        return QethGames::Kiln::FindNode(screen, "Deposit" + std::to_string(index));
    }

    // The dialog of deposit 0 opened from its item.
    kiln::Node* OpenDialog()
    {
        PressAndStep(Item(0), "ButtonSet");
        // Null when the press opened nothing, so tests assert on the result before they use it.
        return presenter->GetTop() != nullptr ? presenter->GetTop()->GetNode() : nullptr;
    }

    std::shared_ptr<QethGames::System::ICalendar> calendar =
        std::make_shared<QethGames::System::DefaultCalendar>(platform::foundation::fixedOffsetTimeZone(0),
                                                             platform::foundation::systemWallClock());
    std::shared_ptr<Context> context;
    std::shared_ptr<SceneContext> scenes;
};

TEST_F(BankScreenTest, ANewBankOffersFourEmptyDepositsWithTheirInterest)
{
    // In the order of the deposit index; the terms that go with them are one, three, five and
    // seven days.
    const char* const interest[] = {"20%", "50%", "100%", "200%"};
    for (int index = 0; index < kDepositCount; ++index)
    {
        kiln::Node* item = Item(index);
        ASSERT_NE(item, nullptr) << index;
        EXPECT_TRUE(Shown(item, "ButtonSet")) << index;
        EXPECT_FALSE(Shown(item, "ButtonGet")) << index;
        EXPECT_EQ(TextOf(item, "TextCost"), "0") << index;
        // The percentage is the second part of a two-colour text, so it is read through that type
        // and not with TextOf.
        const auto* percent =
            dynamic_cast<const StoreScene::TwoColorText*>(QethGames::Kiln::FindNode(item, "ColorText"));
        ASSERT_NE(percent, nullptr);
        EXPECT_EQ(percent->GetSecondText(), interest[index]);
    }
    EXPECT_EQ(TextOf(Item(2), "TextHead"), "Five days");
}

TEST_F(BankScreenTest, TheSliderPicksAShareOfSeventyPercentAndTheDepositRunsUntilTheServerSaysItIsDone)
{
    kiln::Node* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // Seven tenths of the 1000 coins the player starts with.
    EXPECT_EQ(TextOf(dialog, "TextMaxDeposit"), "700");
    EXPECT_EQ(TextOf(dialog, "TextDeposit"), "0");
    // A press moves the slider to wherever it lands. The test does not assume the spot and works
    // out the amount from the percentage the slider then reports.
    ASSERT_NO_FATAL_FAILURE(PressAndStep(dialog, "Slider"));
    const auto* slider = dynamic_cast<const kiln::ui::Slider*>(QethGames::Kiln::FindNode(dialog, "Slider"));
    ASSERT_NE(slider, nullptr);
    // Whole-number division cuts off fractions: at 33 percent of 700 the amount is 231.
    const long long amount = 700LL * slider->getPercent() / 100;
    EXPECT_GT(amount, 0);
    EXPECT_EQ(TextOf(dialog, "TextDeposit"), std::to_string(amount));

    ASSERT_NO_FATAL_FAILURE(PressAndStep(dialog, "Button"));
    // The coins leave the balance when the deposit starts, not when it ends.
    EXPECT_EQ(CoinCount(), 1000 - amount);
    EXPECT_EQ(presenter->GetTop(), nullptr) << "the dialog closes once the deposit runs";
    kiln::Node* item = Item(0);
    EXPECT_TRUE(Shown(item, "TextTimer"));
    EXPECT_FALSE(Shown(item, "ButtonSet"));
    // Twenty percent interest, truncated: 231 coins pay 277. The item shows this payout from the
    // start, not the amount put in.
    const std::string payout = std::to_string(amount * 12 / 10);
    EXPECT_EQ(TextOf(item, "TextCost"), payout);
    EXPECT_FALSE(Shown(Item(1), "TextTimer")) << "the others stay empty";

    // Collecting early does nothing; a day later on the server's clock it pays out with interest.
    ASSERT_NO_FATAL_FAILURE(PressAndStep(item, "ButtonGet"));
    EXPECT_EQ(CoinCount(), 1000 - amount);
    // One day is the whole term of deposit 0. Only the server's time is moved; the device's clock
    // plays no part in this step.
    remote->OnTimeReceived(kStart + 86400.0);
    // The item changes its look while frames run, so time has to pass before its button is
    // checked.
    frame(1.0f);
    EXPECT_TRUE(Shown(item, "ButtonGet"));
    ASSERT_NO_FATAL_FAILURE(PressAndStep(item, "ButtonGet"));
    // With 231 coins put in, the balance goes from 769 to 1046.
    EXPECT_EQ(CoinCount(), 1000 - amount + amount * 12 / 10);
    EXPECT_TRUE(Shown(item, "ButtonSet"));
    EXPECT_EQ(TextOf(item, "TextCost"), payout) << "the last payout stays shown";
}

TEST_F(BankScreenTest, TheDialogsCloseButtonClosesItWithoutADeposit)
{
    kiln::Node* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(PressAndStep(dialog, "CloseButton"));
    frame(1.0f);
    EXPECT_EQ(presenter->GetTop(), nullptr) << "the dialog goes";
    EXPECT_EQ(CoinCount(), 1000);
    // Closing leaves both the coins and the deposit as they were.
    EXPECT_EQ(context->GetStatus(0), Status::Empty);
}

// The slider is left untouched at zero, so the button asks for a deposit of no coins.
TEST_F(BankScreenTest, AShareOfNothingStartsNoDepositTellsThePlayerWhyAndKeepsTheDialogOpen)
{
    kiln::Node* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // Checked before the press, so the single alert counted below must come from it.
    EXPECT_TRUE(scenes->presenter->GetOpenDialogs().empty());
    ASSERT_NO_FATAL_FAILURE(PressAndStep(dialog, "Button"));
    EXPECT_EQ(CoinCount(), 1000);
    EXPECT_EQ(context->GetStatus(0), Status::Empty);
    ASSERT_NE(presenter->GetTop(), nullptr);
    // The same node is still on top: the dialog was neither closed nor replaced by a new one.
    EXPECT_EQ(presenter->GetTop()->GetNode(), dialog);
    ASSERT_EQ(scenes->presenter->GetOpenDialogs().size(), 1u) << "one information dialog";
    const kiln::Node* alert = scenes->presenter->GetTop()->GetNode();
    EXPECT_EQ(TextOf(alert, "TitleText"), "Nothing to deposit");
    EXPECT_EQ(TextOf(alert, "MessageText"), "Move the slider to choose how many coins go into the deposit.");

    // With a share picked the deposit starts and no further alert comes.
    scenes->presenter->ForceCloseAll();
    ASSERT_NO_FATAL_FAILURE(PressAndStep(dialog, "Slider"));
    ASSERT_NO_FATAL_FAILURE(PressAndStep(dialog, "Button"));
    EXPECT_EQ(context->GetStatus(0), Status::Running);
    // The earlier alert was closed before the slider was pressed, so an open one here would be
    // new.
    EXPECT_TRUE(scenes->presenter->GetOpenDialogs().empty());
}

TEST_F(BankScreenTest, WithoutTheServerTimeEveryItemAndTheDialogSayTheTimeServerIsOutOfReach)
{
    // Opened while the server's time is known, so the test sees a dialog that is already open
    // change its look.
    kiln::Node* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Shown(dialog, "Slider"));
    // Coming back to the application makes the known server time invalid until a new one arrives.
    remote->OnResumeApplication();
    frame(1.0f);
    for (int index = 0; index < kDepositCount; ++index)
        EXPECT_TRUE(Shown(Item(index), "NoInternetLabel")) << index;
    EXPECT_FALSE(Shown(dialog, "Slider"));
    EXPECT_TRUE(Shown(dialog, "NoInternetText"));
    // A new time is enough to bring the slider and the buttons back; nothing has to be reopened.
    remote->OnTimeReceived(kStart);
    frame(1.0f);
    EXPECT_TRUE(Shown(dialog, "Slider"));
    EXPECT_TRUE(Shown(Item(0), "ButtonSet"));
}

TEST(BankScreenRefusalTest, TheScreenTheDialogAndTheirPartsRefuseMissingDeposits)
{
    // Each entry is a separate way in, from the factories down to the single components. Wrapping
    // them in functions delays the call until the try block below.
    const std::vector<std::function<void()>> builds = {
        [] { LayerFactory(nullptr, nullptr, nullptr, nullptr); },
        [] { DialogFactory(nullptr, nullptr, nullptr, nullptr); },
        [] { (void)LayerFactory::BindNodeLoader(nullptr, nullptr, nullptr, nullptr); },
        [] { (void)DialogFactory::BindNodeLoader(nullptr, nullptr, nullptr); },
        [] { (void)DepositItemComponent::Create(nullptr, {}, 0); },
        [] { (void)DepositDialogComponent::Create(nullptr, {}); },
    };
    for (std::size_t index = 0; index < builds.size(); ++index)
    {
        // Caught by hand because the message matters too: it has to name the feature and the
        // service. The failure after the call is reached only when nothing was thrown.
        try
        {
            builds[index]();
            ADD_FAILURE() << "not refused: " << index;
        }
        catch (const FullVersion::MissingService& refusal)
        {
            EXPECT_STREQ(refusal.what(), "feature DepositScene requires the service deposits, which the "
                                         "composition does not have")
                << index;
        }
    }
}

TEST(BankScreenRefusalTest, TheScreenTheDialogAndTheirTextsRefuseDepositsWithoutTexts)
{
    // The context itself accepts having no texts. It is the screen, the dialog and the text
    // context that refuse, so deposits can be used without any screen.
    const auto untexted =
        std::make_shared<Context>(nullptr, nullptr, nullptr, nullptr, std::make_shared<State>());
    // A real loader this time, so the refusal under test is about the texts and not about the
    // loader.
    const auto loader = std::make_shared<QethGames::KilnStudio::NodeLoader>();
    const std::vector<std::function<void()>> builds = {
        [untexted] { LayerFactory(untexted, nullptr, nullptr, nullptr); },
        [untexted] { DialogFactory(untexted, nullptr, nullptr, nullptr); },
        [untexted, loader] { (void)LayerFactory::BindNodeLoader(untexted, nullptr, nullptr, loader); },
        [untexted, loader] { (void)DialogFactory::BindNodeLoader(untexted, nullptr, loader); },
        [untexted] { (void)DepositDialogComponent::Create(untexted, {}); },
        [] { (void)TextContext(nullptr); },
    };
    for (std::size_t index = 0; index < builds.size(); ++index)
    {
        // Adds the index to any failure reported inside the helper, which does not know which
        // entry it was given.
        SCOPED_TRACE(index);
        Testing::ExpectRefused(builds[index], "DepositScene", "texts");
    }
}

} // namespace
} // namespace Velmora::DepositScene
