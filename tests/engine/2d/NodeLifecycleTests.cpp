/*
 * Checks the order and timing of what a node does for its children, components, timers and actions
 * as it enters, runs, pauses, exits and is destroyed. Logging nodes and components write their
 * names and events into one shared log, which the tests clear after set-up and then compare. Time
 * moves only when a test calls frame, which steps the director's scheduler by a fixed amount. A
 * second theme is state handed down or kept: displayed colours and opacities, replaced services
 * and component ownership.
 */
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Component.h"
#include "engine/2d/PropertyActions.h"
#include "engine/base/Scheduler.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;

// Writes each call it receives to the log as name and event, for example "a.enter", so that one
// list shows the order across several components.
class RecordingComponent : public Component
{
public:
    // The component is autoreleased, so its one reference belongs to the pool until a node adds
    // its own. A test that needs it longer has to hold it in a RefPtr.
    static RecordingComponent* create(std::vector<std::string>* log, const std::string& name)
    {
        auto* component = new RecordingComponent(log);
        component->setName(name);
        component->autorelease();
        return component;
    }
    // The base call is needed for getOwner to work. The entry is written first, while the former
    // owner is still set.
    void setOwner(Node* owner) override
    {
        record(owner != nullptr ? "owner" : "no owner");
        Component::setOwner(owner);
    }
    void onAdd() override { record("add"); }
    void onRemove() override { record("remove"); }
    void onEnter() override { record("enter"); }
    void onExit() override { record("exit"); }
    void update(float) override { record("update"); }
    // One that says it takes no updates (its update still logs, so that a visit of it shows).
    static RecordingComponent* still(std::vector<std::string>* log, const std::string& name)
    {
        RecordingComponent* component = create(log, name);
        component->setTakesUpdates(false);
        return component;
    }

private:
    explicit RecordingComponent(std::vector<std::string>* log) : _log(log) {}
    // Reads the name at the time of the call, so a renamed component logs under its new name.
    void record(const char* what) { _log->push_back(getName() + "." + what); }
    // Borrowed: the log has to outlive the component.
    std::vector<std::string>* _log;
};

class NodeLifecycleTest : public SceneGraphTest
{
protected:
    // Advances timers, actions and component updates by dt seconds. The tests depend on the first
    // frame of a timer or action only starting its clock.
    void frame(float dt = 0.1f) { director->getScheduler()->update(dt); }
    std::vector<std::string> log;
};

TEST_F(NodeLifecycleTest, EnterRunsCallbackComponentsChildrenThenResumes)
{
    RefPtr<Node> parent(LoggingNode::create(&log, "parent"));
    Node* child = LoggingNode::create(&log, "child");
    parent->addChild(child);
    parent->addComponent(RecordingComponent::create(&log, "part"));
    bool childRunningAtEnd = false;
    parent->onEnterCallback = [&] { log.push_back("callback"); };
    child->onEnterCallback = [&] { childRunningAtEnd = parent->isRunning(); };
    // Drops the owner and add entries made while the tree was put together.
    log.clear();

    parent->onEnter();
    EXPECT_THAT(log, ElementsAre("parent.enter", "callback", "part.enter", "child.enter"));
    EXPECT_FALSE(childRunningAtEnd) << "the parent runs only after its children entered";
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());

    log.clear();
    parent->onEnterTransitionFinished();
    parent->onExitTransitionStarted();
    parent->onExit();
    // Entering and leaving both go from the parent down. On exit the node itself comes first, then
    // its components, then its children.
    EXPECT_THAT(log, ElementsAre("parent.entered", "child.entered", "parent.exiting", "child.exiting",
                                 "parent.exit", "part.exit", "child.exit"));
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeLifecycleTest, ActionsAndTimersWaitUntilTheNodeRuns)
{
    RefPtr<Node> parent(Node::create());
    parent->onEnter();
    // Has no parent yet, so it is not running when the action and the timer are registered.
    Node* child = Node::create();
    child->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    int fired = 0;
    child->schedule([&](float) { ++fired; }, "tick");
    // The action is counted at once although it is paused: registering does not wait for the node
    // to run.
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActionsInTarget(child), 1);
    frame();
    frame();
    EXPECT_EQ(child->getPosition(), Vec2::ZERO) << "registered paused while not running";
    EXPECT_EQ(fired, 0);

    parent->addChild(child);
    EXPECT_TRUE(child->isRunning());
    // Of the two frames of 0.5 only the second counts, so the move of 10 in one second has gone
    // half way, to 5.
    frame(0.5f);
    frame(0.5f);
    EXPECT_NEAR(child->getPositionX(), 5.0f, 1e-4f) << "the first step counts no time";
    EXPECT_EQ(fired, 1) << "the first frame of a timer counts no time";

    parent->onExit();
    frame();
    EXPECT_EQ(fired, 1) << "paused by onExit";
    // Leaving pauses the timer but keeps it, so that entering again could resume it. Only cleanup
    // takes it out.
    EXPECT_TRUE(child->isScheduled("tick"));
    child->cleanup();
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0);
    // The node enters again to tell removed from paused: a timer that was merely paused would fire
    // in this frame.
    parent->onEnter();
    frame();
    EXPECT_EQ(fired, 1) << "cleanup removes them for good";
    parent->onExit();
}

