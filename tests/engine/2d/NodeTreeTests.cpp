/*
 * Covers the child list of a Node: its order, lookup by tag, name and path, adding and removing,
 * and who keeps whom alive. Tests hold a root in a RefPtr and let addChild keep the nodes below
 * it, calling drain before they check an exact reference count. Lifecycle steps are read from the
 * log of LoggingNode, which is cleared before the step under test, and refusals from the lines a
 * ScopedLogCapture collects. The list is sorted only on request, so many checks differ before and
 * after sortAllChildren.
 */
#include <xxhash.h>

#include "engine/2d/Scene.h"
#include "engine/base/Log.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class NodeTreeTest : public SceneGraphTest
{
protected:
    // The default tag equals that of a fresh node, so leaving it out keeps the node untagged.
    Node* named(const std::string& name, int tag = -1)
    {
        Node* node = Node::create();
        node->setName(name);
        node->setTag(tag);
        return node;
    }

    // Reads the list as it stands and does not sort it, so pending reorders stay visible.
    static std::vector<std::string> childNames(const Node* node)
    {
        std::vector<std::string> names;
        for (Node* child : node->getChildren())
        {
            names.push_back(child->getName());
        }
        return names;
    }

    // Returning false from the callback keeps the search going, so the result holds every match in
    // the order found.
    std::vector<std::string> enumerate(const Node* from, std::string_view path)
    {
        std::vector<std::string> found;
        from->enumerateChildren(path,
                                [&](Node* node)
                                {
                                    found.push_back(node->getName());
                                    return false;
                                });
        return found;
    }
};

TEST_F(NodeTreeTest, ChildrenSortByLocalZThenArrivalAtTheNextSort)
{
    RefPtr<Node> parent(Node::create());
    Node* a = named("a");
    Node* b = named("b");
    Node* c = named("c");
    parent->addChild(a, 5);
    parent->addChild(b, -1);
    parent->addChild(c, 5);
    EXPECT_THAT(childNames(parent), ElementsAre("a", "b", "c")) << "insertion order until sorted";
    parent->sortAllChildren();
    EXPECT_THAT(childNames(parent), ElementsAre("b", "a", "c"));

    // Z stays 5, but reorderChild hands out a new arrival number, so a falls behind c.
    parent->reorderChild(a, 5);
    parent->sortAllChildren();
    EXPECT_THAT(childNames(parent), ElementsAre("b", "c", "a")) << "a new arrival goes behind equal Z";

    a->setLocalZOrder(1);
    a->setLocalZOrder(5);
    parent->sortAllChildren();
    EXPECT_THAT(childNames(parent), ElementsAre("b", "c", "a"));

    const std::uint32_t arrival = c->getOrderOfArrival();
    // Unlike reorderChild, the setter leaves the arrival number alone when Z is unchanged, and no
    // sort becomes due.
    c->setLocalZOrder(5);
    EXPECT_EQ(c->getOrderOfArrival(), arrival) << "the same Z changes nothing";
    EXPECT_FALSE(parent->isReorderChildDirty());
}

TEST_F(NodeTreeTest, SortKeyPutsLocalZAboveArrival)
{
    RefPtr<Node> node(Node::create());
    node->setLocalZOrderRaw(-2);
    node->updateOrderOfArrival();
    const std::int64_t key = node->getSortKey();
    // Z fills the upper 32 bits and arrival the lower, so comparing two signed keys compares Z
    // first: Z -1 with arrival 9 sorts before Z 0 with arrival 1.
    EXPECT_EQ(key >> 32, -2);
    EXPECT_EQ(static_cast<std::uint32_t>(key & 0xFFFFFFFF), node->getOrderOfArrival());
    // The counter is shared by all nodes, so nothing may take a number between these two calls.
    const std::uint32_t next = Node::nextOrderOfArrival();
    EXPECT_EQ(Node::nextOrderOfArrival(), next + 1);
}

TEST_F(NodeTreeTest, LookupByTagAndNameTakesTheFirstInCurrentOrder)
{
    RefPtr<Node> parent(Node::create());
    Node* first = named("twin", 3);
    Node* second = named("twin", 3);
    Node* unnamed = Node::create();
    // The twin added first gets the higher Z, so sorting swaps the two and shows that lookup
    // follows list order.
    parent->addChild(first, 2);
    parent->addChild(second, 1);
    parent->addChild(unnamed, 0);
    EXPECT_EQ(parent->getChildByName("twin"), first) << "before the sort the first added";
    EXPECT_EQ(parent->getChildByTag(3), first);
    EXPECT_EQ(parent->getChildByTag(-1), unnamed) << "-1 is the default tag";
    EXPECT_EQ(parent->getChildByName(""), unnamed) << "the empty name has hash 0, as unnamed nodes";
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildByName("twin"), second);
    EXPECT_EQ(parent->getChildByName("twins"), nullptr);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);

    // The hash covers the four characters without the terminating zero.
    EXPECT_EQ(first->getNameHash(), XXH3_64bits("twin", 4));
    EXPECT_EQ(unnamed->getNameHash(), 0u);
}

