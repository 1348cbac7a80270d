// The composition's engine-free rules: the bequest, the game kept at start-up, previews of saved games,
// the expenses analyzer and the portrait value.
#include "game/Composition/GameFactoryStatisticsDecorator.h"
#include "game/FullVersion/BequestCounter.h"
#include "game/FullVersion/BestGameCheker.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GamePreviewComposer.h"
#include "game/FullVersion/PortraitValue.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Expenses.h"
#include "game/Game/IBalance.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Game/TurnPerformer.h"
#include "game/ItemsScene/ExpensesAnalyzer.h"
#include "game/LoadGameScene/Game.h"
#include "game/Statistics/GameReporter.h"
#include "game/Statistics/State.h"
#include "game/Storage/KeptRecord.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/Game/ModelCoreFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

std::shared_ptr<Velmora::Game::State> ModelWithBalance(long long balance)
{
    auto model = std::make_shared<Velmora::Game::State>(Date{0, 0, 2020}, 17, balance, 1032.0);
    return model;
}

TEST(BequestCounterTest, AQuarterOfTheBalanceTruncatedAndNeverBelowTheMinimum)
{
    const BequestCounter counter(0, 0.25f);
    const struct
    {
        long long balance;
        long long bequest;
    } cases[] = {{1000, 250},
                 {17, 4},
                 {3, 0},
                 {-100, 0},
                 {2001, 500},
                 {123456789, 30864197},
                 {1LL << 62, 1LL << 60},
                 {9223372036854775807LL, 2305843009213693951LL}};
    for (const auto& c : cases)
        EXPECT_EQ(counter.Count(*ModelWithBalance(c.balance)), c.bequest) << c.balance;

    const BequestCounter floor(500, 0.25f);
    EXPECT_EQ(floor.Count(*ModelWithBalance(1000)), 500);
    EXPECT_EQ(floor.Count(*ModelWithBalance(2400)), 600);
}

class SavedGamesTest : public ::testing::Test
{
protected:
    std::shared_ptr<Velmora::ApplicationContext> application = Testing::MakeApplicationContext();
    std::shared_ptr<Velmora::Game::ApplicationContext> model =
        std::make_shared<Velmora::Game::ApplicationContext>(application->settings,
                                                            application->remoteCalendar);
    GameFactory factory{model->GetSettings(), nullptr, {}};
    std::shared_ptr<const Settings::Library> library = application->settings->library;

    std::shared_ptr<GameState> Game(std::vector<std::string> itemsStatistics, int number = 1)
    {
        auto game =
            factory.Create(number, Testing::Settings(CharacterModel::Jordan, "Ada"), Date{4, 4, 2020});
        game->GetModelState()->itemsStatistics = std::move(itemsStatistics);
        return game;
    }
};

TEST_F(SavedGamesTest, TheBestGameHoldsTheLatestJobOfTheCatalogue)
{
    const BestGameCheker checker(application->settings);
    EXPECT_EQ(checker.FindBestGame({}), nullptr);

    const auto early = Game({"Food1", "Job1.1"});
    const auto late = Game({"Job2.1", "Food2"});
    const auto none = Game({"Food1", "Clothes1", "Unknown"});
    EXPECT_EQ(checker.FindBestGame({early, late}), late);
    EXPECT_EQ(checker.FindBestGame({late, early}), late);
    EXPECT_EQ(checker.FindBestGame({none}), nullptr);
    EXPECT_EQ(checker.FindBestGame({none, early, none}), early);

    // The same latest job: the earlier game stays.
    const auto again = Game({"Job1.1", "Job2.1"});
    EXPECT_EQ(checker.FindBestGame({late, again}), late);
    EXPECT_EQ(checker.FindBestGame({again, late}), again);
    // Within one game the order of its jobs does not matter.
    const auto reversed = Game({"Job2.1", "Job1.2", "Job1.1"});
    EXPECT_EQ(checker.FindBestGame({early, reversed}), reversed);
}

