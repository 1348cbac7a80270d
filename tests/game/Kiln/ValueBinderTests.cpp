#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/Kiln/ValueBinder.h"
#include "game/Utils/ValueDispatcher.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace Velmora::Kiln
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using QethGames::Utils::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Counter = Utils::SharedValue<int>;

class ValueBinderTest : public kiln::testing::SceneGraphTest
{
protected:
    // An update function that records its flag and the counter it reads.
    ValueBinder::UpdateFunction Recording(Value<int> value)
    {
        return [this, value](bool animated) { calls.push_back({animated, value.Get()}); };
    }

    struct Call
    {
        bool animated;
        int value;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
};

TEST_F(ValueBinderTest, RefreshesAfterTheLoadPassAndOnEveryChangeUntilTheNodeGoes)
{
    auto counter = std::make_shared<Counter>(3);
    Value<int> value(counter);
    RefPtr<Node> root(Node::create());
    Node* label = Node::create();
    root->addChild(label);
    ValueBinder* binder = ValueBinder::Create(Recording(value), value);
    ASSERT_NE(binder, nullptr);
    EXPECT_EQ(binder->getName(), "N7Velmora4Kiln11ValueBinderE");
    ASSERT_TRUE(label->addComponent(binder));
    EXPECT_EQ(counter->GetHandlers().Count(), 1u);
    EXPECT_THAT(calls, IsEmpty()) << "nothing before the layout has been loaded";

    QethGames::Kiln::RunLoadPass(root.get());
    counter->value = 4;
    counter->Notify();
    counter->value = 5;
    counter->Notify();
    EXPECT_THAT(calls, ElementsAre(Call{false, 3}, Call{true, 4}, Call{true, 5}));

    root->removeChild(label);
    drain();
    EXPECT_TRUE(counter->GetHandlers().IsEmpty()) << "the binder left the dispatcher with its node";
    counter->Notify();
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ValueBinderTest, WhatTheUpdateFunctionHoldsEndsWithTheNodeBeforeItsSubscriptions)
{
    auto counter = std::make_shared<Counter>();
    std::weak_ptr<Counter> counterAlive = counter;
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> heldAlive = held;
    {
        RefPtr<Node> node(Node::create());
        ASSERT_TRUE(node->addComponent(ValueBinder::Create([held](bool) {}, Value<int>(counter))));
        held.reset();
        counter.reset();
        drain();
        EXPECT_FALSE(heldAlive.expired());
        EXPECT_FALSE(counterAlive.expired()) << "the binder shares the dispatcher";
    }
    drain();
    EXPECT_TRUE(heldAlive.expired());
    EXPECT_TRUE(counterAlive.expired());
}

TEST_F(ValueBinderTest, AConstantIsShownOnceAtLoadAndSubscribesNothing)
{
    RefPtr<Node> node(Node::create());
    ValueBinder* binder = ValueBinder::Create(Recording(Value<int>(7)), Value<int>(7));
    ASSERT_NE(binder, nullptr);
    EXPECT_THAT(binder->GetSubscriptions(), IsEmpty());
    ASSERT_TRUE(node->addComponent(binder));
    QethGames::Kiln::RunLoadPass(node.get());
    EXPECT_THAT(calls, ElementsAre(Call{false, 7}));
}

TEST_F(ValueBinderTest, EachValueWithADispatcherIsOneSubscriptionAndAnyOfThemRefreshes)
{
    auto first = std::make_shared<Counter>(1);
    auto second = std::make_shared<Counter>(2);
    Value<int> one(first);
    Value<int> two(second);
    RefPtr<Node> node(Node::create());
    int refreshes = 0;
    ValueBinder* binder = ValueBinder::Create([&](bool) { ++refreshes; }, one, Value<int>(9), two);
    ASSERT_NE(binder, nullptr);
    ASSERT_EQ(binder->GetSubscriptions().size(), 2u);
    EXPECT_EQ(binder->GetSubscriptions()[0].dispatcher, one.GetDispatcher());
    EXPECT_EQ(binder->GetSubscriptions()[1].dispatcher, two.GetDispatcher());
    for (const auto& subscription : binder->GetSubscriptions())
    {
        EXPECT_TRUE(subscription.active);
        EXPECT_EQ(subscription.handler, static_cast<QethGames::Utils::IValueHandler*>(binder));
    }
    ASSERT_TRUE(node->addComponent(binder));
    first->Notify();
    second->Notify();
    EXPECT_EQ(refreshes, 2);
    node = nullptr;
    drain();
    EXPECT_TRUE(first->GetHandlers().IsEmpty());
    EXPECT_TRUE(second->GetHandlers().IsEmpty());
}

TEST_F(ValueBinderTest, ASecondBinderOnANodeIsRefusedAndLeavesNoHandlerBehind)
{
    auto counter = std::make_shared<Counter>();
    Value<int> value(counter);
    RefPtr<Node> node(Node::create());
    ASSERT_TRUE(node->addComponent(ValueBinder::Create(Recording(value), value)));
    EXPECT_FALSE(node->addComponent(ValueBinder::Create(Recording(value), value)));
    EXPECT_EQ(counter->GetHandlers().Count(), 2u);
    drain();
    EXPECT_EQ(counter->GetHandlers().Count(), 1u);
    counter->Notify();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ValueBinderTest, AnUpdateThatRemovesItsOwnNodeFinishesSafely)
{
    auto counter = std::make_shared<Counter>();
    Value<int> value(counter);
    RefPtr<Node> root(Node::create());
    Node* label = Node::create();
    root->addChild(label);
    auto held = std::make_shared<int>(0);
    ASSERT_TRUE(label->addComponent(ValueBinder::Create(
        [root = root.get(), label, held](bool)
        {
            root->removeChild(label);
            ++*held; // the closure is still alive here
        },
        value)));
    drain();
    counter->Notify();
    EXPECT_EQ(*held, 1);
    EXPECT_TRUE(root->getChildren().empty());
    drain();
    EXPECT_TRUE(counter->GetHandlers().IsEmpty());
    EXPECT_EQ(held.use_count(), 1);
}

} // namespace
} // namespace Velmora::Kiln
