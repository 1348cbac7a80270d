/*
 * Follows a bought product to its effect on coins, along two paths. PendingPurchases holds a
 * request for the open play-through until its delay has passed on a hand-moved scheduler, while
 * PerformIAPOnSavedGame changes the record of a game that is not open, at once. The last test
 * covers LoopGameover, which passes the end of a loop on to a callback. Time moves just through
 * scheduler->Advance, so the delays are exact and the tests do not wait.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/FullVersion/GameFactory.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/LoopGameover.h"
#include "game/FullVersion/PurchasePerforming.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Calendar.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Game/State.h"
#include "tests/framework/System/ManualScheduler.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/Game/ModelCoreFixtures.h"

namespace Velmora::FullVersion
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An open play-through of the test tables (Coins1 grants 10000, Coins3 90000) and its purchases.
class PurchasePerformingTest : public ::testing::Test
{
protected:
    // Reads the live balance of the open model, not the saved record, as a plain number that can
    // be added to and compared.
    long long Coins() const { return RawCoins(game->balance->GetCoins()); }

    // The members build on one another and are initialised in the order of declaration: the
    // factory needs application, open needs the factory, game needs open, and purchases needs the
    // scheduler and game. Keep that order.
    std::shared_ptr<Game::ApplicationContext> application = Testing::MakeGameApplicationContext();
    GameFactory factory{application->GetSettings(), Testing::CalendarAt(Testing::k2024March5), {}};
    std::shared_ptr<GameState> open = factory.Create(1, Testing::Settings(CharacterModel::Jordan, "Ada"));
    std::shared_ptr<Game::Context> game =
        std::make_shared<Game::Context>(application, nullptr, open->GetModelState());
    std::shared_ptr<QethGames::System::Testing::ManualScheduler> scheduler =
        std::make_shared<QethGames::System::Testing::ManualScheduler>();
    // Optional so that a test can destroy it early, as closing the play-through does, while the
    // scheduler and the game live on.
    std::optional<PendingPurchases> purchases{std::in_place, scheduler, game};
};

TEST_F(PurchasePerformingTest, AProductTakesEffectOnceAFifthOfASecondLater)
{
    const long long before = Coins();
    purchases->PerformIAP("Coins1");
    EXPECT_EQ(Coins(), before) << "never inside the call";
    scheduler->Advance(0.19);
    EXPECT_EQ(Coins(), before);
    // The total is now 0.21 seconds, just past the delay of 0.2; the check at 0.19 was just short
    // of it.
    scheduler->Advance(0.02);
    EXPECT_EQ(Coins(), before + 10000);
    // A longer wait must not grant the coins again: the request is performed once and not
    // repeated.
    scheduler->Advance(5.0);
    EXPECT_EQ(Coins(), before + 10000);
    EXPECT_EQ(purchases->GetPendingCount(), 0u);
}

TEST_F(PurchasePerformingTest, RequestsCloseTogetherAreEachPerformedAfterTheirOwnDelay)
{
    const long long before = Coins();
    purchases->PerformIAP("Coins1");
    scheduler->Advance(0.1);
    // Coins1 is due at 0.2 and Coins3, requested at 0.1, at 0.3. At 0.21 the first has added
    // 10000, and at 0.31 both have added 100000 together. A later request must not postpone or
    // hasten an earlier one.
    purchases->PerformIAP("Coins3");
    // An unknown product changes no balance and must still leave the pending list, or the final
    // count would not reach zero.
    purchases->PerformIAP("NotAProduct");
    scheduler->Advance(0.11);
    EXPECT_EQ(Coins(), before + 10000);
    scheduler->Advance(0.1);
    EXPECT_EQ(Coins(), before + 100000);
    EXPECT_EQ(purchases->GetPendingCount(), 0u);
}

TEST_F(PurchasePerformingTest, PendingProductsAreHandedBackAtTeardownAndNeverPerformedHere)
{
    const long long before = Coins();
    purchases->PerformIAP("Coins1");
    purchases->PerformIAP("Coins3");
    // Products come back in the order of their requests, and taking them empties the list, so the
    // time passing afterwards grants nothing.
    EXPECT_THAT(purchases->TakePending(), ElementsAre("Coins1", "Coins3"));
    EXPECT_THAT(purchases->TakePending(), IsEmpty()) << "each handed back once";
    scheduler->Advance(1.0);
    EXPECT_EQ(Coins(), before);

    purchases->PerformIAP("Coins1");
    // The scheduler outlives the purchases, so a call left in it must not reach the destroyed
    // object or change the coins.
    purchases.reset(); // the play-through closes with the request pending
    scheduler->Advance(1.0);
    EXPECT_EQ(Coins(), before);
}

TEST_F(PurchasePerformingTest, ASavedGameThatIsNotOpenKeepsTheEffectInItsRecord)
{
    const std::shared_ptr<GameState> saved =
        factory.Create(2, Testing::Settings(CharacterModel::Marcus, "Bo"));
    const long long savedBefore = saved->GetModelState()->balance;
    const long long openBefore = Coins();

    // The effect goes straight into the saved state without the scheduler: its balance grows by
    // 90000 before the call returns, and the open game's coins stay as they were.
    PerformIAPOnSavedGame(application, nullptr, saved, "Coins3");
    EXPECT_EQ(saved->GetModelState()->balance, savedBefore + 90000);
    EXPECT_EQ(Coins(), openBefore) << "the open play-through is untouched";

    // An unknown product leaves the record unchanged.
    PerformIAPOnSavedGame(application, nullptr, saved, "NotAProduct");
    EXPECT_EQ(saved->GetModelState()->balance, savedBefore + 90000);
}

// Shows three rules of LoopGameover: an ordinary tick is not an end, a second Finish is not
// reported again, and a destroyed handler hears nothing more.
TEST(LoopGameoverTest, TheEndOfTheGameIsReportedOnceAndNotAfterTheHandlerIsGone)
{
    auto loop =
        std::make_shared<Game::Loop>(std::vector<std::shared_ptr<Game::ILoopComponent>>{},
                                     std::make_shared<Game::Calendar>(Date{0, 0, 2024}, Date{0, 0, 2024}));
    int reported = 0;
    {
        LoopGameover handler(loop, [&reported] { ++reported; });
        LoopGameover silent(loop, nullptr); // an empty callback is skipped
        loop->Tick();
        EXPECT_EQ(reported, 0);
        loop->Finish();
        loop->Finish();
        EXPECT_EQ(reported, 1);
    }
    auto next =
        std::make_shared<Game::Loop>(std::vector<std::shared_ptr<Game::ILoopComponent>>{},
                                     std::make_shared<Game::Calendar>(Date{0, 0, 2024}, Date{0, 0, 2024}));
    {
        // This handler is destroyed before its loop finishes, so reported stays at 1; a handler
        // left registered would be called after its life has ended.
        LoopGameover handler(next, [&reported] { ++reported; });
    }
    next->Finish();
    EXPECT_EQ(reported, 1);
    // A null loop must be accepted: creating and destroying the handler is the whole check.
    LoopGameover none(nullptr, [&reported] { ++reported; });
}

} // namespace
} // namespace Velmora::FullVersion
