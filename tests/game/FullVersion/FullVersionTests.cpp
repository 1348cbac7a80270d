#include "game/Game/BusinessManager.h"

#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/ModelContexts.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Characters.h"
#include "game/Game/Context.h"
#include "game/Game/Garage.h"
#include "game/Game/Investition.h"
#include "game/Game/Loop.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Game/TurnPerformer.h"
#include "game/IBalance.h"
#include "game/Storage/Storage.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/Game/ModelCoreFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace Velmora::FullVersion
{
namespace
{

TEST(StartDateTest, DeviceDatesLessOneAndNoLeapDay)
{
    EXPECT_EQ(MakeStartDate(16, 12, 2026), (Date{15, 11, 2025}));
    EXPECT_EQ(MakeStartDate(29, 2, 2024), (Date{0, 2, 2023}));
    EXPECT_EQ(MakeStartDate(28, 2, 2024), (Date{27, 1, 2023}));
    EXPECT_EQ(MakeStartDate(1, 1, 2000), (Date{0, 0, 1999}));
}

// The model's record with its three composition contexts, as one saved game.
struct SavedGame
{
    SavedGame(const std::shared_ptr<Velmora::Game::ApplicationContext>& application,
              std::shared_ptr<GameState> saved)
        : record(std::move(saved)),
          context(std::make_shared<Velmora::Game::Context>(application, nullptr, record->GetModelState())),
          investitions(record->GetModelState(), context->investments),
          garage(record->GetModelState(), context->garage),
          characters(record->GetModelState(), context->characters)
    {
    }

    std::shared_ptr<GameState> record;
    std::shared_ptr<Velmora::Game::Context> context;
    InvestitionContext investitions;
    GarageContext garage;
    CharactersContext characters;
};

TEST(ModelContextsTest, ANewGameIsSavedAndOpenedAgainWithEveryList)
{
    auto application = std::make_shared<Velmora::Game::ApplicationContext>(Testing::MakeApplicationContext());
    kiln::ValueMap dictionary;
    {
        SavedGame game(application, GameFactory(application->GetSettings(), nullptr, {})
                                        .Create(1, Testing::Settings(CharacterModel::Jordan, "Ada", "en"),
                                                Date{28, 1, 2023}));
        EXPECT_EQ(game.record->GetModelState()->startDate, (Date{0, 2, 2023}));
        for (const char* product : {"Collection1.1", "Character3", "Character3", "InvestPremium1", "Coins1"})
            game.context->iapTurnPerformer->Perform(product);
        game.context->turnPerformer->Perform("Invest1");
        game.context->loop->Tick();
        Storage::WriteState(*game.record, dictionary);
    }
    EXPECT_EQ(Storage::Get(dictionary, "InvestitionKey").asValueVector().size(), 2U);
    EXPECT_EQ(Storage::Get(dictionary, "GarageKey").asValueVector().size(), 2U);
    EXPECT_EQ(Storage::Get(dictionary, "CharactersKey").asValueVector().size(), 3U);

    const auto loaded = GameState::Load(dictionary);
    ASSERT_NE(loaded, nullptr);
    SavedGame again(application, loaded);
    EXPECT_EQ(again.context->investments->GetCount(), 2);
    EXPECT_EQ(again.context->investments->Get(0).id, "InvestPremium1");
    EXPECT_EQ(again.context->garage->Find("Collection1")->level, 1);
    EXPECT_EQ(again.context->garage->Find("Collection2")->level, 0);
    EXPECT_EQ(again.context->characters->Get(2).level, 2);
    EXPECT_EQ(again.context->characters->Get(0).level, 0);
    EXPECT_EQ(again.context->balance->GetCoins().Get(), 1000 + 10000 - 500);

    // Saving the reopened game without changes gives the same lists.
    kiln::ValueMap second;
    Storage::WriteState(*again.record, second);
    for (const char* key : {"InvestitionKey", "GarageKey", "CharactersKey", "Items", "Balance"})
        EXPECT_EQ(Storage::Get(second, key).asString(), Storage::Get(dictionary, key).asString()) << key;
}

} // namespace
} // namespace Velmora::FullVersion
