/*
 * Pins down how actions behave from outside: which calls reach an inner action, in which order and
 * with which progress, and what state the node ends up in. The tests share a fixture with a node,
 * its parent and a log; RecordingAction fills the log where call order matters, while property
 * actions are judged by the node. Actions are started on a target and then driven either by step,
 * which takes seconds, or by update, which takes progress directly and so can go past 1 or
 * backwards. Tables of cases cover the instant actions, the reverses and clones, and the eases.
 */
#include <functional>

#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/PropertyActions.h"
#include "engine/2d/TweenFunction.h"
#include "engine/base/Log.h"
#include "tests/engine/2d/ActionTestSupport.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace kiln::testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// GoogleTest builds a new fixture object per test, so the nodes and the log do not carry over from
// one test to the next. The references held here keep the node usable after RemoveSelf detaches it
// from its parent.
class ActionTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        node.reset(Node::create());
        parent.reset(Node::create());
        parent->addChild(node);
    }

    // Starts the action on the node and steps it once with each dt.
    void run(Action* action, std::initializer_list<float> steps)
    {
        action->startWithTarget(node);
        // The first step of an interval action counts as time 0, whatever its dt, so step lists
        // mostly open with 0: {0, 0.5, 0.5} brings a one-second action to 0, 0.5 and 1.
        for (float dt : steps)
        {
            action->step(dt);
        }
    }

    RefPtr<Node> node;
    RefPtr<Node> parent;
    // RecordingAction keeps a plain pointer to this vector, so the vector has to outlive the calls
    // made on such an action.
    std::vector<std::string> log;
};

// ---- The base classes and the step rule ---------------------------------------------------------------

TEST_F(ActionTest, IntervalStepRuleCountsFromTheSecondStep)
{
    RecordingAction* action = RecordingAction::create(&log, "a", 1.0f);
    action->startWithTarget(node);
    // One second takes three steps of 0.5: the first dt is dropped and reports 0, the second
    // reaches 0.5 and the third 1.
    action->step(0.5f);
    EXPECT_FALSE(action->isDone());
    action->step(0.5f);
    EXPECT_FALSE(action->isDone());
    action->step(0.5f);
    EXPECT_TRUE(action->isDone());
    EXPECT_THAT(log, ElementsAre("a start", "a update 0", "a update 0.5", "a update 1"));

    log.clear();
    // The action had run to its end, so an update of 0 after this start proves that starting
    // resets the elapsed time.
    action->startWithTarget(node);
    action->step(0.25f);
    EXPECT_THAT(log, ElementsAre("a start", "a update 0")) << "a replay starts over";

    log.clear();
    RecordingAction* instantaneous = RecordingAction::create(&log, "z", 0.0f);
    run(instantaneous, {0.1f});
    EXPECT_THAT(log, ElementsAre("z start", "z update 1")) << "0/0 is NaN and clamps to 1";
    EXPECT_TRUE(instantaneous->isDone());
}

TEST_F(ActionTest, BaseProtocol)
{
    RecordingAction* action = RecordingAction::create(&log, "a", 1.0f);
    // A tag of -1 is what an action shows when none was set.
    EXPECT_EQ(action->description(), "<Action | Tag = -1");
    action->startWithTarget(node);
    EXPECT_EQ(action->getTarget(), node.get());
    // stop clears the current target but leaves the original one readable, so the node can still
    // be identified afterwards.
    action->stop();
    EXPECT_EQ(action->getTarget(), nullptr);
    EXPECT_EQ(action->getOriginalTarget(), node.get());

    // A delay has no direction, so its reverse keeps the same length.
    RefPtr<DelayTime> delay(DelayTime::create(2));
    EXPECT_EQ(delay->clone()->getDuration(), 2.0f);
    EXPECT_EQ(delay->reverse()->getDuration(), 2.0f);
}

// ---- Instant actions ----------------------------------------------------------------------------------

struct InstantCase
{
    const char* name;
    // Builds the action; the log is passed in so that callbacks can write to it.
    std::function<ActionInstant*(std::vector<std::string>*)> make;
    // Judges the outcome after one step by the node, its parent or the logged calls.
    std::function<void(Node* node, Node* parent, const std::vector<std::string>& log)> check;
    // Receives the result of reverse() and tells whether it has the expected type.
    std::function<bool(Action*)> reverseIs;
};

