// The previews of saved games: the start screen's portrait and entry, the game-over screen's summary.
#include "game/GameOverScene/GamePreviewComposer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/FullVersion/BequestCounter.h"
#include "game/LoadGameScene/Game.h"
#include "tests/game/FullVersion/SavedGamesFixture.h"

namespace Velmora::FullVersion
{
namespace
{

TEST_F(SavedGamesTest, APreviewShowsThePortraitAndTheEntryOfTheSavedGame)
{
    // The pair is the age range of the rating and the counter takes a quarter of the coins.
    const GamePreviewComposer composer(std::make_shared<std::pair<int, int>>(17, 103),
                                       std::make_shared<BequestCounter>(0, 0.25f), library);
    const auto game = Game({});
    // A reference into the game's own state: the composer reads it at each call, so later edits
    // show in the next preview without a new game.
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

    // With no clothes item left the portrait has no clothes at all, although the character still
    // carries variant 2.
    state.items = {"Food1"};
    EXPECT_FALSE(composer.ComposePortrait(*game).clothes.has_value());
}

TEST_F(SavedGamesTest, TheGameOverSummaryHasTheDatesBequestRatingAndBestItems)
{
    const GamePreviewComposer composer(std::make_shared<std::pair<int, int>>(17, 103),
                                       std::make_shared<BequestCounter>(0, 0.25f), library);
    // The better food and job stand before the lesser ones, so taking the last one listed would
    // fail. "Unknown" fits no category and must not disturb the rest.
    const auto game = Game({"Food2", "Job1.2", "Food1", "Job1.1", "Education1", "Unknown", "Clothes1"});
    Velmora::Game::State& state = *game->GetModelState();
    state.balance = 2001;
    state.startDate = Date{4, 4, 2020};   // 5 May
    state.currentDate = Date{5, 4, 2030}; // 6 May, ten whole years later
    state.age = 27;

    GameOverScene::GameInfo info = composer.ComposeGameOverSummary(*game);
    EXPECT_EQ(info.name, "Ada");
    // Ten whole years have passed since the start, so the character began at 27 - 10 = 17 and was
    // born in 2020 - 17 = 2003, on the day and month of the start date.
    EXPECT_EQ(info.birth, (Date{4, 4, 2003}));
    EXPECT_EQ(info.death, state.currentDate);
    EXPECT_EQ(info.balance, 2001);
    // A quarter of 2001 is 500.25, and the fraction is dropped.
    EXPECT_EQ(info.bequest, 500);
    // The 100 in the exponent is the square of the 10 years lived beyond 17, which gives a rating
    // of about 90.1.
    EXPECT_NEAR(info.statistics, 100.0 * std::exp(-100.0 / 960.0), 1e-4);
    // The indexes are ItemCategory values, as the loop below confirms.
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
    // At the lowest age the rating is full. At 48 the exponent is -(31 * 31) / 960, close to -1,
    // which leaves about 36.75.
    for (const auto& r : ratings)
    {
        state.age = r.age;
        EXPECT_NEAR(composer.ComposeGameOverSummary(*game).statistics, r.rating, 1e-3) << r.age;
    }

    // A debt is not passed on: the bequest stops at zero instead of going negative.
    state.balance = -50;
    EXPECT_EQ(composer.ComposeGameOverSummary(*game).bequest, 0);
    kiln::ValueMap saved;
    game->Save(saved);
    // The flag is put into the saved document and comes back through Load. A game already used for
    // a successor leaves nothing, where 100000 coins would otherwise give 25000.
    saved["WasUsingForCreatingSuccessorGame"] = kiln::Value(true);
    const auto successor = GameState::Load(saved);
    successor->GetModelState()->balance = 100000;
    EXPECT_EQ(composer.ComposeGameOverSummary(*successor).bequest, 0);
}

} // namespace
} // namespace Velmora::FullVersion
