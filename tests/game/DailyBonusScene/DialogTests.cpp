// The daily-bonus dialog on the bundle's layout: each day's number, reward and state, a taken reward
// replayed on its day, the store's price panel hidden, and the help of a day shown by a tap on it or on
// its question mark. Texts are the bundle's English ones.
#include "game/DailyBonusScene/LayerFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/DailyBonusScene/Context.h"
#include "game/Settings/SettingsContext.h"
#include "tests/game/DailyBonusScene/LadderTestSupport.h"
#include "tests/game/DialogSceneTest.h"
#include "tests/game/RefusedService.h"

namespace Velmora::DailyBonusScene
{
namespace
{

// The ladder is created with the fixture, before SetUp hands it to the context, and both share it.
// A test can therefore turn the day before the dialog opens, to check how it is built, or
// afterwards, to check how it follows.
class BonusDialogTest : public Velmora::Testing::DialogSceneTest
{
protected:
    // The base SetUp runs first because the texts, presenter and loader used here come from it.
    void SetUp() override
    {
        DialogSceneTest::SetUp();
        services->text->SetLanguage("");
        // The store tables as the game builds them: seven rungs from 500 coins.
        context = std::make_shared<Context>(ladder, services->text,
                                            std::make_shared<SettingsContext>(Settings::kBuiltIn));
        factory = std::make_shared<LayerFactory>(context, presenter, nullptr, loader);
    }

    // Dialogs are closed while the factory and context still exist, and the base class is torn
    // down last, after what was built on it has been released.
    void TearDown() override
    {
        presenter->ForceCloseAll();
        factory.reset();
        context.reset();
        DialogSceneTest::TearDown();
    }

    // Runs half a second of frames so that the opening has settled before a test looks at nodes.
    // The result is passed on unchecked, so callers test it for null.
    kiln::Node* OpenDialog()
    {
        kiln::Node* dialog = factory->Create();
        Run(0.5f);
        return dialog;
    }

    // The cell of day n (1 to 7).
    static kiln::Node* Day(kiln::Node* dialog, int n)
    {
        return QethGames::Kiln::FindNode(dialog, ("Day" + std::to_string(n)).c_str());
    }

    // Searches below one node, because the seven cells contain children of the same names and a
    // search from the dialog could not tell them apart.
    static kiln::Node* In(kiln::Node* cell, const char* name)
    {
        return QethGames::Kiln::FindNode(cell, name);
    }

    static std::string TextOf(kiln::Node* cell, const char* name)
    {
        auto* text = dynamic_cast<kiln::ui::Text*>(In(cell, name));
        return text != nullptr ? text->getString() : "<none>";
    }

    // The label that the cell's state timeline leaves on screen.
    static std::string Shown(kiln::Node* cell)
    {
        // Joins the names of visible labels with "+". Two labels on screen at once give, for
        // example, "RewardLabel+TakenLabel", which equals no expected name, and no visible label
        // gives an empty string.
        std::string shown;
        for (const char* name : {"RewardLabel", "RewardLabelActive", "TakenLabel"})
            if (In(cell, name)->isVisible())
                shown += shown.empty() ? name : std::string("+") + name;
        return shown;
    }

    static std::vector<bool> Helps(kiln::Node* dialog)
    {
        std::vector<bool> shown;
        for (int n = 1; n <= 7; ++n)
            shown.push_back(In(Day(dialog, n), "Help")->isVisible());
        return shown;
    }

    std::shared_ptr<Testing::Ladder> ladder = std::make_shared<Testing::Ladder>();
    std::shared_ptr<Context> context;
    std::shared_ptr<LayerFactory> factory;
};

TEST_F(BonusDialogTest, TheDialogRefusesAMissingContextByName)
{
    // SetUp passes the same null third argument and succeeds, so the null context is the one
    // difference that can cause the refusal.
    Velmora::Testing::ExpectRefused([this] { (void)LayerFactory(nullptr, presenter, nullptr, loader); },
                                    "DailyBonusScene", "context");
}

TEST_F(BonusDialogTest, EachDayShowsItsNumberRewardAndStateAndATakenRewardTurnsItsDay)
{
    // The third day begins, its reward waiting.
    ladder->Turn(2);
    kiln::Node* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // Turn(2) is zero-based, so it makes "Day3" today: cells 1 and 2 are taken, cell 3 waits and
    // the rest are idle. Entry n - 1 belongs to cell n.
    const char* const states[] = {"TakenLabel",  "TakenLabel",  "RewardLabelActive", "RewardLabel",
                                  "RewardLabel", "RewardLabel", "RewardLabel"};
    for (int n = 1; n <= 7; ++n)
    {
        kiln::Node* cell = Day(dialog, n);
        ASSERT_NE(cell, nullptr) << n;
        EXPECT_EQ(TextOf(cell, "DayLabel"), "Day " + std::to_string(n));
        EXPECT_EQ(TextOf(cell, "RewardLabel"), context->GetDays()[static_cast<std::size_t>(n - 1)].reward);
        // Both labels carry the reward text whatever the state, which just chooses the one on
        // screen.
        EXPECT_EQ(TextOf(cell, "RewardLabelActive"), TextOf(cell, "RewardLabel"));
        EXPECT_EQ(Shown(cell), states[n - 1]) << "day " << n;
        EXPECT_EQ(In(cell, "AnchorValue")->isVisible(), n > 2) << "the coin hides on taken days, day " << n;
        EXPECT_FALSE(In(cell, "PricePanel")->isVisible())
            << "the store's price is not the bonus's, day " << n;
    }
    EXPECT_EQ(TextOf(Day(dialog, 1), "RewardLabel"), "+500");

    // The reward is taken with the dialog open, so the cell has to follow the notification. The
    // frames after it let the state change play before the labels are read.
    ladder->Activate();
    Run(0.2f);
    EXPECT_EQ(Shown(Day(dialog, 3)), "TakenLabel");
    EXPECT_FALSE(In(Day(dialog, 3), "AnchorValue")->isVisible());
    EXPECT_EQ(Shown(Day(dialog, 4)), "RewardLabel") << "only the taken day changes";
}

TEST_F(BonusDialogTest, ATapOnADayOrItsQuestionMarkShowsItsHelpAndHidesTheOtherDays)
{
    // The ladder has no day here, so the help must work on idle cells too.
    kiln::Node* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Helps(dialog), std::vector<bool>(7, false)) << "no help at first";

    Press(Day(dialog, 2), "InfoPanel");
    EXPECT_EQ(Helps(dialog), (std::vector<bool>{false, true, false, false, false, false, false}));
    // Opening day 5 also closes day 2, so at most one help is visible after a tap.
    Press(Day(dialog, 5), "HelpButton");
    EXPECT_EQ(Helps(dialog), (std::vector<bool>{false, false, false, false, true, false, false}));
    Press(Day(dialog, 5), "HelpButton");
    EXPECT_EQ(Helps(dialog), std::vector<bool>(7, false)) << "a second tap hides it again";
    // The help is hidden again by now, but its text can still be read from the node.
    EXPECT_EQ(TextOf(In(Day(dialog, 5), "Help"), "HelpText"),
              "Collected when you close this window on that day of the ladder.");
}

} // namespace
} // namespace Velmora::DailyBonusScene
