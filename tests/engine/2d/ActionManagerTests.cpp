/*
 * Steps an action manager by hand and compares the log that recording actions write when they
 * start, update and stop. The fixture has a manager of its own; the test that goes through
 * runAction updates the director's instead. Objects are reference counted and created with a
 * pooled reference, so tests that check counts or destruction call drain first. Several tests
 * change the manager's lists from inside a running action, which is where the order of stepping
 * and the moment of release matter most.
 */
#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/PropertyActions.h"
#include "tests/engine/2d/ActionTestSupport.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counts its destruction.
class CountedNode : public Node
{
public:
    // The pool owns the reference made by new. After a drain, the node lives only as long as
    // someone else holds it.
    static CountedNode* create(int* destroyed)
    {
        auto* node = new CountedNode(destroyed);
        node->autorelease();
        return node;
    }
    ~CountedNode() override { ++*_destroyed; }

private:
    explicit CountedNode(int* destroyed) : _destroyed(destroyed) {}
    int* _destroyed;
};

class ActionManagerTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        // Adopting takes over the reference that new made. Adding another would keep the manager
        // alive after TearDown.
        manager = RefPtr<ActionManager>::adopt(new ActionManager());
        a.reset(Node::create());
        b.reset(Node::create());
    }

    void TearDown() override
    {
        // The recording actions hold a pointer to log, which is the last member and so the first
        // destroyed. They are dropped here, while it still exists.
        manager->removeAllActions();
        manager = nullptr;
        SceneGraphTest::TearDown();
    }

    RecordingAction* recorded(const std::string& name, float duration = 1.0f)
    {
        return RecordingAction::create(&log, name, duration);
    }

    RefPtr<ActionManager> manager;
    RefPtr<Node> a;
    RefPtr<Node> b;
    std::vector<std::string> log;
};

TEST_F(ActionManagerTest, StepsTargetsInInsertionOrderAndDropsFinishedActions)
{
    manager->addAction(recorded("a1", 0.5f), a, false);
    manager->addAction(recorded("b1"), b, false);
    // Added after b1 but stepped before it: targets go in the order they first appeared, and all
    // actions of one target are stepped together.
    manager->addAction(recorded("a2"), a, false);
    EXPECT_THAT(log, ElementsAre("a1 start", "b1 start", "a2 start")) << "started at once";
    EXPECT_EQ(manager->getNumberOfRunningActions(), 3);
    log.clear();
    // The first step reports 0 whatever its length, and time counts from the second. The next 0.5
    // is thus all of a1 (0.5 of 0.5) but half of a2 and b1 (0.5 of 1).
    manager->update(0.5f);
    EXPECT_THAT(log, ElementsAre("a1 update 0", "a2 update 0", "b1 update 0"));
    log.clear();
    manager->update(0.5f);
    EXPECT_THAT(log, ElementsAre("a1 update 1", "a1 stop", "a2 update 0.5", "b1 update 0.5"))
        << "a finished action is stopped, then removed";
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 1);
}

TEST_F(ActionManagerTest, NullArgumentsAndUnknownTargetsChangeNothing)
{
    manager->addAction(nullptr, a, false);
    manager->addAction(recorded("x"), nullptr, false);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0);
    manager->removeAction(nullptr);
    manager->removeAllActionsFromTarget(nullptr);
    // Node a was never given an action, so these calls meet a target the manager does not know.
    manager->removeAllActionsFromTarget(a);
    manager->removeActionByTag(1, nullptr);
    manager->pauseTarget(a);
    manager->resumeTarget(a);
    EXPECT_EQ(manager->getActionByTag(1, a), nullptr);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0);
}

TEST_F(ActionManagerTest, RemovalsReleaseWithoutStopping)
{
    RecordingAction* first = recorded("first");
    RecordingAction* second = recorded("second");
    manager->addAction(first, a, false);
    manager->addAction(second, a, false);
    drain();
    log.clear();
    // Keeps the action alive past its removal, so its count can be read. The pool has been
    // drained, so the 1 expected below is this reference alone.
    RefPtr<RecordingAction> watch(first);
    manager->removeAction(first);
    EXPECT_THAT(log, IsEmpty()) << "no stop";
    EXPECT_EQ(watch->getReferenceCount(), 1u);
    manager->removeAllActionsFromTarget(a);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0);
}

TEST_F(ActionManagerTest, TagAndFlagRemovalsSkipOtherTargets)
{
    auto tagged = [&](const std::string& name, int tag, unsigned int flags, Node* original)
    {
        RecordingAction* action = recorded(name);
        action->setTag(tag);
        action->setFlags(flags);
        manager->addAction(action, a, false);
        // Set after adding, so an action can run on a while naming b as its original target.
        action->setOriginalTarget(original);
        return action;
    };
    tagged("t1", 7, 1, a);
    tagged("t2", 7, 2, a);
    tagged("foreign", 7, 3, b);
    tagged("t3", 7, 4, a);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTargetByTag(a, 7), 4);
    manager->removeActionByTag(7, a);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 3) << "only the first";
    // The bits are t2 = 010, foreign = 011 and t3 = 100. The mask 010 meets t2 and foreign, but
    // only t2 has a as its original target.
    manager->removeActionsByFlags(2, a);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 2)
        << "the foreign action shares the bit but stays";
    manager->removeAllActionsByTag(7, a);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 1);
    EXPECT_NE(manager->getActionByTag(7, a), nullptr) << "the look-up does not compare original targets";
    // A mask of zero shares no bit with any action, so it removes nothing.
    manager->removeActionsByFlags(0, a);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 1);
}

