/*
 * Checks how a Predicate combines the conditions given through AddAny and AddAll, and when it
 * tells its handlers. A test flips a Switch, whose Notify call reaches the predicate, then reads
 * the combined result and the calls a PredicateCounter has heard. The counts show that a change in
 * one condition which leaves the result as last told is not passed on.
 */
#include "game/Offers/Predicate.h"

#include <gtest/gtest.h>

#include <memory>

namespace Velmora::FullVersion
{
namespace
{

// A switchable condition.
class Switch : public Utils::ValueDispatcher
{
public:
    bool Get() const { return on; }
    // Notifies even when the value is the same as before, so setting true twice sends two
    // notifications.
    void Set(bool value)
    {
        // Stored before Notify, so a handler that calls Get meanwhile reads the new value.
        on = value;
        Notify();
    }
    bool on = false;
};

struct PredicateCounter : QethGames::Utils::IValueHandler
{
    int calls = 0;
    void OnValueChanged() override { ++calls; }
};

TEST(CombinedPredicateTest, AnyOfIsTrueWhileOneHolds)
{
    auto first = std::make_shared<Switch>();
    auto second = std::make_shared<Switch>();
    PredicateCounter counter;
    {
        Predicate predicate;
        predicate.AddHandler(&counter);
        predicate.AddAny(QethGames::Utils::Value<bool>(first));
        predicate.AddAny(QethGames::Utils::Value<bool>(second));
        EXPECT_FALSE(predicate.Get());
        first->Set(true);
        EXPECT_TRUE(predicate.Get());
        second->Set(true);
        first->Set(false);
        EXPECT_TRUE(predicate.Get());
        // Of the three changes so far only the first moved the result: the second switch was on
        // before the first went off.
        EXPECT_EQ(counter.calls, 1);
        second->Set(false);
        EXPECT_FALSE(predicate.Get());
        EXPECT_EQ(counter.calls, 2);
        predicate.RemoveHandler(&counter);
    }
    // The predicate's registrations went with it.
    EXPECT_TRUE(first->GetHandlers().IsEmpty());
    EXPECT_TRUE(second->GetHandlers().IsEmpty());
}

TEST(CombinedPredicateTest, AllOfFollowsFromItsFirstChangeAndAddingTellsNobody)
{
    auto condition = std::make_shared<Switch>();
    // Written to the field, not through Set, so nobody is notified.
    condition->on = true;
    Predicate predicate;
    PredicateCounter counter;
    predicate.AddHandler(&counter);
    predicate.AddAll(QethGames::Utils::Value<bool>(condition));
    predicate.AddAny(QethGames::Utils::Value<bool>(false));
    EXPECT_TRUE(predicate.Get());
    EXPECT_EQ(counter.calls, 0);
    // The cache was false: the first change that keeps it true is told once.
    condition->Set(true);
    EXPECT_EQ(counter.calls, 1);
    condition->Set(true);
    EXPECT_EQ(counter.calls, 1);
    condition->Set(false);
    EXPECT_EQ(counter.calls, 2);
    predicate.RemoveHandler(&counter);
}

TEST(CombinedPredicateTest, AnEmptyAllOfListIsFalse)
{
    Predicate predicate;
    EXPECT_FALSE(predicate.Get());
    predicate.AddAll(QethGames::Utils::Value<bool>(true));
    predicate.AddAll(QethGames::Utils::Value<bool>(false));
    EXPECT_FALSE(predicate.Get());
}

} // namespace
} // namespace Velmora::FullVersion
