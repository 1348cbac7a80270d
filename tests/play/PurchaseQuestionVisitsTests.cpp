// A purchase that would leave the player without money within three months, played from a saved game
// with little money: the buy dialog's accept opens the message screen's question, which names the price
// and the money; cancel there buys nothing, accept buys the item once. Headless only; the screens go to
// <build>/screens/purchase-question.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Node.h"
#include "game/Settings/SettingsContext.h"
#include "game/Settings/Store.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/play/PlayTestSupport.h"
#include "tests/play/SavedGames.h"
#include "tests/play/ScreenReport.h"

namespace
{

using Velmora::Play::Player;
using Velmora::Play::Testing::CollectShown;

// The bicycle costs 1,500 and 40 a month: 1,620 over three months, more than the 1,600 coins, which buy it.
constexpr long long kCoins = 1600;
// The row's title, in the list's capitals.
constexpr const char* kBicycle = "BICYCLE";

// The coins of the daily bonus's first rung, which the continued game collects on arrival.
long long FirstBonus()
{
    const Velmora::SettingsContext tables(Velmora::Settings::kBuiltIn);
    return tables.store != nullptr && !tables.store->DailyBonus.empty()
               ? tables.store->DailyBonus.front().Coins
               : 0;
}

class PurchaseQuestionVisits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (Velmora::Play::Testing::kInWindow)
            GTEST_SKIP() << "played headless";
        if (!std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                     "Scenes/ItemsScene/Layer.ksb"))
            GTEST_SKIP() << "the bundle has no items layouts";
        // A grown-up without a job, early in a month: no month's end comes during the visit.
        Velmora::Play::Testing::WriteSavedGame(save.path(), "Tight Tess", Velmora::Date{4, 0, 2000},
                                               [](Velmora::Game::State& state)
                                               {
                                                   state.currentDate = Velmora::Date{3, 0, 2030};
                                                   state.age = 30;
                                                   state.balance = kCoins - FirstBonus();
                                               });
        Velmora::Play::PlayerOptions options;
        options.bundle = VELMORA_BUNDLE_DIR;
        options.saveFolder = save.path();
        options.screens = std::string(VELMORA_SCREENS_DIR) + "/purchase-question/" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
        player = Player::Start(GameScreens(), options);
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, "main"));
        balance = Player::Text(player->Find("Balance"));
        ASSERT_EQ(balance, "1.6K") << "the day's bonus collected";
    }

    void Shot(const std::string& name)
    {
        const std::string path = Velmora::Play::Testing::CheckedScreenshot(*player, name);
        ASSERT_FALSE(path.empty()) << name;
        screens.push_back(path);
    }

    // The bicycle's row on the transport list, opened from the main screen.
    kiln::Node* OpenBicycle()
    {
        // What arriving brought (a new wish) may have opened an alert over the screen, and a timed offer
        // may open as the button is tapped: the player closes them and taps again.
        EXPECT_TRUE(Velmora::Play::CloseAlerts(*player));
        EXPECT_TRUE(player->Tap("TransportSceneButton"));
        if (!player->WaitFor("ListPlacement", 180))
        {
            EXPECT_TRUE(Velmora::Play::CloseAlerts(*player));
            EXPECT_TRUE(player->Tap("TransportSceneButton"));
            EXPECT_TRUE(player->WaitFor("ListPlacement"));
        }
        EXPECT_TRUE(player->StepUntil([&] { return player->OnScreen("Title"); }, 120));
        player->Step(60);
        std::vector<kiln::Node*> rows;
        CollectShown(player->GetScene(), "Content", &rows);
        for (kiln::Node* row : rows)
            if (Player::Text(row->getChildByName("Title")) == kBicycle)
                return row;
        return nullptr;
    }

    // Buys the bicycle through its dialog and waits for the question that its accept opens.
    void AskForTheBicycle(kiln::Node* row)
    {
        ASSERT_NE(row, nullptr) << "the transport list shows the bicycle";
        ASSERT_TRUE(player->Tap(row));
        ASSERT_TRUE(player->WaitFor("ItemDialog", 120));
        player->Step(60);
        ASSERT_TRUE(player->Tap(player->Find("AcceptButton", "ItemDialog")));
        ASSERT_TRUE(player->StepUntil([&] { return player->Find("ItemDialog") == nullptr; }, 240));
        ASSERT_TRUE(player->WaitFor("ConfirmDialog", 120)) << "the purchase asks first";
        player->Step(60);
        EXPECT_EQ(Player::Text(player->Find("TitleLabel", "ConfirmDialog")), "Attention");
        EXPECT_EQ(Player::Text(player->Find("MessageLabel", "ConfirmDialog")),
                  "With your income and expenses, you would run out of money within three months. Buy it "
                  "anyway?");
    }

    void Answer(const char* button)
    {
        ASSERT_TRUE(player->Tap(player->Find(button, "ConfirmDialog"))) << button;
        ASSERT_TRUE(player->StepUntil([&] { return player->Find("ConfirmDialog") == nullptr; }, 240));
        player->Step(30);
    }

    bool Owned(kiln::Node* row) const
    {
        std::vector<kiln::Node*> owned;
        CollectShown(row, "ActiveLabel", &owned);
        return !owned.empty();
    }

    void BackToMain()
    {
        ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
        ASSERT_TRUE(player->Tap("BackButton"));
        ASSERT_TRUE(player->StepUntil([&] { return player->Find("ListPlacement") == nullptr; }, 240));
        ASSERT_TRUE(player->WaitFor(kMainSceneNode));
    }

    kiln::testing::TempFolder save;
    std::unique_ptr<Player> player;
    std::vector<std::string> screens;
    std::string balance;
};

TEST_F(PurchaseQuestionVisits, CancelBuysNothing)
{
    kiln::Node* row = OpenBicycle();
    AskForTheBicycle(row);
    Shot("question");
    Answer("CancelButton");
    EXPECT_FALSE(Owned(row)) << "declined: the bicycle stays in the shop";
    Shot("declined");
    BackToMain();
    EXPECT_EQ(Player::Text(player->Find("Balance")), balance) << "nothing paid";
}

TEST_F(PurchaseQuestionVisits, AcceptBuysTheItemOnce)
{
    kiln::Node* row = OpenBicycle();
    AskForTheBicycle(row);
    Answer("AcceptButton");
    EXPECT_TRUE(Owned(row)) << "accepted: the bicycle is ridden";
    Shot("accepted");
    BackToMain();
    EXPECT_EQ(Player::Text(player->Find("Balance")), "100") << "its price paid once";
}

} // namespace