TEST_F(NodeLifecycleTest, ScheduleFormsAndOnce)
{
    RefPtr<Node> node(Node::create());
    node->onEnter();
    std::vector<std::string> fired;
    node->scheduleOnce([&](float) { fired.push_back("once"); }, 0.15f, "once");
    // An interval of 0 fires in each counted frame, and 2 repeats after the first call make three
    // calls.
    node->schedule([&](float) { fired.push_back("three"); }, 0.0f, 2, 0.0f, "three");
    // Frame 1 starts the clocks. Frame 2, at 0.1 s, fires "three"; frame 3, at 0.2 s, passes 0.15
    // and fires "once" and then "three", in the order they were scheduled; frame 4 fires the last
    // "three".
    frame();
    frame();
    frame();
    frame();
    EXPECT_THAT(fired, ElementsAre("three", "once", "three", "three"))
        << "timers count from their first frame; three times, then the once after 0.15 s";
    EXPECT_FALSE(node->isScheduled("once"));
    node->scheduleUpdate();
    EXPECT_TRUE(director->getScheduler()->hasUpdate(node.get()));
    node->unscheduleUpdate();
    EXPECT_FALSE(director->getScheduler()->hasUpdate(node.get()));
    node->onExit();
}

TEST_F(NodeLifecycleTest, ComponentsFollowTheirNode)
{
    RefPtr<Node> node(LoggingNode::create(&log, "node"));
    node->addComponent(RecordingComponent::create(&log, "a"));
    EXPECT_THAT(log, ElementsAre("a.owner", "a.add")) << "a stopped node: no enter";
    log.clear();
    node->onEnter();
    // The node already runs, so the newcomer is entered at once, after it has its owner and has
    // been added.
    node->addComponent(RecordingComponent::create(&log, "b"));
    EXPECT_THAT(log, ElementsAre("node.enter", "a.enter", "b.owner", "b.add", "b.enter"));

    log.clear();
    RecordingComponent* duplicate = RecordingComponent::create(&log, "a");
    EXPECT_FALSE(node->addComponent(duplicate));
    EXPECT_THAT(log, ::testing::IsEmpty()) << "a taken name: the newcomer is neither held nor told";
    // The one reference is the pool's own. The node must not keep a component it has refused.
    EXPECT_EQ(duplicate->getReferenceCount(), 1u);
    EXPECT_NE(node->getComponent("a"), duplicate);

    frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "node.update"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.update"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.update"), 1);

    log.clear();
    node->onExit();
    node->removeAllComponents();
    // Only the first entry is compared: the node's own exit comes before anything its components
    // log.
    EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 1), ElementsAre("node.exit"));
    EXPECT_EQ(node->getComponent("a"), nullptr);
    EXPECT_FALSE(director->getScheduler()->hasUpdate(node.get())) << "removeAll stops the update";
}

TEST_F(NodeLifecycleTest, EveryComponentIsToldOnceHoweverManyTheNodeHas)
{
    for (const int count : {1, 8, 9, 20})
    {
        RefPtr<Node> node(Node::create());
        for (int i = 0; i < count; ++i)
            node->addComponent(RecordingComponent::create(&log, "c" + std::to_string(i)));
        // Leaves out the owner and add entries, and what the previous round logged.
        log.clear();
        node->onEnter();
        frame();
        node->onExit();
        node->removeAllComponents();
        for (int i = 0; i < count; ++i)
            for (const char* what : {"enter", "update", "exit", "remove", "no owner"})
                EXPECT_EQ(std::count(log.begin(), log.end(), "c" + std::to_string(i) + "." + what), 1)
                    << count << " components: c" << i << "." << what;
        // Five events for each component, so 20 components give 100 entries. The total catches
        // additional events that the counts by name would miss.
        EXPECT_EQ(log.size(), static_cast<std::size_t>(count) * 5);
    }
}