TEST_F(NodeTreeTest, AddFormsSetTagOrNameAndKeepTheOther)
{
    RefPtr<Node> parent(Node::create());
    Node* byTag = named("keeps its name", 1);
    Node* byName = named("old", 9);
    // The type of the third argument picks the form: an int sets the tag, a string_view the name.
    parent->addChild(byTag, 4, 7);
    parent->addChild(byName, 2, std::string_view("new"));
    EXPECT_EQ(byTag->getTag(), 7);
    EXPECT_EQ(byTag->getName(), "keeps its name");
    EXPECT_EQ(byTag->getLocalZOrder(), 4);
    EXPECT_EQ(byName->getName(), "new");
    EXPECT_EQ(byName->getTag(), 9);
    EXPECT_EQ(byName->getParent(), parent.get());
    // Lookup finds the new name, so the stored hash has to follow the renaming.
    EXPECT_EQ(parent->getChildByName("new"), byName);
}

TEST_F(NodeTreeTest, RefusesNullSecondParentsAndCycles)
{
    RefPtr<Node> root(Node::create());
    Node* child = Node::create();
    Node* grandchild = Node::create();
    root->addChild(child);
    child->addChild(grandchild);

    ScopedLogCapture capture;
    root->addChild(nullptr);
    RefPtr<Node> other(Node::create());
    other->addChild(child);
    // The root has no parent, so only a walk up from the child can reveal this cycle; the next
    // call is the same case with a single node.
    child->addChild(root);
    other->addChild(other);
    // Adding again to the same parent is refused too and does not serve as a reorder, so Z stays
    // 0.
    root->addChild(child, 3);

    // Five refused calls give five lines in call order, each naming the child that was refused.
    EXPECT_THAT(capture.lines(),
                ElementsAre("NODE: a null child refused", "NODE: <Node | Tag = -1 already has a parent",
                            "NODE: <Node | Tag = -1 cannot be added below itself",
                            "NODE: <Node | Tag = -1 cannot be added below itself",
                            "NODE: <Node | Tag = -1 already has a parent"));
    EXPECT_EQ(root->getChildrenCount(), 1);
    EXPECT_EQ(other->getChildrenCount(), 0);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(child->getParent(), root.get());
    EXPECT_EQ(child->getLocalZOrder(), 0) << "a refused add changes nothing";
}

TEST_F(NodeTreeTest, PathsSelectByWholeNamePatterns)
{
    RefPtr<Node> root(named("root"));
    Node* item1 = named("Item");
    Node* item2 = named("Item");
    Node* other = named("Other");
    root->addChild(item1);
    root->addChild(item2);
    root->addChild(other);
    item1->addChild(named("Label1"));
    item1->addChild(named("Label"));
    item2->addChild(named("Label"));
    other->addChild(named("Label"));
    Node* deep = named("ButtonOk");
    other->getChildByName("Label")->addChild(deep);
    item2->addChild(named("Buttons"));
    item2->addChild(named("MyButton"));

    EXPECT_THAT(enumerate(root, "Item/Label"), ElementsAre("Label", "Label"))
        << "Label1 does not match the whole name";
    // The leading // searches all levels below the root. MyButton is left out because the pattern
    // must match from the first character.
    EXPECT_THAT(enumerate(root, "//Button.*"), ElementsAre("Buttons", "ButtonOk"));
    EXPECT_THAT(enumerate(root, "It.m"), ElementsAre("Item", "Item"));
    // The /.. suffix starts the search at the parent, so item1 finds a child of the root.
    EXPECT_THAT(enumerate(item1, "Other/.."), ElementsAre("Other")) << "siblings of the node";
    EXPECT_THAT(enumerate(root, "//"), IsEmpty()) << "too short for the prefix: an empty relative pattern";
    EXPECT_THAT(enumerate(root, "/.."), IsEmpty()) << "too short for the suffix";
    EXPECT_THAT(enumerate(root, "x/.."), IsEmpty()) << "the root has no parent";

    std::vector<std::string> stopped;
    // Three nodes are named Label; going on would also have recorded the second Item and Other.
    root->enumerateChildren("//Label",
                            [&](Node* node)
                            {
                                stopped.push_back(node->getParent()->getName());
                                return true;
                            });
    EXPECT_THAT(stopped, ElementsAre("Item")) << "true stops a recursive search at once";
}

