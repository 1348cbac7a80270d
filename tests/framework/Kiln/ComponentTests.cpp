/*
 * Checks how components attach to nodes and take part in a load pass and a layout pass over a
 * tree. Attaching a component gives the node a master component, kept as its user object, through
 * which the passes reach the components in attach order. Loading runs from the leaves up, layout
 * from the root down, and a layout may ask for its children early. Small recording classes write
 * their names to a shared log, so the tests compare whole call sequences. The last test covers the
 * objects and weak references tied to a node's lifetime.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Kiln/Component.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace QethGames::Kiln
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Log = std::vector<std::string>;

// A component that loads and lays out, recording both; its layout may run a hook first.
class Recorder : public Component<Recorder>, public ILoadable, public ILayout
{
public:
    // The object is handed out autoreleased, so a caller must attach it to a node or hold it in a
    // RefPtr before the pool is drained.
    static Recorder* create(Log* log, std::string name)
    {
        auto* recorder = new Recorder(log, std::move(name));
        recorder->autorelease();
        return recorder;
    }
    void OnLoad() override { log_->push_back(name_ + ".load"); }
    bool Layout() override
    {
        log_->push_back(name_ + ".layout");
        if (hook)
            hook();
        return true;
    }
    // Runs after the layout has been logged, so entries made by the hook follow this component's
    // own. An empty hook is skipped.
    std::function<void()> hook;

private:
    Recorder(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
    Log* log_;
    std::string name_;
};

// Loads only.
class Loader : public Component<Loader>, public ILoadable
{
public:
    static Loader* create(Log* log)
    {
        auto* loader = new Loader(log);
        loader->autorelease();
        return loader;
    }
    void OnLoad() override { log_->push_back("loader.load"); }

protected:
    explicit Loader(Log* log) : log_(log) {}
    // Protected so that the derived loader can write to the same log.
    Log* log_;
};

// A loader that also lays out: its key is its base's, its passes are its own.
class LayingLoader : public Loader, public ILayout
{
public:
    static LayingLoader* create(Log* log)
    {
        auto* loader = new LayingLoader(log);
        loader->autorelease();
        return loader;
    }
    bool Layout() override
    {
        log_->push_back("layingLoader.layout");
        return true;
    }

private:
    explicit LayingLoader(Log* log) : Loader(log) {}
};

// Takes part in no pass.
class Plain : public Component<Plain>
{
public:
    static Plain* create()
    {
        auto* plain = new Plain();
        plain->autorelease();
        return plain;
    }
};

// A node class that loads and lays out by itself.
class PassNode : public Node, public ILoadable, public ILayout
{
public:
    static PassNode* create(Log* log, const std::string& name)
    {
        auto* node = new PassNode(log);
        node->setName(name);
        node->autorelease();
        return node;
    }
    void OnLoad() override { log_->push_back(getName() + ".load"); }
    bool Layout() override
    {
        log_->push_back(getName() + ".layout");
        return true;
    }

private:
    explicit PassNode(Log* log) : log_(log) {}
    Log* log_;
};

class ComponentTest : public kiln::testing::SceneGraphTest
{
};

TEST_F(ComponentTest, KeysAreTheMangledTypeNames)
{
    // This is the name mangling used by GCC and Clang, with each part preceded by its length: 9
    // for QethGames, 4 for Kiln, 15 for MasterComponent. Renaming or moving a class changes its
    // key.
    EXPECT_EQ(MasterComponent::Key(), "N9QethGames4Kiln15MasterComponentE");
    RefPtr<Node> node(Node::create());
    Plain* plain = Plain::create();
    EXPECT_EQ(plain->getName(), Named<Plain>::Key());
    ASSERT_TRUE(node->addComponent(plain));
    EXPECT_EQ(GetComponent<Plain>(node.get()), plain);
    EXPECT_EQ(GetComponent<Recorder>(node.get()), nullptr);
    // The refused component is autoreleased, so nothing here has to free it.
    EXPECT_FALSE(node->addComponent(Plain::create())) << "one component per key";
    MasterComponent* master = MasterComponent::Of(node.get());
    ASSERT_NE(master, nullptr) << "attaching made the master, which is the user object";
    EXPECT_EQ(node->getComponent(MasterComponent::Key()), master);
    EXPECT_EQ(plain->GetMaster(), master);
    // Asking again returns the existing master, so GetOrCreate may be called repeatedly.
    EXPECT_EQ(MasterComponent::GetOrCreate(node.get()), master);
}

TEST_F(ComponentTest, TheLoadPassRunsChildrenFirstThenTheNodeThenItsComponents)
{
    Log log;
    RefPtr<PassNode> root(PassNode::create(&log, "root"));
    PassNode* a = PassNode::create(&log, "a");
    PassNode* a1 = PassNode::create(&log, "a1");
    Node* b = Node::create();
    root->addChild(a);
    a->addChild(a1);
    root->addChild(b);
    root->addComponent(Recorder::create(&log, "rootComponent"));
    b->addComponent(Loader::create(&log));
    b->addComponent(Plain::create());

    RunLoadPass(root.get());
    // Children go first at every level, a1 before a, and b's loader before root. On one node the
    // node's own OnLoad comes before those of its components. Plain leaves no entry.
    EXPECT_THAT(log, ElementsAre("a1.load", "a.load", "loader.load", "root.load", "rootComponent.load"));
}

TEST_F(ComponentTest, TheLayoutPassRunsParentsFirstAndComponentsInAttachOrder)
{
    Log log;
    RefPtr<PassNode> root(PassNode::create(&log, "root"));
    PassNode* a = PassNode::create(&log, "a");
    PassNode* b = PassNode::create(&log, "b");
    root->addChild(a);
    root->addChild(b);
    Recorder* first = Recorder::create(&log, "first");
    root->addComponent(first);
    root->addComponent(Loader::create(&log));
    // A second master-listed component on another node, to check the order of the lists per node.
    a->addComponent(Recorder::create(&log, "aComponent"));

    RunLayoutPass(root.get());
    // On one node the order is the reverse of loading: components first, then the node itself. The
    // Loader on root is absent because it has no layout.
    EXPECT_THAT(log, ElementsAre("first.layout", "root.layout", "aComponent.layout", "a.layout", "b.layout"));
    log.clear();
    RunLayoutPass(root.get());
    EXPECT_EQ(log.size(), 5u) << "every pass lays out again";
    // A null root must simply be accepted; there is nothing to compare.
    RunLayoutPass(nullptr);
}

TEST_F(ComponentTest, EachComponentTakesPartInThePassesOfItsOwnClass)
{
    Log log;
    RefPtr<Node> root(Node::create());
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    for (Node* child : {a, b, c})
        root->addChild(child);
    a->addComponent(Loader::create(&log));
    b->addComponent(LayingLoader::create(&log));
    c->addComponent(Loader::create(&log));
    // Looking up Loader finds the LayingLoader, since both share one key.
    EXPECT_EQ(b->getComponent(Named<Loader>::Key()), GetComponent<Loader>(b));

    RunLoadPass(root.get());
    // The middle entry comes from LayingLoader, which inherits OnLoad. Its class takes part in
    // both passes although its key is that of a class that only loads.
    EXPECT_THAT(log, ElementsAre("loader.load", "loader.load", "loader.load"));
    log.clear();
    RunLayoutPass(root.get());
    EXPECT_THAT(log, ElementsAre("layingLoader.layout")) << "only the class that lays out";
}

TEST_F(ComponentTest, ALayoutThatLaysOutItsChildrenFirstHasThemLaidOutOnce)
{
    Log log;
    RefPtr<Node> root(Node::create());
    root->addChild(PassNode::create(&log, "a"));
    root->addChild(PassNode::create(&log, "b"));
    Recorder* measuring = Recorder::create(&log, "measuring");
    measuring->hook = [&]
    {
        // Lays the children out in the middle of their parent's layout, so their sizes are final
        // before the parent places them. The pass must then remember this and not visit them
        // again, which is why a and b appear once and before "placed".
        LayoutChildren(root.get());
        log.push_back("placed");
    };
    root->addComponent(measuring);
    RunLayoutPass(root.get());
    EXPECT_THAT(log, ElementsAre("measuring.layout", "a.layout", "b.layout", "placed"));
}

TEST_F(ComponentTest, WithinANodesLayoutOnlyTheFirstRequestLaysOutItsChildren)
{
    Log log;
    RefPtr<Node> root(Node::create());
    root->addChild(PassNode::create(&log, "a"));
    Recorder* measuring = Recorder::create(&log, "measuring");
    measuring->hook = [&]
    {
        LayoutChildren(root.get());
        log.push_back("again");
        LayoutChildren(root.get());
    };
    root->addComponent(measuring);
    RunLayoutPass(root.get());
    // The second request in the hook adds nothing after "again", because the children were already
    // done in this node's turn.
    EXPECT_THAT(log, ElementsAre("measuring.layout", "a.layout", "again"));
    log.clear();
    // Outside a pass every request lays them out.
    LayoutChildren(root.get());
    // Only the children are laid out, not the node itself, so "measuring.layout" does not appear
    // and the hook does not run.
    LayoutChildren(root.get());
    EXPECT_THAT(log, ElementsAre("a.layout", "a.layout"));
}

TEST_F(ComponentTest, DetachingLeavesBothListsAndReattachingAppends)
{
    Log log;
    RefPtr<Node> node(Node::create());
    // Holds the component across its removal; without this reference, detaching it could destroy
    // it before it is attached again.
    RefPtr<Recorder> one(Recorder::create(&log, "one"));
    node->addComponent(one.get());
    node->addComponent(Loader::create(&log));
    ASSERT_TRUE(node->removeComponent(one.get()));
    EXPECT_EQ(one->GetMaster(), nullptr);
    RunLoadPass(node.get());
    RunLayoutPass(node.get());
    EXPECT_THAT(log, ElementsAre("loader.load"));
    log.clear();
    node->addComponent(one.get());
    RunLoadPass(node.get());
    RunLayoutPass(node.get());
    // "one" was attached first originally but now loads after the loader, because reattaching puts
    // it at the end of the lists.
    EXPECT_THAT(log, ElementsAre("loader.load", "one.load", "one.layout"));
}

TEST_F(ComponentTest, AForeignUserObjectIsNotTakenForAMaster)
{
    Log log;
    RefPtr<PassNode> root(PassNode::create(&log, "root"));
    root->addChild(PassNode::create(&log, "child"));
    // Takes the slot where a master would be kept. Of must check the type of the object it finds
    // there, and the passes still have to reach the node itself and its children.
    root->setUserObject(Node::create());
    EXPECT_EQ(MasterComponent::Of(root.get()), nullptr);
    RunLoadPass(root.get());
    RunLayoutPass(root.get());
    LayoutChildren(root.get());
    // The last "child.layout" comes from the separate LayoutChildren call, which runs outside a
    // pass and so lays the child out again.
    EXPECT_THAT(log, ElementsAre("child.load", "root.load", "root.layout", "child.layout", "child.layout"));
}

TEST_F(ComponentTest, KeptObjectsGoBeforeTheWeakReferenceExpires)
{
    // The log and the weak reference live outside the inner scope because the release callbacks
    // use both while the node is being destroyed.
    Log log;
    std::weak_ptr<MasterComponent::WeakReferenceHandle> weak;
    {
        RefPtr<Node> node(Node::create());
        auto handle = GetWeakReference(node.get());
        EXPECT_EQ(GetWeakReference(node.get()), handle) << "one handle per node";
        weak = handle;
        // The local handle would otherwise keep the weak reference alive and hide when the node
        // lets go.
        handle.reset();
        // Each kept object records, as it goes, whether the weak reference had expired yet.
        auto recordOnRelease = [&](const char* name)
        {
            // A shared_ptr built from a null pointer and a deleter still runs that deleter when
            // its last owner goes, so no real object is needed. The name is captured by value,
            // since the lambda's argument is gone by then.
            return std::shared_ptr<void>(
                nullptr, [&, name](void*)
                { log.push_back(std::string(name) + (weak.expired() ? ".expired" : ".alive")); });
        };
        KeepAlive(node.get(), recordOnRelease("first"));
        KeepAlive(node.get(), recordOnRelease("second"));
        node->addComponent(Plain::create());
        EXPECT_FALSE(weak.expired());
        EXPECT_THAT(log, IsEmpty());
        // Autoreleased objects are still held by the pool. Draining it here leaves the RefPtr as
        // the node's owner, so that closing the scope really destroys the node.
        drain();
    }
    EXPECT_TRUE(weak.expired());
    // Kept objects are released last in, first out, and the handle expires only after them, so
    // their clean-up can still rely on weak references to the node.
    EXPECT_THAT(log, ElementsAre("second.alive", "first.alive"));
}

} // namespace
} // namespace QethGames::Kiln