// Takes each case along the same path: prepare the node, start, step once, check, then reverse and
// clone. Show and Hide are each other's reverse; the other cases reverse into their own kind.
TEST_F(ActionTest, InstantActionsActAtTheirFirstStep)
{
    // The CallFunc case rules out CallFuncN explicitly, because dynamic_cast also accepts derived
    // types and might not tell the two apart.
    const std::vector<InstantCase> cases = {
        {"Show", [](auto*) { return Show::create(); },
         [](Node* n, Node*, const auto&) { EXPECT_TRUE(n->isVisible()); },
         [](Action* a) { return dynamic_cast<Hide*>(a) != nullptr; }},
        {"Hide", [](auto*) { return Hide::create(); },
         [](Node* n, Node*, const auto&) { EXPECT_FALSE(n->isVisible()); },
         [](Action* a) { return dynamic_cast<Show*>(a) != nullptr; }},
        {"RemoveSelf", [](auto*) { return RemoveSelf::create(false); },
         [](Node* n, Node* p, const auto&)
         {
             EXPECT_EQ(n->getParent(), nullptr);
             EXPECT_EQ(p->getChildrenCount(), 0);
         },
         [](Action* a) { return dynamic_cast<RemoveSelf*>(a) != nullptr; }},
        {"CallFunc",
         [](std::vector<std::string>* calls)
         { return CallFunc::create([calls] { calls->push_back("call"); }); },
         [](Node*, Node*, const auto& calls) { EXPECT_THAT(calls, ElementsAre("call")); },
         [](Action* a)
         { return dynamic_cast<CallFunc*>(a) != nullptr && dynamic_cast<CallFuncN*>(a) == nullptr; }},
        {"CallFuncN",
         [](std::vector<std::string>* calls) {
             // Turns the argument into text, so the check can see that the callback was handed a
             // node and not null.
             return CallFuncN::create([calls](Node* n) { calls->push_back(n != nullptr ? "node" : "null"); });
         },
         [](Node*, Node*, const auto& calls) { EXPECT_THAT(calls, ElementsAre("node")); },
         [](Action* a) { return dynamic_cast<CallFuncN*>(a) != nullptr; }},
        {"empty CallFunc", [](auto*) { return CallFunc::create(nullptr); },
         [](Node*, Node*, const auto& calls) { EXPECT_THAT(calls, IsEmpty()); },
         [](Action* a) { return dynamic_cast<CallFunc*>(a) != nullptr; }},
    };
    for (const InstantCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        // Show starts from a hidden node and Hide from a visible one, so an action that does
        // nothing fails its check. The std::string makes this a comparison of characters; two char
        // pointers would compare addresses.
        node->setVisible(c.name != std::string("Show"));
        // The RemoveSelf case leaves the node without a parent, so the case after it needs the
        // node attached again.
        if (node->getParent() == nullptr)
        {
            parent->addChild(node);
        }
        ActionInstant* action = c.make(&log);
        EXPECT_EQ(action->getDuration(), 0.0f);
        action->startWithTarget(node);
        EXPECT_FALSE(action->isDone());
        // The size of dt does not matter to an instant action: one step finishes it, and starting
        // alone does not.
        action->step(123.0f);
        EXPECT_TRUE(action->isDone());
        c.check(node, parent, log);
        EXPECT_TRUE(c.reverseIs(action->reverse()));
        EXPECT_NE(action->clone(), nullptr);
    }
}

// The original action is never started. Just the reversed one gets a target, so the callback must
// receive that node and must not depend on the action it was derived from.
TEST_F(ActionTest, ReversedCallFuncNCallsWithItsOwnTarget)
{
    std::vector<Node*> seen;
    CallFuncN* action = CallFuncN::create([&](Node* n) { seen.push_back(n); });
    Action* reversed = action->reverse();
    RefPtr<Node> other(Node::create());
    reversed->startWithTarget(other);
    reversed->step(0);
    EXPECT_THAT(seen, ElementsAre(other.get()));
}

// An extra action is done before any start as well as after a step, which suits its use as the
// empty second half of a one-action sequence.
TEST_F(ActionTest, ExtraActionIsAlwaysDone)
{
    ExtraAction* extra = ExtraAction::create();
    EXPECT_TRUE(extra->isDone());
    run(extra, {1.0f});
    EXPECT_TRUE(extra->isDone());
    EXPECT_NE(dynamic_cast<ExtraAction*>(extra->clone()), nullptr);
    EXPECT_NE(dynamic_cast<ExtraAction*>(extra->reverse()), nullptr);
}

// ---- Composites ---------------------------------------------------------------------------------------

TEST_F(ActionTest, SequenceRunsItsActionsInTurn)
{
    // The split lies at 1/4, the first duration over the total. The second step brings progress to
    // 2/4, past the split, so a gets its final 1 and a stop before b starts at (0.5 - 0.25) / 0.75
    // = 0.333333.
    Sequence* sequence = Sequence::create(RecordingAction::create(&log, "a", 1),
                                          RecordingAction::create(&log, "b", 3), nullptr);
    EXPECT_EQ(sequence->getDuration(), 4.0f);
    run(sequence, {0, 2, 2});
    EXPECT_THAT(log, ElementsAre("a start", "a update 0", "a update 1", "a stop", "b start",
                                 "b update 0.333333", "b update 1"));
    EXPECT_TRUE(sequence->isDone());
    log.clear();
    // The switch has already stopped a, so stopping the sequence reaches just the action that is
    // still current.
    sequence->stop();
    EXPECT_THAT(log, ElementsAre("b stop"));
}

