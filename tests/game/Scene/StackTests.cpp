/*
 * Drives a Stack through changes and checks the order of what it does. The layer, the transfer
 * handler and the Done callbacks share one log, and Take empties it so that a comparison covers a
 * single step. Once a scene is shown, a change starts with a call on the stack and stays running
 * until the test calls OnAnimationFinished on the layer. Forgetting that call leaves the change
 * running, and the next one then has to finish it first.
 */
#include "game/Scene/Stack.h"

#include "tests/game/Scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace Velmora::Scene
{
namespace
{

using testing::Log;
using testing::ManualStackLayer;

// Builds a fresh node named after the location each time, at the size asked, and counts its builds.
struct CountingFactory
{
    // The two pointers lead into the fixture, so the factory may be used only while the fixture
    // lives.
    Location location;
    std::map<Location, int>* builds;
    kiln::Vec2* lastSize;

    kiln::Node* Create(const kiln::Vec2& size) const
    {
        // The map starts a location at 0, so the first build gives 1, and a location that was
        // never built reads as 0.
        ++(*builds)[location];
        *lastSize = size;
        kiln::Node* node = kiln::Node::create();
        // Done writes this name into the log, which is how "done StoreScene" tells whose node a
        // change ended with.
        node->setName(ToString(location));
        return node;
    }
};

// Sets up one stack on one layer for each test. Scenes from Make write their build counts and
// sizes back into the members here.
class StackTest : public testing::SceneTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the scene that the layer is added to comes from it.
        SceneTest::SetUp();
        layer = Hold(ManualStackLayer::Create(log));
        layer->setContentSize(kiln::Size(400.0f, 800.0f));
        scene->addChild(layer);
        stack = std::make_shared<Stack>(layer);
        // The stack is given the address of a member, so TearDown takes the handler off again
        // while both still exist.
        stack->AddHandler(&transfers);
    }

    void TearDown() override
    {
        // This needs a stack, so a test that resets its own has to put a new one in place before
        // it ends.
        stack->RemoveHandler(&transfers);
        stack.reset();
        SceneTest::TearDown();
    }

    std::shared_ptr<Scene> Make(Location location, int priority = 0)
    {
        auto made = std::make_shared<Scene>();
        made->factory = CountingFactory{location, &builds, &lastSize};
        made->location = location;
        made->priority = priority;
        return made;
    }

    // Records the node each change ends with.
    Stack::Callback Done()
    {
        // A change that leaves no scene passes a null node, logged as "done -".
        return [this](kiln::Node* node)
        { log.push_back(std::string("done ") + (node ? node->getName() : "-")); };
    }

    Log Take()
    {
        Log taken;
        taken.swap(log);
        return taken;
    }

    // The locations of the stack, bottom first.
    std::vector<Location> Locations() const
    {
        std::vector<Location> result;
        // Depth 0 is the top, so counting down gives the bottom first: with the store over the
        // main screen, depth 1 yields MainScene and then depth 0 StoreScene. The cast makes an
        // empty stack start at -1, which skips the loop.
        for (int depth = static_cast<int>(stack->GetSize()) - 1; depth >= 0; --depth)
            result.push_back(*stack->GetLocation(depth));
        return result;
    }

    ManualStackLayer* layer = nullptr;
    std::shared_ptr<Stack> stack;
    testing::TransferLog transfers{log};
    std::map<Location, int> builds;
    kiln::Vec2 lastSize;
};

constexpr Location kStart = Location::StartScene, kMain = Location::MainScene, kStore = Location::StoreScene,
                   kFood = Location::FoodScene;

// With no scene to leave there is nothing to wait for: both notifications and the callback come
// within Push, without OnAnimationFinished.
TEST_F(StackTest, PushOnAnEmptyStackShowsTheSceneAtOnce)
{
    const auto start = Make(kStart);
    stack->Push(start, Done());
    EXPECT_EQ(Take(), (Log{"started ->StartScene", "Idle", "finished ->StartScene", "done StartScene"}));
    ASSERT_NE(start->node, nullptr);
    EXPECT_EQ(start->node->getParent(), layer);
    EXPECT_EQ(lastSize, kiln::Vec2(400.0f, 800.0f)) << "built at the layer's size";
    EXPECT_FALSE(stack->IsBusy());
}

