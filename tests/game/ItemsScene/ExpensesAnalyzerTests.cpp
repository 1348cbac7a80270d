// The warning before a purchase the player's money would not cover over the horizon.
#include "game/ItemsScene/ExpensesAnalyzer.h"

#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Expenses.h"
#include "game/Game/IBalance.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Game/TurnPerformer.h"
#include "game/Settings/Library.h"
#include "tests/game/Game/ModelCoreFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace Velmora::FullVersion
{
namespace
{

// Tables of their own: a flat costing 100 a month, two items of 700 and 800 once, a car of 750, two
// courses of 50 a month.
std::shared_ptr<Velmora::ApplicationContext> BudgetTables()
{
    auto application = Testing::MakeApplicationContext();
    auto balance = std::make_shared<Settings::Balance>(*application->settings->balance);
    balance->InventoryItems[0].Items = {{"Flat1", 1, 0, 100, 0, false}, {"Flat2", 2, 750, 0, 0, false}};
    balance->InventoryItems[1].Items = {
        {"Car700", 1, 700, 0, 0, false}, {"Car750", 2, 750, 0, 0, false}, {"Car800", 3, 800, 0, 0, false}};
    balance->Educations = {{"CourseShort", 1, 50, 2, std::nullopt, false},
                           {"CourseOpen", 1, 50, 0, std::nullopt, false}};
    application->settings->balance = balance;
    application->settings->library =
        std::make_shared<Settings::Library>(*balance, *application->settings->towers);
    return application;
}

class ExpensesAnalyzerTest : public ::testing::Test
{
protected:
    std::shared_ptr<Velmora::ApplicationContext> application = BudgetTables();
    std::shared_ptr<Velmora::Game::ApplicationContext> model =
        std::make_shared<Velmora::Game::ApplicationContext>(application->settings,
                                                            application->remoteCalendar);
    std::shared_ptr<Velmora::Game::Context> game = std::make_shared<Velmora::Game::Context>(
        model, nullptr, model->GetSettings()->CreateState(Date{0, 0, 2020}));
    ExpensesAnalyzer analyzer{application->settings->library, game->expenses, game->balance, game->job, 3};

    void SetUp() override
    {
        // 1000 coins, no job and a flat of 100 a month: a net of -100.
        game->turnPerformer->Perform("Flat1");
        ASSERT_EQ(RawCoins(game->expenses->GetInventoryExpenses()), 100);
        ASSERT_EQ(RawCoins(game->balance->GetCoins()), 1000);
    }
};

TEST_F(ExpensesAnalyzerTest, AnItemThatCostsMoreThanTheHorizonCoversExceedsTheBudget)
{
    EXPECT_TRUE(analyzer.ExceedsBudget("Car800"));  // 800 > 1000 - 300
    EXPECT_FALSE(analyzer.ExceedsBudget("Car700")); // equal is covered
    EXPECT_FALSE(analyzer.ExceedsBudget("Job1.1"));
    EXPECT_FALSE(analyzer.ExceedsBudget("Unknown"));
}

TEST_F(ExpensesAnalyzerTest, OnlyTheBoughtItemsOwnCategoryIsAddedBack)
{
    // Flat2 replaces Flat1, whose 100 a month stop: 750 <= 1000. The car replaces nothing.
    EXPECT_FALSE(analyzer.ExceedsBudget("Flat2"));
    EXPECT_TRUE(analyzer.ExceedsBudget("Car750"));
}

TEST_F(ExpensesAnalyzerTest, AnEducationCostsItsMonthsWithinTheHorizon)
{
    // 700 left over the horizon: one 50 more than 700 - 600 makes the difference.
    game->balance->Add(Coins(-250), false, false);
    // 750 - 300 = 450 covers two months (100) and three (150).
    EXPECT_FALSE(analyzer.ExceedsBudget("CourseShort"));
    EXPECT_FALSE(analyzer.ExceedsBudget("CourseOpen"));
    game->balance->Add(Coins(-325), false, false);
    // 425 - 300 = 125: two months (100) are covered, three (150) are not.
    EXPECT_FALSE(analyzer.ExceedsBudget("CourseShort"));
    EXPECT_TRUE(analyzer.ExceedsBudget("CourseOpen"));
}

TEST_F(ExpensesAnalyzerTest, APlayerShortOfMoneyWhateverIsBoughtIsNotWarned)
{
    game->balance->Add(Coins(-900), false, false); // 100 coins, outlook -200
    for (const char* id : {"Car800", "Car700", "Flat2", "CourseOpen"})
        EXPECT_FALSE(analyzer.ExceedsBudget(id)) << id;
}

} // namespace
} // namespace Velmora::FullVersion