TEST_F(ActionTest, SequenceOfOneIsPairedWithAnEmptyAction)
{
    // A sequence is built from pairs, so a single action needs a filler, which adds nothing to the
    // duration of 2.
    Sequence* sequence = Sequence::create(RecordingAction::create(&log, "a", 2), nullptr);
    EXPECT_EQ(sequence->getDuration(), 2.0f);
    EXPECT_NE(dynamic_cast<ExtraAction*>(sequence->getAction(1)), nullptr);
    // With nothing to run there is no sequence: an empty argument list and an empty vector both
    // give null.
    EXPECT_EQ(Sequence::create(nullptr), nullptr);
    EXPECT_EQ(Sequence::create(Vector<FiniteTimeAction*>()), nullptr);

    // Three actions nest as ((a, b), c), so index 0 yields a sequence and not a itself. The
    // duration is still the sum, 1 + 1 + 1.
    Vector<FiniteTimeAction*> three{RecordingAction::create(&log, "a", 1),
                                    RecordingAction::create(&log, "b", 1),
                                    RecordingAction::create(&log, "c", 1)};
    Sequence* nested = Sequence::create(three);
    EXPECT_EQ(nested->getDuration(), 3.0f);
    EXPECT_NE(dynamic_cast<Sequence*>(nested->getAction(0)), nullptr)
        << "the deepest pair holds the first two";
}

TEST_F(ActionTest, SequenceEndingInACallbackIsDoneOnlyAfterIt)
{
    int calls = 0;
    Sequence* sequence =
        Sequence::create(MoveBy::create(1, Vec2(10, 0)), CallFunc::create([&] { ++calls; }), nullptr);
    // The callback has duration 0, so the split sits at 1/1 = 1. Progress 0.5 stays within the
    // move and must not trigger the call.
    run(sequence, {0, 0.5f});
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(sequence->isDone());
    // This one step has to finish the move, make the call and only then report done. If the
    // sequence were done before the call, a caller that drops finished actions would lose the
    // callback.
    sequence->step(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sequence->isDone());
    EXPECT_EQ(node->getPositionX(), 10.0f);
}

TEST_F(ActionTest, SequenceWithAnInstantFirstActionStartsTheSecondInTheFirstFrame)
{
    // The split is 0/1 = 0, so progress 0 already reaches it: a receives its final update and b
    // starts in the same step, without losing a frame.
    Sequence* sequence = Sequence::create(RecordingAction::create(&log, "a", 0),
                                          RecordingAction::create(&log, "b", 1), nullptr);
    run(sequence, {0});
    EXPECT_THAT(log, ElementsAre("a start", "a update 1", "a stop", "b start", "b update 0"));
}

TEST_F(ActionTest, SequenceOfDurationZeroRunsBothInTheFirstFrame)
{
    // The total duration is 0, so the first step delivers progress 1 and takes the sequence
    // through both actions at once.
    Sequence* sequence = Sequence::create(RecordingAction::create(&log, "a", 0),
                                          RecordingAction::create(&log, "b", 0), nullptr);
    run(sequence, {0});
    EXPECT_THAT(log, ElementsAre("a start", "a update 1", "a stop", "b start", "b update 1"));
    EXPECT_TRUE(sequence->isDone());
}

TEST_F(ActionTest, SequenceJumpingPastItsSplitFinishesTheFirstAction)
{
    Sequence* sequence = Sequence::create(RecordingAction::create(&log, "a", 1),
                                          RecordingAction::create(&log, "b", 1), nullptr);
    sequence->startWithTarget(node);
    // A jump straight to 1 skips a's whole share. Even so, a is started, given its end value and
    // stopped, so its effect on the node is not lost.
    sequence->update(1.0f);
    EXPECT_THAT(log, ElementsAre("a start", "a update 1", "a stop", "b start", "b update 1"));
    log.clear();
    // Going back across the split at 0.5 first rewinds b to 0 and stops it, then starts a again at
    // 0.25 / 0.5 = 0.5.
    sequence->update(0.25f);
    EXPECT_THAT(log, ElementsAre("b update 0", "b stop", "a start", "a update 0.5")) << "time going back";
}

// Reversing swaps the order and also reverses both parts, while a clone keeps the order and clones
// them.
TEST_F(ActionTest, SequenceReverseAndClone)
{
    Sequence* sequence = Sequence::create(RecordingAction::create(&log, "a", 1),
                                          RecordingAction::create(&log, "b", 2), nullptr);
    Sequence* reversed = sequence->reverse();
    EXPECT_EQ(static_cast<RecordingAction*>(reversed->getAction(0))->name(), "b~");
    EXPECT_EQ(static_cast<RecordingAction*>(reversed->getAction(1))->name(), "a~");
    Sequence* copy = sequence->clone();
    EXPECT_EQ(static_cast<RecordingAction*>(copy->getAction(0))->name(), "a'");
    EXPECT_EQ(copy->getDuration(), 3.0f);

    // A move-to has no reverse and returns null, so the reversed pair cannot be formed: the null
    // is logged and the whole reverse becomes null.
    ScopedLogCapture capture;
    EXPECT_EQ(
        Sequence::create(MoveTo::create(1, Vec2(1, 1)), MoveBy::create(1, Vec2(1, 1)), nullptr)->reverse(),
        nullptr);
    EXPECT_THAT(capture.lines(), ElementsAre("Sequence::initWithTwoActions error: action is nullptr!!"));
}

