// The finance screens of a play-through reached from the main screen of the real program: the business
// screen where a business is bought and its income collected, and the bank where a deposit is opened and
// collected on the time server's clock (a local server the test runs). Headless (label `play`); each
// screen is written to the build's screens folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Node.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Composition/GameContext.h"
#include "game/Game/Context.h"
#include "game/Game/State.h"
#include "game/TriggerTutorial/Progress.h"
#include "game/TriggerTutorial/Stage.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/TimeZone.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/platform/http/TestServer.h"
#include "tests/play/PlayThroughSupport.h"
#include "tests/play/SavedGames.h"
#include "tests/play/ScreenReport.h"

namespace
{

Velmora::Play::PlayerOptions FinanceOptions(const kiln::testing::TempFolder& save)
{
    Velmora::Play::PlayerOptions options;
    options.bundle = VELMORA_BUNDLE_DIR;
    options.saveFolder = save.path();
    options.screens = VELMORA_SCREENS_DIR;
    return options;
}

bool HasFinanceLayouts()
{
    return std::filesystem::exists(std::filesystem::path(VELMORA_BUNDLE_DIR) /
                                   "Scenes/BusinessScene/Layer.ksb");
}

std::string TextOf(const Velmora::Play::Player& player, const char* name, const char* within)
{
    return Velmora::Play::Player::Text(player.Find(name, within));
}

// The coins the screen's balance label shows ("1.05K" is 1050); -1 without a number.
double Coins(const Velmora::Play::Player& player, const char* screen = "BusinessScene")
{
    const std::string text = Velmora::Play::Player::Text(player.Find("Balance", screen));
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return -1.0;
    const std::string suffix(end);
    return suffix == "K" ? value * 1e3 : suffix == "M" ? value * 1e6 : value;
}

// Days pass a frame each until `done` holds; false when it still does not after `days`.
bool PassDaysUntil(Velmora::Play::Player& player, const std::function<bool()>& done, int days)
{
    for (int day = 0; day < days; ++day)
    {
        if (done())
            return true;
        player.PassSeconds(1);
    }
    return done();
}

// A new game on the main screen, a day into its life.
class FinanceVisits : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!HasFinanceLayouts())
            GTEST_SKIP() << "the bundle has no finance layouts";
        player = Velmora::Play::Player::Start(GameScreens(), FinanceOptions(save));
        ASSERT_NE(player, nullptr);
        std::string date;
        ASSERT_TRUE(Velmora::Play::PlayNewGameVisits(*player, &screens, &date, 1));
        // The triggered tutorials have visits of their own; here they are done, as the main tutorial of a
        // new game marks them.
        const auto playThrough = Velmora::Play::Testing::OpenPlayThrough(*player);
        ASSERT_TRUE(playThrough && playThrough->GetGame());
        if (const auto& progress = playThrough->GetGame()->triggerTutorialProgress)
            for (Velmora::TriggerTutorial::Stage stage : Velmora::TriggerTutorial::kAllStages)
                progress->SetFinishState(stage);
    }

    // The screen the main screen's button leads to.
    void Open(const char* button, const char* screen)
    {
        ASSERT_TRUE(player->Tap(button));
        ASSERT_TRUE(player->WaitFor(screen));
    }

    kiln::testing::TempFolder save;
    std::unique_ptr<Velmora::Play::Player> player;
    std::vector<std::string> screens;
};

