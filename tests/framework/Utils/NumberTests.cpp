/*
 * Checks a number type that carries a tag, so that amounts of different kinds cannot be mixed by
 * accident. Its integer arithmetic stops at the limits of the type instead of overflowing.
 */
#include "framework/Utils/Number.h"

#include <gtest/gtest.h>

#include <climits>
#include <type_traits>

namespace
{
// Empty types used only to tell the instances apart.
struct CoinsTag
{
};
struct HoursTag
{
};
using Coins = QethGames::Utils::Number<long long, CoinsTag>;
using Hours = QethGames::Utils::Number<double, HoursTag>;
using Units = QethGames::Utils::Number<unsigned long long, HoursTag>;

TEST(TaggedNumber, StoresAndComputesLikeThePlainValue)
{
    static_assert(sizeof(Coins) == sizeof(long long));
    static_assert(!std::is_convertible_v<Coins, Hours>);
    static_assert(!std::is_convertible_v<long long, Coins>); // construction is explicit
    Coins balance(100);
    balance += Coins(50);
    EXPECT_EQ(balance.Get(), 150);
    EXPECT_EQ((balance - Coins(200)).Get(), -50);
    EXPECT_EQ((balance * 3).Get(), 450);
    // Integer division truncates: 150 / 4 is 37.5 and gives 37.
    EXPECT_EQ((balance / 4).Get(), 37);
    EXPECT_EQ((-balance).Get(), -150);
    EXPECT_TRUE(Coins(1) < Coins(2));
    EXPECT_TRUE(Coins(2) == Coins(2));
    EXPECT_DOUBLE_EQ((Hours(1.5) + Hours(2.25)).Get(), 3.75);
}

TEST(TaggedNumber, IntegerArithmeticSaturates)
{
    EXPECT_EQ((Coins(LLONG_MAX) + Coins(1)).Get(), LLONG_MAX);
    EXPECT_EQ((Coins(LLONG_MIN) - Coins(1)).Get(), LLONG_MIN);
    // LLONG_MAX / 2 + 1 is 2^62; doubled it is 2^63, one above the maximum.
    EXPECT_EQ((Coins(LLONG_MAX / 2 + 1) * 2).Get(), LLONG_MAX);
    EXPECT_EQ((Coins(LLONG_MIN / 2 - 1) * 2).Get(), LLONG_MIN);
    // Two negative factors make a positive product, so the result stops at the upper limit.
    EXPECT_EQ((Coins(-3) * LLONG_MIN).Get(), LLONG_MAX);
    EXPECT_EQ((-Coins(LLONG_MIN)).Get(), LLONG_MAX);
    EXPECT_EQ((Coins(LLONG_MIN) / -1).Get(), LLONG_MAX);
    EXPECT_EQ((Coins(5) / 0).Get(), 0);
    // An unsigned difference below zero stops at 0 and does not wrap around.
    EXPECT_EQ((Units(1) - Units(2)).Get(), 0u);
    EXPECT_EQ((Units(ULLONG_MAX) + Units(1)).Get(), ULLONG_MAX);
}
} // namespace