TEST_F(ActionTest, CompositesRefuseNullActions)
{
    // The refusals log one line apiece and ElementsAre also checks their order, so the calls below
    // must stay in the order of the expected lines.
    ScopedLogCapture capture;
    EXPECT_EQ(Sequence::createWithTwoActions(nullptr, DelayTime::create(1)), nullptr);
    EXPECT_EQ(Spawn::createWithTwoActions(DelayTime::create(1), nullptr), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    Sequence* sequence = Sequence::create(DelayTime::create(1), nullptr);
    sequence->startWithTarget(nullptr);
    EXPECT_THAT(capture.lines(), ElementsAre("Sequence::initWithTwoActions error: action is nullptr!!",
                                             "Spawn::initWithTwoActions error: action is nullptr!",
                                             "RepeatForever::initWithAction error:action is nullptr!",
                                             "Sequence::startWithTarget error: target is nullptr!"));
}

TEST_F(ActionTest, SpawnRunsTogetherAndIdlesTheShorterAction)
{
    // The short action is padded to 3 by pairing it with a delay of 2, which puts a split at 1/3.
    // At progress 0.5 the pair is past that split, so short receives 1 and a stop while long
    // simply gets 0.5.
    Spawn* spawn = Spawn::create(RecordingAction::create(&log, "short", 1),
                                 RecordingAction::create(&log, "long", 3), nullptr);
    EXPECT_EQ(spawn->getDuration(), 3.0f);
    run(spawn, {0, 1.5f, 1.5f});
    EXPECT_THAT(log, ElementsAre("long start", "short start", "short update 0", "long update 0",
                                 "short update 1", "short stop", "long update 0.5", "long update 1"))
        << "the shorter action, followed by a delay, starts with its sequence's first update and receives "
           "nothing "
           "past 1";
    EXPECT_TRUE(spawn->isDone());
    EXPECT_EQ(spawn->reverse()->getDuration(), 3.0f);
    EXPECT_EQ(spawn->clone()->getDuration(), 3.0f);
}

TEST_F(ActionTest, RepeatForeverCarriesTheOverrun)
{
    RepeatForever* repeat = RepeatForever::create(RecordingAction::create(&log, "a", 1));
    // This step just sets the inner action's elapsed time to 0, so that the next dt counts in
    // full.
    run(repeat, {0});
    log.clear();
    // The inner action takes 1 s, so 2.5 s end it with 1.5 left over. That is reduced to 0.5, and
    // the restarted action is stepped by 0 and then by 0.5. The full repetition in between is
    // dropped, and no stop is logged between rounds.
    repeat->step(2.5f);
    EXPECT_THAT(log, ElementsAre("a update 1", "a start", "a update 0", "a update 0.5"))
        << "over 1.5 > 1: fmod gives a carry of 0.5";
    EXPECT_FALSE(repeat->isDone());
    EXPECT_EQ(static_cast<RecordingAction*>(repeat->reverse()->getInnerAction())->name(), "a~");
    EXPECT_EQ(static_cast<RecordingAction*>(repeat->clone()->getInnerAction())->name(), "a'");

    log.clear();
    // That b starts in the very first frame shows that a repeat-forever takes no share of the
    // sequence's duration.
    Sequence* inSequence = Sequence::create(RepeatForever::create(RecordingAction::create(&log, "r", 1)),
                                            RecordingAction::create(&log, "b", 1), nullptr);
    run(inSequence, {0});
    EXPECT_THAT(log, ElementsAre("r start", "b start", "b update 0"))
        << "a sequence only starts and updates its actions: a repeat-forever there is never stepped";
}

// ---- Property actions ---------------------------------------------------------------------------------

TEST_F(ActionTest, RotateToTakesTheShortestTurn)
{
    struct Case
    {
        float start;
        float destination;
        float halfway;
    };
    // From 350 to 10 the difference of -340 is taken as +20, so halfway is 360. From 10 to 350 it
    // becomes -20, so halfway is 0. A start of -370 is first reduced to -10, so halfway to 0 is
    // -5. The angle is not wrapped on the way: 360 stays 360.
    for (const Case& c : {Case{350, 10, 360}, Case{10, 350, 0}, Case{-370, 0, -5}})
    {
        node->setRotation(c.start);
        run(RotateTo::create(1, c.destination), {0, 0.5f});
        EXPECT_FLOAT_EQ(node->getRotation(), c.halfway) << c.start << " to " << c.destination;
    }
    node->setRotationSkewX(0);
    node->setRotationSkewY(90);
    run(RotateTo::create(1, 45, 0), {0, 1});
    EXPECT_FLOAT_EQ(node->getRotationSkewX(), 45);
    EXPECT_FLOAT_EQ(node->getRotationSkewY(), 0) << "the axes turn separately";
}

TEST_F(ActionTest, MovesStackAndKeepOutsideChanges)
{
    // Both moves add their own progress to where the node is instead of writing an absolute
    // position, so they can run at once: after half of each, x is 5 and y is 10.
    MoveBy* right = MoveBy::create(1, Vec2(10, 0));
    MoveBy* up = MoveBy::create(1, Vec2(0, 20));
    right->startWithTarget(node);
    up->startWithTarget(node);
    right->step(0);
    up->step(0);
    right->step(0.5f);
    up->step(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(5, 10));
    // The outside change adds 100 to x. The remaining 5 of the move lands on top of it, giving 110
    // instead of snapping back to 10.
    node->setPosition(105, 10);
    right->step(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(110, 10)) << "a position set meanwhile stays as an offset";

    // A move to where the node already stands has a difference of zero and must not disturb the
    // position.
    node->setPosition(7, 7);
    run(MoveTo::create(1, Vec2(7, 7)), {0, 0.5f, 0.5f});
    EXPECT_EQ(node->getPosition(), Vec2(7, 7));
    run(MoveTo::create(1, Vec3(1, 2, 3)), {0, 1});
    EXPECT_EQ(node->getPosition3D(), Vec3(1, 2, 3));
}

TEST_F(ActionTest, SizeScaleCurveColourAndValue)
{
    node->setContentSize(Size(10, 10));
    run(ResizeTo::create(1, Size(30, 50)), {0, 0.5f});
    EXPECT_EQ(node->getContentSize(), Size(20, 30));

    // Z starts away from 1 so that its change by the two-factor form can be seen.
    node->setScaleZ(5);
    run(ScaleTo::create(1, 2, 3), {0, 1});
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getScaleY(), 3.0f);
    EXPECT_EQ(node->getScaleZ(), 1.0f) << "the two-factor form ends with Z 1";

    node->setPosition(10, 10);
    // The config lists the end first, then the two control points. Relative to the start (10, 10)
    // they are (10, 0), (0, 10) and (10, 10), so halfway lands on (15, 17.5).
    run(BezierTo::create(1, BezierConfig{Vec2(20, 10), Vec2(10, 20), Vec2(20, 20)}), {0, 0.5f});
    EXPECT_EQ(node->getPosition(),
              Vec2(10 + 0.375f * 0 + 0.375f * 10 + 0.125f * 10, 10 + 0.375f * 10 + 0.375f * 10))
        << "halfway the start, the control points and the end weigh 1/8, 3/8, 3/8, 1/8 (relative to the "
           "start)";

    node->setColor(Color3B(0, 100, 255));
    // The channels run independently and may go down: 0 to 200 gives 100, 100 to 0 gives 50 and
    // 255 to 55 gives 155.
    run(TintTo::create(1, 200, 0, 55), {0, 0.5f});
    EXPECT_EQ(node->getColor(), Color3B(100, 50, 155));

    std::vector<float> values;
    // The callback also runs for the update at progress 0, so the start value is reported too.
    run(ActionFloat::create(1, 0, 100, [&](float v) { values.push_back(v); }), {0, 0.5f, 0.5f});
    EXPECT_THAT(values, ElementsAre(0.0f, 50.0f, 100.0f));
}

