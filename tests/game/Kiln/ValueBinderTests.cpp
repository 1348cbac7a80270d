/*
 * Covers binders that tie an update function to shared values, and the helpers that bind labels,
 * items and animations on top of them. Creating a binder subscribes it to its values, the load
 * pass makes the first update with the flag false, and each Notify() makes another with true. The
 * node owns the binder, so its subscriptions end when the node is released. Tests call drain() to
 * let go of objects that only a pending release still holds, and the handler counts are exact only
 * after that.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/ValueBinder.h"
#include "game/Utils/ValueDispatcher.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"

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
        // The value is read when the update runs, not when the function is made, so each record
        // shows the content at that moment. The function also holds the fixture's address, so it
        // must not run after the test ends.
        return [this, value](bool animated) { calls.push_back({animated, value.Get()}); };
    }

    struct Call
    {
        bool animated;
        int value;
        // ElementsAre compares whole records through this operator, so flag, value and order are
        // all checked.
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
    // Writing the value alone tells nobody; handlers run only on Notify().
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
    // Weak pointers watch both objects without keeping them alive, so expiry shows when the last
    // owner has gone.
    std::weak_ptr<Counter> counterAlive = counter;
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> heldAlive = held;
    {
        RefPtr<Node> node(Node::create());
        ASSERT_TRUE(node->addComponent(ValueBinder::Create([held](bool) {}, Value<int>(counter))));
        // With the test's own references dropped, only the update function holds the int and only
        // the binder's side holds the counter.
        held.reset();
        counter.reset();
        // Draining inside the scope leaves the node as the one owner of the binder, so the checks
        // below show what the node itself keeps alive.
        drain();
        EXPECT_FALSE(heldAlive.expired());
        EXPECT_FALSE(counterAlive.expired()) << "the binder shares the dispatcher";
    }
    drain();
    EXPECT_TRUE(heldAlive.expired());
    EXPECT_TRUE(counterAlive.expired());
}

// A constant has no dispatcher, so there is nothing to subscribe to, but the load pass must still
// deliver the 7 once.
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
    // The constant 9 sits between the two shared values to show that it is skipped without leaving
    // a gap: subscription 0 belongs to the first value and subscription 1 to the last.
    ValueBinder* binder = ValueBinder::Create([&](bool) { ++refreshes; }, one, Value<int>(9), two);
    ASSERT_NE(binder, nullptr);
    ASSERT_EQ(binder->GetSubscriptions().size(), 2u);
    EXPECT_EQ(binder->GetSubscriptions()[0].dispatcher, one.GetDispatcher());
    EXPECT_EQ(binder->GetSubscriptions()[1].dispatcher, two.GetDispatcher());
    for (const auto& subscription : binder->GetSubscriptions())
    {
        // Already active before the binder is attached to a node: subscribing is part of creation.
        EXPECT_TRUE(subscription.active);
        // The cast yields the address of the handler base inside the binder, which is the one the
        // dispatcher stores and may differ from the binder's own.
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
    // The refused binder subscribed when it was created, so two handlers are counted until drain()
    // releases it. After that a single Notify() must give one call, not two.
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
    // Leaves root as the label's only owner, so that removing the label during the update really
    // gives up its last lasting reference.
    drain();
    counter->Notify();
    EXPECT_EQ(*held, 1);
    EXPECT_TRUE(root->getChildren().empty());
    drain();
    EXPECT_TRUE(counter->GetHandlers().IsEmpty());
    // A count of one means the closure and its copy of the pointer have been destroyed along with
    // the binder.
    EXPECT_EQ(held.use_count(), 1);
}

// A node that keeps the last text it was given, as a label does.
class TextNode : public Node
{
public:
    static TextNode* create()
    {
        auto* node = new TextNode();
        node->autorelease();
        return node;
    }
    void setString(const std::string& value) { text = value; }
    // The starting text differs from every bound one, so a test can tell a label not yet written
    // from one that was.
    std::string text = "as loaded";
};

struct SumPrinter
{
    // The second parameter is itself a value: the binding hands it the content as a constant.
    std::string Print(std::string_view name, const Value<int>& count) const
    {
        // The "!" would appear if the count still had a dispatcher. Expecting "ann:3" rather than
        // "ann:3!" therefore proves that a constant was handed over.
        return std::string(name) + ":" + std::to_string(count.Get()) + (count.GetDispatcher() ? "!" : "");
    }
};

TEST_F(ValueBinderTest, BindLabelFormatsEveryValueInOrderAndFollowsEachOfThem)
{
    auto name = std::make_shared<Utils::SharedValue<std::string>>("ann");
    auto counter = std::make_shared<Counter>(3);
    RefPtr<TextNode> label(TextNode::create());
    BindLabel(label.get(), QethGames::Text::Formatter<std::string_view, Value<int>>(SumPrinter{}),
              Value<std::string>(name), Value<int>(counter));
    EXPECT_EQ(label->text, "as loaded");
    QethGames::Kiln::RunLoadPass(label.get());
    EXPECT_EQ(label->text, "ann:3");
    counter->value = 4;
    counter->Notify();
    EXPECT_EQ(label->text, "ann:4");
    name->value = "bo";
    name->Notify();
    // Only the name changed, yet the text still shows 4: each refresh formats all values again,
    // whichever one notified.
    EXPECT_EQ(label->text, "bo:4");

    RefPtr<TextNode> plain(TextNode::create());
    BindLabel(plain.get(), Value<std::string>(std::string("fixed")));
    QethGames::Kiln::RunLoadPass(plain.get());
    EXPECT_EQ(plain->text, "fixed");
    // A constant label still gets a binder, which the load pass needs to write the text, but it
    // subscribes to nothing.
    EXPECT_TRUE(QethGames::Kiln::GetComponent<ValueBinder>(plain.get())->GetSubscriptions().empty());
}

TEST_F(ValueBinderTest, BindItemFeedsTheItemComponentAndIgnoresANodeWithout)
{
    auto item = std::make_shared<Utils::SharedValue<std::string>>("Car1");
    RefPtr<Node> shown(Node::create());
    // With false passed here, a non-empty item shows the node and an empty one hides it. The bare
    // node has no such component and must stay visible throughout.
    ASSERT_TRUE(shown->addComponent(VisibilityComponent::Create(false)));
    BindItem(shown.get(), Value<std::string_view>(item));
    RefPtr<Node> bare(Node::create());
    BindItem(bare.get(), Value<std::string_view>(item));
    QethGames::Kiln::RunLoadPass(shown.get());
    QethGames::Kiln::RunLoadPass(bare.get());
    EXPECT_TRUE(shown->isVisible());
    item->value.clear();
    item->Notify();
    EXPECT_FALSE(shown->isVisible());
    EXPECT_TRUE(bare->isVisible());
}

TEST_F(ValueBinderTest, BindAnimationPlaysTheNamedClipOnceAndKeepsThePlayForAnUnknownName)
{
    auto clip = std::make_shared<Utils::SharedValue<std::string>>("Calm");
    RefPtr<Node> face(Node::create());
    Testing::AttachTimeline(face.get(), {"Calm", "Glad"}, 10);
    BindAnimation(face.get(), Value<std::string_view>(clip));
    RefPtr<Node> bare(Node::create());
    BindAnimation(bare.get(), Value<std::string_view>(clip));
    QethGames::Kiln::RunLoadPass(face.get());
    QethGames::Kiln::RunLoadPass(bare.get());
    EXPECT_EQ(Testing::Playing(face.get()), "Calm");
    EXPECT_EQ(Testing::Playing(bare.get()), "");

    clip->value = "Glad";
    clip->Notify();
    EXPECT_EQ(Testing::Playing(face.get()), "Glad");
    // Twelve steps go past the 10 the clips were attached with, so a clip that looped would still
    // be running.
    Testing::StepClips(face.get(), 12);
    EXPECT_EQ(Testing::AnimationOf(face.get())->GetState(0), 0) << "played once";

    clip->value = "Calm";
    clip->Notify();
    // Names match by exact case. Calm is started first so that a match of "glad" with "Glad" would
    // show up as a change.
    clip->value = "glad";
    clip->Notify();
    EXPECT_EQ(Testing::Playing(face.get()), "Calm") << "an unknown name changes nothing";
}

TEST_F(ValueBinderTest, SuspendedBindersMissChangesUntilResumedAndResumingDoesNotRefresh)
{
    auto counter = std::make_shared<Counter>(1);
    Value<int> value(counter);
    RefPtr<Node> row(Node::create());
    Node* cell = Node::create();
    row->addChild(cell);
    ASSERT_TRUE(cell->addComponent(ValueBinder::Create(Recording(value), value)));
    QethGames::Kiln::RunLoadPass(row.get());
    // Called on the row although the binder sits on its cell, so suspending must reach
    // descendants.
    SuspendValueBinders(row.get());
    EXPECT_TRUE(counter->GetHandlers().IsEmpty());
    // Suspending and resuming are both repeated to show that a second call does nothing; a second
    // subscription would make the count below 2.
    SuspendValueBinders(row.get());
    counter->value = 2;
    counter->Notify();
    ResumeValueBinders(row.get());
    ResumeValueBinders(row.get());
    EXPECT_EQ(counter->GetHandlers().Count(), 1u) << "resumed once";
    EXPECT_THAT(calls, ElementsAre(Call{false, 1})) << "the old value stays";
    counter->value = 3;
    counter->Notify();
    // The 2 set while suspended is never recorded: the next update comes from the next Notify()
    // and reads 3.
    EXPECT_THAT(calls, ElementsAre(Call{false, 1}, Call{true, 3}));
    SuspendValueBinders(nullptr);
}

} // namespace
} // namespace Velmora::Kiln