TEST_F(NodeLifecycleTest, ANodeWhoseComponentsTakeNoUpdatesIsVisitedOnlyWhileOneDoes)
{
    RefPtr<Node> node(Node::create());
    node->onEnter();
    node->addComponent(RecordingComponent::still(&log, "s"));
    // Returns a copy of what a single frame logged, so entries from adding or removing components
    // do not get in.
    const auto updated = [&]
    {
        log.clear();
        frame();
        return log;
    };
    EXPECT_THAT(updated(), ::testing::IsEmpty());
    EXPECT_TRUE(director->getScheduler()->hasUpdate(node.get())) << "the update stays scheduled";
    // One that takes updates: the visit runs again, every component in order.
    node->addComponent(RecordingComponent::create(&log, "u"));
    EXPECT_THAT(updated(), ElementsAre("s.update", "u.update"));
    EXPECT_TRUE(node->removeComponent("u"));
    EXPECT_THAT(updated(), ::testing::IsEmpty());
    node->addComponent(RecordingComponent::create(&log, "u"));
    // Removes the updating "u" together with "s". If the node still counted "u" afterwards, the
    // next frame would visit the new "s" and log "s.update".
    node->removeAllComponents();
    node->addComponent(RecordingComponent::still(&log, "s"));
    EXPECT_THAT(updated(), ::testing::IsEmpty()) << "removeAll forgets the count";
    node->addComponent(RecordingComponent::create(&log, "u"));
    EXPECT_THAT(updated(), ElementsAre("s.update", "u.update"));
    node->onExit();
}

TEST_F(NodeLifecycleTest, ComponentsAreToldInTheOrderTheyWereAdded)
{
    RefPtr<Node> node(Node::create());
    // The names are not in alphabetical order, so a container sorted by name would fail the check.
    for (const char* name : {"c", "a", "e", "b"})
        node->addComponent(RecordingComponent::create(&log, name));
    EXPECT_TRUE(node->removeComponent("a"));
    node->addComponent(RecordingComponent::create(&log, "d"));
    // A name added again goes to the end and does not get its former place back.
    node->addComponent(RecordingComponent::create(&log, "a"));
    log.clear();
    node->onEnter();
    EXPECT_THAT(log, ElementsAre("c.enter", "e.enter", "b.enter", "d.enter", "a.enter"));
    node->onExit();
}

TEST_F(NodeLifecycleTest, RemovingAComponentRemovesExactlyThatObject)
{
    RefPtr<Node> node(Node::create());
    RefPtr<RecordingComponent> attached(RecordingComponent::create(&log, "shared"));
    // Shares the name but was never added, so a removal that went by name alone would take out the
    // wrong object.
    RefPtr<RecordingComponent> stranger(RecordingComponent::create(&log, "shared"));
    node->addComponent(attached);
    EXPECT_FALSE(node->removeComponent(stranger)) << "another object with the same name stays";
    EXPECT_EQ(node->getComponent("shared"), attached.get());

    attached->setName("renamed");
    EXPECT_EQ(node->getComponent("shared"), attached.get()) << "found by the name it was added under";
    EXPECT_EQ(node->getComponent("renamed"), nullptr);
    log.clear();
    // Removing by pointer still works after the rename, although the component is filed under its
    // first name.
    EXPECT_TRUE(node->removeComponent(attached.get()));
    EXPECT_THAT(log, ElementsAre("renamed.remove", "renamed.no owner"));
    EXPECT_EQ(attached->getOwner(), nullptr);
    EXPECT_FALSE(node->removeComponent("shared"));

    RefPtr<Node> bare(Node::create());
    // A node that never had a component answers false and null, so callers need not check first.
    EXPECT_FALSE(bare->removeComponent("x"));
    EXPECT_EQ(bare->getComponent("x"), nullptr);
}