TEST_F(ActionTest, BlinkHidesInTheFirstHalfOfEachSliceAndRestores)
{
    node->setVisible(true);
    Blink* blink = Blink::create(1, 2);
    blink->startWithTarget(node);
    // Two blinks make slices of 0.5, with the node hidden during the first 0.25 of a slice. 0.6
    // lies 0.1 into the second slice, so it is hidden; 0.9 lies 0.4 into it, so it is visible.
    const std::pair<float, bool> samples[] = {{0.1f, false}, {0.3f, true}, {0.6f, false}, {0.9f, true}};
    for (const auto& [t, visible] : samples)
    {
        blink->update(t);
        EXPECT_EQ(node->isVisible(), visible) << t;
    }
    // This leaves the node hidden, as otherwise the restore done by stop could not be observed.
    blink->update(0.6f);
    blink->stop();
    EXPECT_TRUE(node->isVisible()) << "back to the visibility at start";
    ScopedLogCapture capture;
    EXPECT_EQ(Blink::create(1, -1), nullptr);
    EXPECT_THAT(capture.lines(), ElementsAre("Blink::initWithDuration error:blinks should be >= 0"));
}

TEST_F(ActionTest, FadeOutAndItsReverseReturnToTheStartingOpacity)
{
    node->setOpacity(200);
    FadeOut* out = FadeOut::create(1);
    // The reverse of a fade-out returns to the opacity the fade-out found at its start, here 200,
    // and not to 255. That value is known only once the fade-out has started.
    Sequence* there = Sequence::create(out, out->reverse(), nullptr);
    there->startWithTarget(node);
    there->step(0);
    there->step(1);
    EXPECT_EQ(node->getOpacity(), 0);
    there->step(1);
    EXPECT_EQ(node->getOpacity(), 200);

    RefPtr<FadeTo> reversed;
    {
        RefPtr<FadeIn> in(FadeIn::create(1));
        // The reverse is taken before the fade runs, so it cannot have stored the 40 set on the
        // next line. It has to get that value from the fade when it is started itself.
        reversed.reset(in->reverse());
        node->setOpacity(40);
        run(in, {0, 1});
    }
    // The local reference to the fade is gone by now, so the reverse must keep the fade alive
    // itself to be able to read from it.
    drain();
    run(reversed, {0, 1});
    EXPECT_EQ(node->getOpacity(), 40) << "the reverse holds the fade it names";
}

TEST_F(ActionTest, OvershootingProgressSaturatesOpacityAndColour)
{
    node->setOpacity(250);
    FadeTo* fade = FadeTo::create(1, 255);
    fade->startWithTarget(node);
    // update is called directly because step limits progress to 1. The difference from 250 to 255
    // is 5, so progress 3 gives 265, which must be held at 255, and -200 gives -750, which must be
    // held at 0.
    fade->update(3.0f);
    EXPECT_EQ(node->getOpacity(), 255);
    fade->update(-200.0f);
    EXPECT_EQ(node->getOpacity(), 0);
    TintTo* tint = TintTo::create(1, 255, 0, 0);
    tint->startWithTarget(node);
    tint->update(2.0f);
    EXPECT_EQ(node->getColor().r, 255);
}