TEST_F(StackTest, ACoveredSceneDropsItsNodeAndIsBuiltAgainWhenItReturns)
{
    const auto main = Make(kMain), store = Make(kStore);
    stack->Push(main, {});
    kiln::Node* firstMain = main->node;
    // Held so that the node outlives its removal. Its parent can then still be read, and a new
    // node cannot turn up at the same address and pass for the old one.
    Hold(firstMain);
    Take();

    stack->Push(store, Done());
    EXPECT_EQ(Take(), (Log{"started MainScene>StoreScene", "Push"}));
    EXPECT_TRUE(stack->IsBusy());
    EXPECT_EQ(main->node, firstMain) << "until the change ends";
    layer->OnAnimationFinished();
    EXPECT_EQ(Take(), (Log{"finished MainScene>StoreScene", "done StoreScene"}));
    EXPECT_EQ(main->node, nullptr);
    EXPECT_EQ(firstMain->getParent(), nullptr) << "the covered scene's node left the layer";
    EXPECT_EQ(Locations(), (std::vector<Location>{kMain, kStore}));

    stack->Pop(Done());
    EXPECT_EQ(Take(), (Log{"started StoreScene>MainScene", "Pop"}));
    ASSERT_NE(main->node, nullptr);
    EXPECT_NE(main->node, firstMain) << "a fresh node from the factory";
    // One build for the push and one for the return.
    EXPECT_EQ(builds[kMain], 2);
    layer->OnAnimationFinished();
    EXPECT_EQ(Take(), (Log{"finished StoreScene>MainScene", "done MainScene"}));
    EXPECT_EQ(store->node, nullptr);
    EXPECT_EQ(Locations(), (std::vector<Location>{kMain}));

    // The last one popped: the layer is emptied and the callback gets nothing.
    stack->Pop(Done());
    layer->OnAnimationFinished();
    EXPECT_EQ(Take(), (Log{"started MainScene>-", "Pop", "finished MainScene>-", "done -"}));
    EXPECT_EQ(layer->GetContent(), nullptr);
    stack->Pop(Done());
    EXPECT_EQ(Take(), Log{}) << "nothing on an empty stack";
}

// PushByPriority first pops scenes from the top as long as their priority is not below the new
// one's, then pushes.
TEST_F(StackTest, ReplacePopToAndPushByPriority)
{
    stack->Push(Make(kMain, 0), {});
    stack->Replace(Make(kStore, 1), {});
    layer->OnAnimationFinished();
    EXPECT_EQ(Locations(), (std::vector<Location>{kStore}));
    stack->Push(Make(kFood, 2), {});
    stack->Push(Make(Location::InfoScene, 3), {});
    layer->OnAnimationFinished();
    Take();

    // A new scene of priority 1 replaces those of priorities 3, 2 and 1 on top.
    stack->PushByPriority(Make(Location::GarageScene, 1), {});
    // Checked before the animation ends: the stack's list changes at once, only the nodes wait.
    EXPECT_EQ(Locations(), (std::vector<Location>{Location::GarageScene}));
    layer->OnAnimationFinished();
    stack->PushByPriority(Make(kMain, 0), {});
    // Priority 0 below 2, and then 2 below 3, so neither push pops a scene.
    stack->PushByPriority(Make(kFood, 2), {});
    stack->PushByPriority(Make(Location::InfoScene, 3), {});
    layer->OnAnimationFinished();
    EXPECT_EQ(Locations(), (std::vector<Location>{kMain, kFood, Location::InfoScene})) << "nothing popped";
    Take();

    stack->PopTo(Location::DepositScene, Done());
    stack->PopToAndPush(Location::DepositScene, Make(kStore), Done());
    EXPECT_EQ(Take(), Log{}) << "not stacked: nothing happens";
    // Food and info both go, yet a single transfer is announced, from the scene that was on top
    // straight to the new one.
    stack->PopToAndPush(kMain, Make(kStore), {});
    layer->OnAnimationFinished();
    EXPECT_EQ(Locations(), (std::vector<Location>{kMain, kStore}));
    EXPECT_EQ(Take(), (Log{"started InfoScene>StoreScene", "Push", "finished InfoScene>StoreScene"}));
    stack->PopTo(kMain, Done());
    layer->OnAnimationFinished();
    EXPECT_EQ(Take(), (Log{"started StoreScene>MainScene", "Pop", "finished StoreScene>MainScene",
                           "done MainScene"}));
    EXPECT_TRUE(stack->Contains(kMain));
    EXPECT_FALSE(stack->Contains(kStore));
}