TEST_F(FinanceVisits, TheFirstBusinessIsBoughtAndItsIncomeCollectedAfterACycle)
{
    ASSERT_NO_FATAL_FAILURE(Open("BusinessSceneButton", "BusinessScene"));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("ButtonByu"); }, 120));
    player->Step(30);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "20-business"));
    EXPECT_EQ(TextOf(*player, "IncomeLabel", "BusinessScene"), "0") << "nothing is owned yet";
    EXPECT_EQ(TextOf(*player, "Description", "BusinessItem"), "Lemonade stand");
    EXPECT_EQ(TextOf(*player, "FreeLabel", "BusinessItem"), "Free");
    EXPECT_EQ(player->Find("CostLabel", "BusinessItem"), nullptr) << "no price of 0 in the red of a cost";
    EXPECT_FALSE(player->OnScreen("BuyOff")) << "the free business can be bought; the locked show no button";

    // The first business costs nothing; once bought its cycle runs and the next one waits.
    const double before = Coins(*player);
    ASSERT_GT(before, 0.0);
    ASSERT_TRUE(player->Tap("ButtonByu"));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("ProgressBar"); }, 60));
    EXPECT_EQ(TextOf(*player, "IncomeLabel", "BusinessScene"), "50");
    EXPECT_EQ(Coins(*player), before);
    // The next one's price reads as a price: what it costs, not a debt.
    EXPECT_EQ(Velmora::Play::Player::Text(player->Find("CostLabel")), "Price: 3.5K");
    EXPECT_EQ(TextOf(*player, "MonthIncome", "BusinessItem"), "50/month") << "whole coins a month";
    EXPECT_EQ(player->Find("FreeLabel"), nullptr);
    EXPECT_TRUE(player->OnScreen("BuyOff"))
        << "the coins do not reach the next price: its buy button is greyed";
    EXPECT_FALSE(player->OnScreen("ButtonByu"));
    player->PassSeconds(5);
    player->Step(2);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "21-business-bought"));

    // A cycle of thirty days fills the income; collecting it adds the month's income to the coins.
    ASSERT_TRUE(PassDaysUntil(
        *player, [&] { return player->OnScreen("ButtonConsume"); }, 32))
        << "the cycle completes within a month";
    player->Step(2);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "22-business-cycle-done"));
    const double full = Coins(*player);
    ASSERT_TRUE(player->Tap("ButtonConsume"));
    player->Step(2);
    EXPECT_GT(Coins(*player), full) << "the month's income of the lemonade stand is paid";
    EXPECT_EQ(player->Find("ButtonConsume"), nullptr) << "a new cycle starts";
    player->Step(30);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "23-business-collected"));

    // The upgrade's figures in whole coins a month, as the rows show coins: 50 a month grows by 2.7 %, to
    // 51.35, which adds 1.35; the first upgrade costs the table's 200.
    ASSERT_TRUE(player->Tap("ButtonUpgrade"));
    ASSERT_TRUE(player->WaitFor("BusinessUpgradeDialog"));
    player->Step(30);
    EXPECT_EQ(TextOf(*player, "TextTotal", "BusinessUpgradeDialog"), "51/month");
    EXPECT_EQ(TextOf(*player, "TextAdd", "BusinessUpgradeDialog"), "+1/month");
    EXPECT_EQ(TextOf(*player, "TextCost", "BusinessUpgradeDialog"), "Price: 200");
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "24-business-upgrade"));
    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "BusinessUpgradeDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("BusinessUpgradeDialog") == nullptr; }, 120));

    // The main screen's monthly figures leave the business out, as their note says: no job, no income.
    ASSERT_TRUE(player->Tap(player->Find("BackButton", "BusinessScene")));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("InfoSceneButton"); }, 120));
    player->Step(30);
    EXPECT_EQ(TextOf(*player, "Income", "Stats"), "0") << "the salary, without the business";
    EXPECT_TRUE(player->OnScreen("MonthNote"));
    EXPECT_NE(TextOf(*player, "MonthNote", "Stats").find("not counting businesses"), std::string::npos);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "25-main-with-a-business"));
}

