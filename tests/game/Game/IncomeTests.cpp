/*
 * Checks the monthly money flow: investments and salary coming in, and expenses going out.
 * Components share a Balance through shared pointers, and a call to NextMonth moves the money, so
 * the tests set up holdings first and then read the coins. The payment tests also look at which
 * expenses survive when the coins do not cover them all. PaymentFixture builds the chain from
 * inventory and education through Expenses, and the recorders show which notifications were sent.
 */
#include "DomainTestSupport.h"
#include "game/Game/Balance.h"
#include "game/Game/Education.h"
#include "game/Game/Expenses.h"
#include "game/Game/Experience.h"
#include "game/Game/Income.h"
#include "game/Game/Inventory.h"
#include "game/Game/Investition.h"
#include "game/Game/InvestitionComponent.h"
#include "game/Game/Job.h"
#include "game/Game/PaymentComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Game
{
namespace
{

using Testing::MakeEducation;
using Testing::MakeItem;
using Testing::MakeJob;

InvestitionItem MakeInvestition(std::string id, long long income)
{
    return InvestitionItem{std::move(id), Coins(income * 10), Coins(income), false, 0};
}

// Keeps the signed amounts of OnPay. Spending arrives as a negative number, so an expense total of
// 800 is recorded as -800.
struct PayRecorder : IJackpotHandler
{
    std::vector<long long> paid;
    void OnPay(Coins amount) override { paid.push_back(RawCoins(amount)); }
};

TEST(InvestitionTest, MonthlyIncomeOfEveryOwnedItem)
{
    auto balance = std::make_shared<Balance>(Coins(0));
    auto investitions = std::make_shared<Investition>();
    InvestitionComponent component(balance, investitions);
    // With nothing owned a month passes without a credit, and the income total is a plain zero.
    component.NextMonth();
    EXPECT_EQ(RawCoins(balance->GetCoins()), 0);
    EXPECT_EQ(RawCoins(investitions->GetIncome()), 0);

    struct Recorder : IInvestitionHandler
    {
        std::vector<std::string> added;
        void OnInvestitionAdded(const InvestitionItem& item) override { added.push_back(item.id); }
    } recorder;
    investitions->AddHandler(&recorder);
    investitions->Set(MakeInvestition("Invest1", 1000));
    investitions->Set(MakeInvestition("Invest4", 2000));
    investitions->Set(MakeInvestition("Invest1", 1000));
    // Investments may repeat: the second Invest1 is a new entry with its own notification, not a
    // replacement.
    EXPECT_EQ(recorder.added, (std::vector<std::string>{"Invest1", "Invest4", "Invest1"}));
    EXPECT_EQ(investitions->GetCount(), 3);
    // Find returns a pointer to the stored entry itself, not to a copy, and gives null for an
    // unknown identifier. Get with an index past the end returns an empty item instead.
    EXPECT_EQ(investitions->Find("Invest4"), &investitions->Get(1));
    EXPECT_EQ(investitions->Find("Invest7"), nullptr);
    EXPECT_TRUE(investitions->Get(3).id.empty());
    component.NextMonth();
    // Both copies of Invest1 pay: 1000 + 2000 + 1000 = 4000.
    EXPECT_EQ(RawCoins(balance->GetCoins()), 4000);
    investitions->RemoveHandler(&recorder);
}

TEST(InvestitionTest, NegativeTotalsCreditNothing)
{
    auto balance = std::make_shared<Balance>(Coins(100));
    auto investitions =
        std::make_shared<Investition>(std::vector<InvestitionItem>{MakeInvestition("Odd", -50)});
    // A total of -50 is dropped and not charged, so the balance keeps its 100.
    InvestitionComponent(balance, investitions).NextMonth();
    EXPECT_EQ(RawCoins(balance->GetCoins()), 100);
}

TEST(IncomeTest, JobChangesNotifyAndInvestmentsDoNot)
{
    auto experience = std::make_shared<Experience>();
    auto jobs = std::make_shared<Job>(nullptr, experience, Testing::MakeLadder(), std::vector<JobItem>{});
    auto investitions = std::make_shared<Investition>();
    Income income(jobs, investitions);
    struct Recorder : IIncomeHandler
    {
        int calls = 0;
        void OnIncomeChanged() override { ++calls; }
    } recorder;
    income.AddHandler(&recorder);
    jobs->Set(MakeJob("Job1.1", JobType::Main, 1, 150));
    // Job tells its handlers in two steps, early and changed, yet Income passes on a single call
    // for one job change.
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(RawCoins(income.GetSalary()), 150);
    investitions->Set(MakeInvestition("Invest1", 1000));
    // The new investment income can be read at once but is not announced. A listener that displays
    // it needs another cue to refresh.
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(RawCoins(income.GetInvestitionIncome()), 1000);
    jobs->Remove(JobType::Main);
    EXPECT_EQ(recorder.calls, 2);
    EXPECT_EQ(RawCoins(income.GetSalary()), 0);
    income.RemoveHandler(&recorder);
}

// Members are initialised in declaration order, and later ones use earlier ones: education takes
// experience, and expenses takes inventory and education. Moving them around would hand over null
// pointers.
struct PaymentFixture
{
    std::shared_ptr<Experience> experience = std::make_shared<Experience>();
    std::shared_ptr<Inventory> inventory = std::make_shared<Inventory>();
    std::shared_ptr<Education> education =
        std::make_shared<Education>(experience, std::vector<EducationItem>{});
    std::shared_ptr<Expenses> expenses = std::make_shared<Expenses>(inventory, education);
    std::shared_ptr<Balance> balance;
    PayRecorder payRecorder;

    explicit PaymentFixture(long long coins) : balance(std::make_shared<Balance>(Coins(coins)))
    {
        balance->AddPayHandler(&payRecorder);
    }
    ~PaymentFixture() { balance->RemovePayHandler(&payRecorder); }

    // Lists what Expenses still charges for. The identifiers are sorted, so the kept lists in the
    // cases must be written in alphabetical order.
    std::vector<std::string> Owned() const
    {
        std::vector<std::string> ids;
        for (const ExpensesItem& item : expenses->GetItems())
            ids.push_back(item.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST(PaymentComponentTest, GivesUpTheLeastNeededExpensesFirst)
{
    // While the total exceeds the coins, the expense with the highest rank is given up; the rest
    // is paid in one sum. With 600 coins and costs of 300 + 200 + 400, Study goes first and 500 is
    // paid, leaving 100. With 500 coins and 300 + 300 + 100, Car goes, but 600 is still too much,
    // so Flat follows and 300 is paid. If nothing is left to pay, OnPay is not called at all. Food
    // and Clothes share a rank, and in the 250 case Food is the one dropped.
    const struct
    {
        long long coins;
        std::vector<InventoryItem> items;
        std::vector<EducationItem> educations;
        long long coinsAfter;
        std::vector<std::string> kept;
        std::vector<long long> paid;
    } cases[] = {
        {1000,
         {MakeItem("Food", InventoryCategory::Food, 1, 300)},
         {MakeEducation("Study", 9, 1, 500)},
         200,
         {"Food", "Study"},
         {-800}},
        {600,
         {MakeItem("Food", InventoryCategory::Food, 1, 300),
          MakeItem("Clothes", InventoryCategory::Clothes, 1, 200)},
         {MakeEducation("Study", 9, 1, 400)},
         100,
         {"Clothes", "Food"},
         {-500}},
        {100,
         {MakeItem("Car", InventoryCategory::Transport, 1, 150),
          MakeItem("Flat", InventoryCategory::Accommodation, 1, 200)},
         {},
         100,
         {},
         {}},
        {250,
         {MakeItem("Food", InventoryCategory::Food, 1, 300),
          MakeItem("Clothes", InventoryCategory::Clothes, 1, 200)},
         {},
         50,
         {"Clothes"},
         {-200}},
        {0, {}, {}, 0, {}, {}},
        {500,
         {MakeItem("Wife", InventoryCategory::Marital, 1, 300),
          MakeItem("Flat", InventoryCategory::Accommodation, 1, 300),
          MakeItem("Car", InventoryCategory::Transport, 1, 100)},
         {},
         200,
         {"Wife"},
         {-300}},
    };
    for (const auto& c : cases)
    {
        // The starting coins name the failing case in the output, which works because they differ
        // in each case.
        SCOPED_TRACE(c.coins);
        // A new fixture for each case keeps holdings and recorded payments from carrying over.
        PaymentFixture fixture(c.coins);
        for (const InventoryItem& item : c.items)
            fixture.inventory->Set(item);
        for (const EducationItem& education : c.educations)
            fixture.education->Start(education);
        // Expenses reads the inventory and education live, so items added after the fixture was
        // built are charged.
        PaymentComponent(fixture.expenses, fixture.balance).NextMonth();
        EXPECT_EQ(RawCoins(fixture.balance->GetCoins()), c.coinsAfter);
        EXPECT_EQ(fixture.Owned(), c.kept);
        EXPECT_EQ(fixture.payRecorder.paid, c.paid);
    }
}

TEST(PaymentComponentTest, RanksFollowTheGiveUpOrder)
{
    // A higher rank is given up earlier. Food and Clothes tie at 3, and a value outside the
    // enumeration falls back to 0, the same rank as TowerItem.
    const std::pair<DependencyCategory, int> ranks[] = {
        {DependencyCategory::TowerItem, 0},     {DependencyCategory::Marital, 1},
        {DependencyCategory::Accommodation, 2}, {DependencyCategory::Food, 3},
        {DependencyCategory::Clothes, 3},       {DependencyCategory::Transport, 4},
        {DependencyCategory::Education, 5},     {static_cast<DependencyCategory>(9), 0}};
    for (const auto& [category, rank] : ranks)
        EXPECT_EQ(PaymentComponent::GetRank(category), rank) << static_cast<int>(category);
}

} // namespace
} // namespace Velmora::Game