TEST_F(SavedGamesTest, APreviewShowsThePortraitAndTheEntryOfTheSavedGame)
{
    const GamePreviewComposer composer(std::make_shared<std::pair<int, int>>(17, 103),
                                       std::make_shared<BequestCounter>(0, 0.25f), library);
    const auto game = Game({});
    Velmora::Game::State& state = *game->GetModelState();
    state.items = {"Food1", "Clothes1", "Transport1"};
    state.happiness = 64.5;
    state.age = 33;
    state.balance = 4321;
    state.currentDate = Date{3, 7, 2036};
    game->GetCharacter()->SetClothesVariant(2);

    const Portrait portrait = composer.ComposePortrait(*game);
    ASSERT_TRUE(portrait.clothes.has_value());
    EXPECT_EQ(portrait.clothes->item, "Clothes1");
    EXPECT_EQ(portrait.clothes->variant, 2);
    EXPECT_EQ(portrait.model, CharacterModel::Jordan);
    EXPECT_EQ(portrait.happiness, 64.5);
    EXPECT_EQ(portrait.age, 33);

    const auto entry = composer.ComposeGameEntry(*game);
    EXPECT_EQ(entry->id, "1");
    EXPECT_EQ(entry->characterName, "Ada");
    EXPECT_EQ(entry->nameLanguage, "en");
    EXPECT_EQ(entry->portrait, portrait);
    EXPECT_EQ(entry->coins, 4321);
    EXPECT_EQ(entry->currentDate, (Date{3, 7, 2036}));
    EXPECT_FALSE(entry->gameOver);

    state.items = {"Food1"};
    EXPECT_FALSE(composer.ComposePortrait(*game).clothes.has_value());
}

TEST_F(SavedGamesTest, TheGameOverSummaryHasTheDatesBequestRatingAndBestItems)
{
    const GamePreviewComposer composer(std::make_shared<std::pair<int, int>>(17, 103),
                                       std::make_shared<BequestCounter>(0, 0.25f), library);
    const auto game = Game({"Food2", "Job1.2", "Food1", "Job1.1", "Education1", "Unknown", "Clothes1"});
    Velmora::Game::State& state = *game->GetModelState();
    state.balance = 2001;
    state.startDate = Date{4, 4, 2020};   // 5 May
    state.currentDate = Date{5, 4, 2030}; // 6 May, ten whole years later
    state.age = 27;

    GameOverScene::GameInfo info = composer.ComposeGameOverSummary(*game);
    EXPECT_EQ(info.name, "Ada");
    EXPECT_EQ(info.birth, (Date{4, 4, 2003}));
    EXPECT_EQ(info.death, state.currentDate);
    EXPECT_EQ(info.balance, 2001);
    EXPECT_EQ(info.bequest, 500);
    EXPECT_NEAR(info.statistics, 100.0 * std::exp(-100.0 / 960.0), 1e-4);
    EXPECT_EQ(info.items[2].id, "Food2");
    EXPECT_EQ(info.items[7].id, "Job1.2");
    EXPECT_EQ(info.items[5].id, "Education1");
    EXPECT_EQ(info.items[4].id, "Clothes1");
    EXPECT_FALSE(info.items[0].id.has_value());
    for (std::size_t i = 0; i < info.items.size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(info.items[i].category), i);

    // One day short of the tenth birthday, at age 26: nine whole years, the same birth year.
    state.currentDate = Date{3, 4, 2030};
    state.age = 26;
    EXPECT_EQ(composer.ComposeGameOverSummary(*game).birth, (Date{4, 4, 2003}));

    const struct
    {
        int age;
        float rating;
    } ratings[] = {{17, 100.0f}, {48, 36.7496f}, {103, 0.0451f}};
    for (const auto& r : ratings)
    {
        state.age = r.age;
        EXPECT_NEAR(composer.ComposeGameOverSummary(*game).statistics, r.rating, 1e-3) << r.age;
    }

    state.balance = -50;
    EXPECT_EQ(composer.ComposeGameOverSummary(*game).bequest, 0);
    kiln::ValueMap saved;
    game->Save(saved);
    saved["WasUsingForCreatingSuccessorGame"] = kiln::Value(true);
    const auto successor = GameState::Load(saved);
    successor->GetModelState()->balance = 100000;
    EXPECT_EQ(composer.ComposeGameOverSummary(*successor).bequest, 0);
}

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

