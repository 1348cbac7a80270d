/*
 * Checks the yes-or-no values that GameContext derives from raw ones such as age, balance or
 * health. Each predicate is requested from a FakeGameContext, then its stored source is changed
 * and the same predicate is read again, which shows that it follows the source without being
 * requested anew. The cases sit on and around the bounds, and the last test counts the handlers
 * that predicates leave on their source.
 */
#include "game/ItemsScene/GameContext.h"

#include "tests/game/ItemsScene/GameContextTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Velmora::ItemsScene
{
namespace
{

using Testing::FakeGameContext;
using Testing::SetAndNotify;
using Testing::ValueWatch;

TEST(ItemsGameContext, IsOlderFollowsTheAgeAndNotifiesOnEveryChange)
{
    FakeGameContext context;
    SetAndNotify(context.age, 17);
    const QethGames::Utils::Value<bool> adult = context.IsOlder(18);
    ValueWatch counter(adult);
    EXPECT_FALSE(adult.Get());
    SetAndNotify(context.age, 18);
    // An age equal to the bound already counts: 18 passes IsOlder(18).
    EXPECT_TRUE(adult.Get());
    // The truth stays the same, the notification still comes.
    SetAndNotify(context.age, 19);
    EXPECT_TRUE(adult.Get());
    // The watch was attached after 17 was stored, so only the changes to 18 and 19 are counted.
    EXPECT_EQ(counter.count, 2);
}

TEST(ItemsGameContext, IsFullfiledComparesLevelsFirstThenSecond)
{
    struct Case
    {
        Level held;
        bool expected;
    };
    // Against a required {2, 5}, {3, 0} passes on its first number alone and {1, 9} fails despite
    // the larger second one.
    const Case cases[] = {{{2, 5}, true}, {{2, 4}, false}, {{3, 0}, true}, {{1, 9}, false}};
    FakeGameContext context;
    const Property required{static_cast<PropertyCategory>(3), Level{2, 5}};
    // This request also creates the entry "3", which at() in the loop relies on.
    const QethGames::Utils::Value<bool> fulfilled = context.IsFullfiled(required);
    for (const Case& c : cases)
    {
        SetAndNotify(context.properties.at("3"), c.held);
        EXPECT_EQ(fulfilled.Get(), c.expected) << c.held.first << "," << c.held.second;
    }
}

TEST(ItemsGameContext, HasEnoughCoinsIncludesTheBoundAndIgnoresTheFlag)
{
    FakeGameContext context;
    const QethGames::Utils::Value<bool> enough = context.HasEnough(Coins{1000});
    // The flag is set opposite to the expected trend: true where the coins suffice, false where
    // one coin is missing, so neither answer can come from it.
    SetAndNotify(context.balance, GameContext::Balance{Coins{1000}, true});
    EXPECT_TRUE(enough.Get());
    SetAndNotify(context.balance, GameContext::Balance{Coins{999}, false});
    EXPECT_FALSE(enough.Get());
}

TEST(ItemsGameContext, HasEnoughParameterReadsHealthOnlyForTypeZeroAndRefusesNaN)
{
    FakeGameContext context;
    SetAndNotify(context.health, HealthPoints(80.0));
    SetAndNotify(context.happiness, HappinessPoints(20.0));
    // With 80 and 20 on either side of the required 50, reading the wrong source would turn both
    // answers around.
    const QethGames::Utils::Value<bool> health = context.HasEnough(Parameter{Parameter::Type::Health, 50.0});
    const QethGames::Utils::Value<bool> happiness =
        context.HasEnough(Parameter{Parameter::Type::Happiness, 50.0});
    EXPECT_TRUE(health.Get());
    EXPECT_FALSE(happiness.Get());
    // Any type other than health reads happiness.
    EXPECT_FALSE(context.HasEnough(Parameter{static_cast<Parameter::Type>(7), 50.0}).Get());
    // A NaN compares false with every number, so it is refused both as the required amount here
    // and as the held one below.
    EXPECT_FALSE(context.HasEnough(Parameter{Parameter::Type::Health, std::nan("")}).Get());
    SetAndNotify(context.health, HealthPoints(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(health.Get());
}

TEST(ItemsGameContext, ExperienceEducationAndBusinessPassTheirSources)
{
    FakeGameContext context;
    // These three requests create the stored values at 0 and false; the at() calls further down
    // would throw without them.
    const QethGames::Utils::Value<bool> experienced = context.HasEnoughExperience("Job1.1", 12);
    const QethGames::Utils::Value<bool> educated = context.IsEducated("Education1");
    const QethGames::Utils::Value<bool> business = context.IsBusiness("Bakery");
    EXPECT_FALSE(experienced.Get());
    EXPECT_FALSE(educated.Get());
    EXPECT_FALSE(business.Get());
    // Exactly the 12 that were asked for, so the bound is included here too.
    SetAndNotify(context.experience.at("Job1.1"), 12);
    SetAndNotify(context.educations.at("Education1"), true);
    SetAndNotify(context.businesses.at("Bakery"), true);
    EXPECT_TRUE(experienced.Get());
    EXPECT_TRUE(educated.Get());
    EXPECT_TRUE(business.Get());
    // The education passes through as it is: same change source.
    EXPECT_EQ(educated.GetDispatcher(), context.educations.at("Education1"));
}

TEST(ItemsGameContext, EachPredicateIsItsOwnSubscriptionAndTheBaseHasNoDefaults)
{
    FakeGameContext context;
    {
        // The two predicates differ only in their bound and still put a handler each on the age;
        // both are released at the end of the block.
        ValueWatch first(context.IsOlder(10));
        ValueWatch second(context.IsOlder(20));
        EXPECT_EQ(context.age->GetHandlers().Count(), 2u);
    }
    EXPECT_EQ(context.age->GetHandlers().Count(), 0u);
    // The qualified name skips the override of the fake and reaches the base's own answer.
    EXPECT_EQ(context.GameContext::GetDefaults(), nullptr);
}

} // namespace
} // namespace Velmora::ItemsScene