struct ReverseCase
{
    const char* name;
    std::function<ActionInterval*()> make;
    // Null is a valid argument here: it is the expected reverse of several actions in the table.
    std::function<bool(Action* reverse)> reverseIs;
};

TEST_F(ActionTest, PropertyActionReversesAndClones)
{
    // Relative actions, plain fades and the float action, which knows both its ends, have a
    // reverse. Those that go from wherever the node is to a given value return null.
    const std::vector<ReverseCase> cases = {
        {"RotateBy", [] { return RotateBy::create(1, 10, 20); },
         [](Action* r)
         {
             auto* rotate = dynamic_cast<RotateBy*>(r);
             return rotate != nullptr;
         }},
        {"MoveBy", [] { return MoveBy::create(1, Vec2(3, 4)); },
         [](Action* r) { return dynamic_cast<MoveBy*>(r) != nullptr; }},
        {"Blink", [] { return Blink::create(1, 3); },
         [](Action* r) { return dynamic_cast<Blink*>(r) != nullptr; }},
        {"FadeIn", [] { return FadeIn::create(1); },
         [](Action* r) { return dynamic_cast<FadeOut*>(r) != nullptr; }},
        {"FadeOut", [] { return FadeOut::create(1); },
         [](Action* r) { return dynamic_cast<FadeIn*>(r) != nullptr; }},
        {"ActionFloat", [] { return ActionFloat::create(1, 1, 2, nullptr); },
         [](Action* r) { return dynamic_cast<ActionFloat*>(r) != nullptr; }},
        {"RotateTo", [] { return RotateTo::create(1, 1); }, [](Action* r) { return r == nullptr; }},
        {"MoveTo", [] { return MoveTo::create(1, Vec2(1, 1)); }, [](Action* r) { return r == nullptr; }},
        {"ResizeTo", [] { return ResizeTo::create(1, Size(1, 1)); }, [](Action* r) { return r == nullptr; }},
        {"BezierTo", [] { return BezierTo::create(1, BezierConfig{}); },
         [](Action* r) { return r == nullptr; }},
        {"ScaleTo", [] { return ScaleTo::create(1, 2); }, [](Action* r) { return r == nullptr; }},
        {"FadeTo", [] { return FadeTo::create(1, 3); }, [](Action* r) { return r == nullptr; }},
        {"TintTo", [] { return TintTo::create(1, 1, 2, 3); }, [](Action* r) { return r == nullptr; }},
    };
    // The actions in this loop are reversed and cloned but not started, so the null callback given
    // to ActionFloat is never called.
    for (const ReverseCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ActionInterval* action = c.make();
        EXPECT_TRUE(c.reverseIs(action->reverse()));
        ActionInterval* copy = action->clone();
        // Assert and not expect, because typeid(*copy) throws for a null pointer.
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getDuration(), 1.0f);
        // typeid on the dereferenced pointer gives the dynamic type, so a clone that comes back as
        // a mere base type fails here.
        EXPECT_EQ(typeid(*copy), typeid(*action));
    }

    // Relative actions build on the current state, so the node is put at a known position first,
    // and later at a known rotation.
    node->setPosition(0, 0);
    run(MoveBy::create(1, Vec2(3, 4))->reverse(), {0, 1});
    EXPECT_EQ(node->getPosition(), Vec2(-3, -4));
    node->setRotation(0);
    run(RotateBy::create(1, 30)->reverse(), {0, 1});
    EXPECT_EQ(node->getRotation(), -30.0f);
    std::vector<float> values;
    // The reverse swaps the two ends: progress 0 reports 2 and progress 1 reports 1.
    run(ActionFloat::create(1, 1, 2, [&](float v) { values.push_back(v); })->reverse(), {0, 1});
    EXPECT_THAT(values, ElementsAre(2.0f, 1.0f));
}

// ---- Eases --------------------------------------------------------------------------------------------

struct EaseCase
{
    const char* name;
    std::function<ActionEase*(ActionInterval*)> make;
    // The progress that the inner action should receive for a given uneased progress.
    std::function<float(float)> curve;
    std::function<bool(Action*)> reverseIs;
};

// Builds a check for one exact type. Unlike dynamic_cast, typeid does not accept derived types,
// and the null test has to come first because typeid(*a) throws on null.
template <class T> std::function<bool(Action*)> is()
{
    return [](Action* a) { return a != nullptr && typeid(*a) == typeid(T); };
}

