/*
 * Checks a callable wrapper that creates values in one of three ways: through a copied object with
 * a Create method, through a shared object, or by returning a fixed value. Counters inside the
 * makers reveal how often Create ran and whether state was copied or shared.
 */
#include "framework/Utils/Factory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
using QethGames::Utils::Factory;

struct Node
{
    int id = 0;
    float width = 0.0f;
};

struct NodeMaker
{
    // Points to a counter owned by the test, so that copies of the maker still count together.
    int* calls;
    Node* Create(float width)
    {
        ++*calls;
        auto* node = new Node{*calls, width};
        return node;
    }
};

TEST(Factory, CreatesThroughItsObjectOnce)
{
    int calls = 0;
    const Factory<Node*, float> first{NodeMaker{&calls}};
    const Factory<Node*, float> second(first); // copied, not wrapped
    const Factory<Node*, float> third = Factory<Node*, float>(second);
    // Create returns a raw pointer that the caller owns, so the test frees it through unique_ptr.
    std::unique_ptr<Node> node(third.Create(80.0f));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->id, 1);
    EXPECT_EQ(node->width, 80.0f);
    std::unique_ptr<Node> again(first(10.0f)); // each copy owns its own maker copy, sharing the counter
    EXPECT_EQ(again->id, 2);
}

TEST(Factory, SharedObjectIsSharedNotCopied)
{
    struct Sequence
    {
        int next = 0;
        int Create() { return ++next; }
    };
    auto sequence = std::make_shared<Sequence>();
    const Factory<int> a{sequence};
    const Factory<int> b = a;
    EXPECT_EQ(a.Create(), 1);
    // Both factories advance the one sequence, so b continues at 2 where a left off.
    EXPECT_EQ(b.Create(), 2);
    EXPECT_EQ(sequence->next, 2);

    Sequence local;
    const Factory<int> copied{local};
    EXPECT_EQ(copied.Create(), 1);
    // The factory counts in its own copy of local, which keeps its state between calls although
    // the factory is const; local itself stays at 0.
    EXPECT_EQ(copied.Create(), 2);
    EXPECT_EQ(local.next, 0);
}

TEST(Factory, FixedValueComesBackEveryTime)
{
    Node node;
    // Only the address is handed back; the node stays on the test's stack.
    const Factory<Node*> fixed(&node);
    EXPECT_EQ(fixed.Create(), &node);
    EXPECT_EQ(fixed.Create(), &node);

    auto record = std::make_shared<std::string>("state");
    const Factory<std::shared_ptr<std::string>> shared(record);
    EXPECT_EQ(shared.Create(), record);
}

TEST(Factory, EmptyFactoryThrows)
{
    const Factory<int, int> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty.Create(1), std::bad_function_call);
}

static_assert(QethGames::Utils::IsSameTemplateV<Factory<int>, Factory>);
static_assert(!std::is_constructible_v<Factory<int, int>, int>); // the value form is only for no arguments
// Another factory instance is never taken as a creator object, even one whose Create would fit.
static_assert(!std::is_constructible_v<Factory<long, int>, Factory<int, int>>);
} // namespace