TEST_F(NodeLifecycleTest, DestroyingANodeDetachesItsComponents)
{
    RefPtr<RecordingComponent> part(RecordingComponent::create(&log, "part"));
    {
        RefPtr<Node> node(Node::create());
        node->addComponent(part);
        // Empties the autorelease pool, which still holds a reference to the node. Otherwise the
        // node would outlive the block and nothing would be logged at its end.
        drain();
        log.clear();
    }
    EXPECT_THAT(log, ElementsAre("part.remove", "part.no owner"));
    // The remaining reference is the one held by part, so the destroyed node gave its own back.
    EXPECT_EQ(part->getReferenceCount(), 1u);
}

TEST_F(NodeLifecycleTest, ComponentsMayRemoveThemselvesDuringUpdate)
{
    class SelfRemoving : public Component
    {
    public:
        // Takes the component out while the node is going through its components. The node has to
        // cope with its list changing and with the object going away under a running call.
        void update(float) override { getOwner()->removeComponent(this); }
    };
    RefPtr<Node> node(Node::create());
    node->onEnter();
    auto* component = new SelfRemoving();
    component->setName("once");
    node->addComponent(component);
    // Gives up the reference from new, so the node is the only owner and the removal inside update
    // lets go of the last lasting reference.
    component->release();
    frame();
    EXPECT_EQ(node->getComponent("once"), nullptr);
    // A second frame shows that the node holds no stale entry to visit.
    frame();
    node->onExit();
}

TEST_F(NodeLifecycleTest, OpacityAndColourCascadeWhereEnabled)
{
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    // The displayed opacity is the product with the parent's, 255 x 128 / 255 = 128, while the
    // child's own value stays 255.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getOpacity(), 255);
    // Switching the cascade off has to refresh the children at once, as nothing else would bring
    // them back to their own values.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(parent->getDisplayedOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 128, 0));
    child->setColor(Color3B(128, 128, 128));
    EXPECT_EQ(parent->getDisplayedColor(), Color3B(255, 128, 0));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 64, 0)) << "128 × 128 / 255 = 64.25, truncated";
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 128));
    EXPECT_EQ(parent->getDisplayedColor(), Color3B(255, 128, 0)) << "the parent keeps its displayed colour";

    parent->setCascadeColorEnabled(true);
    Node* late = Node::create();
    late->setColor(Color3B(255, 255, 255));
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedColor(), Color3B(255, 128, 0)) << "adding refreshes the cascade";
}

TEST_F(NodeLifecycleTest, ServiceSettersDetachFromTheOldService)
{
    RefPtr<Node> node(Node::create());
    node->onEnter();
    node->schedule([](float) {}, "tick");
    node->runAction(MoveBy::create(1, Vec2(1, 1)));
    // adopt takes over the reference that new hands out, so the object is freed when its last
    // holder lets go.
    auto scheduler = RefPtr<Scheduler>::adopt(new Scheduler());
    auto manager = RefPtr<ActionManager>::adopt(new ActionManager());
    // A timer left behind in the former scheduler would go on calling for a node that no longer
    // talks to it.
    node->setScheduler(scheduler);
    node->setActionManager(manager);
    EXPECT_FALSE(director->getScheduler()->isScheduled("tick", node.get()));
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActionsInTarget(node.get()), 0);
    EXPECT_EQ(node->getScheduler(), scheduler.get());
    node->runAction(MoveBy::create(1, Vec2(1, 1)));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node.get()), 1);
    // The two services were declared after the node and so are released first at the end of the
    // test. The node therefore stops and drops its action while both are sure to exist.
    node->onExit();
    node->cleanup();
}

TEST_F(NodeLifecycleTest, PauseAndResumeReachTimersAndActions)
{
    RefPtr<Node> node(Node::create());
    node->onEnter();
    int fired = 0;
    node->schedule([&](float) { ++fired; }, "tick");
    node->runAction(MoveBy::create(1, Vec2(10, 0)));
    frame();
    node->pause();
    // Half a second passes while the node is paused. If it counted, the move would already be at
    // its end after the next frame, at 10 and not at 5.
    frame(0.5f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(node->getPositionX(), 0.0f) << "the first frame of a move counts no time";
    node->resume();
    frame(0.5f);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(node->getPositionX(), 5.0f, 1e-4f);
    node->onExit();
}

} // namespace
} // namespace kiln::testing
