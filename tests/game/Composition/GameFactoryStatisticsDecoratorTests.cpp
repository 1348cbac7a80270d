// The analytics' decorator of the new-game factory: the numbering after the games counted and saved, and
// the report of each new character.
#include "game/Composition/GameFactoryStatisticsDecorator.h"

#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Statistics/GameReporter.h"
#include "game/Statistics/State.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/Game/ModelCoreFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

// These tests pin down how new games get their numbers and how each new character is reported. One
// counters object is shared by the decorator, which numbers from it, and the reporter chain, which
// raises it, so each creation moves the number for the next. Saved games are folded into the
// counters before the first creation.
class GameFactoryStatisticsDecoratorTest : public ::testing::Test
{
protected:
    // Must stay declared above the factory, whose initializer reads the settings from it; members
    // are initialized in declaration order.
    std::shared_ptr<Velmora::Game::ApplicationContext> application = Testing::MakeGameApplicationContext();
    GameFactory factory{application->GetSettings(), Testing::CalendarAt(Testing::k2024March5), {}};

    // Goes to the plain factory with an explicit number, so building a saved game leaves the
    // counters untouched.
    std::shared_ptr<GameState> Saved(int number)
    {
        return factory.Create(number, Testing::Settings(CharacterModel::Jordan, "Ada"), Date{4, 4, 2020});
    }
};

TEST_F(GameFactoryStatisticsDecoratorTest, NewGamesAreNumberedAfterTheGamesCountedAndTheSavedOnes)
{
    const struct
    {
        const char* name;
        int counted; // the analytics' count of games started
        std::vector<int> saved;
        // Serves both as the new game's number and as the count expected afterwards. It is one
        // above the largest of zero, the count and the saved numbers: count 1 with saved game 7
        // gives 8, and count -5 with none gives 1.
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
        // Fresh for each row, because creating a game changes the count.
        auto counters = std::make_shared<Statistics::GameStatistics>();
        counters->games = c.counted;
        std::vector<std::shared_ptr<GameState>> saved;
        for (int number : c.saved)
            saved.push_back(Saved(number));
        // Has to run before Create: the decorator is never handed the saved list, so the counters
        // are its only way to learn of game 7.
        CountSavedGames(*counters, saved);
        // The analytics' decorator counts each new game it is told of.
        const GameFactoryStatisticsDecorator numbered(
            std::make_shared<GameFactory>(factory), counters,
            std::make_shared<Statistics::GameReporterStatisticsDecorator>(nullptr, counters, nullptr, nullptr,
                                                                          nullptr));
        const std::shared_ptr<GameState> game =
            numbered.Create(Testing::Settings(CharacterModel::Marcus, "Bo"));
        EXPECT_EQ(game->GetNumber(), c.next);
        EXPECT_EQ(game->GetId(), std::to_string(c.next));
        EXPECT_EQ(counters->games, c.next) << "counted for the next game";
    }
}

// The new characters the decorator reports.
class NewCharacters : public Statistics::GameReporter
{
public:
    NewCharacters() : Statistics::GameReporter(nullptr) {}
    void ReportCharacterCreated(const Statistics::CharacterSnapshot& character, CharacterModel model,
                                bool tutorial) override
    {
        // Appended in call order, so index 0 is the first game created. The snapshot is stored by
        // value and can be read after the call returns.
        reports.push_back({character, model, tutorial});
    }

    struct Report
    {
        Statistics::CharacterSnapshot character;
        CharacterModel model;
        bool tutorial;
    };
    std::vector<Report> reports;
};

TEST_F(GameFactoryStatisticsDecoratorTest, TheStatisticsDecoratorNumbersAfterTheCountedGamesAndReportsEach)
{
    auto counters = std::make_shared<Statistics::GameStatistics>();
    counters->games = 4;
    // The test keeps its own pointer to read the reports once the chain has received them.
    auto reported = std::make_shared<NewCharacters>();
    const GameFactoryStatisticsDecorator decorator(
        std::make_shared<GameFactory>(factory), counters,
        std::make_shared<Statistics::GameReporterStatisticsDecorator>(nullptr, counters, nullptr, reported,
                                                                      nullptr));
    // The count starts at 4, so this game takes 5; its report raises the count, and the second
    // game takes 6.
    const auto first = decorator.Create(Testing::Settings(CharacterModel::Marcus, "Ada", "en", true));
    const auto second = decorator.Create(Testing::Settings(CharacterModel::Jordan, "Bo", "en", false));
    EXPECT_EQ(first->GetId(), "5");
    EXPECT_EQ(second->GetId(), "6");
    // An assertion that ends the test on a mismatch, since the lines below index both entries.
    ASSERT_EQ(reported->reports.size(), 2U);
    const Statistics::CharacterSnapshot& character = reported->reports[0].character;
    EXPECT_EQ(character.characterNumber, 5);
    EXPECT_EQ(character.age, 17);
    EXPECT_EQ(character.balance, 1000);
    EXPECT_EQ(character.job, "") << "a new character has no job";
    EXPECT_EQ(reported->reports[0].model, CharacterModel::Marcus);
    EXPECT_TRUE(reported->reports[0].tutorial);
    // The two games differ in their tutorial setting, which shows that the flag follows each
    // game's own settings.
    EXPECT_FALSE(reported->reports[1].tutorial);
}

} // namespace
} // namespace Velmora::FullVersion