TEST_F(NodeTreeTest, InvalidPatternsAndEmptyCallbacksAreRefused)
{
    RefPtr<Node> root(Node::create());
    root->addChild(named("a"));
    ScopedLogCapture capture;
    // The first component is valid and has a match, yet the broken second one leaves the result
    // empty and is reported in the log.
    EXPECT_THAT(enumerate(root, "a/(["), IsEmpty());
    root->enumerateChildren("a", nullptr);
    EXPECT_THAT(capture.lines(), ElementsAre("NODE: path component \"([\" is not a valid pattern",
                                             "NODE: enumerateChildren without a callback refused"));
}

TEST_F(NodeTreeTest, RemovalRunsTheDetachStepsAndReleases)
{
    std::vector<std::string> log;
    RefPtr<Scene> scene(Scene::create());
    // The scene has to be running, as the exit steps checked below belong to nodes that have
    // entered.
    scene->onEnter();
    scene->onEnterTransitionFinished();
    RefPtr<Node> kept(LoggingNode::create(&log, "kept"));
    scene->addChild(kept);
    scene->addChild(LoggingNode::create(&log, "freed"));
    // Leaves kept owned by the scene and the local RefPtr alone, so its count can fall to exactly
    // 1 on removal.
    drain();
    log.clear();

    // False detaches without cleanup, so the log has the two exit steps but no cleanup line; the
    // removal by name below uses the default and adds it.
    scene->removeChild(kept, false);
    EXPECT_THAT(log, ElementsAre("kept.exiting", "kept.exit"));
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(kept->getReferenceCount(), 1u);

    log.clear();
    scene->removeChildByName("freed");
    EXPECT_THAT(log, ElementsAre("freed.exiting", "freed.exit", "freed.cleanup"));
    EXPECT_EQ(scene->getChildrenCount(), 1) << "the default camera";

    // None of these three calls finds a child: kept has no parent any more, and no node has tag
    // 42.
    scene->removeChild(kept);
    kept->removeFromParent();
    scene->removeChildByTag(42);
    EXPECT_EQ(scene->getChildrenCount(), 1) << "removing what is not a child does nothing";
    // Balances onEnter before the scene is released.
    scene->onExit();
}

TEST_F(NodeTreeTest, RemoveAllChildrenDetachesEveryChildInOrder)
{
    std::vector<std::string> log;
    RefPtr<Node> parent(Node::create());
    parent->addChild(LoggingNode::create(&log, "a"));
    parent->addChild(LoggingNode::create(&log, "b"));
    parent->onEnter();
    log.clear();
    parent->removeAllChildrenWithCleanup(false);
    // Each child finishes both steps before the next one starts, and no cleanup runs because false
    // was passed.
    EXPECT_THAT(log, ElementsAre("a.exiting", "a.exit", "b.exiting", "b.exit"));
    EXPECT_EQ(parent->getChildrenCount(), 0);
    parent->onExit();
}

TEST_F(NodeTreeTest, SceneIsTheRootOfATreeOnly)
{
    RefPtr<Scene> scene(Scene::create());
    Node* child = Node::create();
    Node* grandchild = Node::create();
    scene->addChild(child);
    child->addChild(grandchild);
    EXPECT_EQ(grandchild->getScene(), scene.get());
    EXPECT_EQ(child->getScene(), scene.get());
    // A scene does not count as being inside itself; a tree whose root is no scene, as below,
    // gives null as well.
    EXPECT_EQ(scene->getScene(), nullptr);
    RefPtr<Node> loose(Node::create());
    loose->addChild(Node::create());
    EXPECT_EQ(loose->getChildren()[0]->getScene(), nullptr);
}

TEST_F(NodeTreeTest, UserObjectIsHeldAndReplacedSafely)
{
    RefPtr<Node> node(Node::create());
    Node* object = Node::create();
    node->setUserObject(object);
    drain();
    EXPECT_EQ(object->getReferenceCount(), 1u);
    // The node holds the only reference here, so releasing the old object before retaining the new
    // one would destroy it.
    node->setUserObject(object);
    EXPECT_EQ(node->getUserObject(), object) << "setting the same object keeps it alive";
    EXPECT_EQ(object->getReferenceCount(), 1u);
    int data = 0;
    node->setUserData(&data);
    EXPECT_EQ(node->getUserData(), &data);
    node->setUserObject(nullptr);
    EXPECT_EQ(node->getUserObject(), nullptr);
}

TEST_F(NodeTreeTest, ChildrenOutlivingTheirParentForgetIt)
{
    RefPtr<Node> child(Node::create());
    {
        RefPtr<Node> parent(Node::create());
        parent->addChild(child);
        // Drops the creation references, so the parent dies at the closing brace.
        drain();
    }
    // The child outlives its parent, so a parent pointer left in place would dangle; the count of
    // 1 shows that the parent gave up its reference.
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
}

} // namespace
} // namespace kiln::testing
