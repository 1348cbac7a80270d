/*
 * Checks a pool that takes nodes back on Recycle and hands them out again on Take. Recycle is
 * given only the node, so the way back to the pool is the release component that Register puts on
 * it. The tests follow reference counts, destruction flags and value subscriptions through
 * registering, showing, recycling and taking. Many of them call drain() first, which drops the
 * frame's own references, so that what remains shows who really holds a node.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/PropertyActions.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/NodeCache.h"
#include "game/Kiln/ValueBinder.h"
#include "game/Utils/ValueDispatcher.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace Velmora::Kiln
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using Cache = NodeCache<Node>;
using Counter = Utils::SharedValue<int>;

// A node that tells when it is destroyed.
class Watched : public Node
{
public:
    static Watched* Create(bool* gone) { return Initialized(new (std::nothrow) Watched(gone)); }
    // Writes through a raw pointer, so the flag must outlive the node. The tests keep to this by
    // seeing each watched node destroyed before their local flags go out of scope.
    ~Watched() override { *gone_ = true; }

private:
    explicit Watched(bool* gone) : gone_(gone) {}
    bool* gone_;
};

class NodeCacheTest : public kiln::testing::SceneGraphTest
{
protected:
    // A node made for the cache, held only by the frame's pool.
    Node* Made(const std::shared_ptr<Cache>& into, bool* gone = nullptr)
    {
        Node* node = gone != nullptr ? Watched::Create(gone) : Node::create();
        Cache::Register(into, node);
        return node;
    }

    // The tests that call reset() need this to be the only owning pointer. If registered nodes
    // shared ownership of the pool, it would outlive the reset.
    std::shared_ptr<Cache> cache = std::make_shared<Cache>();
    RefPtr<Node> screen{Node::create()};
};

TEST_F(NodeCacheTest, RecycledNodesComeBackLastInFirstOutDetachedAndStopped)
{
    EXPECT_EQ(cache->Take(), nullptr) << "an empty pool gives nothing";
    Node* a = Made(cache);
    Node* b = Made(cache);
    screen->addChild(a);
    screen->addChild(b);
    // The key is the mangled name of ReleaseComponent nested in this instance of the template, so
    // a pool of another class has a different key.
    EXPECT_NE(a->getComponent("N7Velmora4Kiln9NodeCacheIN4kiln4NodeEE16ReleaseComponentE"), nullptr);
    // Ten seconds keep the action running until the recycle; a finished one would make the count
    // of 0 below prove nothing.
    a->runAction(kiln::MoveBy::create(10.0f, kiln::Vec2(100.0f, 0.0f)));
    // From here the screen alone holds both nodes, which makes the count of 1 after recycling the
    // pool's own reference.
    drain();

    Cache::Recycle(a);
    Cache::Recycle(b);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u) << "removed with clean-up";
    EXPECT_EQ(cache->GetPooledCount(), 2u);
    EXPECT_EQ(a->getReferenceCount(), 1u) << "held by the pool alone";

    // A second recycle of a pooled node, and a recycle of one that has no parent, pool nothing twice.
    Cache::Recycle(b);
    EXPECT_EQ(cache->GetPooledCount(), 2u);

    // b was pooled last, so it comes out first.
    EXPECT_EQ(cache->Take(), b);
    EXPECT_EQ(cache->Take(), a);
    EXPECT_EQ(cache->Take(), nullptr);
    EXPECT_EQ(a->getReferenceCount(), 1u) << "the pool's reference now ends with the frame";

    // Never on screen, recycled straight from the frame: still pooled.
    Cache::Recycle(a);
    EXPECT_EQ(cache->GetPooledCount(), 1u);
    drain();
    // The pool took a reference of its own while the frame still held one. After the drain the
    // pool's is left, and without it the node would be gone.
    EXPECT_EQ(a->getReferenceCount(), 1u);
}

TEST_F(NodeCacheTest, NodesWithoutALivePoolGoOnRecycle)
{
    bool plainGone = false;
    auto* plain = Watched::Create(&plainGone);
    screen->addChild(plain);
    // Without this the frame's reference would keep the node alive past Recycle and the flag would
    // stay false.
    drain();
    Cache::Recycle(plain);
    EXPECT_TRUE(plainGone) << "no release component: detached and released";

    bool orphanGone = false;
    Node* orphan = Made(cache, &orphanGone);
    screen->addChild(orphan);
    drain();
    cache.reset();
    EXPECT_FALSE(orphanGone) << "a node on screen keeps working without its pool";
    Cache::Recycle(orphan);
    EXPECT_TRUE(orphanGone);

    // Null is accepted; there is nothing to compare, the call only has to return.
    Cache::Recycle(nullptr);
}

TEST_F(NodeCacheTest, DestroyingAPoolReleasesItsNodesAtOnce)
{
    bool firstGone = false;
    bool secondGone = false;
    Node* first = Made(cache, &firstGone);
    Node* second = Made(cache, &secondGone);
    Cache::Recycle(first);
    Cache::Recycle(second);
    // Leaves the pool as the sole holder, so the reset below destroys both nodes without waiting
    // for another drain.
    drain();
    EXPECT_FALSE(firstGone);
    cache.reset();
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(secondGone);
}

TEST_F(NodeCacheTest, ANodeStaysWithItsFirstPoolAndATypedPoolTakesItsOwnClassOnly)
{
    auto other = std::make_shared<Cache>();
    Node* node = Made(cache);
    // The second registration leaves the first in force, as the two counts below show.
    Cache::Register(other, node);
    Cache::Recycle(node);
    EXPECT_EQ(cache->GetPooledCount(), 1u);
    EXPECT_EQ(other->GetPooledCount(), 0u);

    auto widgets = std::make_shared<NodeCache<kiln::ui::Widget>>();
    kiln::ui::Widget* widget = kiln::ui::Widget::create();
    NodeCache<kiln::ui::Widget>::Register(widgets, widget);
    // Called through the plain node cache, yet the widget lands in the widget pool: the component
    // on the node decides, not the class named in the call.
    Cache::Recycle(widget);
    EXPECT_EQ(widgets->Take(), widget);

    // A plain node tagged for the widget pool (through the base) is not pooled there.
    bool gone = false;
    Node* stray = Made(widgets, &gone);
    // Keeps the node readable after the pool turns it down. The release below then destroys it,
    // which shows that nobody else held on to it.
    stray->retain();
    drain();
    Cache::Recycle(stray);
    EXPECT_EQ(widgets->GetPooledCount(), 0u);
    stray->release();
    EXPECT_TRUE(gone);
}

TEST_F(NodeCacheTest, APooledNodeDoesNotFollowTheModelUntilItIsTaken)
{
    auto counter = std::make_shared<Counter>(1);
    QethGames::Utils::Value<int> value(counter);
    std::vector<int> rowSaw;
    std::vector<int> labelSaw;
    Node* row = Made(cache);
    Node* label = Node::create();
    row->addChild(label);
    ASSERT_TRUE(
        row->addComponent(ValueBinder::Create([&](bool) { rowSaw.push_back(counter->value); }, value)));
    // The second binder sits on a child, so the test also shows that pausing and resuming reach
    // the whole subtree and not just the recycled node.
    ASSERT_TRUE(
        label->addComponent(ValueBinder::Create([&](bool) { labelSaw.push_back(counter->value); }, value)));
    screen->addChild(row);
    counter->value = 2;
    counter->Notify();
    // Only 2 was seen: coming on screen while the value was 1 called no handler.
    EXPECT_EQ(rowSaw, (std::vector<int>{2}));

    Cache::Recycle(row);
    EXPECT_EQ(counter->GetHandlers().Count(), 0u) << "both subscriptions left while pooled";
    counter->value = 3;
    counter->Notify();
    EXPECT_EQ(rowSaw, (std::vector<int>{2}));
    EXPECT_EQ(labelSaw, (std::vector<int>{2}));

    ASSERT_EQ(cache->Take(), row);
    EXPECT_EQ(rowSaw, (std::vector<int>{2})) << "taking resumes without an update";
    // Both handlers are back although the row has no parent yet, so taking it is what subscribes,
    // not entering the screen.
    EXPECT_EQ(counter->GetHandlers().Count(), 2u);
    counter->value = 4;
    counter->Notify();
    // The value 3 is never delivered. Whoever takes a node must refresh it if the model may have
    // changed while it was pooled.
    EXPECT_EQ(rowSaw, (std::vector<int>{2, 4}));
    EXPECT_EQ(labelSaw, (std::vector<int>{2, 4}));

    // Resuming twice subscribes once.
    ResumeValueBinders(row);
    EXPECT_EQ(counter->GetHandlers().Count(), 2u);
}

} // namespace
} // namespace Velmora::Kiln