TEST_F(FinanceVisits, TheInformationScreenShowsTheBalanceOfTheGameAndGoesBack)
{
    ASSERT_NO_FATAL_FAILURE(Open("InfoSceneButton", "BalanceInfoScene"));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("IncomePanel"); }, 120));
    player->Step(30);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "50-balance-information"));
    EXPECT_EQ(TextOf(*player, "CategoryLabel", "IncomeItem"), "Income");
    EXPECT_EQ(TextOf(*player, "CategoryLabel", "ExpencesItem"), "Expenses");
    EXPECT_EQ(TextOf(*player, "CategoryLabel", "Rurirode"), "Money clicker");
    EXPECT_NE(TextOf(*player, "ValueLabel", "SlotsItem"), "");
    EXPECT_NE(TextOf(*player, "MonthNote", "BalanceInfoScene").find("not counting businesses"),
              std::string::npos)
        << "the monthly figures say what they leave out";

    ASSERT_TRUE(player->Tap(player->Find("BackButton", "BalanceInfoScene")));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("InfoSceneButton"); }, 120))
        << "back on the main screen";
    player->Step(30);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "51-main-after-the-balance"));
}

TEST_F(FinanceVisits, ADepositIsOpenedThroughTheDialogCollectedWithInterestOnServerTimeAndWaitsWithoutIt)
{
    ASSERT_NO_FATAL_FAILURE(Open("DepositSceneButton", "DepositScene"));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("ButtonSet"); }, 120));
    player->Step(30);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "30-bank"));
    EXPECT_EQ(TextOf(*player, "TextCost", "Deposit0"), "0") << "a deposit never used pays nothing";

    // Half of the largest amount, 0.7 of the coins, goes into the one-day deposit.
    const double before = Coins(*player, "DepositScene");
    ASSERT_TRUE(player->Tap(player->Find("ButtonSet", "Deposit0")));
    ASSERT_TRUE(player->WaitFor("DepositDialog"));
    player->Step(30);
    ASSERT_TRUE(player->Tap(player->Find("Slider", "DepositDialog")));
    player->Step(2);
    const std::string amount = TextOf(*player, "TextDeposit", "DepositDialog");
    EXPECT_NE(amount, "0");
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "31-bank-dialog"));
    ASSERT_TRUE(player->Tap(player->Find("Button", "DepositDialog")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("DepositDialog") == nullptr; }, 120));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("TextTimer"); }, 60)) << "the deposit runs";
    EXPECT_LT(Coins(*player, "DepositScene"), before) << "the coins went into the deposit";
    const std::string payout = TextOf(*player, "TextCost", "Deposit0");
    EXPECT_NE(payout, "0");
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "32-bank-running"));

    // The time server says two days have passed; the application comes back and asks it.
    velmora::test::TestServer server;
    const long long now = platform::foundation::systemWallClock()->seconds();
    server.reply("/time", 200, R"({"status":0,"data":)" + std::to_string(now + 2 * 86400) + "}");
    Velmora::Play::Testing::UseTimeServer(server.url("/time"));
    player->LeaveAndReturn();
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("ButtonGet"); }, 600))
        << "the deposit is done";
    player->Step(2);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "33-bank-done"));
    const double running = Coins(*player, "DepositScene");
    ASSERT_TRUE(player->Tap(player->Find("ButtonGet", "Deposit0")));
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("ButtonSet"); }, 60));
    EXPECT_GT(Coins(*player, "DepositScene"), before) << "the deposit came back with its interest";
    EXPECT_GT(Coins(*player, "DepositScene"), running);
    EXPECT_EQ(TextOf(*player, "TextCost", "Deposit0"), payout) << "the last payout stays shown";

    // Without an answer from the time server the bank cannot tell the time.
    Velmora::Play::Testing::UseTimeServer(server.url("/gone"));
    server.reply("/gone", 500, "");
    player->LeaveAndReturn();
    ASSERT_TRUE(player->StepUntil([&] { return player->OnScreen("NoInternetLabel"); }, 600));
    player->Step(2);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "34-bank-no-internet"));
}

// A saved game two days before the month ends of a man of 76, changed by `edit`.
void SaveGame(const std::string& folder, const std::function<void(Velmora::Game::State&)>& edit)
{
    Velmora::Play::Testing::WriteSavedGame(folder, "Old Tom", Velmora::Date{4, 0, 1950},
                                           [&edit](Velmora::Game::State& state)
                                           {
                                               state.currentDate = Velmora::Date{28, 0, 2026};
                                               state.age = 76;
                                               edit(state);
                                           });
}

