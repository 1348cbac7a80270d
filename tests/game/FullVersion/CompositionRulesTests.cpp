// The play-through core's engine-free rules: the bequest, the game kept at start-up, previews of saved
// games and the portrait value.
#include "game/FullVersion/BequestCounter.h"
#include "game/FullVersion/BestGameCheker.h"
#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GamePreviewComposer.h"
#include "game/FullVersion/PortraitValue.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Expenses.h"
#include "game/Game/IBalance.h"
#include "game/Game/InventoryItem.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Game/TurnPerformer.h"
#include "game/LoadGameScene/Game.h"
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

class PortraitValueTest : public ::testing::Test
{
protected:
    std::shared_ptr<Velmora::ApplicationContext> application = Testing::MakeApplicationContext();
    std::shared_ptr<Velmora::Game::ApplicationContext> model =
        std::make_shared<Velmora::Game::ApplicationContext>(application->settings,
                                                            application->remoteCalendar);
    std::shared_ptr<Velmora::Game::Context> game = std::make_shared<Velmora::Game::Context>(
        model, nullptr, model->GetSettings()->CreateState(Date{0, 0, 2020}));
    std::shared_ptr<CharacterInfo> character =
        std::make_shared<CharacterInfo>(CharacterModel::Marcus, "Bo", "en");
    PortraitValue portrait{character, game->inventory, game->lifeTime, game->welfare, game->findings};
    Testing::NotificationCounter counter;

    void SetUp() override { portrait.AddHandler(&counter); }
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

    game->balance->Add(Coins(1000), false, false);
    game->turnPerformer->Perform("Transport1");
    const Velmora::Game::InventoryItem* transport = game->inventory->Find(InventoryCategory::Transport);
    ASSERT_NE(transport, nullptr) << "the purchase went through";
    EXPECT_EQ(transport->id, "Transport1");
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
