/*
 * Tests the small observer tools: chained functions, handler lists, shared values, and conditions
 * joined by a logical and. A ValueDispatcher keeps the handlers and calls them on Notify;
 * SharedValue adds a value to it, and Predicate listens to several values and notifies its own
 * handlers when the joint result changes. Most checks count calls through Counter, because the
 * points at stake are who is called, how often, and what happens when the list changes during a
 * call.
 */
#include "game/Utils/Predicate.h"
#include "game/Utils/Sequence.h"
#include "game/Utils/ValueDispatcher.h"
#include "game/Utils/ValueDispatcherComposition.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using QethGames::Utils::IValueHandler;
using QethGames::Utils::Value;
using Velmora::Utils::Predicate;
using Velmora::Utils::SharedValue;
using Velmora::Utils::ValueDispatcher;
using Velmora::Utils::ValueDispatcherComposition;

// Counts notifications and runs an optional action from inside them.
struct Counter : IValueHandler
{
    void OnValueChanged() override
    {
        ++calls;
        if (action)
        {
            // Runs a copy, so an action that replaces or clears the member doesn't destroy the
            // function while it is running. The call is counted beforehand, so nested calls add up
            // correctly.
            const auto run = action;
            run();
        }
    }
    int calls = 0;
    std::function<void()> action;
};

TEST(Sequence, ChainsOrForwards)
{
    std::string log;
    const std::function<void()> a = [&] { log += "a"; };
    const std::function<void()> b = [&] { log += "b"; };

    auto both = Velmora::Utils::Sequence(a, b);
    both();
    both();
    EXPECT_EQ(log, "abab");

    log.clear();
    auto onlySecond = Velmora::Utils::Sequence(nullptr, b);
    ASSERT_TRUE(onlySecond);
    onlySecond();
    auto onlyFirst = Velmora::Utils::Sequence(a, nullptr);
    ASSERT_TRUE(onlyFirst);
    onlyFirst();
    // One letter from each single-sided sequence: the missing side is skipped, not called.
    EXPECT_EQ(log, "ba");

    // With nothing to call, the result is an empty function that a caller can test for.
    EXPECT_FALSE(Velmora::Utils::Sequence(nullptr, nullptr));
}

TEST(ValueDispatcher, ReentrantNotification)
{
    ValueDispatcher dispatcher;
    Counter first, second, third, added;
    dispatcher.AddHandler(&first);
    dispatcher.AddHandler(&second);
    dispatcher.AddHandler(&third);
    bool nested = false;
    // The outer pass calls first, which takes itself off, adds a handler and starts a nested pass.
    // That pass reaches second, which removes third; the outer pass then goes on to second again.
    // Hence 1, 2 and 0 calls.
    first.action = [&]
    {
        dispatcher.RemoveHandler(&first); // self removal
        dispatcher.AddHandler(&added);    // waits for the next notification
        if (!nested)
        {
            nested = true;
            dispatcher.Notify(); // walks the prefix again (first is cleared)
        }
    };
    // Runs twice, so the second removal finds third already gone and must do no harm.
    second.action = [&] { dispatcher.RemoveHandler(&third); };
    dispatcher.Notify();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 2) << "by the nested pass, then by the outer one continuing after first";
    EXPECT_EQ(third.calls, 0);
    // The nested pass doesn't reach it either; a new handler waits until the outermost call has
    // returned.
    EXPECT_EQ(added.calls, 0);
    EXPECT_EQ(dispatcher.GetHandlers().GetEntries().size(), 2u) << "compacted once, by the outer call";

    second.action = nullptr;
    dispatcher.Notify();
    EXPECT_EQ(second.calls, 3);
    EXPECT_EQ(added.calls, 1);
}

TEST(ValueDispatcher, OrdersAndConnections)
{
    auto dispatcher = std::make_shared<ValueDispatcher>();
    std::string log;
    struct Named : IValueHandler
    {
        Named(std::string& calls, char letter) : log(calls), name(letter) {}
        void OnValueChanged() override { log += name; }
        std::string& log;
        char name;
    } a(log, 'a'), b(log, 'b'), c(log, 'c');
    {
        // A connection adds the handler now and removes it when it goes out of scope. The last
        // argument is the order in the list.
        Velmora::Utils::HandlerConnection<ValueDispatcher, IValueHandler> late(dispatcher, &a, 2);
        Velmora::Utils::HandlerConnection<ValueDispatcher, IValueHandler> early(dispatcher, &b);
        dispatcher->AddHandler(&c, 2);
        dispatcher->Notify();
        // The default order comes before 2, so b is first. Handlers of equal order keep the
        // sequence in which they were added, so a precedes c.
        EXPECT_EQ(log, "bac");
    }
    log.clear();
    dispatcher->Notify();
    // c was added directly, without a connection, so it stays.
    EXPECT_EQ(log, "c") << "connections disconnect on destruction";
}