// Runs the eases over a recording inner action and compares the progress they pass on with the
// curve called directly, then checks the reverse, the clone and the forwarding of stop.
TEST_F(ActionTest, EveryEaseHandsItsInnerActionTheCurve)
{
    using namespace tweenfunc;
    // The last column fixes how eases pair up when reversed. In and Out swap for the exponential,
    // sine, bounce, back and elastic eases. The InOut forms, the two rate eases and the quadratic,
    // cubic, quartic, quintic and circle eases keep their own type.
    const std::vector<EaseCase> cases = {
        {"EaseIn", [](auto* a) { return EaseIn::create(a, 2); }, [](float t) { return t * t; }, is<EaseIn>()},
        {"EaseOut", [](auto* a) { return EaseOut::create(a, 2); }, [](float t) { return std::sqrt(t); },
         is<EaseOut>()},
        {"EaseExponentialIn", [](auto* a) { return EaseExponentialIn::create(a); }, expoEaseIn,
         is<EaseExponentialOut>()},
        {"EaseExponentialOut", [](auto* a) { return EaseExponentialOut::create(a); }, expoEaseOut,
         is<EaseExponentialIn>()},
        {"EaseExponentialInOut", [](auto* a) { return EaseExponentialInOut::create(a); }, expoEaseInOut,
         is<EaseExponentialInOut>()},
        {"EaseSineIn", [](auto* a) { return EaseSineIn::create(a); }, sineEaseIn, is<EaseSineOut>()},
        {"EaseSineOut", [](auto* a) { return EaseSineOut::create(a); }, sineEaseOut, is<EaseSineIn>()},
        {"EaseSineInOut", [](auto* a) { return EaseSineInOut::create(a); }, sineEaseInOut,
         is<EaseSineInOut>()},
        {"EaseBounceIn", [](auto* a) { return EaseBounceIn::create(a); }, bounceEaseIn, is<EaseBounceOut>()},
        {"EaseBounceOut", [](auto* a) { return EaseBounceOut::create(a); }, bounceEaseOut,
         is<EaseBounceIn>()},
        {"EaseBounceInOut", [](auto* a) { return EaseBounceInOut::create(a); }, bounceEaseInOut,
         is<EaseBounceInOut>()},
        {"EaseBackIn", [](auto* a) { return EaseBackIn::create(a); }, backEaseIn, is<EaseBackOut>()},
        {"EaseBackOut", [](auto* a) { return EaseBackOut::create(a); }, backEaseOut, is<EaseBackIn>()},
        {"EaseBackInOut", [](auto* a) { return EaseBackInOut::create(a); }, backEaseInOut,
         is<EaseBackInOut>()},
        {"EaseQuadraticActionIn", [](auto* a) { return EaseQuadraticActionIn::create(a); }, quadraticIn,
         is<EaseQuadraticActionIn>()},
        {"EaseQuadraticActionOut", [](auto* a) { return EaseQuadraticActionOut::create(a); }, quadraticOut,
         is<EaseQuadraticActionOut>()},
        {"EaseQuadraticActionInOut", [](auto* a) { return EaseQuadraticActionInOut::create(a); },
         quadraticInOut, is<EaseQuadraticActionInOut>()},
        {"EaseQuarticActionIn", [](auto* a) { return EaseQuarticActionIn::create(a); }, quartEaseIn,
         is<EaseQuarticActionIn>()},
        {"EaseQuarticActionInOut", [](auto* a) { return EaseQuarticActionInOut::create(a); }, quartEaseInOut,
         is<EaseQuarticActionInOut>()},
        {"EaseQuinticActionIn", [](auto* a) { return EaseQuinticActionIn::create(a); }, quintEaseIn,
         is<EaseQuinticActionIn>()},
        {"EaseQuinticActionOut", [](auto* a) { return EaseQuinticActionOut::create(a); }, quintEaseOut,
         is<EaseQuinticActionOut>()},
        {"EaseQuinticActionInOut", [](auto* a) { return EaseQuinticActionInOut::create(a); }, quintEaseInOut,
         is<EaseQuinticActionInOut>()},
        {"EaseCircleActionIn", [](auto* a) { return EaseCircleActionIn::create(a); }, circEaseIn,
         is<EaseCircleActionIn>()},
        {"EaseCircleActionOut", [](auto* a) { return EaseCircleActionOut::create(a); }, circEaseOut,
         is<EaseCircleActionOut>()},
        {"EaseCircleActionInOut", [](auto* a) { return EaseCircleActionInOut::create(a); }, circEaseInOut,
         is<EaseCircleActionInOut>()},
        {"EaseCubicActionIn", [](auto* a) { return EaseCubicActionIn::create(a); }, cubicEaseIn,
         is<EaseCubicActionIn>()},
        {"EaseCubicActionOut", [](auto* a) { return EaseCubicActionOut::create(a); }, cubicEaseOut,
         is<EaseCubicActionOut>()},
        {"EaseCubicActionInOut", [](auto* a) { return EaseCubicActionInOut::create(a); }, cubicEaseInOut,
         is<EaseCubicActionInOut>()},
        {"EaseElasticIn", [](auto* a) { return EaseElasticIn::create(a, 0.3f); },
         [](float t) { return elasticEaseIn(t, 0.3f); }, is<EaseElasticOut>()},
        {"EaseElasticOut", [](auto* a) { return EaseElasticOut::create(a, 0.3f); },
         [](float t) { return elasticEaseOut(t, 0.3f); }, is<EaseElasticIn>()},
        {"EaseElasticInOut", [](auto* a) { return EaseElasticInOut::create(a, 0.3f); },
         [](float t) { return elasticEaseInOut(t, 0.3f); }, is<EaseElasticInOut>()},
    };
    for (const EaseCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        ActionEase* ease = c.make(RecordingAction::create(&log, "inner", 2));
        EXPECT_EQ(ease->getDuration(), 2.0f);
        ease->startWithTarget(node);
        ease->step(0);
        // The duration is 2, so 0.6 s make an uneased progress of 0.3.
        ease->step(0.6f);
        // The entries are the start, the update for progress 0 and the one for 0.3. This is an
        // assert because log[2] needs the third entry to exist.
        ASSERT_EQ(log.size(), 3u);
        std::ostringstream expected;
        // Formatting through a stream, as RecordingAction does, rounds both sides to the same six
        // digits, so the texts can be compared.
        expected << "inner update " << c.curve(0.3f);
        EXPECT_EQ(log[2], expected.str());
        Action* reversed = ease->reverse();
        EXPECT_TRUE(c.reverseIs(reversed));
        // The tilde shows that the inner action was reversed too, and not just wrapped in another
        // ease.
        EXPECT_EQ(static_cast<RecordingAction*>(static_cast<ActionEase*>(reversed)->getInnerAction())->name(),
                  "inner~");
        ActionEase* copy = ease->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), typeid(*ease));
        // Removes the start and the two updates, so that whatever is logged next comes from stop.
        log.clear();
        ease->stop();
        EXPECT_THAT(log, ElementsAre("inner stop"));
    }
}