TEST_F(StackTest, AChangeDuringAChangeFinishesTheRunningOneFirst)
{
    stack->Push(Make(kMain), {});
    stack->Push(Make(kStore), Done());
    Take();
    stack->Push(Make(kFood), Done());
    EXPECT_EQ(Take(), (Log{"started StoreScene>FoodScene", "finished MainScene>StoreScene", "done StoreScene",
                           "Push"}))
        << "the new change is announced before the old one finishes";
    // One call is enough, since the first change was already ended by the second push.
    layer->OnAnimationFinished();
    EXPECT_EQ(Take(), (Log{"finished StoreScene>FoodScene", "done FoodScene"}));
}

TEST_F(StackTest, AChangeBackDuringAChangeShowsTheCoveredScenesOwnNodeAgain)
{
    const auto start = Make(kStart);
    stack->Push(start, {});
    kiln::Node* startNode = start->node;
    Hold(startNode);
    // Left running on purpose: the start screen is covered but still has its node, which the way
    // back can use.
    stack->Push(Make(kMain), {});
    ASSERT_TRUE(stack->IsBusy());

    // Back to the start screen while the main screen still slides in.
    stack->PopTo(kStart, Done());
    EXPECT_EQ(start->node, startNode);
    EXPECT_EQ(layer->GetContent(), startNode);
    EXPECT_NE(startNode->getParent(), nullptr) << "shown, not handed back";
    // The end of the second change must not drop the node that the first change was going to drop.
    layer->OnAnimationFinished();
    EXPECT_EQ(start->node, startNode);
    EXPECT_EQ(layer->GetContent(), startNode);
    EXPECT_EQ(builds[kStart], 1) << "not built again";
    EXPECT_EQ(Locations(), (std::vector<Location>{kStart}));
}

TEST_F(StackTest, AChangeToTheSceneShownLeavesItsNodeInPlace)
{
    const auto main = Make(kMain);
    stack->Push(main, {});
    kiln::Node* shown = main->node;
    stack->Push(Make(kStore), {});
    layer->OnAnimationFinished();
    // The store is already on top, and the next call pops 0 scenes and sets none. Neither starts a
    // change, so no OnAnimationFinished follows.
    stack->PopTo(kStore, Done());
    stack->PopAndSet(0, nullptr, Done());
    EXPECT_EQ(stack->GetTop()->node, layer->GetContent());
    EXPECT_NE(stack->GetTop()->node, nullptr);
    EXPECT_EQ(stack->GetTop()->node->getParent(), layer);
    EXPECT_FALSE(stack->IsBusy());
    EXPECT_EQ(builds[kStore], 1);
    (void)shown;
}

TEST_F(StackTest, LocationsByDepth)
{
    EXPECT_EQ(stack->GetLocation(0), std::nullopt);
    stack->Push(Make(kMain), {});
    // Still sliding in, but already counted as the top.
    stack->Push(Make(kStore), {});
    EXPECT_EQ(stack->GetLocation(0), kStore);
    EXPECT_EQ(stack->GetLocation(1), kMain);
    // With two scenes the valid depths are 0 and 1; 2 and -1 give no location.
    EXPECT_EQ(stack->GetLocation(2), std::nullopt);
    EXPECT_EQ(stack->GetLocation(-1), std::nullopt);
}

TEST_F(StackTest, AChangeTheLayerFinishesAfterTheStackIsGoneTouchesNothing)
{
    const auto main = Make(kMain);
    stack->Push(main, {});
    stack->Push(Make(kStore), Done());
    stack->RemoveHandler(&transfers);
    stack.reset();
    Take();
    // The layer outlives the stack here. Neither "finished" nor "done" may be logged, and the main
    // screen keeps the node that an ordinary end of the change would have taken from it.
    layer->OnAnimationFinished();
    EXPECT_EQ(Take(), Log{});
    EXPECT_NE(main->node, nullptr) << "the record is left as it was";
    // TearDown removes the handler from the stack and would otherwise meet a null pointer.
    stack = std::make_shared<Stack>(layer);
    stack->AddHandler(&transfers);
}

} // namespace
} // namespace Velmora::Scene
