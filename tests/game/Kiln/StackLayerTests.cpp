/*
 * These tests drive a layer that swaps one content node for another, either at once or while a
 * named timeline plays. Each test loads the layer from a small layout, gives it half-second clips,
 * sets nodes on it and advances frames to see when the change ends. Three things are watched
 * together: which container holds a node, what the completion reported, and how many nodes went
 * back to the shared pool. The later tests cover interrupted changes, absent clips or containers,
 * and removal of the layer in the middle of a change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/PropertyActions.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "game/Kiln/NodeCache.h"
#include "game/Kiln/StackLayer.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"

namespace Velmora::Kiln
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using Animation = StackLayer::Animation;

// The layer's layout: a 300 x 200 root with both containers; the timelines last half a second each.
std::string StackLayout(bool withPushContent = true)
{
    // The custom class name has to match the name the fixture registers with the loader, since
    // that is what selects the factory for the root node.
    return std::string(R"(<ObjectData Name="stack" CustomClassName="StackLayer" ctype="NodeObjectData">
        <Size X="300" Y="200"/>
        <Children>
          <AbstractNodeData Name="PopContent" ctype="NodeObjectData"/>)") +
           (withPushContent ? R"(<AbstractNodeData Name="PushContent" ctype="NodeObjectData"/>)" : "") +
           R"(</Children>
      </ObjectData>)";
}

class StackLayerTest : public Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // The base set-up creates a fresh loader for each test, so the factory can be registered
        // only after it.
        loader->RegisterFactory<LoadableStackLayer>("StackLayer");
    }

    LoadableStackLayer* Open(bool withTimelines = true, bool withPushContent = true)
    {
        // A failed load or a node of another type both end as null here. The failure is reported
        // at once, and callers still assert on the result before using it.
        auto* layer = dynamic_cast<LoadableStackLayer*>(Load(StackLayout(withPushContent)));
        EXPECT_NE(layer, nullptr);
        if (layer == nullptr)
            return nullptr;
        // Thirty frames at 60 per second give each clip its half second. The clips are attached
        // before the layer enters the running scene.
        if (withTimelines)
            Testing::AttachTimeline(layer, {"Idle", "Push", "Pop"}, 30);
        scene->addChild(layer);
        return layer;
    }

    // A node of the layer's pool, held by the test as well.
    Node* Made(const std::string& name)
    {
        Node* node = Node::create();
        node->setName(name);
        // Registering ties the node to the pool without putting it there, so the pooled count
        // starts at zero and rises only when the layer hands a node back.
        NodeCache<Node>::Register(pool, node);
        held.emplace_back(node);
        return node;
    }

    // A completion that records the names of (new, previous) content.
    StackLayer::Completion Recording()
    {
        // "B<A" means that B replaced A, and "-" stands for no node: "A<-" is a first content,
        // "-<C" a change to nothing.
        return [this](Node* now, Node* before)
        { done.push_back((now ? now->getName() : "-") + "<" + (before ? before->getName() : "-")); };
    }

    std::shared_ptr<NodeCache<Node>> pool = std::make_shared<NodeCache<Node>>();
    // Nodes are kept in the order they were made, so held[1] is the second one. Holding them also
    // lets a test inspect a node after the layer has let it go.
    std::vector<RefPtr<Node>> held;
    std::vector<std::string> done;
};

TEST_F(StackLayerTest, AnIdleChangeShowsTheNodeAndCompletesBeforeItReturns)
{
    LoadableStackLayer* layer = Open();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->GetPushContainer(), nullptr);
    ASSERT_NE(layer->GetPopContainer(), nullptr);
    EXPECT_STREQ(StackLayer::ToString(Animation::Pop), "Pop");

    Node* a = Made("A");
    layer->Set(a, Animation::Idle, Recording());
    EXPECT_EQ(done, (std::vector<std::string>{"A<-"}));
    EXPECT_FALSE(layer->IsBusy());
    EXPECT_EQ(a->getParent(), layer->GetPushContainer());
    EXPECT_EQ(layer->GetContent(), a);
    EXPECT_EQ(Testing::Playing(layer), "Idle");

    // Idle again to another node: the old one leaves with its actions stopped and goes to its pool.
    a->runAction(kiln::MoveBy::create(5.0f, kiln::Vec2(10.0f, 0.0f)));
    Node* b = Made("B");
    layer->Set(b, Animation::Idle, Recording());
    EXPECT_EQ(done.back(), "B<A");
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(pool->GetPooledCount(), 1u);

    // The content set again is kept, not handed back.
    layer->Set(b, Animation::Idle, Recording());
    // The previous node is reported as none, because B was not replaced. A completion that
    // disposes of the previous node would otherwise hit the one still shown. The pooled count
    // stays at the 1 that A left.
    EXPECT_EQ(done.back(), "B<-");
    EXPECT_EQ(b->getParent(), layer->GetPushContainer());
    EXPECT_EQ(pool->GetPooledCount(), 1u);
}

TEST_F(StackLayerTest, APushShowsBothNodesUntilItsTimelineEnds)
{
    LoadableStackLayer* layer = Open();
    ASSERT_NE(layer, nullptr);
    Node* a = Made("A");
    layer->Set(a, Animation::Idle, {});
    // The five-second move far outlasts the push, so the action count during the push shows
    // whether the layer stopped it.
    a->runAction(kiln::MoveBy::create(5.0f, kiln::Vec2(10.0f, 0.0f)));

    Node* b = Made("B");
    layer->Set(b, Animation::Push, Recording());
    EXPECT_TRUE(layer->IsBusy());
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(a->getParent(), layer->GetPopContainer());
    EXPECT_EQ(b->getParent(), layer->GetPushContainer());
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u) << "the outgoing node keeps moving while it leaves";
    EXPECT_EQ(Testing::Playing(layer), "Push");

    // This is 24 of the clip's 30 frames. The next run adds 12 and passes the end.
    Run(0.4f);
    EXPECT_TRUE(layer->IsBusy());
    Run(0.2f);
    EXPECT_FALSE(layer->IsBusy());
    EXPECT_EQ(done, (std::vector<std::string>{"B<A"}));
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(pool->GetPooledCount(), 1u);
    EXPECT_EQ(layer->GetContent(), b);
}

TEST_F(StackLayerTest, AChangeDuringAChangeFinishesTheFirstAtOnce)
{
    LoadableStackLayer* layer = Open();
    ASSERT_NE(layer, nullptr);
    layer->Set(Made("A"), Animation::Idle, {});
    layer->Set(Made("B"), Animation::Push, Recording());
    // Fifteen frames leave the push half done when the third node arrives.
    Run(0.25f);
    Node* c = Made("C");
    layer->Set(c, Animation::Pop, Recording());
    // No frame has run since the second change was set, so the first one's completion was called
    // from inside Set.
    EXPECT_EQ(done, (std::vector<std::string>{"B<A"}));
    EXPECT_TRUE(layer->IsBusy());
    EXPECT_EQ(layer->GetPopContainer()->getChildByName("B"), held[1].get());
    EXPECT_EQ(Testing::Playing(layer), "Pop");

    // The first timeline's end, had it run on, finishes nothing of the second change.
    Run(0.35f);
    // The push would have ended by now, at 15 + 21 = 36 frames, while "Pop" is only at frame 21 of
    // 30. A stale end of the first clip would show up here as a change finished too early.
    EXPECT_TRUE(layer->IsBusy());
    Run(0.25f);
    EXPECT_EQ(done, (std::vector<std::string>{"B<A", "C<B"}));
    EXPECT_FALSE(layer->IsBusy());
    // A went back when the push was cut short, B when "Pop" ended.
    EXPECT_EQ(pool->GetPooledCount(), 2u);

    // Popping to nothing leaves the layer empty once "Pop" ends.
    layer->Set(nullptr, Animation::Pop, Recording());
    // Without new content the outgoing node still plays its way out, so it stays in the pop
    // container until the clip ends.
    EXPECT_EQ(c->getParent(), layer->GetPopContainer());
    EXPECT_EQ(layer->GetPushContainer()->getChildrenCount(), 0u);
    Run(0.6f);
    EXPECT_EQ(done.back(), "-<C");
    EXPECT_EQ(layer->GetContent(), nullptr);
    EXPECT_EQ(c->getParent(), nullptr);
}

TEST_F(StackLayerTest, TheContentTakesTheLayersSizeAtEveryLayoutPass)
{
    LoadableStackLayer* layer = Open();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->Layout()) << "nothing to size while empty";
    Node* a = Made("A");
    layer->Set(a, Animation::Idle, {});
    // The new size differs from the layout file's 300 x 200, so the check shows that the content
    // follows the layer's current size.
    layer->setContentSize(kiln::Size(320.0f, 480.0f));
    EXPECT_TRUE(layer->Layout());
    EXPECT_EQ(a->getContentSize(), kiln::Size(320.0f, 480.0f));
}

TEST_F(StackLayerTest, MissingTimelinesOrContainersStillCompleteTheChange)
{
    // The capture starts before the layer is loaded, so messages from loading and from the change
    // are both caught.
    kiln::ScopedLogCapture log;
    LoadableStackLayer* layer = Open(false, false);
    ASSERT_NE(layer, nullptr);
    Node* a = Made("A");
    layer->Set(a, Animation::Push, Recording());
    // Even a push completes inside Set when there is no clip whose end could finish it later.
    EXPECT_EQ(done, (std::vector<std::string>{"A<-"}));
    EXPECT_FALSE(layer->IsBusy());
    EXPECT_EQ(a->getParent(), layer) << "without \"PushContent\" the content goes into the layer";
    EXPECT_TRUE(log.contains(
        "TOOLKIT: stack layer \"stack\" has no timeline \"Push\": the change completes at once"));
    EXPECT_TRUE(log.contains("TOOLKIT: stack layer \"stack\" has no \"PushContent\""));
}

TEST_F(StackLayerTest, CleanUpFinishesTheChangeAndEmptiesTheLayer)
{
    LoadableStackLayer* layer = Open();
    ASSERT_NE(layer, nullptr);
    layer->Set(Made("A"), Animation::Idle, {});
    Node* b = Made("B");
    layer->Set(b, Animation::Push, Recording());
    // Leaving the parent may drop the last other reference, and the layer is still questioned
    // afterwards.
    const RefPtr<LoadableStackLayer> keep(layer);
    layer->removeFromParent();
    // No frame ran after the push began, so this completion came from the removal itself. The
    // change finishes first, which returns A, and then B leaves too, making two pooled nodes.
    EXPECT_EQ(done, (std::vector<std::string>{"B<A"}));
    EXPECT_FALSE(layer->IsBusy());
    EXPECT_EQ(layer->GetContent(), nullptr);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(pool->GetPooledCount(), 2u);
}

} // namespace
} // namespace Velmora::Kiln