// EaseIn at rate 2 raises t to the power 2, and its reverse has the rate 1 / 2 = 0.5. An elastic
// ease keeps its period when reversed.
TEST_F(ActionTest, RateEasesReverseWithTheInverseRate)
{
    EaseIn* ease = EaseIn::create(MoveBy::create(1, Vec2(1, 0)), 2);
    EXPECT_EQ(ease->reverse()->getRate(), 0.5f);
    EXPECT_EQ(EaseElasticOut::create(MoveBy::create(1, Vec2(1, 0)), 0.4f)->reverse()->getPeriod(), 0.4f);
    EXPECT_EQ(EaseQuadraticActionIn::create(MoveTo::create(1, Vec2(1, 0)))->reverse(), nullptr)
        << "an ease over a move-to cannot be reversed";
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
}

TEST_F(ActionTest, BackOutOvershootsAndLandsExactly)
{
    node->setPosition(0, 0);
    EaseBackOut* ease = EaseBackOut::create(MoveTo::create(1, Vec2(100, 0)));
    // The eased progress exceeds 1 midway, and the move has to follow it beyond 100 instead of
    // being held at its end.
    run(ease, {0, 0.5f});
    EXPECT_GT(node->getPositionX(), 100.0f) << "past the end halfway";
    ease->step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(ActionTest, BezierEaseReversesItsValues)
{
    EaseBezierAction* ease = EaseBezierAction::create(RecordingAction::create(&log, "inner", 1));
    // The two middle values are equal, so the ends tell the directions apart: the reverse has to
    // use the four values in opposite order, from 1 to 0.
    ease->setBezierParameters(0, 0.5f, 0.5f, 1);
    EaseBezierAction* reversed = ease->reverse();
    run(reversed, {0, 0.25f});
    EXPECT_EQ(
        log.back(),
        (std::ostringstream() << "inner~ update " << tweenfunc::bezierAt(1, 0.5f, 0.5f, 0, 0.25f)).str());
    log.clear();
    // The parameters are set after create, so clone has to carry them over separately.
    run(ease->clone(), {0, 0.25f});
    EXPECT_EQ(
        log.back(),
        (std::ostringstream() << "inner' update " << tweenfunc::bezierAt(0, 0.5f, 0.5f, 1, 0.25f)).str());
}

TEST_F(ActionTest, SequenceInsideAnOvershootingEaseSwitchesBothWays)
{
    Sequence* sequence = Sequence::create(RecordingAction::create(&log, "a", 1),
                                          RecordingAction::create(&log, "b", 1), nullptr);
    EaseBackIn* ease = EaseBackIn::create(sequence);
    ease->startWithTarget(node);
    // The ease hands its curve value to the sequence through update. At 0.9 that value lies above
    // the split of 0.5, so this first call already runs a to its end and starts b.
    ease->update(0.9f);
    // The curve value is negative here. The sequence takes it as before the split, rewinds b and
    // passes a the value divided by 0.5, still negative and not raised to 0.
    ease->update(0.2f);
    std::ostringstream forward;
    forward << "b update " << (tweenfunc::backEaseIn(0.9f) - 0.5f) / 0.5f;
    std::ostringstream backward;
    backward << "a update " << tweenfunc::backEaseIn(0.2f) / 0.5f;
    EXPECT_THAT(log, ElementsAre("a start", "a update 1", "a stop", "b start", forward.str(), "b update 0",
                                 "b stop", "a start", backward.str()))
        << "back-in at 0.2 goes below 0: the sequence returns to its first action";
}

TEST_F(ActionTest, EaseRefusesToStartWithoutATarget)
{
    ScopedLogCapture capture;
    EaseSineIn::create(RecordingAction::create(&log, "inner", 1))->startWithTarget(nullptr);
    EXPECT_THAT(capture.lines(),
                ElementsAre("ActionEase::startWithTarget error: target or _inner is nullptr!"));
    // The empty log shows that the refusal comes before the inner action is started.
    EXPECT_THAT(log, IsEmpty());
}

} // namespace
} // namespace kiln::testing
