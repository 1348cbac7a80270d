// The play-through core's engine-free rules: the bequest, the game kept at start-up and the portrait value.
#include "game/FullVersion/BequestCounter.h"
#include "game/FullVersion/BestGameCheker.h"
#include "game/FullVersion/GameFactory.h"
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
#include "tests/game/FullVersion/SavedGamesFixture.h"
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

// Builds a state in which only the balance differs from case to case; the other starting values
// stay fixed.
std::shared_ptr<Velmora::Game::State> ModelWithBalance(long long balance)
{
    auto model = std::make_shared<Velmora::Game::State>(Date{0, 0, 2020}, 17, balance, 1032.0);
    return model;
}

TEST(BequestCounterTest, AQuarterOfTheBalanceTruncatedAndNeverBelowTheMinimum)
{
    const BequestCounter counter(0, 0.25f);
    // The share is cut towards zero: 17 gives 4.25 and so 4. A negative balance would give a
    // negative share and is raised to the minimum, here 0. The last row needs exact whole-number
    // arithmetic: as a double the largest balance rounds up to 2^63, and a quarter of that is one
    // more than the expected 2^61 - 1.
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

    // With a minimum of 500, a balance of 1000 gives 250, which is raised to 500, while 2400 gives
    // 600 and stays as it is.
    const BequestCounter floor(500, 0.25f);
    EXPECT_EQ(floor.Count(*ModelWithBalance(1000)), 500);
    EXPECT_EQ(floor.Count(*ModelWithBalance(2400)), 600);
}

TEST_F(SavedGamesTest, TheBestGameHoldsTheLatestJobOfTheCatalogue)
{
    const BestGameCheker checker(application->settings);
    // No games give a null result, which a caller has to expect. The same holds below for a list
    // in which no game has a known job.
    EXPECT_EQ(checker.FindBestGame({}), nullptr);

    const auto early = Game({"Food1", "Job1.1"});
    const auto late = Game({"Job2.1", "Food2"});
    // Purchases and an identifier outside the catalogue do not count as jobs, so this game can
    // never be chosen.
    const auto none = Game({"Food1", "Clothes1", "Unknown"});
    // Asked in both orders, so that the place in the list cannot be what decides.
    EXPECT_EQ(checker.FindBestGame({early, late}), late);
    EXPECT_EQ(checker.FindBestGame({late, early}), late);
    EXPECT_EQ(checker.FindBestGame({none}), nullptr);
    EXPECT_EQ(checker.FindBestGame({none, early, none}), early);

    // The same latest job: the earlier game stays.
    const auto again = Game({"Job1.1", "Job2.1"});
    // On a tie only a strictly later job replaces the game found so far, which is why swapping the
    // two swaps the answer.
    EXPECT_EQ(checker.FindBestGame({late, again}), late);
    EXPECT_EQ(checker.FindBestGame({again, late}), again);
    // Within one game the order of its jobs does not matter.
    const auto reversed = Game({"Job2.1", "Job1.2", "Job1.1"});
    // This game lists its latest job first, so taking the last job in its list would give the
    // wrong one for comparison.
    EXPECT_EQ(checker.FindBestGame({early, reversed}), reversed);
}

// Watches a portrait value over a real game and counts its notifications. The portrait takes its
// parts from the game and the character, so those members have to be declared before it.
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
    // The counter is declared after the portrait and so is destroyed before it. Removing the
    // handler here keeps the portrait from holding a pointer to a dead counter.
    void TearDown() override { portrait.RemoveHandler(&counter); }
};

TEST_F(PortraitValueTest, ClothesHappinessAgeAndTheCharacterRecomputeOtherChangesDoNot)
{
    EXPECT_FALSE(portrait.Get().clothes.has_value());
    EXPECT_EQ(portrait.Get().model, CharacterModel::Marcus);
    EXPECT_EQ(portrait.Get().age, 17);

    game->turnPerformer->Perform("Clothes1");
    // The count is never reset, so each figure below is the total so far and a step that must not
    // notify leaves it as it was.
    EXPECT_EQ(counter.count, 1);
    ASSERT_TRUE(portrait.Get().clothes.has_value());
    EXPECT_EQ(portrait.Get().clothes->item, "Clothes1");

    // The money pays for the transport bought next, and shows along the way that a changed balance
    // does not notify.
    game->balance->Add(Coins(1000), false, false);
    game->turnPerformer->Perform("Transport1");
    // Confirms the purchase, since a refused one would also leave the count unchanged and let the
    // check pass for the wrong reason.
    const Velmora::Game::InventoryItem* transport = game->inventory->Find(InventoryCategory::Transport);
    ASSERT_NE(transport, nullptr) << "the purchase went through";
    EXPECT_EQ(transport->id, "Transport1");
    EXPECT_EQ(counter.count, 1);
    // Health and happiness live in the same welfare object, so the portrait has to tell which of
    // the two changed.
    game->welfare->Add(Parameter{Parameter::Type::Health, -10.0});
    EXPECT_EQ(counter.count, 1);
    game->welfare->Add(Parameter{Parameter::Type::Happiness, -10.0});
    EXPECT_EQ(counter.count, 2);
    // The starting 100 less 10. Get must give the new value as well as send the notification.
    EXPECT_EQ(portrait.Get().happiness, 90.0);

    // The variant is kept by the character and not by the inventory, yet it shows in the
    // portrait's clothes.
    character->SetClothesVariant(1);
    EXPECT_EQ(counter.count, 3);
    EXPECT_EQ(portrait.Get().clothes->variant, 1);

    // Taking clothes off notifies just as putting them on does, and the optional goes back to
    // empty.
    game->inventory->Remove(InventoryCategory::Clothes);
    EXPECT_EQ(counter.count, 4);
    EXPECT_FALSE(portrait.Get().clothes.has_value());
}

} // namespace
} // namespace Velmora::FullVersion
