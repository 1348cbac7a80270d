// The stake: salary-based policies, the controller's limits against the coins held and the policy's
// maximum, the buttons' steps, the boost's higher maximum, and a spin that pays the stake it settles.
#include "game/Slots/Bets.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/FullVersion/MinigameState.h"
#include "game/Game/Balance.h"
#include "game/Game/Income.h"
#include "game/Game/Investition.h"
#include "game/Slots/GameContext.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/HeldJobs.h"

namespace Velmora::OLSlots
{
namespace
{

// The fixture wires a balance, a salary and two salary policies, one at the plain maximum and one
// at twice it, into a BetController that sets the stake on a Game. A salary enters through Hire,
// travels from the held jobs to the income, and is read there by the policies. The tests then
// press the controller's buttons or change the coins and compare the stake in the controller with
// the one in the game. Notices of a refused raise are counted in a plain integer.
struct BetsFixture
{
    explicit BetsFixture(long long salary, long long coins)
        : balance(std::make_shared<Balance>(Velmora::Coins(coins)))
    {
        Hire(salary);
        context = std::make_shared<GameContext>(Testing::CalendarAt(1709632800),
                                                std::make_shared<FullVersion::MinigameState>(), balance);
        game = std::make_shared<Game>(context, nullptr, MakeBoostLines());
        betPolicy = std::make_shared<SalaryBetPolicy>(balance, income, 1.0);
        winBetPolicy = std::make_shared<SalaryBetPolicy>(balance, income, 2.0);
        // The notice callback keeps a pointer to this fixture, so the fixture must stay where it
        // was built; the unique_ptr member already rules out copying it.
        controller =
            std::make_unique<BetController>(game, balance, betPolicy, winBetPolicy, [this] { ++notices; });
    }

    void Hire(long long salary)
    {
        Velmora::Game::JobItem job;
        job.id = "Job";
        job.salary = Velmora::Coins(salary);
        jobs->Set(job);
        // The income is told of the change by hand, so a salary set in the jobs without this call
        // might not reach the policies.
        income->OnChanged(*jobs);
    }

    // Members are initialised in the order they are declared, so jobs must stay above income,
    // whose initialiser uses it. Both then exist before the constructor body calls Hire.
    std::shared_ptr<Testing::HeldJobs> jobs = std::make_shared<Testing::HeldJobs>();
    std::shared_ptr<Velmora::Game::Income> income =
        std::make_shared<Velmora::Game::Income>(jobs, std::make_shared<Velmora::Game::Investition>());
    std::shared_ptr<Balance> balance;
    std::shared_ptr<GameContext> context;
    std::shared_ptr<Game> game;
    std::shared_ptr<SalaryBetPolicy> betPolicy;
    std::shared_ptr<SalaryBetPolicy> winBetPolicy;
    std::unique_ptr<BetController> controller;
    int notices = 0;
};

TEST(SlotBetPolicies, StepDefaultAndMaximumFollowTheSalary)
{
    const struct
    {
        // The expected values are whole coins rounded down: for 1005 a twentieth is 50.25, giving
        // a step of 50, and a tenth is 100.5, giving a default of 100. For 19 the step falls to 0
        // and the default to 1.
        long long salary, step, defaultBet, maximum, boosted;
    } cases[] = {{0, 0, 0, 0, 0}, {19, 0, 1, 19, 38}, {1005, 50, 100, 1005, 2010}};
    for (const auto& c : cases)
    {
        BetsFixture bets(c.salary, 100000);
        EXPECT_EQ(bets.betPolicy->GetStep(), c.step) << c.salary;
        EXPECT_EQ(bets.betPolicy->GetDefaultBet(), c.defaultBet) << c.salary;
        EXPECT_EQ(bets.betPolicy->GetMaxBet(), c.maximum) << c.salary;
        EXPECT_EQ(bets.winBetPolicy->GetMaxBet(), c.boosted) << c.salary;
        EXPECT_EQ(bets.controller->HasAvailableBet(), c.salary > 0) << c.salary;
    }
}

TEST(SlotBetController, TheButtonsStepWithinThePolicyAndTheCoinsHeld)
{
    BetsFixture bets(1000, 300);
    EXPECT_EQ(bets.controller->GetBet(), 100);
    EXPECT_EQ(bets.controller->GetMaxBetAvailable(), 300);
    bets.controller->SetMaxBet();
    EXPECT_EQ(bets.controller->GetBet(), 300);
    EXPECT_EQ(bets.game->GetBet(), 300);
    // With a step of 50, 300 falls through 250, 200, 150, 100 and 50; the last two presses show
    // that the stake stops at 1 and not at 0.
    for (int i = 0; i < 7; ++i)
        bets.controller->DecreaseBet();
    EXPECT_EQ(bets.controller->GetBet(), 1);
    for (int i = 0; i < 6; ++i)
        bets.controller->IncreaseBet();
    EXPECT_EQ(bets.controller->GetBet(), 300) << "never above the coins held";
    EXPECT_EQ(bets.notices, 0);

    BetsFixture rich(1000, 100000);
    // The default is 100, so 18 steps of 50 land exactly on the salary of 1000 without a notice.
    // The next raise is the first one refused.
    for (int i = 0; i < 18; ++i)
        rich.controller->IncreaseBet();
    EXPECT_EQ(rich.controller->GetBet(), 1000);
    rich.controller->IncreaseBet();
    EXPECT_EQ(rich.controller->GetBet(), 1000);
    EXPECT_EQ(rich.notices, 1) << "a raise past the policy maximum shows the notice";
    // With boosted spins the limit comes from the second policy, 2 x 1000 = 2000, so the raise
    // refused just before now succeeds.
    rich.game->SetBoost(3);
    rich.controller->IncreaseBet();
    EXPECT_EQ(rich.controller->GetBet(), 1050) << "the boost allows twice the salary";
}

TEST(SlotBetController, FallingCoinsLowerTheStakeAndASpinPaysTheStakeItSettles)
{
    BetsFixture bets(1000, 500);
    EXPECT_EQ(bets.controller->GetBet(), 100);
    // 500 - 460 leaves 40, less than the default stake of 100. No button is pressed, so the new
    // stake must come from the change of the balance itself.
    bets.balance->Add(Velmora::Coins(-460), false, false);
    EXPECT_EQ(bets.controller->GetMaxBetAvailable(), 40);
    EXPECT_EQ(bets.controller->GetBet(), 40);
    EXPECT_EQ(bets.game->GetBet(), 40);

    (void)bets.game->Spin();
    EXPECT_EQ(bets.balance->GetCoins(), Velmora::Coins(0));
    EXPECT_EQ(bets.game->GetBet(), 40) << "the spin settles the stake just paid";
    // The spin has to be settled and cleared before another one is started below.
    bets.game->FinishSpin();
    bets.game->ClearSpinning();

    // With nothing held, the next spin stakes nothing rather than going below zero.
    const long long before = bets.balance->GetCoins().Get();
    (void)bets.game->Spin();
    EXPECT_EQ(bets.game->GetBet(), 0);
    EXPECT_GE(bets.balance->GetCoins().Get(), before);
}

} // namespace
} // namespace Velmora::OLSlots