TEST(SharedValue, BindsAsAnObservableValue)
{
    auto shared = std::make_shared<SharedValue<bool>>(false);
    const Value<bool> value(shared);
    Counter counter;
    value.AddHandler(&counter);
    EXPECT_FALSE(value.Get());
    shared->value = true;
    // Writing the value tells nobody: the count of 1 below comes from this call, so whoever
    // changes the value must also notify.
    shared->Notify();
    EXPECT_TRUE(value.Get());
    EXPECT_EQ(counter.calls, 1);
    value.RemoveHandler(&counter);
}

TEST(Predicate, ConjunctionEvaluatesLazilyAndNotifiesOnChangeOnly)
{
    auto first = std::make_shared<SharedValue<bool>>(false);
    auto second = std::make_shared<SharedValue<bool>>(true);
    int secondReads = 0;

    // A source that counts its reads, to see which conditions are evaluated.
    struct CountingSource : ValueDispatcher
    {
        // It has a handler list of its own and doesn't pass on the inner value's notifications, so
        // the test must call Notify on this source after changing second.
        CountingSource(std::shared_ptr<SharedValue<bool>> source, int& readCount)
            : inner(std::move(source)), reads(readCount)
        {
        }
        bool Get() const
        {
            // Allowed in a const method because the counter is a reference to the test's variable.
            ++reads;
            return inner->Get();
        }
        std::shared_ptr<SharedValue<bool>> inner;
        int& reads;
    };
    auto secondSource = std::make_shared<CountingSource>(second, secondReads);

    auto predicate = std::make_shared<Predicate>();
    Counter observer;
    predicate->AddHandler(&observer);
    // Nothing can be false yet, so an empty conjunction holds.
    EXPECT_TRUE(predicate->Get()) << "no conditions";

    predicate->Add(Value<bool>(first));
    EXPECT_FALSE(predicate->Get());
    predicate->Add(Value<bool>(secondSource));
    EXPECT_EQ(secondReads, 0) << "a false result is not re-evaluated by Add";
    EXPECT_EQ(observer.calls, 0) << "Add never notifies";

    first->value = true;
    first->Notify();
    EXPECT_TRUE(predicate->Get());
    // The notification made this one read. The Get above added none, so it returned the stored
    // result.
    EXPECT_EQ(secondReads, 1);
    EXPECT_EQ(observer.calls, 1);

    // A change that keeps the conjunction: no notification.
    secondSource->Notify();
    // Second was already true and stays true, so the observer isn't called.
    EXPECT_EQ(observer.calls, 1);

    second->value = false;
    secondSource->Notify();
    EXPECT_FALSE(predicate->Get());
    EXPECT_EQ(observer.calls, 2);

    // Stops at the first false condition.
    const int reads = secondReads;
    // Both conditions are now false. The first settles the result, so the second isn't read again.
    first->value = false;
    first->Notify();
    EXPECT_EQ(secondReads, reads);
    EXPECT_EQ(observer.calls, 2) << "still false";

    // As the source of a value.
    const Value<bool> bound(predicate);
    EXPECT_FALSE(bound.Get());
}

TEST(Predicate, UnsubscribesWhenDestroyedAndAcceptsConstants)
{
    auto source = std::make_shared<SharedValue<bool>>(true);
    {
        auto predicate = std::make_shared<Predicate>();
        predicate->Add(Value<bool>(source));
        predicate->Add(Value<bool>(true)); // a constant has no dispatcher
        EXPECT_TRUE(predicate->Get());
        // The predicate subscribed to the source once.
        EXPECT_EQ(source->GetHandlers().Count(), 1u);
    }
    EXPECT_EQ(source->GetHandlers().Count(), 0u);
    source->Notify(); // must not reach the destroyed predicate

    auto predicate = std::make_shared<Predicate>();
    // An empty Value fails here in Add, not later when the predicate is first read.
    EXPECT_THROW(predicate->Add(Value<bool>()), std::bad_function_call);
}

TEST(ValueDispatcherComposition, ForwardsBothOrTheOneGiven)
{
    auto first = std::make_shared<ValueDispatcher>();
    auto second = std::make_shared<ValueDispatcher>();
    Counter counter;
    {
        ValueDispatcherComposition composition(first, second);
        composition.AddHandler(&counter);
        first->Notify();
        second->Notify();
        // The one handler is registered with both dispatchers, so each Notify reaches it once.
        EXPECT_EQ(counter.calls, 2);
    }
    // The counter was never removed by hand; the composition cleared it from dispatchers that live
    // on.
    EXPECT_EQ(first->GetHandlers().Count(), 0u) << "unsubscribed on destruction";

    counter.calls = 0;
    // A missing dispatcher is skipped, so only the second one's Notify is counted.
    ValueDispatcherComposition halfEmpty(nullptr, second);
    halfEmpty.AddHandler(&counter);
    second->Notify();
    first->Notify();
    EXPECT_EQ(counter.calls, 1);
}

} // namespace