TEST_F(SavedGamesTest, NewGamesAreNumberedAfterTheGamesCountedAndTheSavedOnes)
{
    const struct
    {
        const char* name;
        int counted; // the analytics' count of games started
        std::vector<int> saved;
        int next;
    } cases[] = {
        {"a first installation", 0, {}, 1},
        {"the count kept", 4, {2}, 5},
        {"a saved game above the count", 1, {7}, 8},
        {"a negative count", -5, {}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto counters = std::make_shared<Statistics::GameStatistics>();
        counters->games = c.counted;
        std::vector<std::shared_ptr<GameState>> saved;
        for (int number : c.saved)
            saved.push_back(Game({}, number));
        CountSavedGames(*counters, saved);
        // The analytics' decorator counts each new game it is told of.
        const GameFactoryStatisticsDecorator numbered(
            std::make_shared<GameFactory>(model->GetSettings(), Testing::CalendarAt(Testing::k2024March5),
                                          std::vector<std::string>{}),
            counters,
            std::make_shared<Statistics::GameReporterStatisticsDecorator>(nullptr, counters, nullptr, nullptr,
                                                                          nullptr));
        const std::shared_ptr<GameState> game =
            numbered.Create(Testing::Settings(CharacterModel::Marcus, "Bo"));
        EXPECT_EQ(game->GetNumber(), c.next);
        EXPECT_EQ(game->GetId(), std::to_string(c.next));
        EXPECT_EQ(counters->games, c.next) << "counted for the next game";
    }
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

class PortraitValueTest : public ExpensesAnalyzerTest
{
protected:
    std::shared_ptr<CharacterInfo> character =
        std::make_shared<CharacterInfo>(CharacterModel::Marcus, "Bo", "en");
    PortraitValue portrait{character, game->inventory, game->lifeTime, game->welfare, game->findings};
    Testing::NotificationCounter counter;

    void SetUp() override
    {
        ExpensesAnalyzerTest::SetUp();
        portrait.AddHandler(&counter);
    }
    void TearDown() override { portrait.RemoveHandler(&counter); }
};

TEST_F(PortraitValueTest, ClothesHappinessAgeAndTheCharacterRecomputeOtherChangesDoNot)
{
    EXPECT_FALSE(portrait.Get().clothes.has_value());
    EXPECT_EQ(portrait.Get().model, CharacterModel::Marcus);
    EXPECT_EQ(portrait.Get().age, 17);

    game->turnPerformer->Perform("Clothes1");
    EXPECT_EQ(counter.count, 1);
    ASSERT_TRUE(portrait.Get().clothes.has_value());
    EXPECT_EQ(portrait.Get().clothes->item, "Clothes1");

    game->turnPerformer->Perform("Car700");
    EXPECT_EQ(counter.count, 1);
    game->welfare->Add(Parameter{Parameter::Type::Health, -10.0});
    EXPECT_EQ(counter.count, 1);
    game->welfare->Add(Parameter{Parameter::Type::Happiness, -10.0});
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(portrait.Get().happiness, 90.0);

    character->SetClothesVariant(1);
    EXPECT_EQ(counter.count, 3);
    EXPECT_EQ(portrait.Get().clothes->variant, 1);

    game->inventory->Remove(InventoryCategory::Clothes);
    EXPECT_EQ(counter.count, 4);
    EXPECT_FALSE(portrait.Get().clothes.has_value());
}

} // namespace
} // namespace Velmora::FullVersion
