/*
 * Checks how an event dispatcher orders, pauses, defers and refuses listeners, using a director
 * started afresh for each test. Listeners are registered, an event is dispatched, and the strings
 * their callbacks appended to a shared vector are compared with the expected order. Scene-graph
 * listeners depend on their node running, so the tests about node order first put the fixture's
 * scene on the director. Other tests read pause flags, reference counts, the number of pending
 * additions or captured log lines instead of, or as well as, the call order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/EventListener.h"
#include "engine/base/Log.h"
#include "tests/engine/base/DirectorTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;

// Gives each test a new director, a scene that is not yet running and an empty call record. The
// dispatcher is the director's own, so the fixture neither retains nor releases it.
class EventDispatcherTest : public DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        director = startDirector();
        dispatcher = director->getEventDispatcher();
        // Left off the director on purpose: some tests need to see listeners whose nodes are not
        // running yet.
        scene = Scene::create();
    }

    // Puts the scene on the director and runs one main loop pass with zero elapsed time. Nodes
    // attached to the scene then count as running, which lets their listeners receive events.
    void runScene()
    {
        director->runWithScene(scene);
        director->mainLoop(0.0f);
    }

    // The parent holds the node after addChild, so the returned pointer is borrowed. Siblings with
    // the same localZ rank by the order in which they were added, so the order of addNode calls
    // matters to the sorting tests.
    Node* addNode(Node* parent, int localZ = 0)
    {
        Node* node = Node::create();
        parent->addChild(node, localZ);
        return node;
    }

    // Builds a listener that appends `entry` when an event called `name` reaches it. The entry is
    // copied into the lambda, while `calls` is reached through the fixture. The creation reference
    // is autoreleased, so a test that relies on the listener for longer must register or retain
    // it.
    EventListenerCustom* listen(const std::string& name, const std::string& entry)
    {
        return EventListenerCustom::create(name, [this, entry](EventCustom*) { calls.push_back(entry); });
    }

    Director* director = nullptr;
    EventDispatcher* dispatcher = nullptr;
    Scene* scene = nullptr;
    // Callback entries in the order they ran. It grows across dispatches, so a test that
    // dispatches again clears it first to see one round alone.
    std::vector<std::string> calls;
};

TEST_F(EventDispatcherTest, NegativeFixedThenSceneGraphThenPositive)
{
    runScene();
    Node* node = addNode(scene);
    // Registration order differs from the expected call order, so passing requires real sorting.
    dispatcher->addEventListenerWithFixedPriority(listen("e", "+5"), 5);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("e", "scene"), node);
    dispatcher->addEventListenerWithFixedPriority(listen("e", "-1"), -1);
    dispatcher->addEventListenerWithFixedPriority(listen("e", "+5 second"), 5);
    dispatcher->dispatchCustomEvent("e");
    // Scene-graph listeners sit at priority 0, between -1 and 5. The two listeners at 5 tie and
    // keep their registration order.
    EXPECT_THAT(calls, ElementsAre("-1", "scene", "+5", "+5 second"));
}

TEST_F(EventDispatcherTest, SceneGraphOrderFollowsDrawingOrderAndGlobalZ)
{
    runScene();
    Node* parent = addNode(scene);
    Node* below = addNode(parent, 1);
    Node* top = addNode(parent, 2);
    Node* behindParent = addNode(parent, -1);
    Node* elsewhere = addNode(scene);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("e", "below"), below);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("e", "elsewhere"), elsewhere);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("e", "parent"), parent);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("e", "top"), top);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("e", "behind"), behindParent);
    dispatcher->dispatchCustomEvent("e");
    // The reverse of drawing order: what is drawn last hears first. Drawing goes behind (-1),
    // parent, below (1), top (2), then elsewhere, which shares local Z 0 with parent but was added
    // to the scene later.
    EXPECT_THAT(calls, ElementsAre("elsewhere", "top", "below", "parent", "behind"));

    // A higher global Z wins whatever the tree; re-sorted at the next dispatch.
    behindParent->setGlobalZOrder(1.0f);
    calls.clear();
    dispatcher->dispatchCustomEvent("e");
    EXPECT_THAT(calls, ElementsAre("behind", "elsewhere", "top", "below", "parent"));

    // Moves this node from 1 to 3, past its sibling at 2, so the two swap places. The listener
    // with global Z 1 stays in front, because local Z matters only among equal global Z values.
    below->setLocalZOrder(3);
    calls.clear();
    dispatcher->dispatchCustomEvent("e");
    EXPECT_THAT(calls, ElementsAre("behind", "elsewhere", "below", "top", "parent"));
}

TEST_F(EventDispatcherTest, ListenersOfStoppedNodesWaitForTheirNode)
{
    Node* node = Node::create();
    // The test's own reference keeps the node alive through removeFromParent, so the pause state
    // can be checked before release destroys it.
    node->retain();
    auto* listener = listen("e", "node");
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    EXPECT_TRUE(listener->isPaused()) << "the node is not running";
    dispatcher->dispatchCustomEvent("e");
    EXPECT_TRUE(calls.empty());

    runScene();
    // Joining a running scene resumes the listener without any call to the dispatcher by the test.
    scene->addChild(node);
    EXPECT_FALSE(listener->isPaused());
    dispatcher->dispatchCustomEvent("e");
    EXPECT_THAT(calls, ElementsAre("node"));

    node->removeFromParent();
    EXPECT_TRUE(listener->isPaused());
    node->release();
    EXPECT_FALSE(dispatcher->hasListenersFor("e")) << "destroying the node removes its listeners";
}

TEST_F(EventDispatcherTest, SceneGraphOrderWaitsForARunningScene)
{
    // Both nodes hang on a scene that is not running, so their listeners start out paused.
    Node* first = addNode(scene, 1);
    Node* second = addNode(scene, 2);
    dispatcher->addEventListenerWithFixedPriority(listen("e", "+2"), 2);
    dispatcher->addEventListenerWithFixedPriority(listen("e", "-3"), -3);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("e", "first"), first);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("e", "second"), second);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_THAT(calls, ElementsAre("-3", "+2")) << "fixed ones are sorted, scene ones wait (paused)";

    runScene();
    calls.clear();
    dispatcher->dispatchCustomEvent("e");
    // Once running, the node at local Z 2 is heard before the one at 1, and both fall between the
    // fixed priorities -3 and 2.
    EXPECT_THAT(calls, ElementsAre("-3", "second", "first", "+2"));
}

TEST_F(EventDispatcherTest, ChangesDuringADispatchTakeEffectAtItsEnd)
{
    EventListenerCustom* later = listen("e", "later");
    // Held by the test so that the reference counts below can be read after the dispatcher drops
    // the listener.
    later->retain();
    EventListenerCustom* added = listen("e", "added");
    added->retain();
    dispatcher->addEventListenerWithFixedPriority(
        EventListenerCustom::create("e",
                                    [&](EventCustom*)
                                    {
                                        calls.push_back("first");
                                        dispatcher->removeEventListener(later);
                                        // Uses the same priority as the running listener, so once
                                        // inserted it follows that listener in the tie.
                                        dispatcher->addEventListenerWithFixedPriority(added, 1);
                                    }),
        1);
    dispatcher->addEventListenerWithFixedPriority(later, 2);
    EXPECT_EQ(later->getReferenceCount(), 3u) << "creation (autoreleased), the test and the dispatcher";

    dispatcher->dispatchCustomEvent("e");
    EXPECT_THAT(calls, ElementsAre("first")) << "the removed one is skipped, the added one waits";
    EXPECT_FALSE(later->isRegistered());
    // The count was 3 before the dispatch. Losing the dispatcher's reference leaves the creation
    // one and the test's.
    EXPECT_EQ(later->getReferenceCount(), 2u) << "the dispatcher let go at the end";
    EXPECT_TRUE(added->isRegistered());
    EXPECT_EQ(dispatcher->getPendingAdditionCount(), 0u);

    calls.clear();
    // Removing a listener that is no longer registered, or a null one, must change nothing.
    dispatcher->removeEventListener(later);
    dispatcher->removeEventListener(nullptr);
    // The first callback runs again and repeats its removal and addition. Neither has any effect
    // now, so "added" appears once.
    dispatcher->dispatchCustomEvent("e");
    EXPECT_THAT(calls, ElementsAre("first", "added"));
    later->release();
    added->release();
}

TEST_F(EventDispatcherTest, NestedDispatchLeavesPendingChangesToTheOutermost)
{
    // Registered under "outer", the very list the outer dispatch is walking when the inner
    // callback adds it. Priority 5 comes after 1, so an immediate insertion would show up as an
    // extra "added" call.
    EventListenerCustom* added = listen("outer", "added");
    dispatcher->addEventListenerWithFixedPriority(
        EventListenerCustom::create("inner",
                                    [&](EventCustom*)
                                    {
                                        calls.push_back("inner");
                                        dispatcher->addEventListenerWithFixedPriority(added, 5);
                                    }),
        1);
    dispatcher->addEventListenerWithFixedPriority(
        EventListenerCustom::create("outer",
                                    [&](EventCustom*)
                                    {
                                        calls.push_back("outer");
                                        dispatcher->dispatchCustomEvent("inner");
                                        // The inner dispatch has returned, yet the addition still
                                        // waits. Had the inner one applied it, the count would be
                                        // 0 and the list would have changed under the outer loop.
                                        EXPECT_EQ(dispatcher->getPendingAdditionCount(), 1u);
                                    }),
        1);
    dispatcher->dispatchCustomEvent("outer");
    EXPECT_THAT(calls, ElementsAre("outer", "inner"));
    EXPECT_TRUE(added->isRegistered());
    EXPECT_EQ(dispatcher->getPendingAdditionCount(), 0u);
}

TEST_F(EventDispatcherTest, StopPropagationEndsTheDispatch)
{
    // Priority -1 runs ahead of 1, so the stop comes before the second listener has its turn.
    dispatcher->addEventListenerWithFixedPriority(EventListenerCustom::create("e",
                                                                              [&](EventCustom* event)
                                                                              {
                                                                                  calls.push_back("stopper");
                                                                                  event->stopPropagation();
                                                                              }),
                                                  -1);
    dispatcher->addEventListenerWithFixedPriority(listen("e", "after"), 1);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_THAT(calls, ElementsAre("stopper"));
}

TEST_F(EventDispatcherTest, RemoveAllKeepsTheReservedIds)
{
    dispatcher->addEventListenerWithFixedPriority(
        listen(EventDispatcher::EVENT_COME_TO_BACKGROUND, "background"), 1);
    dispatcher->addEventListenerWithFixedPriority(listen("e", "plain"), 1);
    // Drops the listener for "e" but keeps the one under the reserved background id, as the two
    // dispatches below show.
    dispatcher->removeAllEventListeners();
    dispatcher->dispatchCustomEvent("e");
    dispatcher->dispatchCustomEvent(EventDispatcher::EVENT_COME_TO_BACKGROUND);
    EXPECT_THAT(calls, ElementsAre("background"));
}

TEST_F(EventDispatcherTest, RemovalByIdAndCustomName)
{
    dispatcher->addCustomEventListener("a", [&](EventCustom*) { calls.push_back("a"); });
    auto* keyboard = EventListenerKeyboard::create();
    // With onKeyReleased alone set, the press event finds no callback to run and the release event
    // finds one.
    keyboard->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { calls.push_back("released"); };
    dispatcher->addEventListenerWithFixedPriority(keyboard, 1);
    dispatcher->removeCustomEventListeners("a");
    dispatcher->dispatchCustomEvent("a");
    EventKeyboard release(EventKeyboard::KeyCode::KEY_BACK, false);
    EventKeyboard press(EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher->dispatchEvent(&press);
    dispatcher->dispatchEvent(&release);
    EXPECT_THAT(calls, ElementsAre("released")) << "a press reaches no callback";
    // Keyboard listeners share one id, so removal by id needs no listener pointer.
    dispatcher->removeEventListenersForListenerId(EventListenerKeyboard::LISTENER_ID);
    EXPECT_FALSE(dispatcher->hasListenersFor(EventListenerKeyboard::LISTENER_ID));
}

TEST_F(EventDispatcherTest, NodeOperationsReachTheWholeSubtreeWhenRecursive)
{
    runScene();
    Node* parent = addNode(scene);
    Node* child = addNode(parent);
    auto* parentListener = listen("e", "parent");
    auto* childListener = listen("e", "child");
    dispatcher->addEventListenerWithSceneGraphPriority(parentListener, parent);
    dispatcher->addEventListenerWithSceneGraphPriority(childListener, child);

    dispatcher->pauseEventListenersForNode(parent, true);
    EXPECT_TRUE(childListener->isPaused());
    // Not recursive: the parent wakes while the child keeps the pause it got from the recursive
    // call above.
    dispatcher->resumeEventListenersForNode(parent, false);
    EXPECT_FALSE(parentListener->isPaused());
    EXPECT_TRUE(childListener->isPaused());
    dispatcher->dispatchCustomEvent("e");
    EXPECT_THAT(calls, ElementsAre("parent"));

    dispatcher->removeEventListenersForNode(parent, true);
    EXPECT_FALSE(childListener->isRegistered());
    // Removal also clears the link to the node, so the listener holds no pointer to it afterwards.
    // The autoreleased creation reference keeps the listener itself readable here.
    EXPECT_EQ(childListener->getAssociatedNode(), nullptr);
    EXPECT_FALSE(dispatcher->hasListenersFor("e"));
}

TEST_F(EventDispatcherTest, CustomListenersSeeOnlyCustomEvents)
{
    // The custom listener takes the id that focus events use, so the id matches but the event type
    // does not. Its callback expects an EventCustom, so it must not be handed an EventFocus.
    dispatcher->addEventListenerWithFixedPriority(listen(listener_ids::FOCUS, "focus"), 1);
    EventFocus focus(nullptr, nullptr);
    dispatcher->dispatchEvent(&focus);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventDispatcherTest, DisabledDispatcherDoesNothing)
{
    // Separate from the director's dispatcher and made with new, so the test owns it and releases
    // it at the end.
    auto* privateDispatcher = new EventDispatcher();
    EXPECT_FALSE(privateDispatcher->isEnabled());
    // Registration works while disabled. The listener is kept and hears the first event sent after
    // enabling.
    privateDispatcher->addEventListenerWithFixedPriority(listen("e", "private"), 1);
    privateDispatcher->dispatchCustomEvent("e");
    EXPECT_TRUE(calls.empty());
    privateDispatcher->setEnabled(true);
    privateDispatcher->dispatchCustomEvent("e");
    EXPECT_THAT(calls, ElementsAre("private"));
    privateDispatcher->release();
}

TEST_F(EventDispatcherTest, UnavailableAndInvalidRegistrationsAreRefused)
{
    // Takes in the log lines that the refusals below produce.
    ScopedLogCapture quiet;
    runScene();
    auto* empty = EventListenerCustom::create("e", nullptr);
    EXPECT_FALSE(empty->checkAvailable());
    dispatcher->addEventListenerWithFixedPriority(empty, 1);
    EXPECT_FALSE(empty->isRegistered());

    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchEnded = [](Touch*, Event*) {};
    EXPECT_FALSE(touch->checkAvailable()) << "needs onTouchBegan";

    auto* keyboard = EventListenerKeyboard::create();
    EXPECT_FALSE(keyboard->checkAvailable());
    keyboard->onKeyReleased = [](EventKeyboard::KeyCode, Event*) {};
    EXPECT_TRUE(keyboard->checkAvailable());

    // Twice, with priority 0, or without a node: ignored instead of corrupting the registry.
    auto* once = listen("e", "once");
    dispatcher->addEventListenerWithFixedPriority(once, 1);
    // This and the next call are refused, since the listener is registered already. It keeps
    // priority 1 and is called once per dispatch.
    dispatcher->addEventListenerWithFixedPriority(once, 2);
    dispatcher->addEventListenerWithSceneGraphPriority(once, addNode(scene));
    auto* zero = listen("e", "zero");
    // Fixed priority 0 is refused because that value marks scene-graph listeners. The listener
    // stays unregistered, so the next call is judged on its missing node.
    dispatcher->addEventListenerWithFixedPriority(zero, 0);
    dispatcher->addEventListenerWithSceneGraphPriority(zero, nullptr);
    EXPECT_FALSE(zero->isRegistered());
    dispatcher->dispatchCustomEvent("e");
    EXPECT_THAT(calls, ElementsAre("once"));
    EXPECT_EQ(once->getFixedPriority(), 1);
}

TEST_F(EventDispatcherTest, RefusedRegistrationsSayWhy)
{
    runScene();
    auto* registered = listen("e", "registered");
    dispatcher->addEventListenerWithFixedPriority(registered, 1);
    Node* node = addNode(scene);

    // One refused registration: `name` labels a failure, `registration` performs the call, and
    // `line` is the complete log output expected from it.
    struct Case
    {
        const char* name;
        std::function<void()> registration;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"null listener", [&] { dispatcher->addEventListenerWithFixedPriority(nullptr, 1); },
         "EVENT: null listener refused"},
        {"null listener on a node",
         [&] { dispatcher->addEventListenerWithSceneGraphPriority(nullptr, node); },
         "EVENT: null listener refused"},
        {"twice", [&] { dispatcher->addEventListenerWithFixedPriority(registered, 2); },
         "EVENT: listener \"e\" is registered already, refused"},
        {"without a callback",
         [&] { dispatcher->addEventListenerWithFixedPriority(EventListenerCustom::create("f", nullptr), 1); },
         "EVENT: listener \"f\" has no callback, refused"},
        {"priority 0", [&] { dispatcher->addEventListenerWithFixedPriority(listen("g", "g"), 0); },
         "EVENT: fixed priority 0 refused for listener \"g\" (it marks scene-graph listeners)"},
        {"without a node",
         [&] { dispatcher->addEventListenerWithSceneGraphPriority(listen("h", "h"), nullptr); },
         "EVENT: scene-graph listener \"h\" without a node refused"},
    };
    for (const Case& refused : cases)
    {
        // A new capture for each case keeps lines from earlier cases out. ElementsAre with one
        // element demands exactly that line and no other.
        ScopedLogCapture capture;
        refused.registration();
        EXPECT_THAT(capture.lines(), ElementsAre(refused.line)) << refused.name;
    }

    // An accepted registration says nothing.
    ScopedLogCapture capture;
    dispatcher->addEventListenerWithSceneGraphPriority(listen("e", "node"), node);
    EXPECT_TRUE(capture.lines().empty());
    dispatcher->dispatchCustomEvent("e");
    // The scene-graph listener precedes the one at priority 1. The single "registered" entry shows
    // that the refused second registration left no duplicate behind.
    EXPECT_THAT(calls, ElementsAre("node", "registered"));
}

} // namespace
} // namespace kiln::testing