TEST_F(ActionManagerTest, ACallbackRemovingItsOwnTargetsActions)
{
    RefPtr<CallFunc> callback(CallFunc::create(
        [&]
        {
            log.push_back("callback");
            // Removes the running callback too, so the manager has to keep it alive until its step
            // returns.
            manager->removeAllActionsFromTarget(a);
        }));
    manager->addAction(callback, a, false);
    manager->addAction(recorded("after"), a, false);
    manager->addAction(recorded("other"), b, false);
    drain();
    log.clear();
    manager->update(0.1f);
    EXPECT_THAT(log, ElementsAre("callback", "other update 0"))
        << "the rest of the target's actions are not stepped in that pass";
    EXPECT_EQ(callback->getReferenceCount(), 1u) << "released after its step";
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0);
    manager->update(0.1f);
}

TEST_F(ActionManagerTest, ActionsAddedDuringAPassRunInIt)
{
    // Neither callback logs anything itself, so the log holds only what the added actions write.
    // The lists of actions and of targets both grow during the walk.
    manager->addAction(CallFunc::create([&] { manager->addAction(recorded("late"), a, false); }), a, false);
    manager->addAction(CallFunc::create([&] { manager->addAction(recorded("new target"), b, false); }), a,
                       false);
    log.clear();
    manager->update(0.3f);
    EXPECT_THAT(log, ElementsAre("late start", "new target start", "late update 0", "new target update 0"))
        << "started at once and stepped in the same pass, a new target reached by the same walk";
}

TEST_F(ActionManagerTest, ReleasesNodesOnlyItHolds)
{
    int destroyed = 0;
    CountedNode* orphan = CountedNode::create(&destroyed);
    // The action is added paused and lasts 5, so a step of 0.1 cannot finish it. The node goes
    // because nobody else holds it.
    manager->addAction(MoveBy::create(5, Vec2(1, 1)), orphan, true);
    drain();
    EXPECT_EQ(destroyed, 0);
    manager->update(0.1f);
    EXPECT_EQ(destroyed, 1) << "the manager held the last reference, paused or not";
    EXPECT_EQ(manager->getNumberOfRunningActions(), 0);
}

TEST_F(ActionManagerTest, PauseAllAndResumeTheSameTargets)
{
    RefPtr<Node> c(Node::create());
    manager->addAction(recorded("a"), a, false);
    manager->addAction(recorded("b"), b, true);
    manager->addAction(recorded("c"), c, false);
    // Returns just the targets this call paused. As b was paused already it is not in the list,
    // and resuming the list does not wake it.
    Vector<Node*> paused = manager->pauseAllRunningActions();
    ASSERT_EQ(paused.size(), 2u);
    EXPECT_EQ(paused[0], a.get());
    EXPECT_EQ(paused[1], c.get());
    log.clear();
    manager->update(0.1f);
    EXPECT_THAT(log, IsEmpty());
    manager->resumeTargets(paused);
    manager->update(0.1f);
    EXPECT_THAT(log, ElementsAre("a update 0", "c update 0")) << "b stays paused";

    // The false applies only to a target new to the manager, so b and its new action stay paused.
    manager->addAction(recorded("b2"), b, false);
    log.clear();
    manager->update(0.1f);
    EXPECT_THAT(log, ElementsAre("a update 0.1", "c update 0.1")) << "an existing target's pause is kept";
}

TEST_F(ActionManagerTest, RemoveSelfStopsItsOwnNodeDuringItsStep)
{
    RefPtr<Node> parent(Node::create());
    parent->addChild(a);
    parent->onEnter();
    // These actions go to the director's manager, not the fixture's, so that is the one updated
    // below. The fixture's reference keeps a alive once its parent has dropped it.
    a->runAction(RemoveSelf::create(true));
    a->runAction(MoveBy::create(1, Vec2(1, 0)));
    director->getActionManager()->update(0.1f);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0) << "the cleanup stopped every action of the node";
    parent->onExit();
}

TEST_F(ActionManagerTest, AnActionRemovedByAnotherDuringThePass)
{
    // No drain follows, so this plain pointer is still valid when the callback uses it.
    RecordingAction* victim = recorded("victim");
    manager->addAction(CallFunc::create([&] { manager->removeAction(victim); }), a, false);
    manager->addAction(victim, a, false);
    manager->addAction(recorded("survivor"), a, false);
    log.clear();
    // The callback is at index 0, victim at 1 and survivor at 2. Removing victim moves survivor to
    // 1, where the walk must still reach it, and exactly once.
    manager->update(0.1f);
    EXPECT_THAT(log, ElementsAre("survivor update 0")) << "the index follows the closed gap";
}

} // namespace
} // namespace kiln::testing