// A saved game the harness writes, continued on the main screen.
class FinanceLifeVisits : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!HasFinanceLayouts())
            GTEST_SKIP() << "the bundle has no finance layouts";
    }

    void Continue(const std::function<void(Velmora::Game::State&)>& edit, const char* shot)
    {
        ASSERT_NO_FATAL_FAILURE(SaveGame(save.path(), edit));
        player = Velmora::Play::Player::Start(GameScreens(), FinanceOptions(save));
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(Velmora::Play::PlayContinueVisit(*player, &screens, kMainSceneNode, shot));
    }

    kiln::testing::TempFolder save;
    std::unique_ptr<Velmora::Play::Player> player;
    std::vector<std::string> screens;
};

TEST_F(FinanceLifeVisits, TenYearsBeforeTheEndTheWarningStopsTheDaysUntilThePlayerGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(
        Continue([](Velmora::Game::State& state) { state.life = 121.0; }, "40-main-ten-years-left"));
    EXPECT_EQ(player->Find("VideoButton"), nullptr) << "more than ten years are left";

    // The month ends within days: ten years are left, and a second later the warning opens.
    ASSERT_TRUE(PassDaysUntil(
        *player, [&] { return player->OnScreen("VideoButton"); }, 10))
        << "the warning opens at ten years left";
    player->Step(30);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "41-death-years-warning"));
    EXPECT_NE(TextOf(*player, "MessageLabel", "DeathAlertLayer"), "");
    EXPECT_EQ(TextOf(*player, "SixMonthLabel", "DeathAlertLayer"), "6 months");
    const std::string paused = Velmora::Play::Player::Text(player->Find(kMainSceneNode));
    player->PassSeconds(3);
    EXPECT_EQ(Velmora::Play::Player::Text(player->Find(kMainSceneNode)), paused) << "no day passes";

    ASSERT_TRUE(player->Tap(player->Find("CloseButton", "DeathAlertLayer")));
    ASSERT_TRUE(player->StepUntil([&] { return player->Find("VideoButton") == nullptr; }, 60));
    player->PassSeconds(3);
    EXPECT_NE(Velmora::Play::Player::Text(player->Find(kMainSceneNode)), paused) << "the days go on";
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "42-main-after-the-warning"));
}

TEST_F(FinanceLifeVisits, TheBalanceOfAGameWithAJobAndFoodShowsBothPanels)
{
    ASSERT_NO_FATAL_FAILURE(Continue(
        [](Velmora::Game::State& state)
        {
            state.life = 300.0;
            state.items.push_back("Food2");
            state.items.push_back("Job1.1");
            state.SetInvestitions({"Invest1"});
        },
        "52-main-with-job"));
    ASSERT_TRUE(Velmora::Play::CloseAlerts(*player));
    ASSERT_TRUE(player->Tap("InfoSceneButton"));
    ASSERT_TRUE(player->WaitFor("BalanceInfoScene"));
    player->Step(30);
    screens.push_back(Velmora::Play::Testing::CheckedScreenshot(*player, "53-balance-with-job-and-food"));
    EXPECT_EQ(TextOf(*player, "ValueLabel", "IncomeItem").front(), '+');
    EXPECT_EQ(TextOf(*player, "ValueLabel", "ExpencesItem").front(), '-');
    EXPECT_EQ(TextOf(*player, "ItemLabel", "IncomePanel"), "Paper boy");
    EXPECT_EQ(TextOf(*player, "ItemLabel", "ExpencesPanel"), "Sandwiches");
    // Every income row is named, the investments' as well as the job's.
    std::vector<kiln::Node*> names;
    QethGames::Kiln::FindNodes(player->Find("IncomePanel"), "ItemLabel", names);
    std::vector<std::string> shown;
    for (const kiln::Node* name : names)
        if (name->isVisible())
            shown.push_back(Velmora::Play::Player::Text(name));
    EXPECT_EQ(shown, (std::vector<std::string>{"Paper boy", "Investments"}));
}

} // namespace
