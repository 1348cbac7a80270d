/*
 * Checks that a balance adds signed amounts, stays between zero and the largest long long, and
 * reports changes to its two handler lists. Recorders or small local handlers are attached to a
 * balance, coins are added, and the logged calls are compared with the expected ones. Handlers go
 * in as raw pointers and leave the lists before they go out of scope. A last test covers the
 * conversion between item categories and their names.
 */
#include "game/Game/Balance.h"
#include "game/Quantities/ItemCategory.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Velmora
{
namespace
{

constexpr long long kMax = std::numeric_limits<long long>::max();

// Records every notification of both lists in one sequence.
struct Recorder : IBalanceHandler, IJackpotHandler
{
    std::vector<std::string> events;
    void OnBalanceChanged(IBalance& balance, bool flag) override
    {
        events.push_back("balance " + std::to_string(RawCoins(balance.GetCoins())) +
                         (flag ? " true" : " false"));
    }
    void OnPay(Coins amount) override { events.push_back("pay " + std::to_string(RawCoins(amount))); }
};

struct AddCase
{
    long long start;
    long long amount;
    bool notifyPay;
    bool flag;
    long long expected;
    std::vector<std::string> events;
};

// A change is reported before a payment, and a payment is reported just when coins really left and
// notifyPay is set.
TEST(BalanceTest, AddSaturatesClampsAndNotifiesOnlyRealChanges)
{
    // Taking 500 from 100 stops at 0, yet the payment event carries the requested -500, not the
    // 100 taken. Taking 1 from 0 changes nothing, so both lists stay silent. Near the top, adding
    // 100 to 9223372036854775800 stops at kMax instead of overflowing.
    const std::vector<AddCase> cases = {
        {100, -500, true, false, 0, {"balance 0 false", "pay -500"}},
        {0, -1, true, false, 0, {}},
        {50, 0, true, true, 50, {}},
        {9223372036854775800, 100, true, false, kMax, {"balance 9223372036854775807 false"}},
        {kMax, 1, true, false, kMax, {}},
        {50, -10, false, true, 40, {"balance 40 true"}},
        {50, -50, true, false, 0, {"balance 0 false", "pay -50"}},
        {10,
         std::numeric_limits<long long>::min(),
         true,
         false,
         0,
         {"balance 0 false", "pay -9223372036854775808"}},
        {7, 5, true, true, 12, {"balance 12 true"}},
    };
    for (const AddCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.amount));
        Balance balance(Coins(c.start));
        Recorder recorder;
        balance.AddHandler(&recorder);
        balance.AddPayHandler(&recorder);
        balance.Add(Coins(c.amount), c.notifyPay, c.flag);
        EXPECT_EQ(RawCoins(balance.GetCoins()), c.expected);
        EXPECT_EQ(recorder.events, c.events);
        balance.RemoveHandler(&recorder);
        balance.RemovePayHandler(&recorder);
    }
}

TEST(BalanceTest, NegativeStartingCountIsHeldAtZero)
{
    Balance balance(Coins(-25));
    EXPECT_EQ(RawCoins(balance.GetCoins()), 0);
}

// The first Add reaches Once alone: it swaps itself for Late, and Late is not called in the round
// that added it. The second Add reaches Late alone.
TEST(BalanceTest, HandlersMayRemoveThemselvesAndAddOthersDuringANotification)
{
    Balance balance(Coins(0));
    struct Late : IBalanceHandler
    {
        int calls = 0;
        void OnBalanceChanged(IBalance&, bool) override { ++calls; }
    } late;
    struct Once : IBalanceHandler
    {
        Balance* balance = nullptr;
        Late* late = nullptr;
        int calls = 0;
        void OnBalanceChanged(IBalance&, bool) override
        {
            ++calls;
            balance->RemoveHandler(this);
            balance->AddHandler(late);
        }
    } once;
    once.balance = &balance;
    once.late = &late;
    balance.AddHandler(&once);
    balance.Add(Coins(1), false, false);
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(late.calls, 0);
    balance.Add(Coins(1), false, false);
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(late.calls, 1);
    balance.RemoveHandler(&late);
}

TEST(BalanceTest, NestedAddNotifiesInTurn)
{
    Balance balance(Coins(10));
    struct Bonus : IBalanceHandler
    {
        std::vector<long long> seen;
        void OnBalanceChanged(IBalance& changed, bool) override
        {
            seen.push_back(RawCoins(changed.GetCoins()));
            // The size check ends the recursion. 10 + 1 reports 11, the nested Add reports 16, and
            // that second call adds nothing more.
            if (seen.size() == 1)
                changed.Add(Coins(5), false, false);
        }
    } bonus;
    balance.AddHandler(&bonus);
    balance.Add(Coins(1), false, false);
    EXPECT_EQ(bonus.seen, (std::vector<long long>{11, 16}));
    balance.RemoveHandler(&bonus);
}

TEST(ItemCategoryTest, NamesConvertBothWaysExactly)
{
    for (int value = 0; value < kItemCategoryCount; ++value)
    {
        const auto category = static_cast<ItemCategory>(value);
        EXPECT_EQ(ToItemCategory(ToString(category)), category) << value;
    }
    EXPECT_STREQ(ToString(ItemCategory::Investition), "Investition");
    EXPECT_EQ(ToItemCategory("Job"), ItemCategory::Job);
    // Near misses in case, length or a trailing space must not match.
    for (const char* name : {"job", "Jo", "Jobs", "", "Garages", "TowerItem "})
        EXPECT_FALSE(ToItemCategory(name).has_value()) << name;
    // Values outside the enum give an empty string, not a null pointer.
    EXPECT_STREQ(ToString(static_cast<ItemCategory>(12)), "");
    EXPECT_STREQ(ToString(static_cast<ItemCategory>(-1)), "");
}

} // namespace
} // namespace Velmora
